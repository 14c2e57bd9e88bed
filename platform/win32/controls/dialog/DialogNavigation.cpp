// Keyboard navigation of dialogs: IsDialogMessage and the tab and group
// order it follows.

#include <cctype>
#include <string>
#include <vector>

#include "platform/win32/controls/dialog/Dialog.h"

namespace lyra {

namespace {

DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }

// Its own style decides, so that a dialog not shown yet navigates the same.
bool takesPart(HWND hwnd) { return (styleOf(hwnd) & (WS_VISIBLE | WS_DISABLED)) == WS_VISIBLE; }

// Returns a snapshot of the direct children in z-order, topmost first, which is the tab order.
// Callers index it and wrap around by remainder, and a snapshot keeps those indexes steady while
// they send messages to the controls.
std::vector<HWND> childrenOf(HWND dialog) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        out.push_back(c);
    return out;
}

// The direct child of the dialog that holds hwnd (hwnd itself for a control).
HWND controlOf(HWND dialog, HWND hwnd) {
    // Climbs from a window nested inside a control to the control itself. The IsChild test ends
    // the climb for a window outside the dialog, and for the dialog itself, with null.
    while (hwnd && GetParent(hwnd) != dialog) {
        if (!IsChild(dialog, hwnd))
            return nullptr;
        hwnd = GetParent(hwnd);
    }
    return hwnd;
}

LRESULT dialogCode(HWND control, const MSG* msg) {
    // With a message, the control can judge that very key and answer DLGC_WANTMESSAGE. With null
    // it is asked just for its kind.
    return SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

// The checked radio button of control's group, or control.
HWND checkedInGroup(HWND dialog, HWND control) {
    if (!(dialogCode(control, nullptr) & DLGC_RADIOBUTTON))
        return control;
    HWND h = control;
    // The walk begins with control itself, so a checked one is returned at once. Coming round to
    // it again without meeting a check leaves control as the answer.
    do {
        if ((dialogCode(h, nullptr) & DLGC_RADIOBUTTON) && SendMessage(h, BM_GETCHECK, 0, 0) == BST_CHECKED)
            return h;
        h = GetNextDlgGroupItem(dialog, h, FALSE);
    } while (h && h != control);
    return control;
}

// "&x" in a text: x, folded to upper case; 0 when none.
char mnemonicOf(const std::string& text) {
    // Stopping one short of the end means a lone '&' as the last character marks nothing.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        // "&&" shows as a plain ampersand, so both characters are skipped: "A && &b" gives 'B'.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

std::string textOf(HWND hwnd) {
    // The extra byte leaves room for the terminator; the resize then trims the string to the count
    // GetWindowText reports.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A mnemonic chooses the control that carries it: a button is clicked (a
// check or radio button also takes the focus), a label gives the focus to
// the next tab stop after it.
bool runMnemonic(HWND dialog, char key) {
    if (!key)
        return false;
    key = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    const std::vector<HWND> all = childrenOf(dialog);
    // The search starts behind the focused control and ends with it, so pressing a shared mnemonic
    // again moves on to the next carrier. With five children and the focus at index 3, the order
    // is 4, 0, 1, 2, 3. Without a focus in the dialog it starts at 0.
    HWND focus = controlOf(dialog, GetFocus());
    std::size_t start = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == focus)
            start = i + 1;
    for (std::size_t n = 0; n < all.size(); ++n) {
        HWND c = all[(start + n) % all.size()];
        if (!(styleOf(c) & WS_VISIBLE))
            continue;
        const LRESULT code = dialogCode(c, nullptr);
        // A static with SS_NOPREFIX shows its ampersands as they are and so has no mnemonic. The
        // bit has that meaning in a static's style alone, hence the exception for codes that
        // include DLGC_BUTTON, such as a group box.
        if ((code & DLGC_STATIC) && (styleOf(c) & SS_NOPREFIX) && !(code & DLGC_BUTTON))
            continue;
        if (mnemonicOf(textOf(c)) != key)
            continue;
        if (code & DLGC_STATIC) {
            // A label or a group box: the next control that takes the focus.
            HWND target = GetNextDlgTabItem(dialog, c, FALSE);
            if (target && target != c)
                focusDialogControl(dialog, checkedInGroup(dialog, target));
            // The key counts as used even if no tab stop was found, so it is not dispatched to the
            // focused control.
            return true;
        }
        // A disabled carrier is passed over, which lets a later control with the same letter
        // answer.
        if (!IsWindowEnabled(c))
            continue;
        if (code & DLGC_BUTTON) {
            // Push buttons, default or not, are clicked without moving the focus.
            if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
                focusDialogControl(dialog, c);
            SendMessage(c, BM_CLICK, 0, 0);
        } else {
            focusDialogControl(dialog, c);
        }
        return true;
    }
    return false;
}

// Tells the dialog that the button with this id was clicked. No such button has to exist: the
// command then goes out with a null handle, so Escape still sends IDCANCEL in a dialog without a
// Cancel button. A disabled button gives a beep instead.
void pressButton(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// Answers true when the key is used up; on false IsDialogMessage translates and dispatches it. The
// focused control is asked first, and DLGC_WANTMESSAGE lets it keep even Return and Escape.
bool handleKeyDown(HWND dialog, const MSG* msg) {
    HWND focus = GetFocus();
    const LRESULT code = focus ? dialogCode(focus, msg) : 0;
    if (code & DLGC_WANTMESSAGE)
        return false;
    switch (msg->wParam) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB)
            return false;
        const bool back = GetKeyState(VK_SHIFT) < 0;
        // If the focus lies outside the dialog, controlOf gives null and the search begins at the
        // first or last child. A radio group is then entered at its checked button.
        HWND next = GetNextDlgTabItem(dialog, controlOf(dialog, focus), back ? TRUE : FALSE);
        if (next)
            focusDialogControl(dialog, checkedInGroup(dialog, next));
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (code & DLGC_WANTARROWS)
            return false;
        const bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
        HWND control = controlOf(dialog, focus);
        HWND next = control ? GetNextDlgGroupItem(dialog, control, back ? TRUE : FALSE) : nullptr;
        if (next && next != control) {
            focusDialogControl(dialog, next);
            // An automatic radio button is clicked as the focus reaches it, so the check follows
            // the arrows. Other controls just get the focus.
            const LRESULT nextCode = dialogCode(next, nullptr);
            if ((nextCode & DLGC_RADIOBUTTON) && (styleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                SendMessage(next, BM_CLICK, 0, 0);
        }
        return true;
    }
    case VK_RETURN: {
        int id = IDOK;
        // A focused push button that is not the default takes Return for itself. Otherwise the
        // dialog names its default in the low word of DM_GETDEFID's answer, and IDOK serves when
        // it names none.
        if (focus && (code & DLGC_UNDEFPUSHBUTTON) && IsChild(dialog, focus)) {
            id = GetDlgCtrlID(focus);
        } else {
            const auto def = static_cast<DWORD>(SendMessage(dialog, DM_GETDEFID, 0, 0));
            if (HIWORD(def) == DC_HASDEFID)
                id = LOWORD(def);
        }
        pressButton(dialog, id);
        return true;
    }
    case VK_ESCAPE:
        pressButton(dialog, IDCANCEL);
        return true;
    default:
        return false;
    }
}

} // namespace

} // namespace lyra

using lyra::childrenOf;
using lyra::takesPart;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog))
        return nullptr;
    const std::vector<HWND> all = childrenOf(dialog);
    if (all.empty())
        return nullptr;
    auto eligible = [](HWND h) { return takesPart(h) && (lyra::styleOf(h) & WS_TABSTOP); };
    const int n = static_cast<int>(all.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (all[static_cast<std::size_t>(i)] == control)
            at = i;
    // Backwards, a radio button counts from its group's start, so that
    // Shift+Tab leaves the group instead of reaching the group's tab stop.
    if (previous && at > 0 && (lyra::dialogCode(control, nullptr) & DLGC_RADIOBUTTON))
        while (at > 0 && !(lyra::styleOf(all[static_cast<std::size_t>(at)]) & WS_GROUP))
            --at;
    const int step = previous ? -1 : 1;
    // A control that is not a direct child starts just outside the list. With n = 5, forwards goes
    // from -1 to 0 and backwards from 5 to 4.
    int i = at < 0 ? (previous ? n : -1) : at;
    for (int k = 0; k < n; ++k) {
        // Adding n keeps the remainder from going negative: stepping back from 0 with n = 5 gives
        // (0 - 1 + 5) % 5 = 4.
        i = (i + step + n) % n;
        if (eligible(all[static_cast<std::size_t>(i)]))
            return all[static_cast<std::size_t>(i)];
    }
    return at >= 0 ? control : nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    // Without a control the search falls back to the tab order; a control that is not a direct
    // child of the dialog gets null.
    if (!IsWindow(dialog) || !control || GetParent(control) != dialog)
        return control ? nullptr : GetNextDlgTabItem(dialog, nullptr, previous);
    // The group: from the WS_GROUP control at or before `control` up to the next WS_GROUP control.
    const std::vector<HWND> all = childrenOf(dialog);
    std::size_t at = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == control)
            at = i;
    std::size_t first = at;
    while (first > 0 && !(lyra::styleOf(all[first]) & WS_GROUP))
        --first;
    std::size_t end = at + 1;
    while (end < all.size() && !(lyra::styleOf(all[end]) & WS_GROUP))
        ++end;
    const std::size_t size = end - first;
    // Tries the group's other members in a circle. With first = 2, end = 6 and at = 3, forwards
    // visits 4, 5, 2 and backwards 2, 5, 4. Adding size before taking k away keeps the unsigned
    // sum from wrapping. Control itself is left out, and is returned when no other member takes
    // part.
    for (std::size_t k = 1; k < size; ++k) {
        const std::size_t offset = previous ? (at - first + size - k) % size : (at - first + k) % size;
        HWND h = all[first + offset];
        if (takesPart(h))
            return h;
    }
    return control;
}

// TRUE means the message has been dealt with, dispatch included, so the caller must not dispatch
// it again. FALSE means it does not belong to this dialog.
BOOL IsDialogMessage(HWND dialog, LPMSG msg) {
    if (!msg || !IsWindow(dialog) || !msg->hwnd || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN:
        if (lyra::handleKeyDown(dialog, msg))
            return TRUE;
        break;
    case WM_CHAR: {
        HWND focus = GetFocus();
        const LRESULT code = focus ? lyra::dialogCode(focus, msg) : 0;
        // A control that wants characters, such as an edit, gets its letters by dispatch, and no
        // mnemonic is tried.
        if (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))
            break;
        if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B)
            return TRUE; // the key-down did the work
        if (lyra::runMnemonic(dialog, static_cast<char>(msg->wParam)))
            return TRUE;
        break;
    }
    case WM_SYSCHAR:
        // Alt with a letter skips the WM_GETDLGCODE question, so mnemonics work even while an edit
        // has the focus.
        if (lyra::runMnemonic(dialog, static_cast<char>(msg->wParam)))
            return TRUE;
        break;
    default:
        break;
    }
    // A key-down left unused gets its WM_CHAR from here; one that navigation used has returned
    // earlier.
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
