#pragma once
// Scroll bars: the "ScrollBar" control and the bars a window gets from
// WS_HSCROLL and WS_VSCROLL in its non-client area share one state, one
// layout, one look and one mouse tracking loop.

#include "platform/win32/WinUser.h"

namespace lyra {

struct ScrollBarState {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    UINT disabledArrows = 0; // ESB_DISABLE_*
    bool tracking = false;   // the thumb is being dragged (drawn at trackPos)
    int pressed = 0;         // the ScrollPart held down, drawn pushed in

    // The highest position: max less a page but one.
    int maxPos() const;
    // Whether the range needs scrolling at all.
    bool scrolls() const;
};

enum ScrollPart { kScrollNone = 0, kScrollLineUp, kScrollPageUp, kScrollThumb, kScrollPageDown, kScrollLineDown };

struct ScrollLayout {
    RECT lineUp{}, pageUp{}, thumb{}, pageDown{}, lineDown{};
    bool thumbShown = false;
    int trackStart = 0, trackLength = 0, thumbLength = 0; // along the bar
};

ScrollLayout layoutScrollBar(const RECT& bar, bool vertical, const ScrollBarState& s, bool enabled);
ScrollPart scrollPartAt(const ScrollLayout& layout, POINT p);
void paintScrollBar(HDC dc, const RECT& bar, bool vertical, const ScrollBarState& s, bool enabled);

// Applies SetScrollInfo's fields; answers the new position.
int applyScrollInfo(ScrollBarState& s, const SCROLLINFO& info);
void readScrollInfo(const ScrollBarState& s, SCROLLINFO& info);

// Runs while the left button is held on a scroll bar: sends WM_HSCROLL or
// WM_VSCROLL with the SB_* codes of the part pressed (repeated on the clock
// for arrows and page areas, SB_THUMBTRACK while the thumb is dragged),
// SB_THUMBPOSITION when a dragged thumb is let go and SB_ENDSCROLL last.
// `bar` is SB_CTL for the control `hwnd`, else SB_HORZ or SB_VERT of it.
void trackScrollBar(HWND hwnd, int bar, POINT screen);

// The window's own bars (WS_HSCROLL, WS_VSCROLL) in window coordinates; empty
// when the window has no such bar.
RECT windowScrollBarRect(HWND hwnd, int bar);
RECT sizeBoxRect(HWND hwnd);
void paintWindowScrollBars(HWND hwnd, HDC windowDc);
void redrawWindowScrollBar(HWND hwnd, int bar);

// The state of a bar: SB_CTL of a "ScrollBar" control, or a window's own.
ScrollBarState* scrollBarStateOf(HWND hwnd, int bar);
bool scrollBarIsVertical(HWND hwnd, int bar);
ScrollBarState* scrollBarControlState(HWND hwnd); // null unless hwnd is a "ScrollBar"

ATOM registerScrollBarClass();

} // namespace lyra
