// What a window does with a message its own procedure leaves to the system.

#include <algorithm>
#include <cstring>

#include "platform/win32/WinGdi.h"
#include "platform/win32/WinUser.h"
#include "platform/win32/controls/scrollbar/ScrollBar.h"
#include "platform/win32/input/InputState.h"
#include "platform/win32/window/NonClient.h"
#include "platform/win32/window/Window.h"

using lyra::findWindow;
using lyra::Window;

namespace {

// Dragging a window by its caption: a modal loop that follows the mouse
// until the button comes up.
void moveLoop(HWND hwnd, POINT start) {
    // Each move is worked out from this first position and the press point, so rounding or skipped
    // mouse messages can't add up to a drift: origin 100, press at 150 and mouse at 170 give a
    // left of 120.
    RECT origin{};
    GetWindowRect(hwnd, &origin);
    // Capture keeps the mouse messages coming to this window when the pointer leaves it.
    SetCapture(hwnd);
    for (;;) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        // Tested after every message taken, since one dispatched earlier may have destroyed the
        // window or given the capture to another.
        if (!IsWindow(hwnd) || GetCapture() != hwnd)
            break;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            POINT p{};
            GetCursorPos(&p);
            SetWindowPos(hwnd, nullptr, origin.left + p.x - start.x, origin.top + p.y - start.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            if (msg.message == WM_LBUTTONUP)
                break;
            continue;
        }
        // The quit message has been taken off the queue here, so it is posted again for the outer
        // message loop to end on.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            SetWindowPos(hwnd, nullptr, origin.left, origin.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        DispatchMessage(&msg);
    }
    // Another window may hold the capture by now, and it must not lose it.
    if (GetCapture() == hwnd)
        ReleaseCapture();
}

// Sets the text colours in the control's DC and answers the brush for its background. Both use the
// same system colour, so the ground behind the letters matches the rest of the control.
LRESULT controlColor(UINT message, HDC dc) {
    const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    const int back = window ? COLOR_WINDOW : COLOR_3DFACE;
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(back));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(back));
}

} // namespace

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The name may be an integer resource id in place of a pointer, which must not be read as
        // a string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r)
            return 0;
        // Shrinks the rectangle in place from the whole window to its client area. A child's menu
        // field holds its control id, so it adds no menu bar. Scroll bars come off last, which
        // puts them inside the frame.
        const RECT in = lyra::nonClientInsets(w->style, w->exStyle, w->menu != nullptr && !w->isChild());
        r->left += in.left;
        r->top += in.top;
        r->right -= in.right;
        r->bottom -= in.bottom;
        lyra::removeScrollBars(w->style, *r);
        return 0;
    }
    case WM_NCHITTEST:
        return lyra::hitTestNonClient(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
        lyra::paintNonClient(hwnd);
        return 0;
    case WM_NCACTIVATE:
        // Only marks the frame for painting; paintNonClient picks the caption colours from the
        // active window when it runs.
        w->frameNeeded = true;
        return TRUE;
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        // The text shows only in a caption, so a window without one keeps its frame as it is.
        if ((w->style & WS_CAPTION) == WS_CAPTION)
            w->frameNeeded = true;
        return TRUE;
    case WM_GETTEXT:
        return lyra::copyWindowText(w->text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_ERASEBKGND: {
        HBRUSH brush = w->cls ? w->cls->background : nullptr;
        // Zero says that the background was not erased.
        if (!brush)
            return 0;
        RECT r{};
        GetClientRect(hwnd, &r);
        FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // The empty pair marks the update region as painted; without it WM_PAINT would keep
        // coming.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_ACTIVATE:
        // A nonzero high word means the window is minimized, and then it takes no focus. Focus
        // already on the window or inside it stays put.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            const HWND focus = lyra::inputState().focus;
            if (focus != hwnd && !IsChild(hwnd, focus))
                SetFocus(hwnd);
        }
        return 0;
    case WM_MOUSEACTIVATE:
        // The parent is asked first, and a nonzero answer from it settles the matter for the
        // child.
        if (w->isChild()) {
            if (const LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam))
                return r;
        }
        return (w->exStyle & WS_EX_NOACTIVATE) ? MA_NOACTIVATE : MA_ACTIVATE;
    case WM_SETCURSOR:
        // A parent that answers TRUE has set the cursor itself, so the class cursor must not
        // replace it.
        if (w->isChild() && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        if (static_cast<SHORT>(LOWORD(lParam)) == HTCLIENT && w->cls && w->cls->cursor) {
            SetCursor(w->cls->cursor);
            return TRUE;
        }
        return FALSE;
    case WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!pos)
            return 0;
        // WM_MOVE carries the corner of the client area, not of the window: a window at 100 whose
        // client starts at 4 reports 104.
        if (!(pos->flags & SWP_NOMOVE))
            SendMessage(hwnd, WM_MOVE, 0,
                        MAKELPARAM(static_cast<WORD>(w->rect.left + w->client.left),
                                   static_cast<WORD>(w->rect.top + w->client.top)));
        // The WM_MOVE handler may have destroyed the window, so it is looked up again before its
        // size is read.
        if (!(pos->flags & SWP_NOSIZE) && (w = findWindow(hwnd))) {
            const RECT ca = w->clientArea();
            const WPARAM kind = (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
            SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(ca.right), static_cast<WORD>(ca.bottom)));
        }
        return 0;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        // Comes before the double-click test, so that a quick second press on a scroll bar still
        // scrolls.
        if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
            lyra::trackScrollBar(hwnd, wParam == HTVSCROLL ? SB_VERT : SB_HORZ,
                                 POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        } else if (message == WM_NCLBUTTONDBLCLK) {
            return 0;
        } else if (wParam == HTCLOSE) {
            // Goes through WM_SYSCOMMAND and then WM_CLOSE, which lets the window's own procedure
            // step in at either stage.
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        } else if (wParam == HTCAPTION && !w->isChild()) {
            moveLoop(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        }
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system's use and have to be
        // masked off before comparing.
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            break;
        case SC_MAXIMIZE:
            ShowWindow(hwnd, SW_SHOWMAXIMIZED);
            break;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            break;
        default:
            break;
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 is set while Alt is down. The key goes to the window with the focus, often a
        // child, so the close is sent to its top-level window.
        if (wParam == VK_F4 && (lParam & (1L << 29)))
            SendMessage(GetAncestor(hwnd, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return controlColor(message, reinterpret_cast<HDC>(wParam));
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
    case WM_HELP:
        // Climbs one parent at a time until a procedure handles the message or a window that is
        // not a child is reached.
        if (w->isChild())
            return SendMessage(w->parent, message, wParam, lParam);
        return 0;
    default:
        return 0;
    }
}
