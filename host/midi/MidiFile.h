#pragma once
// Standard MIDI Files on disk: loading one into the host (the song is
// replaced only when the whole file reads) and saving the song (written to a
// temporary file and renamed into place, so a failure never leaves half a file).

#include <string>

#include "host/SeqHost.h"

namespace lyra::host {

// Files larger than this are refused before they are read.
constexpr std::size_t kMaxMidiFileBytes = 256u << 20;

// On failure the host keeps its song and *error says why, naming the file
// and the byte offset: "song.mid: byte 22: data byte without running status".
// What a load left out of the song, for the user to be told.
struct MidiLoadNotes {
    std::size_t unmatchedNoteOffs = 0; // note-offs that ended no note
};

bool loadMidiFile(SeqHost& host, const std::string& path, std::string* error, MidiLoadNotes* notes = nullptr);
bool saveMidiFile(const Song& song, const std::string& path, std::string* error);

} // namespace lyra::host
