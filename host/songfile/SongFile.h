#pragma once
// Song files on disk, both kinds a user opens: LYRA song files (".lyra",
// the song with its plug-in documents' states, SongFileFormat.h) and
// Standard MIDI Files. Opening tells them apart by their first bytes, not by
// the name; saving chooses by the name (".lyra", any case, is a song file).
//
// Opening replaces the host's song only when the whole file reads, so a
// damaged file leaves the open song as it was; *error then names the file
// as the user gave it and says what is wrong. Saving writes a temporary
// file beside the target and renames it into place, so the old file stays
// whole until the new one is complete.

#include <span>
#include <string>
#include <vector>

#include "host/SeqHost.h"
#include "host/songfile/DocumentState.h"
#include "host/songfile/SongFileFormat.h"

namespace lyra::host {

enum class SongFormat { Midi, Lyra };

// Lyra for a name ending in ".lyra" (any case), else Midi.
SongFormat songFormatForPath(const std::string& path);

struct OpenedSong {
    SongFormat format = SongFormat::Midi;
    // The stored documents, in the order they were connected; empty for a
    // MIDI file. Hand each to its document once created (loadDocumentState).
    std::vector<DocumentState> documents;
    // A MIDI file's note-offs that ended no note, which the song leaves out.
    std::size_t unmatchedNoteOffs = 0;
};

bool openSongFile(SeqHost& host, const std::string& path, OpenedSong* opened, std::string* error);

// A song file with the documents' states taken now (saveDocumentState); a
// document that cannot save fails the whole save and the old file stays.
bool saveSongFile(const Song& song, std::span<const DocumentToStore> documents, const std::string& path,
                  std::string* error);
// A song file with states taken earlier (for example from another song file).
bool saveSongFile(const Song& song, std::span<const DocumentState> documents, const std::string& path,
                  std::string* error);
// Either kind by the name: a MIDI file keeps the song only.
bool saveSongAs(const Song& song, std::span<const DocumentState> documents, const std::string& path,
                std::string* error);

// The file's bytes, from a regular file only (a folder, a pipe or a device
// is refused at once rather than read or waited on) of at most maxBytes.
bool readRegularFile(const std::string& path, std::size_t maxBytes, std::vector<BYTE>* bytes, std::string* error);

} // namespace lyra::host
