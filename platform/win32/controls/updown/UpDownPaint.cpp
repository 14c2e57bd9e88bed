/*
 * Paints both halves of the up-down control from its current state, in the rectangles of arrowRect
 * that the mouse hit test uses too. Painting changes nothing in that state.
 */
#include <algorithm>

#include "platform/win32/WinSystem.h"
#include "platform/win32/controls/updown/UpDown.h"

namespace lyra {

namespace {

// A small solid triangle pointing the arrow's way.
void paintArrow(HDC dc, const RECT& r, int direction, bool horizontal, bool enabled) {
    HBRUSH brush = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    // The triangle's base is 2 * size - 1 pixels wide: a 12 by 10 area gives min(4, 5) = 4, so
    // lines of 1, 3, 5 and 7 pixels.
    const int size = std::max(1, std::min<int>((r.right - r.left) / 3, (r.bottom - r.top) / 2));
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (int i = 0; i < size; ++i) {
        // Row i of the triangle, counted from its tip.
        RECT line{};
        if (horizontal) {
            const int x = direction > 0 ? cx + size / 2 - i : cx - size / 2 + i;
            line = RECT{x, cy - i, x + 1, cy + i + 1};
        } else {
            const int y = direction > 0 ? cy - size / 2 + i : cy + size / 2 - i;
            line = RECT{cx - i, y, cx + i + 1, y + 1};
        }
        FillRect(dc, &line, brush);
    }
}

} // namespace

void paintUpDown(UpDown& ud, HDC dc) {
    const bool enabled = IsWindowEnabled(ud.hwnd) != FALSE;
    for (int direction : {+1, -1}) {
        RECT r = arrowRect(ud, direction);
        FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
        const bool down = ud.held == direction && ud.inside;
        // BF_ADJUST shrinks r to the inside of the edge, so the arrow is centred there.
        DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
        if (down)
            OffsetRect(&r, 1, 1);
        paintArrow(dc, r, direction, ud.horizontal(), enabled);
    }
}

} // namespace lyra
