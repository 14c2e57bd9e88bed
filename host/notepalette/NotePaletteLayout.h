#pragma once
// Where the palette's controls sit in its two layouts, and the size it asks
// its bar for. Horizontal: two rows (note values, dot, tuplet, gate; the
// dynamics and velocity). Vertical: one narrow column of pairs.

#include <span>

#include "platform/win32/WinTypes.h"

namespace lyra::notepalette {

// Control ids inside the palette's window.
inline constexpr int kFirstNoteButton = 100; // + note value 0..6: whole .. 64th note
inline constexpr int kDotButton = 107;
inline constexpr int kTupletList = 108;         // item 0: none, item n: tuplet n - 1 (3 .. 15 notes)
inline constexpr int kFirstDynamicButton = 110; // + dynamic 0..7: ppp .. fff
inline constexpr int kGateLabel = 120;
inline constexpr int kGateEdit = 121;
inline constexpr int kVelocityLabel = 122;
inline constexpr int kVelocityEdit = 123;

struct ControlPlace {
    int id;
    RECT horizontal; // in the content area of that layout
    RECT vertical;
};

std::span<const ControlPlace> ControlPlaces();
RECT PlaceOf(int id, bool horizontal);

// The content's size, and where it starts in the palette's window.
SIZE ContentSize(bool horizontal);
inline constexpr int kContentMargin = 2;

// What GetBarSize answers: the content with its margin, and room for the
// bar's gripper and borders (along the bar's length) and borders across.
SIZE BarSize(bool horizontal);
inline constexpr int kBarLengthExtra = 14;
inline constexpr int kBarDepthExtra = 6;

// The layout a window of this size shows: vertical when it is taller than
// wide.
bool IsHorizontalShape(int width, int height);

} // namespace lyra::notepalette
