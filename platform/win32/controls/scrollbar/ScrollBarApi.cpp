// The scroll bar functions, for the "ScrollBar" control (SB_CTL) and for a
// window's own bars, which live in its non-client area.

#include <algorithm>

#include "platform/win32/controls/scrollbar/ScrollBar.h"
#include "platform/win32/window/Window.h"

namespace lyra {

namespace {

// Anything but SB_HORZ counts as vertical, so callers must have ruled out other values first.
DWORD styleBit(int bar) { return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL; }

// Adds or removes a window's bar; the client area shrinks or grows and the
// window hears WM_SIZE when its size changed.
void showWindowBar(HWND hwnd, int bar, bool show) {
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    const DWORD bit = styleBit(bar);
    // SetScrollInfo comes here on each change of range or page; without this test each would
    // recompute the frame.
    if (((w->style & bit) != 0) == show)
        return;
    const RECT before = w->clientArea();
    SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(show ? (w->style | bit) : (w->style & ~bit)));
    // Changing the style bit alone does not move the client edge; SWP_FRAMECHANGED has the frame
    // worked out anew.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The calls above send messages, and a handler may destroy the window, so it is looked up
    // again instead of using the old pointer.
    if ((w = findWindow(hwnd))) {
        const RECT after = w->clientArea();
        if (after.right != before.right || after.bottom != before.bottom)
            SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                        MAKELPARAM(static_cast<WORD>(after.right), static_cast<WORD>(after.bottom)));
    }
}

} // namespace

// For a window's own bars the pointer leads into the Window object, so it must not be kept beyond
// the window's life. SB_BOTH names no single state and answers null.
ScrollBarState* scrollBarStateOf(HWND hwnd, int bar) {
    if (bar == SB_CTL)
        return scrollBarControlState(hwnd);
    Window* w = findWindow(hwnd);
    if (!w)
        return nullptr;
    if (bar == SB_HORZ)
        return &w->hScroll;
    if (bar == SB_VERT)
        return &w->vScroll;
    return nullptr;
}

bool scrollBarIsVertical(HWND hwnd, int bar) {
    if (bar == SB_CTL)
        return (GetWindowLongPtr(hwnd, GWL_STYLE) & SBS_VERT) != 0;
    return bar == SB_VERT;
}

RECT windowScrollBarRect(HWND hwnd, int bar) {
    const Window* w = findWindow(hwnd);
    if (!w || (bar != SB_HORZ && bar != SB_VERT) || !(w->style & styleBit(bar)))
        return RECT{};
    const RECT& c = w->client;
    // The bar lies just outside the client area: with a client of 300 by 200 and a bar width of
    // 17, it spans x 300 to 317 and y 0 to 200. It stops at the client's bottom, which leaves the
    // corner to sizeBoxRect.
    if (bar == SB_VERT)
        return RECT{c.right, c.top, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom};
    return RECT{c.left, c.bottom, c.right, c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

RECT sizeBoxRect(HWND hwnd) {
    const Window* w = findWindow(hwnd);
    // The corner exists only between two bars, so both style bits must be set.
    if (!w || (w->style & (WS_HSCROLL | WS_VSCROLL)) != (WS_HSCROLL | WS_VSCROLL))
        return RECT{};
    const RECT& c = w->client;
    return RECT{c.right, c.bottom, c.right + GetSystemMetrics(SM_CXVSCROLL), c.bottom + GetSystemMetrics(SM_CYHSCROLL)};
}

void paintWindowScrollBars(HWND hwnd, HDC dc) {
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    // A bar the window lacks has an empty rectangle, so the styles need no test of their own here.
    for (int bar : {SB_HORZ, SB_VERT}) {
        const RECT r = windowScrollBarRect(hwnd, bar);
        if (!IsRectEmpty(&r))
            paintScrollBar(dc, r, bar == SB_VERT, bar == SB_HORZ ? w->hScroll : w->vScroll, enabled);
    }
    const RECT box = sizeBoxRect(hwnd);
    if (!IsRectEmpty(&box))
        FillRect(dc, &box, GetSysColorBrush(COLOR_3DFACE));
}

void redrawWindowScrollBar(HWND hwnd, int bar) {
    Window* w = findWindow(hwnd);
    if (!w || !IsWindowVisible(hwnd))
        return;
    const RECT r = windowScrollBarRect(hwnd, bar);
    if (IsRectEmpty(&r))
        return;
    // The rectangle is in window coordinates and outside the client area, so this takes the window
    // DC; a client DC would clip the bar away.
    HDC dc = GetWindowDC(hwnd);
    paintScrollBar(dc, r, bar == SB_VERT, bar == SB_HORZ ? w->hScroll : w->vScroll, IsWindowEnabled(hwnd) != FALSE);
    ReleaseDC(hwnd, dc);
}

} // namespace lyra

using lyra::ScrollBarState;

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    if (!info)
        return 0;
    // The control keeps its own state and answers the message itself, so nothing below applies to
    // it.
    if (bar == SB_CTL)
        return static_cast<int>(SendMessage(hwnd, SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info)));
    ScrollBarState* s = lyra::scrollBarStateOf(hwnd, bar);
    if (!s)
        return 0;
    // Applied before the visibility test, so that scrolls() judges the new range and page. A call
    // that changes just the position leaves the bar shown or hidden as it was.
    const int pos = lyra::applyScrollInfo(*s, *info);
    // A window's bar shows while its range scrolls; SIF_DISABLENOSCROLL keeps
    // it shown, drawn disabled, when it does not.
    if (info->fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL))
        lyra::showWindowBar(hwnd, bar, s->scrolls() || (info->fMask & SIF_DISABLENOSCROLL));
    // Drawn with the frame at the next paint, so that many changes in a row
    // (a list being filled) draw the bar once.
    if (redraw)
        if (lyra::Window* w = lyra::findWindow(hwnd))
            w->frameNeeded = true;
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    if (!info)
        return FALSE;
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessage(hwnd, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(info)));
    const ScrollBarState* s = lyra::scrollBarStateOf(hwnd, bar);
    if (!s)
        return FALSE;
    lyra::readScrollInfo(*s, *info);
    return TRUE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    // The old position has to be read before the change, since SetScrollInfo answers the new one.
    const int old = GetScrollPos(hwnd, bar);
    // With SIF_POS as the whole mask, the zeros for range and page are ignored.
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return old;
}

// A failure and a position of 0 both answer 0; GetScrollInfo tells them apart.
int GetScrollPos(HWND hwnd, int bar) {
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
    return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    // SetScrollInfo answers a position, which cannot report failure, so the handle is checked
    // here.
    if (!IsWindow(hwnd))
        return FALSE;
    SCROLLINFO info{sizeof info, SIF_RANGE, min, max, 0, 0, 0};
    // For a window's own bar, setting the range can also show or hide it, as SetScrollInfo does
    // for SIF_RANGE.
    SetScrollInfo(hwnd, bar, &info, redraw);
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
    SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
    if (!GetScrollInfo(hwnd, bar, &info))
        return FALSE;
    // Either pointer may be null if the caller wants just one end.
    if (min)
        *min = info.nMin;
    if (max)
        *max = info.nMax;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!IsWindow(hwnd))
        return FALSE;
    if (bar == SB_CTL) {
        // A scroll bar control is a window itself and is shown or hidden as one, while a window's
        // own bar is a style bit.
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    // The choice lasts until SetScrollInfo next sets a range or page, which decides the visibility
    // anew.
    if (bar == SB_HORZ || bar == SB_BOTH)
        lyra::showWindowBar(hwnd, SB_HORZ, show != FALSE);
    if (bar == SB_VERT || bar == SB_BOTH)
        lyra::showWindowBar(hwnd, SB_VERT, show != FALSE);
    return TRUE;
}

BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    if (bar == SB_CTL)
        return static_cast<BOOL>(SendMessage(hwnd, SBM_ENABLE_ARROWS, arrows, 0));
    bool any = false;
    for (int b : {SB_HORZ, SB_VERT}) {
        if (static_cast<int>(bar) != b && bar != SB_BOTH)
            continue;
        if (ScrollBarState* s = lyra::scrollBarStateOf(hwnd, b)) {
            // The flags are replaced, not added to, so passing ESB_ENABLE_BOTH, which is 0,
            // enables both arrows again.
            s->disabledArrows = arrows & ESB_DISABLE_BOTH;
            if (lyra::Window* w = lyra::findWindow(hwnd))
                w->frameNeeded = true;
            // The answer is whether a bar's state was found, not whether its flags changed.
            any = true;
        }
    }
    return any;
}
