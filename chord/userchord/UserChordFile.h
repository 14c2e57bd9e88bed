#pragma once
// User chord files (.CHD): the custom voicing table in initialization-file
// form. Section "Root<r>" for each root 0..11 holds a key "Type<t>" for each
// chord type 0..34 whose value is the six notes of strings 1 to 6, each
// followed by a comma, 128 for a muted string: "67,64,60,55,48,128,".
// Every key is read and written through the system's initialization-file
// functions, so whatever else a file holds is left alone.

#include <string>
#include <string_view>

#include "chord/fretboard/Fretboard.h"

namespace strumline {

// The extension a saved file must have, compared case-sensitively.
inline constexpr std::string_view kUserChordExtension = "CHD";

// One voicing from a key's value: for each string the text up to the next
// comma as a decimal integer (leading blanks and a sign accepted, stopping
// at the first non-digit), stored as its low 8 bits. A value that runs out
// of commas, or whose next comma comes first, mutes the remaining strings.
Voicing ParseVoicingValue(std::string_view value);
std::string FormatVoicingValue(const Voicing& notes);

// Fills the whole custom table from the file; every voicing the file lacks,
// and all of them when the file is missing or path is empty, becomes six
// muted strings.
void ReadUserChordFile(Fretboard& board, const std::string& path);
// Writes all 420 keys, Root0/Type0 first. FALSE when a write failed.
BOOL WriteUserChordFile(const Fretboard& board, const std::string& path);

// Whether a path's extension is exactly "CHD".
bool HasUserChordExtension(std::string_view path);

} // namespace strumline
