#pragma once
// Reading Standard MIDI Files (format 0 and 1) into a song.
//
// Format 1: the first track becomes the conductor track (its name is the
// song's title), each further track
// a song track with one block over its events. Format 0: meta and system
// events go to the conductor track, the channel events to one track per
// channel used. A track takes its name from its first track-name meta event
// and the channel its channel events share (none when they mix). Note-on and
// note-off pairs become notes with durations, overlapping notes of one key
// paired first in, first out; a note still sounding at the track's end lasts
// to it. A note ended by a note-on of velocity 0 remembers that, so that an
// export keeps the file's style; a note-off that ends no note is left out
// and counted. Meta events keep their type byte first; system-exclusive events
// keep the bytes as sent (F0 included), an escape (F7) event its bytes.

#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "host/song/Song.h"

namespace lyra::host {

// Songs end before this tick (some 77 hours at 120 a minute and 480 ticks a
// quarter), so that every time difference fits a file's variable-length number.
constexpr INT64 kMaxMidiTick = 0x0FFFFFFF;

struct MidiImportResult {
    std::unique_ptr<Song> song; // null on error
    int format = 0;
    // Note-offs (and note-ons of velocity 0) that found no note sounding;
    // the song has no event for them.
    std::size_t unmatchedNoteOffs = 0;
    // On error: what is wrong and at which byte of the file.
    std::string error;
    std::size_t errorOffset = 0;
};

// firstHandle: where the new song's handles start (SeqHost::songBuilder).
MidiImportResult importMidi(std::span<const BYTE> bytes, DWORD firstHandle = 1);

} // namespace lyra::host
