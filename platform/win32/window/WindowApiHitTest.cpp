// Which window is at a point.

#include "platform/win32/WinUser.h"
#include "platform/win32/window/WindowApi.h"

using lyra::findWindow;
using lyra::Window;
using namespace lyra::windowapi;

// ---- hit testing --------------------------------------------------------------------------

namespace {

// Windows of other threads count as solid, so hit testing does not wait for another thread.
bool answersTransparent(Window& w, POINT screen) {
    if (w.threadId != GetCurrentThreadId())
        return false;
    return SendMessage(w.handle, WM_NCHITTEST, 0,
                       MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))) == HTTRANSPARENT;
}

// The deepest visible child at a point in the window's client coordinates.
HWND deepestChild(Window& w, POINT screen) {
    const POINT co = lyra::clientScreenOrigin(w);
    const POINT p{screen.x - co.x, screen.y - co.y};
    // p is relative to the client corner while w.client is relative to the window corner, so the
    // offset is added back. With the client at (4,24), p (-2,5) is tested as (2,29), which lies on
    // the frame and belongs to w.
    if (!PtInRect(&w.client, POINT{p.x + w.client.left, p.y + w.client.top}))
        return w.handle;
    // The topmost child comes first, so the first one that accepts the point wins. A transparent
    // child lets the siblings below it have a try, while a disabled one ends the search before it
    // is asked.
    for (HWND h : w.children) {
        Window* c = findWindow(h);
        if (!c || !c->visible() || !PtInRect(&c->rect, p))
            continue;
        if (c->style & WS_DISABLED)
            return w.handle; // a disabled child leaves the point to its parent
        if (answersTransparent(*c, screen))
            continue;
        return deepestChild(*c, screen);
    }
    return w.handle;
}

} // namespace

HWND WindowFromPoint(POINT point) {
    // Copied because WM_NCHITTEST handlers run during the search and may create or destroy
    // windows.
    const std::vector<HWND> tops = lyra::desktop().children;
    for (HWND t : tops) {
        Window* w = findWindow(t);
        if (!w || !w->visible() || (w->style & WS_MINIMIZE))
            continue;
        const RECT r = screenRectOf(*w);
        // PtInRect leaves out the right and bottom edges, so windows side by side do not both
        // claim a point.
        if (!PtInRect(&r, point))
            continue;
        return deepestChild(*w, point);
    }
    return lyra::desktopWindow();
}

// Takes p in the parent's client coordinates and looks at direct children only, without sending
// messages. A point outside the client area answers null; one inside that hits no accepted child
// answers the parent.
HWND ChildWindowFromPointEx(HWND parent, POINT p, UINT flags) {
    Window* w = checked(parent);
    if (!w)
        return nullptr;
    const RECT ca = w->clientArea();
    if (!PtInRect(&ca, p))
        return nullptr;
    for (HWND h : w->children) {
        Window* c = findWindow(h);
        if (!c || !PtInRect(&c->rect, p))
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !c->visible())
            continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED))
            continue;
        return h;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT p) { return ChildWindowFromPointEx(parent, p, CWP_ALL); }
