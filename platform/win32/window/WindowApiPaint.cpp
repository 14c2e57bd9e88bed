// Invalidating and updating windows.

#include "platform/win32/WinUser.h"
#include "platform/win32/window/WindowApi.h"

using lyra::findWindow;
using lyra::Window;
using namespace lyra::windowapi;

// ---- painting --------------------------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
    // A null handle addresses the whole desktop: each top-level window that still resolves is
    // invalidated in full, and rect and erase play no part.
    if (!hwnd) {
        for (HWND t : lyra::desktop().children)
            if (Window* w = findWindow(t))
                invalidateAll(*w);
        return TRUE;
    }
    Window* w = checked(hwnd);
    if (!w)
        return FALSE;
    lyra::invalidate(*w, rect, erase != FALSE, false);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, LPCRECT rect) {
    Window* w = checked(hwnd);
    if (!w)
        return FALSE;
    lyra::validate(*w, rect);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    Window* w = checked(hwnd);
    if (!w)
        return FALSE;
    // The bounds are written even when nothing is pending, so the return value alone tells whether
    // painting is due.
    if (rect)
        *rect = w->update.bounds();
    return w->update.empty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = checked(hwnd);
    if (!w)
        return FALSE;
    // WM_PAINT is sent rather than posted, so its handler has run by the time this returns. A
    // pending frame or internal paint request is enough even with an empty update region.
    if ((!w->update.empty() || w->frameNeeded || w->internalPaint) && lyra::isReallyVisible(*w))
        SendMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN, UINT flags) {
    Window* w = checked(hwnd ? hwnd : lyra::desktopWindow());
    if (!w)
        return FALSE;
    const bool children = (flags & RDW_ALLCHILDREN) != 0;
    if (flags & RDW_INVALIDATE) {
        lyra::invalidate(*w, rect, (flags & RDW_ERASE) != 0, children);
        if (flags & RDW_FRAME)
            w->frameNeeded = true;
    }
    if (flags & RDW_INTERNALPAINT)
        w->internalPaint = true;
    if (flags & RDW_NOINTERNALPAINT)
        w->internalPaint = false;
    if (flags & RDW_VALIDATE)
        lyra::validate(*w, rect);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        // Painting runs the window procedure, which may destroy the window and leave w dangling.
        // From here on only the copied handle is used, and IsWindow decides whether the children
        // still get their turn.
        const HWND h = w->handle;
        UpdateWindow(h);
        if (children && IsWindow(h)) {
            lyra::forEachWindow([&](Window& c) {
                // IsChild climbs the parent chain, so grandchildren are painted too.
                if (IsChild(h, c.handle))
                    UpdateWindow(c.handle);
            });
        }
    }
    return TRUE;
}
