#pragma once
// The chord window's own templates and bitmaps, in both languages: the chord
// view's form (4000) with the pixel rectangle of every control, the setup
// dialog (24001), and the fretboard's neck pictures and dot (4007 to 4010),
// drawn by code.

#include <span>

#include "framework/resources/PageResources.h"

namespace strumline {

lyra::PageOwnResources ChordWindowResources(lyra::Language language);

// Where the chord view puts each control of its template, in the
// template's order: control id (0 for a group box) and its rectangle in
// pixels of the 440 x 430 form.
struct ChordViewPlace {
    UINT id;
    RECT rect;
};
std::span<const ChordViewPlace> ChordViewLayout();

inline constexpr SIZE kChordViewSize = {440, 430};

// The setup dialog's tuning variations in list order: item index =
// variation index.
std::span<const char* const> TuningVariationNames();

} // namespace strumline
