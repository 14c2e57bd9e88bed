#pragma once
// The arithmetic of control bars and docking, apart from any window: how a
// bar takes its part of a frame, how a dock bar lays out its rows of bars,
// where a dropped bar goes into them, which dock bar a dragged outline is
// over, and where a dragged outline lies. The bar classes call these; tests
// check them directly.
//
// Dock bar rows are described along and across: along is x for the top and
// bottom dock bars and y for the left and right ones; across is the other.

#include <vector>

#include "platform/win32/WinTypes.h"

namespace lyra::afx {

// The part of `remaining` that a bar aligned by barStyle (CBRS_ALIGN_*) and
// of `size` takes; `remaining` loses it. Top and bottom bars span the
// remaining width, left and right bars the remaining height; no bar takes
// more than there is, so `remaining` never turns inside out.
RECT takeBarSpace(RECT& remaining, DWORD barStyle, SIZE size);

// A bar in a dock bar's row: its size along and across the row, and where it
// would like to start along the row (where it was put; -1 for anywhere).
struct DockRowBar {
    LONG length;
    LONG thickness;
    LONG wanted = -1;
};
using DockRows = std::vector<std::vector<DockRowBar>>;

struct DockRowsLayout {
    std::vector<std::vector<LONG>> along; // each bar's start along its row
    std::vector<LONG> across;             // each row's start across the dock bar
    std::vector<LONG> rowThickness;
    LONG thickness = 0; // of all rows together
};

// Rows stack from the dock bar's inner edge outwards in order; a row is as
// thick as its thickest bar; empty rows take no room. In a row the bars keep
// their order: each starts where it wants when there is room, else right
// after the one before it; one that would run past the dock bar's end is
// pulled back, but never over the one before it.
DockRowsLayout layoutDockRows(const DockRows& rows, LONG length);

// Where a bar whose outline has its middle at (along, across), in dock bar
// coordinates, goes: into row `row` before bar `index`, or, with newRow, into
// a row of its own inserted before row `row` (row == rows.size(): after all).
struct DockInsertion {
    std::size_t row;
    std::size_t index;
    bool newRow;
    bool operator==(const DockInsertion&) const = default;
};
DockInsertion findDockInsertion(const DockRows& rows, const DockRowsLayout& layout, LONG along, LONG across);

// A frame's dock bar as a drop target: its alignment and the screen area over
// which an outline docks into it.
struct DockTarget {
    DWORD align; // CBRS_ALIGN_TOP, _BOTTOM, _LEFT or _RIGHT
    RECT hit;
};
// The screen area of a dock bar whose window has screenRect: at least
// `reach` pixels deep, growing from the frame's edge into the frame, so that
// an empty dock bar can be dropped on.
RECT dockHitRect(RECT screenRect, DWORD align, LONG reach);
// The first target, in order, that the bar's dock style (CBRS_ALIGN_* bits)
// allows and that its outline meets: the horizontal outline for the top and
// bottom dock bars, the vertical one for the left and right ones. -1: none.
int chooseDockTarget(const std::vector<DockTarget>& targets, RECT horzOutline, RECT vertOutline, DWORD dockStyle);

// An outline of `size` that keeps `grab` (the point where the bar was taken,
// screen) where it was relative to the bar's top-left corner `offset`,
// pulled in so that the point stays inside the outline.
RECT outlineAround(POINT grab, POINT offset, SIZE size);

} // namespace lyra::afx
