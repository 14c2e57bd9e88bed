#pragma once
// How the setup dialog writes and reads a note: name, octave and number,
// "C3(60)" for 60 and "E1(40)" for 40, with octave "-2" for notes 0..11.

#include <optional>
#include <string>
#include <string_view>

#include "platform/win32/WinTypes.h"

namespace strumline {

// "%s%s(%d)" of name (n mod 12), octave (n / 12) and n, for n below 144,
// the last note the octave names reach; "--" above.
std::string NoteText(int note);

// A note from what the user typed, or none when it is not one:
// - one to three digits with a value below 128;
// - otherwise 2 to 9 characters: a note name (case-insensitive, the first
//   two characters tried before the first one) followed by an octave "-2"
//   .. "8" exactly; a "(" at index 4 or less ends the text there, one further
//   right makes it invalid. The result can exceed 127 (up to 131).
std::optional<int> ParseNoteText(std::string_view text);

} // namespace strumline
