/*
 * Works out where a scroll bar's arrows, thumb and page areas lie, draws them, and keeps the
 * numbers behind them. layoutScrollBar turns a ScrollBarState and a rectangle into a ScrollLayout;
 * paintScrollBar draws from that layout and scrollPartAt hit-tests against it, so what is seen and
 * what is clicked agree as long as both get the same state, rectangle and enabled flag.
 * applyScrollInfo stores new values and clamps the position, and readScrollInfo copies them back
 * out. The state belongs to the caller, and nothing here sends messages or asks for a repaint.
 */
#include <algorithm>

#include "platform/win32/controls/scrollbar/ScrollBar.h"

namespace lyra {

namespace {

// Shortest thumb in pixels, and also the shortest track that gets one. Using it for both keeps the
// lower bound of the clamp in layoutScrollBar from passing its upper bound.
constexpr int kMinThumb = 8;

int along(const RECT& r, bool vertical) { return vertical ? r.bottom - r.top : r.right - r.left; }

// from and to are distances along the bar from its top or left edge, not window coordinates; the
// cross direction is taken whole from bar.
RECT span(const RECT& bar, bool vertical, int from, int to) {
    return vertical ? RECT{bar.left, bar.top + from, bar.right, bar.top + to}
                    : RECT{bar.left + from, bar.top, bar.left + to, bar.bottom};
}

// A filled triangle pointing up, down, left or right, centred in the box.
void drawArrow(HDC dc, const RECT& box, ScrollPart part, bool vertical, COLORREF colour, int dx) {
    // A quarter of the shorter side, so a 16 by 16 box gives 4 lines of 1, 3, 5 and 7 pixels,
    // starting at the tip.
    const int size = std::max(1, static_cast<int>(std::min(box.right - box.left, box.bottom - box.top) / 4));
    // dx shifts the arrow both right and down, which gives the pushed look and the offset
    // highlight of a disabled arrow.
    const int cx = (box.left + box.right) / 2 + dx, cy = (box.top + box.bottom) / 2 + dx;
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    const bool first = part == kScrollLineUp;
    for (int i = 0; i < size; ++i) {
        if (vertical) {
            const int y = first ? cy - size / 2 + i : cy + size / 2 - i;
            MoveToEx(dc, cx - i, y, nullptr);
            // LineTo leaves out its end point, so the extra 1 keeps the line symmetrical about cx.
            LineTo(dc, cx + i + 1, y);
        } else {
            const int x = first ? cx - size / 2 + i : cx + size / 2 - i;
            MoveToEx(dc, x, cy - i, nullptr);
            LineTo(dc, x, cy + i + 1);
        }
    }
    // The pen must be out of the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

void drawButton(HDC dc, RECT r, bool pushed) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
    if (pushed)
        FrameRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW));
    else
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
}

// The classic track: a fine checker of highlight and face.
void fillTrack(HDC dc, const RECT& r, bool pushed) {
    if (pushed) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW));
        return;
    }
    const DWORD a = GetSysColor(COLOR_3DHILIGHT), b = GetSysColor(COLOR_3DFACE);
    // A COLORREF holds red in its low byte, while a 32-bit bitmap pixel holds blue there, so red
    // and blue change places.
    auto pixel = [](COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
    DWORD bits[8 * 8];
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bits[y * 8 + x] = static_cast<DWORD>(pixel(((x + y) & 1) ? b : a));
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 32, bits);
    HBRUSH brush = CreatePatternBrush(bitmap);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    DeleteObject(bitmap);
}

} // namespace

// The last page must still fit: with 0 to 99 and a page of 10 the highest position is 90. A page
// of 0 or 1 leaves max itself, and the result is not below min.
int ScrollBarState::maxPos() const { return std::max(min, max - std::max(static_cast<int>(page) - 1, 0)); }

// A page that covers the whole range leaves nothing to scroll: for 0 to 99 a page of 99 scrolls
// and one of 100 does not. The 64-bit subtraction keeps a very wide range from overflowing.
bool ScrollBarState::scrolls() const {
    return page == 0 ? max > min : static_cast<long long>(page) <= static_cast<long long>(max) - min;
}

ScrollLayout layoutScrollBar(const RECT& bar, bool vertical, const ScrollBarState& s, bool enabled) {
    ScrollLayout l;
    const int length = along(bar, vertical);
    int arrow = GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    // A bar too short for two full arrows is shared between them: length 21 gives 10 each and a
    // track of 1.
    if (2 * arrow > length)
        arrow = length / 2;
    l.lineUp = span(bar, vertical, 0, arrow);
    l.lineDown = span(bar, vertical, length - arrow, length);
    l.trackStart = arrow;
    l.trackLength = std::max(0, length - 2 * arrow);
    const bool active = enabled && s.scrolls() && s.disabledArrows != ESB_DISABLE_BOTH;
    if (active && l.trackLength >= kMinThumb) {
        const long long range = static_cast<long long>(s.max) - s.min + 1;
        // The thumb is to the track as the page is to the range: a track of 200, a page of 10 and
        // 100 positions give 20. Without a page the system's thumb size is used.
        int thumb = s.page == 0 ? GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB)
                                : static_cast<int>(l.trackLength * static_cast<long long>(s.page) / range);
        thumb = std::clamp(thumb, kMinThumb, l.trackLength);
        // During a drag the thumb follows the mouse through trackPos, while pos stays as the owner
        // last set it.
        const int shown = s.tracking ? s.trackPos : s.pos;
        const int spanPos = s.maxPos() - s.min;
        // Scales the position to the room the thumb has to move in: position 45 of 0 to 90 with
        // 180 pixels of room gives offset 90. positionAt in the tracking code does the reverse, so
        // the two must change together.
        const int offset = spanPos <= 0 ? 0
                                        : static_cast<int>(static_cast<long long>(l.trackLength - thumb) *
                                                           (std::clamp(shown, s.min, s.maxPos()) - s.min) / spanPos);
        l.thumbLength = thumb;
        l.thumbShown = true;
        l.thumb = span(bar, vertical, arrow + offset, arrow + offset + thumb);
        l.pageUp = span(bar, vertical, arrow, arrow + offset);
        l.pageDown = span(bar, vertical, arrow + offset + thumb, length - arrow);
    } else {
        // With no thumb, pageUp stands for the whole track; paintScrollBar relies on this to fill
        // it in one go.
        l.pageUp = span(bar, vertical, arrow, length - arrow);
    }
    return l;
}

// The arrows are found even on a bar that cannot scroll, so callers must check for that
// themselves. PtInRect leaves out the right and bottom edges, so a point on the border of two
// neighbouring parts belongs to just one.
ScrollPart scrollPartAt(const ScrollLayout& l, POINT p) {
    if (PtInRect(&l.lineUp, p))
        return kScrollLineUp;
    if (PtInRect(&l.lineDown, p))
        return kScrollLineDown;
    if (!l.thumbShown)
        return kScrollNone;
    if (PtInRect(&l.thumb, p))
        return kScrollThumb;
    if (PtInRect(&l.pageUp, p))
        return kScrollPageUp;
    if (PtInRect(&l.pageDown, p))
        return kScrollPageDown;
    return kScrollNone;
}

void paintScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollBarState& s, bool enabled) {
    const ScrollLayout l = layoutScrollBar(bar, vertical, s, enabled);
    // Unlike the test in layoutScrollBar this ignores disabledArrows, because each arrow is
    // checked on its own just below.
    const bool active = enabled && s.scrolls();
    const bool upOn = active && !(s.disabledArrows & ESB_DISABLE_LTUP);
    const bool downOn = active && !(s.disabledArrows & ESB_DISABLE_RTDN);
    for (ScrollPart part : {kScrollLineUp, kScrollLineDown}) {
        const RECT& r = part == kScrollLineUp ? l.lineUp : l.lineDown;
        const bool pushed = s.pressed == part;
        drawButton(dc, r, pushed);
        if (part == kScrollLineUp ? upOn : downOn) {
            drawArrow(dc, r, part, vertical, GetSysColor(COLOR_BTNTEXT), pushed ? 1 : 0);
        } else {
            // The highlight goes first, one pixel right and down, so that the shadow arrow drawn
            // over it looks engraved.
            drawArrow(dc, r, part, vertical, GetSysColor(COLOR_3DHILIGHT), 1);
            drawArrow(dc, r, part, vertical, GetSysColor(COLOR_3DSHADOW), 0);
        }
    }
    if (!l.thumbShown) {
        fillTrack(dc, l.pageUp, false);
        return;
    }
    fillTrack(dc, l.pageUp, s.pressed == kScrollPageUp);
    fillTrack(dc, l.pageDown, s.pressed == kScrollPageDown);
    drawButton(dc, l.thumb, false);
}

// The order matters: the page is cut to the new range, and the position is then clamped to both.
// With 0 to 99 and a page of 10, position 95 becomes 90. The clamp also runs without SIF_POS,
// since a new range or page can push the old position out. Returns the position now in force.
int applyScrollInfo(ScrollBarState& s, const SCROLLINFO& info) {
    if (info.fMask & SIF_RANGE) {
        s.min = info.nMin;
        // A maximum below the minimum collapses to a range of one position, so min <= max holds
        // for the later clamp.
        s.max = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE) {
        const long long range = static_cast<long long>(s.max) - s.min + 1;
        s.page = static_cast<UINT>(std::min<long long>(info.nPage, range));
    }
    if (info.fMask & SIF_POS)
        s.pos = info.nPos;
    s.pos = std::clamp(s.pos, s.min, s.maxPos());
    return s.pos;
}

// Fills just the fields named in fMask and leaves the others as the caller had them. Outside a
// drag the track position is the ordinary position.
void readScrollInfo(const ScrollBarState& s, SCROLLINFO& info) {
    if (info.fMask & SIF_RANGE) {
        info.nMin = s.min;
        info.nMax = s.max;
    }
    if (info.fMask & SIF_PAGE)
        info.nPage = s.page;
    if (info.fMask & SIF_POS)
        info.nPos = s.pos;
    if (info.fMask & SIF_TRACKPOS)
        info.nTrackPos = s.tracking ? s.trackPos : s.pos;
}

} // namespace lyra
