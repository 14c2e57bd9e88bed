#pragma once
// The guitar voicing tables and the tunings.
//
// Strings are indexed 0..5 from the highest (string 1) to the lowest
// (string 6). A note byte is a MIDI note number; 128 or more is a string
// that is not played. The built-in table gives every voicing of the "Hi" and
// "Lo" positions as fixed notes written for the standard tuning; a tuning
// only changes where the notes are fingered, never which notes sound.

#include <array>
#include <string_view>

#include "chord/vocab/ChordVocabulary.h"

namespace strumline {

using Voicing = std::array<BYTE, kStringCount>;

// The standard open strings E B G D A E.
inline constexpr Voicing kStandardTuning = {64, 59, 55, 50, 45, 40};

// Built-in table: 2 positions x 12 roots x 35 types x 6 strings, the string
// varying fastest; position 0 is "Hi", 1 is "Lo".
inline constexpr BYTE kBuiltInPositions = 2;
inline constexpr size_t kBuiltInSize = size_t{kBuiltInPositions} * kRootCount * kTypeCount * kStringCount;
using BuiltInTable = std::array<BYTE, kBuiltInSize>;

const BuiltInTable& BuiltInVoicings();
// The stored byte for (position 0..1, root, type, string); 128 when any index
// is out of range.
BYTE BuiltInNote(BYTE position, BYTE root, BYTE type, BYTE string);
// Offset of (position, root, type, string 0) in the built-in table.
constexpr size_t BuiltInOffset(BYTE position, BYTE root, BYTE type) {
    return ((size_t{position} * kRootCount + root) * kTypeCount + type) * kStringCount;
}

// ---- tunings ------------------------------------------------------------------------
inline constexpr int kTuningCount = 9;
inline constexpr int kTuningUser = 8;

struct TuningVariation {
    std::string_view name; // the text of the setup dialog's list item
    Voicing openNotes;     // for "User Setting": the user notes' defaults
};

// "Standard", "Open D", .., "DADGAD", "User Setting", in list order.
const std::array<TuningVariation, kTuningCount>& TuningVariations();

// The open strings of a variation: the user notes for 8, the table row for
// 0..7, and the standard tuning for a variation outside 0..8.
Voicing OpenNotesFor(int variation, const Voicing& userNotes);

} // namespace strumline
