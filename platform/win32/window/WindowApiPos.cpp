// Window positions: rectangles, coordinate mapping, moving, sizing and the
// z-order.

#include <algorithm>

#include "platform/win32/WinUser.h"
#include "platform/win32/input/InputState.h"
#include "platform/win32/window/NonClient.h"
#include "platform/win32/window/WindowApi.h"

using lyra::findWindow;
using lyra::Window;
using namespace lyra::windowapi;

// ---- geometry -------------------------------------------------------------------------

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = checked(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = screenRectOf(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = checked(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = w->clientArea();
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = checked(hwnd);
    if (!w || !point)
        return FALSE;
    const POINT o = lyra::clientScreenOrigin(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* w = checked(hwnd);
    if (!w || !point)
        return FALSE;
    const POINT o = lyra::clientScreenOrigin(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

// Goes through screen coordinates: a null window stands for the screen with origin (0,0), and the
// shift is the from origin minus the to origin. With origins (100,50) and (30,20) the shift is
// (70,30), so point (5,5) becomes (75,35). A bad handle gives 0 and leaves the points untouched,
// but 0 is also the honest answer when both origins coincide.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{}, b{};
    if (from) {
        Window* w = checked(from);
        if (!w)
            return 0;
        a = lyra::clientScreenOrigin(*w);
    }
    if (to) {
        Window* w = checked(to);
        if (!w)
            return 0;
        b = lyra::clientScreenOrigin(*w);
    }
    const int dx = a.x - b.x, dy = a.y - b.y;
    // Null points skip the loop, yet the caller still gets the shift.
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // SWP_NOZORDER makes the null insertAfter irrelevant, so moving keeps the window's place among
    // its siblings.
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Window* w = checked(hwnd);
    if (!w || hwnd == lyra::desktopWindow())
        return FALSE;
    WINDOWPOS pos{hwnd, insertAfter, x, y, std::max(width, 0), std::max(height, 0), flags};
    // Ignored coordinates are replaced by the current ones, so the WM_WINDOWPOSCHANGING handler
    // sees real values and the later comparison finds no change.
    if (flags & SWP_NOMOVE) {
        pos.x = w->rect.left;
        pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = w->width();
        pos.cy = w->height();
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        // The handler may have destroyed the window, so the pointer is fetched again before use.
        if (!(w = findWindow(hwnd)))
            return FALSE;
    }
    const RECT oldRect = w->rect;
    // The handler may have rewritten pos, so negative sizes are clamped a second time.
    const RECT newRect{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
    const bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    // Has to be worked out before w->rect is replaced, as width() and height() still give the old
    // size here.
    const bool sized = (newRect.right - newRect.left) != w->width() || (newRect.bottom - newRect.top) != w->height();
    const bool wasVisible = w->visible();

    // A hidden window covers nothing, so only a visible one that moves, resizes or hides uncovers
    // its old area.
    if (wasVisible && (moved || sized || (flags & SWP_HIDEWINDOW)))
        exposeArea(*w, oldRect);
    w->rect = newRect;
    if (!(flags & SWP_NOZORDER))
        placeInZOrder(*w, insertAfter);
    if (flags & SWP_SHOWWINDOW)
        w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
        w->style &= ~WS_VISIBLE;
    // A changed frame needs a new client area even at the same size. The window is looked up again
    // afterwards, and its surface, if it has one, is brought to the new size.
    if (sized || (flags & SWP_FRAMECHANGED)) {
        lyra::recomputeClient(*w);
        if (!(w = findWindow(hwnd)))
            return FALSE;
        if (w->surface)
            w->surface->resize(w->width(), w->height(), lyra::toPixel(GetSysColor(COLOR_3DFACE)));
    }
    if (w->visible() && (moved || sized || !(flags & SWP_NOZORDER) || (flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)))) {
        // SWP_NOREDRAW spares the window's own contents on a plain move, but a new size or a first
        // showing repaints regardless.
        if (!(flags & SWP_NOREDRAW) || sized || (flags & SWP_SHOWWINDOW))
            invalidateAll(*w);
        exposeArea(*w, w->rect);
    }
    if (!wasVisible && w->visible())
        invalidateAll(*w);

    pos.x = w->rect.left;
    pos.y = w->rect.top;
    pos.cx = w->width();
    pos.cy = w->height();
    // The message reports what really happened: asking for the position the window already has
    // adds SWP_NOMOVE, and an unchanged size adds SWP_NOSIZE.
    pos.flags = flags | (moved ? 0u : SWP_NOMOVE) | (sized ? 0u : SWP_NOSIZE);
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    // Activation comes last and looks the window up once more, since the handler of the message
    // just sent may have destroyed it.
    if (!(flags & SWP_NOACTIVATE) && (w = findWindow(hwnd)) && lyra::isTopLevel(*w) && w->visible() &&
        !(w->exStyle & WS_EX_NOACTIVATE))
        lyra::activateWindow(hwnd, WA_ACTIVE);
    return TRUE;
}

// SWP_NOACTIVATE is left out, so raising a visible top-level window activates it as well, unless
// WS_EX_NOACTIVATE forbids it.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect)
        return FALSE;
    // The same insets DefWindowProc's WM_NCCALCSIZE takes off.
    const RECT in = lyra::nonClientInsets(style, exStyle, menu != FALSE);
    // Grows a wanted client rectangle outwards to the window rectangle. With insets of 4 on three
    // sides and 23 on top, (0,0,100,100) becomes (-4,-23,104,104).
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}
