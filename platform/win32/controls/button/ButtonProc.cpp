// The button's window procedure: pressing by mouse and Space, checking,
// radio groups and notifications.

#include <memory>

#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/button/Button.h"
#include "platform/win32/window/WindowClass.h"

namespace lyra {

namespace {

// Turns mouse, keyboard and BM_ messages into changes of one ButtonState, which is attached at
// WM_NCCREATE and freed at WM_NCDESTROY. State changes go through setPushed and setCheck, which do
// nothing when the value stays the same and otherwise ask redrawState for a repaint. Mouse and
// Space both follow the same path: press, release, then click, which updates the check before it
// tells the parent. A notification can make the parent destroy the button, so the state must not
// be used after one without being fetched again.
bool isCheckType(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
           type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}
bool isRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool isPushLike(HWND hwnd) { return (GetWindowLongPtr(hwnd, GWL_STYLE) & BS_PUSHLIKE) != 0; }

// Redraws what a change of the check or push state shows: the box of a check
// box or radio button, the whole of any other button. Owner-drawn buttons are
// drawn by their parent at once.
void redrawState(HWND hwnd, ButtonState& s, UINT ownerAction) {
    const DWORD type = buttonType(hwnd);
    if (type == BS_OWNERDRAW) {
        HDC dc = GetDC(hwnd);
        drawOwnerButton(hwnd, dc, s, ownerAction);
        ReleaseDC(hwnd, dc);
        return;
    }
    // A focus change is left out, since the focus frame lies around the label, outside the box.
    if (isCheckType(type) && !isPushLike(hwnd) && ownerAction != ODA_FOCUS) {
        const RECT box = buttonBoxRect(hwnd);
        InvalidateRect(hwnd, &box, FALSE);
        return;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void setPushed(HWND hwnd, ButtonState& s, bool pushed) {
    // Mouse moves during a press call this again and again; the test keeps an owner-drawn button
    // from sending its parent a draw message for each one.
    if (s.pushed == pushed)
        return;
    s.pushed = pushed;
    redrawState(hwnd, s, ODA_SELECT);
}

void setCheck(HWND hwnd, ButtonState& s, WPARAM check) {
    const DWORD type = buttonType(hwnd);
    if (!isCheckType(type))
        return;
    // Two-state types have no indeterminate look, so the value becomes checked; out-of-range
    // values do too. A plain check box sent 2 or 5 ends with 1.
    if (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE)
        check = BST_CHECKED;
    if (check > BST_INDETERMINATE)
        check = BST_CHECKED;
    if (s.check == check)
        return;
    s.check = check;
    redrawState(hwnd, s, ODA_SELECT);
}

// The other auto radio buttons of hwnd's group: the siblings from the
// WS_GROUP control at or before it up to the next WS_GROUP control.
void uncheckGroup(HWND hwnd) {
    HWND first = hwnd;
    // Without a WS_GROUP control before it, the group starts at the first sibling.
    while (!(GetWindowLongPtr(first, GWL_STYLE) & WS_GROUP)) {
        HWND prev = GetWindow(first, GW_HWNDPREV);
        if (!prev)
            break;
        first = prev;
    }
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
        // The first control normally carries WS_GROUP itself, so it is exempt from the test that
        // ends the group. With A and D marked among siblings A B C D, a click on C unchecks A and
        // B, skips C and stops at D.
        if (h != first && (GetWindowLongPtr(h, GWL_STYLE) & WS_GROUP))
            break;
        if (h == hwnd || buttonType(h) != BS_AUTORADIOBUTTON)
            continue;
        // Sent as a message because each sibling keeps its own state; setting a check this way
        // sends no BN_CLICKED.
        SendMessage(h, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

void click(HWND hwnd, ButtonState& s) {
    switch (buttonType(hwnd)) {
    case BS_AUTOCHECKBOX:
        setCheck(hwnd, s, s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        break;
    case BS_AUTO3STATE:
        // Steps from unchecked to checked to indeterminate and back: 0, 1, 2, 0.
        setCheck(hwnd, s, (s.check + 1) % 3);
        break;
    case BS_AUTORADIOBUTTON:
        // Checking this button before clearing the others leaves no moment when the group has no
        // choice.
        setCheck(hwnd, s, BST_CHECKED);
        uncheckGroup(hwnd);
        break;
    default:
        break;
    }
    // Comes last, so the parent reads the new check when it handles the click and nothing here
    // touches s after the parent had a chance to destroy the button. The types without automatic
    // checking only notify; their parent sets the check.
    notifyParent(hwnd, BN_CLICKED);
}

LRESULT dialogCode(HWND hwnd) {
    // The dialog keyboard code uses this answer to tell which buttons can take the default ring
    // and which are radio buttons. A group box reports itself as static, so it is not treated as a
    // button.
    switch (buttonType(hwnd)) {
    case BS_PUSHBUTTON:
        return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON:
        return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX:
        return DLGC_STATIC;
    default:
        return DLGC_BUTTON;
    }
}

bool notifiesDoubleClicks(HWND hwnd) {
    const DWORD type = buttonType(hwnd);
    // For other buttons the second press of a double click counts as an ordinary press, so fast
    // clicks on a check box each toggle it.
    return isRadio(type) || type == BS_OWNERDRAW || (GetWindowLongPtr(hwnd, GWL_STYLE) & BS_NOTIFY);
}

LRESULT buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        attachControlState(hwnd, std::make_unique<ButtonState>());
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    ButtonState* s = buttonState(hwnd);
    // Messages can arrive before WM_NCCREATE or after WM_NCDESTROY, when the slot holds no state.
    if (!s)
        return DefWindowProc(hwnd, message, wParam, lParam);
    const DWORD type = buttonType(hwnd);
    switch (message) {
    case WM_NCDESTROY:
        destroyControlState<ButtonState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_NCHITTEST:
        if (type == BS_GROUPBOX)
            return HTTRANSPARENT; // the mouse goes to what the frame surrounds
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return dialogCode(hwnd);
    case WM_SETFONT:
        // Only the handle is kept. The button does not delete the font, so its giver must keep it
        // alive while the button uses it.
        s->font = reinterpret_cast<HFONT>(wParam);
        if (lParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETTEXT: {
        // The default handling stores the text, so it has to run before the repaint is asked for.
        const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, FALSE);
        return r;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        return 1; // painting covers every pixel
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (type == BS_OWNERDRAW)
            drawOwnerButton(hwnd, dc, *s, ODA_DRAWENTIRE);
        else
            paintButton(hwnd, dc, *s);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFOCUS:
        s->focused = true;
        redrawState(hwnd, *s, ODA_FOCUS);
        if (GetWindowLongPtr(hwnd, GWL_STYLE) & BS_NOTIFY)
            notifyParent(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        // Forgetting the Space press here means that its release, should it still arrive, does not
        // click.
        s->spaceDown = false;
        if (s->tracking)
            ReleaseCapture();
        // Pops up a button held down by Space, which has no capture to release.
        if (s->pushed)
            setPushed(hwnd, *s, false);
        redrawState(hwnd, *s, ODA_FOCUS);
        if (GetWindowLongPtr(hwnd, GWL_STYLE) & BS_NOTIFY)
            notifyParent(hwnd, BN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (notifiesDoubleClicks(hwnd)) {
            notifyParent(hwnd, BN_DOUBLECLICKED);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (type == BS_GROUPBOX)
            return 0;
        // Focus moves before the capture is taken, so the focus handlers of either window cannot
        // disturb a press that has already begun.
        SetFocus(hwnd);
        // BN_SETFOCUS may have made the parent destroy the button.
        if (!IsWindow(hwnd) || !(s = buttonState(hwnd)))
            return 0;
        // With the capture, moves and the release still arrive when the mouse has left the button.
        SetCapture(hwnd);
        s->tracking = true;
        setPushed(hwnd, *s, true);
        return 0;
    case WM_MOUSEMOVE:
        if (s->tracking) {
            RECT client{};
            GetClientRect(hwnd, &client);
            // Dragging off the button pops it up and dragging back presses it again. PtInRect
            // leaves out the right and bottom edges: in a client area 75 wide, x = 74 is inside
            // and x = 75 is not.
            setPushed(hwnd, *s, PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE);
        }
        return 0;
    case WM_LBUTTONUP:
        if (s->tracking) {
            RECT client{};
            GetClientRect(hwnd, &client);
            const bool inside = PtInRect(&client, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) != FALSE;
            // Cleared before ReleaseCapture, so the WM_CAPTURECHANGED that follows does not take
            // this for a lost press.
            s->tracking = false;
            ReleaseCapture();
            setPushed(hwnd, *s, false);
            // Tested with the position from the release itself; letting go outside cancels the
            // click.
            if (inside)
                click(hwnd, *s);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the press without a click.
        if (s->tracking) {
            s->tracking = false;
            setPushed(hwnd, *s, false);
        }
        return 0;
    case WM_KEYDOWN:
        // Bit 30 is set when the key was already down, so automatic repeats of a held Space are
        // passed over.
        if (wParam == VK_SPACE && type != BS_GROUPBOX && !(lParam & (1L << 30))) {
            s->spaceDown = true;
            setPushed(hwnd, *s, true);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYUP:
        // A Space release counts only if the press came here too, not when the focus arrived with
        // the key already down.
        if (wParam == VK_SPACE && s->spaceDown) {
            s->spaceDown = false;
            setPushed(hwnd, *s, false);
            click(hwnd, *s);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case BM_GETCHECK:
        // BM_SETSTYLE can turn a checked box into another type while the stored check remains, so
        // the type is asked first.
        return static_cast<LRESULT>(isCheckType(type) ? s->check : BST_UNCHECKED);
    case BM_SETCHECK:
        setCheck(hwnd, *s, wParam);
        return 0;
    case BM_GETSTATE:
        // The check fills the two lowest bits and the flags lie above them: checked with focus
        // gives 1 | 8 = 9.
        return static_cast<LRESULT>(s->check | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0));
    case BM_SETSTATE:
        // Changes the look only: no capture, no click and no notification.
        setPushed(hwnd, *s, wParam != 0);
        return 0;
    case BM_SETSTYLE: {
        const auto style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
        // Only the low word, which holds the button styles, is replaced; the window styles above
        // it stay. 0x50010000 with wParam 1 becomes 0x50010001.
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>((style & ~0xFFFFu) | (wParam & 0xFFFF)));
        if (lParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case BM_CLICK:
        // Clicks at once, without showing the pressed look or moving the focus.
        if (IsWindowEnabled(hwnd) && type != BS_GROUPBOX)
            click(hwnd, *s);
        return 0;
    case BM_SETIMAGE: {
        // The previous handle goes back to the caller, as the button never deletes images. An
        // unknown image type changes nothing and returns 0.
        LRESULT old = 0;
        if (wParam == IMAGE_BITMAP) {
            old = reinterpret_cast<LRESULT>(s->bitmap);
            s->bitmap = reinterpret_cast<HBITMAP>(lParam);
        } else if (wParam == IMAGE_ICON) {
            old = reinterpret_cast<LRESULT>(s->icon);
            s->icon = reinterpret_cast<HICON>(lParam);
        }
        InvalidateRect(hwnd, nullptr, FALSE);
        return old;
    }
    case BM_GETIMAGE:
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(s->bitmap) : reinterpret_cast<LRESULT>(s->icon);
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

ButtonState* buttonState(HWND hwnd) { return controlState<ButtonState>(hwnd); }

DWORD buttonType(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)) & BS_TYPEMASK; }

ATOM registerButtonClass() {
    WNDCLASS wc{};
    // Without this style Windows sends no WM_LBUTTONDBLCLK, and BN_DOUBLECLICKED would never go
    // out.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = buttonProc;
    // Reserves the slot where attachControlState puts the state pointer; the window procedure
    // cannot work without it.
    wc.cbWndExtra = kControlExtraBytes;
    wc.lpszClassName = "Button";
    return registerSystemClass(wc);
}

} // namespace lyra
