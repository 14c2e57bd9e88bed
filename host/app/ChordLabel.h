#pragma once
// The text the song view shows for a chord-name event: the root as the event
// spells it (letter and accidentals) and the chord type's short name.

#include <optional>
#include <string>

#include "platform/win32/WinTypes.h"

namespace lyra::host::app {

// Null when data (the event's data block, meta type byte first) is no
// chord name or names a root or type that does not exist.
std::optional<std::string> chordLabel(const BYTE* data, DWORD length);

} // namespace lyra::host::app
