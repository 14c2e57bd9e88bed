/*
 * Holds one table with each control's rectangle in both layouts and derives every size from it, so
 * moving a control there also changes what the bar is asked for. The component places its controls
 * from ControlPlaces and picks the layout with IsHorizontalShape; ContentSize feeds both the first
 * window size and BarSize.
 */
#include "host/notepalette/NotePaletteLayout.h"

#include <algorithm>
#include <array>

namespace lyra::notepalette {
namespace {

// Takes width and height, while RECT stores edges: At(142, 0, 14, 20) gives right 156 and bottom
// 20.
constexpr RECT At(int x, int y, int w, int h) { return RECT{x, y, x + w, y + h}; }

// Rows are 20 pixels high with 2 between them. Horizontal: note buttons 20
// wide, dynamics 25 wide; vertical: two 26-pixel columns.
constexpr ControlPlace kPlaces[] = {
    {kFirstNoteButton + 0, At(0, 0, 20, 20), At(0, 0, 26, 20)},
    {kFirstNoteButton + 1, At(20, 0, 20, 20), At(26, 0, 26, 20)},
    {kFirstNoteButton + 2, At(40, 0, 20, 20), At(0, 22, 26, 20)},
    {kFirstNoteButton + 3, At(60, 0, 20, 20), At(26, 22, 26, 20)},
    {kFirstNoteButton + 4, At(80, 0, 20, 20), At(0, 44, 26, 20)},
    {kFirstNoteButton + 5, At(100, 0, 20, 20), At(26, 44, 26, 20)},
    {kFirstNoteButton + 6, At(120, 0, 20, 20), At(0, 66, 26, 20)},
    {kDotButton, At(142, 0, 14, 20), At(26, 66, 26, 20)},
    {kTupletList, At(160, 0, 44, 200), At(0, 88, 52, 200)},
    {kFirstDynamicButton + 0, At(0, 22, 25, 20), At(0, 110, 26, 20)},
    {kFirstDynamicButton + 1, At(25, 22, 25, 20), At(26, 110, 26, 20)},
    {kFirstDynamicButton + 2, At(50, 22, 25, 20), At(0, 132, 26, 20)},
    {kFirstDynamicButton + 3, At(75, 22, 25, 20), At(26, 132, 26, 20)},
    {kFirstDynamicButton + 4, At(100, 22, 25, 20), At(0, 154, 26, 20)},
    {kFirstDynamicButton + 5, At(125, 22, 25, 20), At(26, 154, 26, 20)},
    {kFirstDynamicButton + 6, At(150, 22, 25, 20), At(0, 176, 26, 20)},
    {kFirstDynamicButton + 7, At(175, 22, 25, 20), At(26, 176, 26, 20)},
    {kGateLabel, At(208, 0, 36, 20), At(0, 198, 52, 14)},
    {kGateEdit, At(244, 0, 32, 20), At(0, 212, 52, 20)},
    {kVelocityLabel, At(208, 22, 36, 20), At(0, 234, 52, 14)},
    {kVelocityEdit, At(244, 22, 32, 20), At(0, 248, 52, 20)},
};

// The tuplet list's rectangle includes its drop-down; the field is one row.
constexpr int kRowHeight = 20;

} // namespace

std::span<const ControlPlace> ControlPlaces() { return kPlaces; }

// An id that isn't in the table gives an all-zero rectangle.
RECT PlaceOf(int id, bool horizontal) {
    for (const ControlPlace& p : kPlaces)
        if (p.id == id)
            return horizontal ? p.horizontal : p.vertical;
    return RECT{};
}

// The farthest right and bottom edges, measured from 0,0: 276 x 42 horizontally, 52 x 268
// vertically.
SIZE ContentSize(bool horizontal) {
    LONG right = 0, bottom = 0;
    for (const ControlPlace& p : kPlaces) {
        const RECT& r = horizontal ? p.horizontal : p.vertical;
        right = std::max(right, r.right);
        // Counted in full, the tuplet list's 200 pixels would make the horizontal content 200 high
        // instead of 42.
        bottom = std::max(bottom, p.id == kTupletList ? r.top + kRowHeight : r.bottom);
    }
    return SIZE{right, bottom};
}

SIZE BarSize(bool horizontal) {
    const SIZE content = ContentSize(horizontal);
    const LONG width = content.cx + 2 * kContentMargin;
    const LONG height = content.cy + 2 * kContentMargin;
    // The larger extra goes along the bar's length, so it changes sides with the layout: 294 x 52
    // horizontally, 62 x 286 vertically.
    return horizontal ? SIZE{width + kBarLengthExtra, height + kBarDepthExtra}
                      : SIZE{width + kBarDepthExtra, height + kBarLengthExtra};
}

// A square window counts as horizontal, and so does an empty one.
bool IsHorizontalShape(int width, int height) { return width >= height; }

} // namespace lyra::notepalette
