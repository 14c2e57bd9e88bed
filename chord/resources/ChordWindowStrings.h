#pragma once
// The chord window's own strings (Japanese only, like the plug-in's whole
// string table): the name of the undo step of every entry and the refusal
// of a user chord file name. The plug-in's string table includes them.

#include <span>

#include "platform/win32/resource/Resources.h"

namespace strumline {

inline constexpr UINT IDS_INSERT_EVENTS = 57668;
inline constexpr UINT IDS_WRONG_EXTENSION = 57669;

std::span<const lyra::StringResource> ChordWindowStrings();

} // namespace strumline
