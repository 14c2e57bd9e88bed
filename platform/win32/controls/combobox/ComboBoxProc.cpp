// The combo box's window procedure: one switch over its messages. The items
// live in the pop-up list; the combo box forwards the CB_* messages to it.

#include <algorithm>

#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/combobox/ComboBox.h"
#include "platform/win32/controls/listbox/ListBox.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowClass.h"

namespace lyra {

namespace {

// Every item request passes through here. Once the list is gone the answer is CB_ERR, which has
// the same value as LB_ERR (-1), so callers can test for either.
LRESULT toList(const ComboBoxState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    return s.list ? SendMessage(s.list, message, wParam, lParam) : CB_ERR;
}

int listCount(const ComboBoxState& s) { return static_cast<int>(toList(s, LB_GETCOUNT, 0, 0)); }

// The selection as the parent knows it: while the list is down the list
// highlights the item under the mouse, which is not chosen yet.
int selection(const ComboBoxState& s) { return s.dropped ? s.chosen : static_cast<int>(toList(s, LB_GETCURSEL, 0, 0)); }

// No erase is asked for, because painting fills the whole client area itself.
void redrawField(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// The field is one text line plus 8 pixels for the edges and some space: a 16-pixel line gives a
// 24-pixel field. It depends on the font, so it is measured at creation and again on WM_SETFONT.
void measure(HWND hwnd, ComboBoxState& s) {
    WindowDC dc(hwnd);
    s.fieldHeight = lineHeightOf(dc, s.font) + 8;
}

// The combo box keeps the field's height; a taller size sets the list's.
void fitField(HWND hwnd, ComboBoxState& s) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    const int height = r.bottom - r.top;
    if (height == s.fieldHeight)
        return;
    // Creation with height 124 and a 24-pixel field leaves 100 pixels for the list. A height below
    // the field's leaves the list's height as it was.
    if (height > s.fieldHeight)
        s.droppedHeight = height - s.fieldHeight;
    // This brings another WM_SIZE and so another call of fitField, which returns at the equality
    // test above; that ends the recursion.
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, s.fieldHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Selects an item without telling the parent; callers that act for the user send CBN_SELCHANGE
// themselves. With the list down the item becomes the chosen one at once, so a later cancel
// returns to it and not to the item chosen at opening. The index is read back from the list, so
// chosen holds what the list really accepted.
void select(HWND hwnd, ComboBoxState& s, int index) {
    toList(s, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (s.dropped)
        s.chosen = static_cast<int>(toList(s, LB_GETCURSEL, 0, 0));
    redrawField(hwnd);
}

void open(HWND hwnd, ComboBoxState& s) {
    if (s.dropped || !s.list)
        return;
    // Sent before anything is measured, so a parent that fills the list in answer to CBN_DROPDOWN
    // gets a pop-up sized for the new items. The parent may also destroy the box here, and then
    // the state must not be touched.
    notifyParent(hwnd, CBN_DROPDOWN);
    if (!IsWindow(hwnd))
        return;
    RECT r{};
    GetWindowRect(hwnd, &r);
    const int item = static_cast<int>(toList(s, LB_GETITEMHEIGHT, 0, 0));
    // As many rows as there are items, limited by the height asked for, and at least one. With 20
    // items of 16 pixels and 100 pixels asked for, 100 / 16 gives 6 rows and a height of 6 * 16 +
    // 2 = 98.
    const int rows = std::max(1, std::min(listCount(s), std::max(1, s.droppedHeight / std::max(1, item))));
    const int height = rows * item + 2;
    const int width = std::max(static_cast<int>(r.right - r.left), s.droppedWidth);
    int y = r.bottom;
    // The list goes above only when it does not fit below and does fit above; with room on neither
    // side it stays below.
    if (y + height > GetSystemMetrics(SM_CYSCREEN) && r.top - height >= 0)
        y = r.top - height; // no room below: above the field
    // Remember the choice before the mouse can move the list's highlight; from here on selection()
    // answers with this value.
    s.chosen = static_cast<int>(toList(s, LB_GETCURSEL, 0, 0));
    s.dropped = true;
    SetWindowPos(s.list, HWND_TOPMOST, r.left, y, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (s.chosen >= 0)
        toList(s, LB_SETCURSEL, static_cast<WPARAM>(s.chosen), 0);
    // With the capture, the list also gets mouse input that falls outside its window.
    SetCapture(s.list);
    redrawField(hwnd);
}

// Closes the list: with ok the highlighted item is the choice (reported as a
// change when it is one), otherwise the selection stays as it was.
void close(HWND hwnd, ComboBoxState& s, bool ok) {
    if (!s.dropped)
        return;
    // Both values are taken first: before is the choice the parent knows, highlighted is where the
    // list stands now.
    const int before = s.chosen;
    const int highlighted = static_cast<int>(toList(s, LB_GETCURSEL, 0, 0));
    // Cleared before the calls below, which can send messages: a nested close then returns at once
    // and the parent is not notified twice.
    s.dropped = false;
    if (GetCapture() == s.list)
        ReleaseCapture();
    ShowWindow(s.list, SW_HIDE);
    // The list gets its final selection before the parent is notified, so a CB_GETCURSEL sent from
    // a notification handler already sees the result.
    toList(s, LB_SETCURSEL, static_cast<WPARAM>(ok ? highlighted : before), 0);
    redrawField(hwnd);
    notifyParent(hwnd, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
    notifyParent(hwnd, CBN_CLOSEUP);
    if (ok && highlighted != before)
        notifyParent(hwnd, CBN_SELCHANGE);
}

// Counts whole rows only: a client height of 100 with 16-pixel items gives 6. Both the item height
// and the result are kept at 1 or more, which avoids a division by zero.
int listRows(const ComboBoxState& s) {
    RECT r{};
    GetClientRect(s.list, &r);
    const int item = std::max(1, static_cast<int>(toList(s, LB_GETITEMHEIGHT, 0, 0)));
    return std::max(1, static_cast<int>(r.bottom) / item);
}

// Keys that move the selection, with the list down or not; each move is a
// change the parent hears at once.
bool move(HWND hwnd, ComboBoxState& s, UINT vk) {
    // An empty list has nothing to move to, and the clamp below needs an upper bound of at least
    // 0.
    const int n = listCount(s);
    if (n == 0)
        return false;
    const int cur = selection(s);
    // Page keys move by the rows the open list shows, less one.
    const int page = s.dropped ? std::max(1, listRows(s) - 1) : 1;
    int next = cur;
    switch (vk) {
    case VK_UP:
    case VK_LEFT:
        // With no selection, up goes to the first item, as down does through -1 + 1 = 0.
        next = cur < 0 ? 0 : cur - 1;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        next = cur + 1;
        break;
    case VK_PRIOR:
        next = cur - page;
        break;
    case VK_NEXT:
        next = cur + page;
        break;
    case VK_HOME:
        next = 0;
        break;
    case VK_END:
        next = n - 1;
        break;
    default:
        return false;
    }
    // Moves past either end stop there: page up from item 2 with a page of 5 gives -3, which
    // becomes 0. When the item stays the same the parent hears nothing, yet the key still counts
    // as handled.
    next = std::clamp(next, 0, n - 1);
    if (next != cur) {
        select(hwnd, s, next);
        notifyParent(hwnd, CBN_SELCHANGE);
    }
    return true;
}

// F4 opens the list or accepts its highlighted item, Enter accepts and Esc cancels. With the list
// closed Enter and Esc do nothing, because close returns at once. Other keys go to move, which
// ignores those it does not know.
void keyDown(HWND hwnd, ComboBoxState& s, UINT vk) {
    switch (vk) {
    case VK_F4:
        if (s.dropped)
            close(hwnd, s, true);
        else
            open(hwnd, s);
        return;
    case VK_RETURN:
        close(hwnd, s, true);
        return;
    case VK_ESCAPE:
        close(hwnd, s, false);
        return;
    default:
        move(hwnd, s, vk);
    }
}

void character(HWND hwnd, ComboBoxState& s, char c) {
    // Control characters are not searched for. The cast matters where char is signed: 0xE9 would
    // be negative there and be dropped as if it were below 0x20.
    if (static_cast<unsigned char>(c) < 0x20)
        return;
    const char prefix[2] = {c, '\0'};
    const int cur = selection(s);
    // LB_FINDSTRING starts after the given item and wraps around, so typing the same letter again
    // steps through the items that begin with it. A lone match finds itself and is not reported as
    // a change.
    const LRESULT found = toList(s, LB_FINDSTRING, static_cast<WPARAM>(cur), reinterpret_cast<LPARAM>(prefix));
    if (found != LB_ERR && found != cur) {
        select(hwnd, s, static_cast<int>(found));
        notifyParent(hwnd, CBN_SELCHANGE);
    }
}

LRESULT comboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ComboBoxState* s = controlState<ComboBoxState>(hwnd);
    // Messages that come before WM_NCCREATE or after WM_NCDESTROY find no state and get the
    // default handling.
    if (!s && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: {
        s = attachControlState(hwnd, std::make_unique<ComboBoxState>());
        // WS_VSCROLL asks for a bar on the list, not on the box.
        SetWindowLongPtr(hwnd, GWL_STYLE, GetWindowLongPtr(hwnd, GWL_STYLE) & ~LONG_PTR(WS_VSCROLL | WS_HSCROLL));
        measure(hwnd, *s);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_CREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        const DWORD style = static_cast<DWORD>(cs->style);
        DWORD listStyle = WS_POPUP | WS_BORDER | WS_VSCROLL;
        // The list does the sorting, since it holds the items.
        if (style & CBS_SORT)
            listStyle |= LBS_SORT;
        // The box is the list's owner and is also passed as its creation parameter.
        // WS_EX_NOACTIVATE keeps a click on the list from activating it; the box would otherwise
        // lose the focus, and WM_KILLFOCUS closes the list as a cancel.
        s->list = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TOPMOST, "ComboLBox", "", listStyle, 0, 0,
                                 cs->cx, 100, hwnd, nullptr, cs->hInstance, hwnd);
        if (!s->list)
            return -1;
        // Splits the height given at creation into the field's and the list's share.
        fitField(hwnd, *s);
        return 0;
    }
    case WM_DESTROY:
        if (s->list)
            DestroyWindow(s->list);
        // Messages that arrive between here and WM_NCDESTROY still find the state, and toList
        // answers them with CB_ERR.
        s->list = nullptr;
        return 0;
    case WM_NCDESTROY:
        destroyControlState<ComboBoxState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        // While the list is down Enter and Esc are the list's.
        return s->dropped ? DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS : DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        toList(*s, WM_SETFONT, wParam, FALSE);
        measure(hwnd, *s);
        fitField(hwnd, *s);
        if (lParam)
            redrawField(hwnd);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SIZE:
        fitField(hwnd, *s);
        redrawField(hwnd);
        return 0;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
        redrawField(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, since WM_PAINT covers it; this avoids flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintComboBox(hwnd, *s, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
        // The window text is the selected item's text, or empty without a selection. Both messages
        // build the same string, so length and copy agree.
        const int cur = selection(*s);
        std::string text;
        if (cur >= 0) {
            text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, toList(*s, LB_GETTEXTLEN, cur, 0))));
            toList(*s, LB_GETTEXT, cur, reinterpret_cast<LPARAM>(text.data()));
        }
        if (message == WM_GETTEXTLENGTH)
            return static_cast<LRESULT>(text.size());
        return copyWindowText(text, reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));
    }
    case WM_SETFOCUS:
        s->focused = true;
        redrawField(hwnd);
        notifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        // Losing the focus cancels: the list's highlight is dropped and the earlier choice stays.
        close(hwnd, *s, false);
        redrawField(hwnd);
        notifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        keyDown(hwnd, *s, static_cast<UINT>(wParam));
        return 0;
    case WM_SYSKEYDOWN:
        // Alt with an up or down arrow arrives as a system key; it opens the list, or closes it
        // and accepts.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            if (s->dropped)
                close(hwnd, *s, true);
            else
                open(hwnd, *s);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CHAR:
        character(hwnd, *s, static_cast<char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick clicks arrives as a double click;
    // handled alike, each click toggles the list.
    case WM_LBUTTONDBLCLK:
        if (GetFocus() != hwnd) {
            SetFocus(hwnd);
            // CBN_SETFOCUS may have made the parent destroy the box.
            if (!IsWindow(hwnd) || !(s = controlState<ComboBoxState>(hwnd)))
                return 0;
        }
        if (s->dropped)
            close(hwnd, *s, false);
        else
            open(hwnd, *s);
        return 0;
    case kComboListChoose:
        // The list is set directly and not through select(), which would overwrite chosen as well;
        // close would then see no difference and leave out CBN_SELCHANGE.
        toList(*s, LB_SETCURSEL, wParam, 0);
        close(hwnd, *s, true);
        return 0;
    case kComboListCancel:
        close(hwnd, *s, false);
        return 0;

    case CB_ADDSTRING:
        return toList(*s, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING:
        return toList(*s, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: {
        const LRESULT left = toList(*s, LB_DELETESTRING, wParam, lParam);
        redrawField(hwnd);
        return left;
    }
    case CB_RESETCONTENT:
        toList(*s, LB_RESETCONTENT, 0, 0);
        s->chosen = -1;
        redrawField(hwnd);
        return CB_OKAY;
    case CB_GETCOUNT:
        return toList(*s, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL:
        return selection(*s);
    case CB_SETCURSEL: {
        const LRESULT r = toList(*s, LB_SETCURSEL, wParam, 0);
        // Read back, because an index the list refuses or -1 leaves it without a selection. Unlike
        // a key press, this sends no CBN_SELCHANGE.
        if (s->dropped)
            s->chosen = static_cast<int>(toList(*s, LB_GETCURSEL, 0, 0));
        redrawField(hwnd);
        return r;
    }
    case CB_GETLBTEXT:
        return toList(*s, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return toList(*s, LB_GETTEXTLEN, wParam, lParam);
    case CB_GETITEMDATA:
        return toList(*s, LB_GETITEMDATA, wParam, lParam);
    case CB_SETITEMDATA:
        return toList(*s, LB_SETITEMDATA, wParam, lParam);
    case CB_FINDSTRING:
        return toList(*s, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT:
        return toList(*s, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: {
        const LRESULT found = toList(*s, LB_FINDSTRING, wParam, lParam);
        if (found != LB_ERR)
            select(hwnd, *s, static_cast<int>(found));
        return found;
    }
    case CB_GETTOPINDEX:
        return toList(*s, LB_GETTOPINDEX, 0, 0);
    case CB_SETTOPINDEX:
        return toList(*s, LB_SETTOPINDEX, wParam, 0);
    case CB_GETITEMHEIGHT:
        // An index of -1 means the field, any other the items, which share one height. The cast is
        // needed as WPARAM is unsigned.
        return static_cast<int>(wParam) == -1 ? s->fieldHeight : toList(*s, LB_GETITEMHEIGHT, 0, 0);
    case CB_SETITEMHEIGHT:
        // The field's height follows the font and cannot be set.
        return static_cast<int>(wParam) == -1 ? CB_ERR : toList(*s, LB_SETITEMHEIGHT, 0, lParam);
    case CB_SHOWDROPDOWN:
        if (wParam)
            open(hwnd, *s);
        else
            close(hwnd, *s, false);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s->dropped;
    case CB_GETDROPPEDWIDTH: {
        RECT r{};
        GetWindowRect(hwnd, &r);
        return std::max(static_cast<int>(r.right - r.left), s->droppedWidth);
    }
    case CB_SETDROPPEDWIDTH:
        // A minimum, not a fixed width: for a box 120 wide, 200 gives 200 and 80 still gives 120.
        // Zero means the box's own width.
        s->droppedWidth = std::max(0, static_cast<int>(wParam));
        return SendMessage(hwnd, CB_GETDROPPEDWIDTH, 0, 0);
    case CB_GETDROPPEDCONTROLRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (!out)
            return CB_ERR;
        GetWindowRect(hwnd, out);
        // The rectangle covers the field and the list's requested height below it, worked out from
        // the stored sizes, so it is the same whether the list is down or not.
        out->right = out->left + std::max(static_cast<int>(out->right - out->left), s->droppedWidth);
        out->bottom += s->droppedHeight;
        return TRUE;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

ATOM registerComboBoxClass() {
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = comboBoxProc;
    wc.cbWndExtra = kControlExtraBytes;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "ComboBox";
    return registerSystemClass(wc);
}

} // namespace lyra
