#pragma once
// Writing a song as a Standard MIDI File: format 1 at the song's timebase,
// with running status. Track 0 is the conductor track, named by the song's
// title. Each MIDI track is one
// track chunk holding all its blocks' events at their song times, its name
// first; a track with a channel 0..15 writes all its channel events on it.
// Notes become note-on and note-off (with the note-off velocity); a note-off
// goes before other events at its tick, except that of a note of no length.
// Tracks that are not MIDI tracks are left out.

#include <string>
#include <vector>

#include "host/song/Song.h"

namespace lyra::host {

std::vector<BYTE> exportMidi(const Song& song);

} // namespace lyra::host
