/*
 * Plain calculations on rectangles and lengths that keep no state between calls. Bars are placed
 * by calling takeBarSpace once per bar with the same remaining rectangle, so the order of calls
 * decides which bar gets the outer edge. layoutDockRows turns rows into positions indexed exactly
 * like them; findDockInsertion relies on that and must get the layout made from the same rows.
 * dockHitRect yields the kind of area that chooseDockTarget tests outlines against.
 */
#include "platform/afx/bars/BarLayout.h"

#include <algorithm>

#include "platform/afx/bars/BarStyles.h"

namespace lyra::afx {

RECT takeBarSpace(RECT& remaining, DWORD barStyle, SIZE size) {
    const LONG width = std::max<LONG>(0, remaining.right - remaining.left);
    const LONG height = std::max<LONG>(0, remaining.bottom - remaining.top);
    RECT bar = remaining;
    // The masked bits must equal one side exactly; a style with two alignment bits set falls to
    // the default and takes nothing. The clamp keeps a bar within what is left: 30 high with 10
    // remaining takes 10.
    switch (barStyle & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_TOP:
        bar.bottom = bar.top + std::clamp<LONG>(size.cy, 0, height);
        remaining.top = bar.bottom;
        break;
    case CBRS_ALIGN_BOTTOM:
        bar.top = bar.bottom - std::clamp<LONG>(size.cy, 0, height);
        remaining.bottom = bar.top;
        break;
    case CBRS_ALIGN_LEFT:
        bar.right = bar.left + std::clamp<LONG>(size.cx, 0, width);
        remaining.left = bar.right;
        break;
    case CBRS_ALIGN_RIGHT:
        bar.left = bar.right - std::clamp<LONG>(size.cx, 0, width);
        remaining.right = bar.left;
        break;
    default: // not aligned: takes nothing
        bar.right = bar.left;
        bar.bottom = bar.top;
        break;
    }
    return bar;
}

DockRowsLayout layoutDockRows(const DockRows& rows, LONG length) {
    DockRowsLayout layout;
    LONG across = 0;
    for (const auto& row : rows) {
        std::vector<LONG> starts;
        LONG cursor = 0;
        LONG thickness = 0;
        for (const DockRowBar& bar : row) {
            LONG start = std::max(cursor, bar.wanted);
            // With length 100 and cursor 40, a bar 50 long that wants 60 would end at 110, so it
            // moves back to 50. One 70 long stays at 40 and runs past the end, since order wins
            // over fitting.
            if (start + bar.length > length)
                start = std::max(cursor, length - bar.length);
            starts.push_back(start);
            cursor = start + bar.length;
            thickness = std::max(thickness, bar.thickness);
        }
        layout.along.push_back(std::move(starts));
        layout.across.push_back(across);
        layout.rowThickness.push_back(thickness);
        across += thickness;
    }
    layout.thickness = across;
    return layout;
}

DockInsertion findDockInsertion(const DockRows& rows, const DockRowsLayout& layout, LONG along, LONG across) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const LONG top = layout.across[r];
        const LONG thickness = layout.rowThickness[r];
        if (thickness == 0 || across < top || across >= top + thickness)
            continue;
        // Before the first bar whose middle lies past the drop's middle.
        std::size_t index = 0;
        // A drop exactly on a middle goes after that bar: for a bar at 20 and 30 long, along 35
        // passes it and 34 does not.
        while (index < rows[r].size() && layout.along[r][index] + rows[r][index].length / 2 <= along)
            ++index;
        return DockInsertion{r, index, false};
    }
    if (across < 0)
        return DockInsertion{0, 0, true};
    // Rows adjoin without gaps from 0, so a non-negative across that hit no row lies at or past
    // the total thickness.
    return DockInsertion{rows.size(), 0, true};
}

RECT dockHitRect(RECT r, DWORD align, LONG reach) {
    switch (align & CBRS_ALIGN_ANY) {
    case CBRS_ALIGN_TOP:
        r.bottom = std::max(r.bottom, r.top + reach);
        break;
    case CBRS_ALIGN_BOTTOM:
        r.top = std::min(r.top, r.bottom - reach);
        break;
    case CBRS_ALIGN_LEFT:
        r.right = std::max(r.right, r.left + reach);
        break;
    case CBRS_ALIGN_RIGHT:
        r.left = std::min(r.left, r.right - reach);
        break;
    default:
        break;
    }
    return r;
}

namespace {
bool meets(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
} // namespace

int chooseDockTarget(const std::vector<DockTarget>& targets, RECT horzOutline, RECT vertOutline, DWORD dockStyle) {
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const DockTarget& t = targets[i];
        if (!(dockStyle & t.align & CBRS_ALIGN_ANY))
            continue;
        const bool horizontal = (t.align & CBRS_ORIENT_HORZ) != 0;
        if (meets(horizontal ? horzOutline : vertOutline, t.hit))
            return static_cast<int>(i);
    }
    return -1;
}

RECT outlineAround(POINT grab, POINT offset, SIZE size) {
    // The limit is the size less one because right and bottom are exclusive: offset 150 in a width
    // of 100 becomes 99, the last column inside.
    const LONG dx = std::clamp<LONG>(offset.x, 0, std::max<LONG>(0, size.cx - 1));
    const LONG dy = std::clamp<LONG>(offset.y, 0, std::max<LONG>(0, size.cy - 1));
    const LONG left = grab.x - dx;
    const LONG top = grab.y - dy;
    return RECT{left, top, left + size.cx, top + size.cy};
}

} // namespace lyra::afx
