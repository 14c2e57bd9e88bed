#pragma once
// The song as an event list a musician can read: tracks, blocks and events
// with bar:beat:tick, kind and data.

#include <ostream>
#include <string>

#include "host/song/Song.h"

namespace lyra::host {

std::string dumpSong(const Song& song);
// The same text, written to out a line at a time rather than built whole.
void writeSongDump(const Song& song, std::ostream& out);
// "C4" for 60 (middle C is C4).
std::string noteName(int key);

} // namespace lyra::host
