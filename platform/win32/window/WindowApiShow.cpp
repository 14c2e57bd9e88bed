// Showing, hiding, enabling and disabling windows.

#include "platform/win32/WinUser.h"
#include "platform/win32/input/InputState.h"
#include "platform/win32/window/WindowApi.h"

using lyra::findWindow;
using lyra::Window;
using namespace lyra::windowapi;

// ---- showing and enabling ---------------------------------------------------------------

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = checked(hwnd);
    if (!w)
        return FALSE;
    // The result is the visibility before the call, not a success flag.
    const BOOL wasVisible = w->visible() ? TRUE : FALSE;
    // Read up front because the messages sent below may destroy the window; after the first of
    // them only hwnd and these saved values are used.
    const bool topLevel = lyra::isTopLevel(*w);
    bool show = true;
    bool activate = false;
    switch (command) {
    case SW_HIDE:
        show = false;
        break;
    case SW_SHOWNORMAL:
    case SW_SHOW:
    case SW_SHOWDEFAULT:
    case SW_RESTORE:
    case SW_SHOWMAXIMIZED:
    case SW_SHOWMINIMIZED:
        activate = true;
        break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        break;
    // An unknown command changes nothing and sends nothing.
    default:
        return wasVisible;
    }
    if (w->exStyle & WS_EX_NOACTIVATE)
        activate = false;
    if (!show) {
        if (!wasVisible)
            return FALSE;
        SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // A hidden child must not keep the keyboard, so focus held by it or a descendant moves to
        // its parent. For a top-level window the hand-over to the next active window takes care of
        // this.
        if (IsWindow(hwnd) && isSelfOrChild(hwnd, lyra::inputState().focus) && !topLevel)
            SetFocus(GetParent(hwnd));
        if (IsWindow(hwnd) && lyra::inputState().active == hwnd)
            lyra::activateNext(hwnd);
        return TRUE;
    }
    const bool minimize = command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE;
    const bool maximize = command == SW_SHOWMAXIMIZED;
    // WS_MINIMIZE and WS_MAXIMIZE exclude each other, so setting one clears the other. SW_SHOW
    // touches neither, which lets a maximized window come back still maximized.
    if (minimize)
        w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    else if (maximize)
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    else if (command == SW_RESTORE || command == SW_SHOWNORMAL)
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (!wasVisible)
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    // SetWindowPos is kept from activating, because activation depends on the command and is done
    // once at the end.
    UINT flags = SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE;
    // Only a top-level window is stretched over the work area; a maximized child gets the style
    // bit but keeps its rectangle.
    if (maximize && topLevel) {
        RECT work{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        SetWindowPos(hwnd, nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top, flags);
    } else {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
    }
    // Minimizing leaves the rectangle alone, so the window has to be told of its new state
    // explicitly.
    if (minimize && IsWindow(hwnd))
        SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
    if (activate && topLevel && IsWindow(hwnd)) {
        BringWindowToTop(hwnd);
        lyra::activateWindow(hwnd, WA_ACTIVE);
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && lyra::isReallyVisible(*w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = checked(hwnd);
    if (!w)
        return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // No change means no WM_ENABLE. Enabling an enabled window compares true with true and returns
    // FALSE, the old disabled state.
    if ((enable != FALSE) == !wasDisabled)
        return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        // A disabled window can take no input, so focus and mouse capture are given up, also when
        // a descendant holds them.
        if (isSelfOrChild(hwnd, lyra::inputState().focus))
            SetFocus(nullptr);
        if (isSelfOrChild(hwnd, lyra::inputState().capture))
            ReleaseCapture();
    }
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = findWindow(hwnd);
    // Looks at the window's own bit only; a disabled parent does not make its children answer
    // FALSE.
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}
