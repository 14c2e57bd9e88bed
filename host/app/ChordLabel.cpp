#include "host/app/ChordLabel.h"

#include <array>

namespace lyra::host::app {

namespace {

// Chord types by the event's type byte, as a chord chart writes them.
constexpr std::array<const char*, 35> kTypes = {
    "",      "6",     "M7",     "M7(#11)", "add9",   "M7(9)", "6(9)", "aug", "m",     "m6",    "m7",   "m7b5",
    "madd9", "m7(9)", "m7(11)", "mM7",     "mM7(9)", "dim",   "dim7", "7",   "7sus4", "7b5",   "7(9)", "7(#11)",
    "7(13)", "7(b9)", "7(b13)", "7(#9)",   "M7aug",  "7aug",  "1+8",  "1+5", "sus4",  "1+2+5", "cc",
};
constexpr const char kLetters[] = "?CDEFGAB";

} // namespace

std::optional<std::string> chordLabel(const BYTE* data, DWORD length) {
    // Meta 0x7F with the chord-name identifier 0x43 0x7B 0x01, root, type.
    if (!data || length < 6 || data[0] != 0x7F || data[1] != 0x43 || data[2] != 0x7B || data[3] != 0x01)
        return std::nullopt;
    const int letter = data[4] & 0x0F, accidental = data[4] >> 4, type = data[5];
    if (letter < 1 || letter > 7 || accidental > 6 || type >= static_cast<int>(kTypes.size()))
        return std::nullopt;
    std::string text(1, kLetters[letter]);
    for (int i = accidental; i < 3; ++i)
        text += 'b';
    for (int i = 3; i < accidental; ++i)
        text += '#';
    return text + kTypes[static_cast<std::size_t>(type)];
}

} // namespace lyra::host::app
