#pragma once
// UTF-8, the stand-in's narrow encoding, decoded for drawing.

#include <string>
#include <string_view>

namespace lyra {

// Malformed bytes decode as U+FFFD, one per byte, never read past the end.
std::u32string decodeUtf8(std::string_view text);

} // namespace lyra
