// The "ScrollBar" control's window procedure: one switch over its messages.

#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/scrollbar/ScrollBar.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowClass.h"

namespace lyra {

namespace {

// One per control window, attached in WM_NCCREATE and destroyed in WM_NCDESTROY.
struct ScrollBarControl {
    ScrollBarState bar;
};

bool vertical(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_STYLE) & SBS_VERT) != 0; }

// Tells the parent what was asked for and does not move the bar; the position changes when the
// owner sets it in reply. Both arrow pairs work whichever way the bar runs. Each key sends its
// code and then SB_ENDSCROLL, and keys not listed send nothing.
void keyDown(HWND hwnd, UINT vk) {
    WORD code;
    switch (vk) {
    case VK_UP:
    case VK_LEFT:
        code = SB_LINEUP;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        code = SB_LINEDOWN;
        break;
    case VK_PRIOR:
        code = SB_PAGEUP;
        break;
    case VK_NEXT:
        code = SB_PAGEDOWN;
        break;
    case VK_HOME:
        code = SB_TOP;
        break;
    case VK_END:
        code = SB_BOTTOM;
        break;
    default:
        return;
    }
    const UINT message = vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(GetParent(hwnd), message, code, reinterpret_cast<LPARAM>(hwnd));
    SendMessage(GetParent(hwnd), message, SB_ENDSCROLL, reinterpret_cast<LPARAM>(hwnd));
}

LRESULT scrollBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ScrollBarControl* c = controlState<ScrollBarControl>(hwnd);
    // Messages can arrive before WM_NCCREATE has attached the state and after WM_NCDESTROY has
    // removed it; those take the default path, so the cases below can use c freely.
    if (!c && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        attachControlState(hwnd, std::make_unique<ScrollBarControl>());
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
        destroyControlState<ScrollBarControl>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_ERASEBKGND:
        // Claims the erase as done, because the buttons and track painted in WM_PAINT fill the
        // client area; erasing first would flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT r{};
        GetClientRect(hwnd, &r);
        paintScrollBar(dc, r, vertical(hwnd), c->bar, IsWindowEnabled(hwnd) != FALSE);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ENABLE:
    case WM_SIZE:
    case WM_SYSCOLORCHANGE:
        // Each of these changes the picture: enabling decides whether there is a thumb, the size
        // moves every part, and the system colours are read at paint time.
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN: {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        // Takes screen coordinates and returns after the button is released or the press is cut
        // short. Owner code runs meanwhile and may destroy this window, so c must not be used
        // after the call.
        trackScrollBar(hwnd, SB_CTL, p);
        return 0;
    }
    case WM_KEYDOWN:
        keyDown(hwnd, static_cast<UINT>(wParam));
        return 0;
    case SBM_SETSCROLLINFO: {
        const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!info)
            return c->bar.pos;
        const int pos = applyScrollInfo(c->bar, *info);
        // wParam is the caller's redraw flag; without it the new values are stored but not yet
        // shown. The value returned is the clamped position, which may differ from the one asked
        // for.
        if (wParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return pos;
    }
    case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!info)
            return FALSE;
        readScrollInfo(c->bar, *info);
        return TRUE;
    }
    case SBM_SETPOS: {
        const int old = c->bar.pos;
        // Goes through applyScrollInfo so the position is clamped: asking for 500 with 0 to 99 and
        // a page of 10 stores 90. Comparing after the clamp avoids a repaint when nothing moved.
        SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, static_cast<int>(wParam), 0};
        applyScrollInfo(c->bar, info);
        if (lParam && old != c->bar.pos)
            InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    case SBM_GETPOS:
        return c->bar.pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        // Taken before the new range is applied, since that may move the position; the caller gets
        // the earlier one.
        const int old = c->bar.pos;
        SCROLLINFO info{sizeof info, SIF_RANGE, static_cast<int>(wParam), static_cast<int>(lParam), 0, 0, 0};
        applyScrollInfo(c->bar, info);
        if (message == SBM_SETRANGEREDRAW)
            InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    case SBM_GETRANGE:
        // Either pointer may be null when the caller wants just one end of the range.
        if (auto* p = reinterpret_cast<int*>(wParam))
            *p = c->bar.min;
        if (auto* p = reinterpret_cast<int*>(lParam))
            *p = c->bar.max;
        return 0;
    case SBM_ENABLE_ARROWS:
        // Keeps just the two arrow bits that paintScrollBar and trackScrollBar test.
        c->bar.disabledArrows = static_cast<UINT>(wParam) & ESB_DISABLE_BOTH;
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

// Null for a window of another class, whose stored state must not be read as a ScrollBarControl,
// and for a control that has no state. The pointer leads into the control's own state, so it is
// good until WM_NCDESTROY; fetch it again after anything that may run other code.
ScrollBarState* scrollBarControlState(HWND hwnd) {
    // By the class, so a subclassed control is still found.
    const Window* w = findWindow(hwnd);
    if (!w || !w->cls || w->cls->proc != scrollBarProc)
        return nullptr;
    ScrollBarControl* c = controlState<ScrollBarControl>(hwnd);
    return c ? &c->bar : nullptr;
}

// CS_DBLCLKS is left out, so the second press of a quick pair arrives as another WM_LBUTTONDOWN
// and scrolls again.
ATOM registerScrollBarClass() {
    WNDCLASS wc{};
    wc.lpfnWndProc = scrollBarProc;
    wc.cbWndExtra = kControlExtraBytes;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "ScrollBar";
    return registerSystemClass(wc);
}

} // namespace lyra
