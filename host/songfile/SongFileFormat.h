#pragma once
// The bytes of a LYRA song file (".lyra"): a compound file (the public
// compound file binary format) holding the song and the stored state of each
// plug-in document connected to it.
//
//   root                   class kSongFileClass
//   ├── "Song"             the song as a Standard MIDI File
//   └── "Documents"        one storage per document, in connection order
//       ├── "0"            class: the document's CLSID
//       │   └── "Contents" what the document's IPersistStream::Save wrote
//       └── "1" ...
//
// A reader takes only what is laid out so: another compound file, a missing
// song stream, a document storage without class or contents, or names out
// of sequence are refused, so a damaged file never half-loads.

#include <span>
#include <string>
#include <vector>

#include "platform/com/Guid.h"

namespace lyra::host {

// The root storage's class: marks a compound file as a LYRA song.
inline constexpr CLSID kSongFileClass = lyra::guid("{7D530E5A-959F-4CE2-98FE-15A3EB4ECE05}");

// Larger song files are refused before they are read.
inline constexpr std::size_t kMaxSongFileBytes = 512u << 20;

// One document's persisted state, as its IPersistStream::Save wrote it.
struct DocumentState {
    CLSID clsid{};
    std::vector<BYTE> bytes;
    friend bool operator==(const DocumentState&, const DocumentState&) = default;
};

struct SongFileContents {
    std::vector<BYTE> midi; // a Standard MIDI File
    std::vector<DocumentState> documents;
    friend bool operator==(const SongFileContents&, const SongFileContents&) = default;
};

// True when the bytes start with the compound file signature.
bool looksLikeCompoundFile(std::span<const BYTE> bytes);

// The compound file's bytes; false with *error set when the storage refuses
// (a stream over 2 GiB, memory exhausted).
bool writeSongFileBytes(const SongFileContents& contents, std::vector<BYTE>* bytes, std::string* error);
// False with *error saying what is wrong, *contents then untouched.
bool readSongFileBytes(std::span<const BYTE> bytes, SongFileContents* contents, std::string* error);

} // namespace lyra::host
