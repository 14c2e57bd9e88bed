// The list box's window procedure: one switch over its messages.

#include <algorithm>
#include <cstring>

#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/listbox/ListBox.h"
#include "platform/win32/controls/scrollbar/ScrollBar.h"
#include "platform/win32/window/WindowClass.h"

namespace lyra {

namespace {

DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }
int countOf(const ListBoxState& s) { return static_cast<int>(s.items.size()); }
// WPARAM is unsigned, so an index of -1 arrives as a huge number and fails the same test as one
// past the end.
bool valid(const ListBoxState& s, WPARAM index) { return index < s.items.size(); }

// Only ASCII letters change. The bytes of multi-byte UTF-8 characters pass through untouched, so a
// character is not broken apart.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Ignores the case of ASCII letters. An empty prefix matches any text.
bool startsWith(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (fold(text[i]) != fold(prefix[i]))
            return false;
    return true;
}

// Counts whole rows only: a client 100 high with rows of 16 shows 6, and the cut-off seventh does
// not count. The answer is at least 1, even for a window too small for one row.
int visibleCount(HWND hwnd, const ListBoxState& s) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return std::max(1, static_cast<int>(client.bottom) / std::max(1, s.itemHeight));
}

// The largest top that still fills the view: 20 items with 6 visible give 14. A list that fits
// gives 0.
int maxTop(HWND hwnd, const ListBoxState& s) { return std::max(0, countOf(s) - visibleCount(hwnd, s)); }

void invalidateItem(HWND hwnd, const ListBoxState& s, int index) {
    // An index of -1 means no selection, so there is no row to repaint.
    if (index < 0 || !s.redraw)
        return;
    const RECT r = listItemRect(hwnd, s, index);
    InvalidateRect(hwnd, &r, FALSE);
}

// Used when items are inserted or deleted: the rows after the change all move, so the area is
// repainted down to the bottom edge. A change above the view starts at the first row shown.
void invalidateFrom(HWND hwnd, const ListBoxState& s, int index) {
    if (!s.redraw)
        return;
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT r = listItemRect(hwnd, s, std::max(index, s.top));
    r.bottom = client.bottom;
    InvalidateRect(hwnd, &r, FALSE);
}

void updateScrollBars(HWND hwnd, ListBoxState& s) {
    if (!s.redraw)
        return;
    const bool keep = (styleOf(hwnd) & LBS_DISABLENOSCROLL) != 0;
    // Showing one bar can change the room the other has; twice settles it.
    for (int pass = 0; pass < 2; ++pass) {
        // SetScrollInfo changes these style bits when it shows or hides a bar. Comparing them
        // before and after tells whether the client size, and with it the page sizes, is out of
        // date.
        const LONG_PTR bars = GetWindowLongPtr(hwnd, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL);
        RECT client{};
        GetClientRect(hwnd, &client);
        if (s.wantVScroll) {
            // The range is inclusive and the bar stops at max - page + 1: 20 items with a page of
            // 6 give 19 - 6 + 1 = 14, the same limit as maxTop.
            SCROLLINFO si{sizeof si,
                          SIF_RANGE | SIF_PAGE | SIF_POS | (keep ? SIF_DISABLENOSCROLL : 0u),
                          0,
                          std::max(0, countOf(s) - 1),
                          static_cast<UINT>(visibleCount(hwnd, s)),
                          s.top,
                          0};
            SetScrollInfo(hwnd, SB_VERT, &si, TRUE);
        }
        if (s.wantHScroll) {
            // A wider client or a smaller extent lowers the largest offset: an extent of 300 in a
            // client of 200 allows 100, and one that fits allows 0.
            s.xOffset = std::clamp(s.xOffset, 0, std::max(0, s.extent - static_cast<int>(client.right)));
            SCROLLINFO si{sizeof si,
                          SIF_RANGE | SIF_PAGE | SIF_POS | (keep ? SIF_DISABLENOSCROLL : 0u),
                          0,
                          std::max(0, s.extent - 1),
                          static_cast<UINT>(client.right),
                          s.xOffset,
                          0};
            SetScrollInfo(hwnd, SB_HORZ, &si, TRUE);
        }
        // A second pass only when a bar came or went.
        if ((GetWindowLongPtr(hwnd, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) == bars)
            break;
    }
}

// Clamps, so callers may pass a position out of range. With redraw off only the number changes;
// WM_SETREDRAW brings the screen and the scroll bar up to date later.
void setTop(HWND hwnd, ListBoxState& s, int top) {
    top = std::clamp(top, 0, maxTop(hwnd, s));
    if (top == s.top)
        return;
    s.top = top;
    if (s.redraw)
        InvalidateRect(hwnd, nullptr, FALSE);
    if (s.wantVScroll && s.redraw)
        SetScrollPos(hwnd, SB_VERT, s.top, TRUE);
}

// Scrolls as little as needed. With top 0 and 6 rows visible, item 8 gives 8 - 6 + 1 = 3, which
// puts it on the last row; an item above the view becomes the first row.
void ensureVisible(HWND hwnd, ListBoxState& s, int index) {
    if (index < 0)
        return;
    if (index < s.top)
        setTop(hwnd, s, index);
    else if (index >= s.top + visibleCount(hwnd, s))
        setTop(hwnd, s, index - visibleCount(hwnd, s) + 1);
}

// Moves the selection and repaints the two rows concerned. It neither scrolls nor notifies: those
// are left to the caller, which knows whether the user or the program made the change.
void setSelection(HWND hwnd, ListBoxState& s, int index) {
    if (index == s.cur)
        return;
    invalidateItem(hwnd, s, s.cur);
    s.cur = index;
    invalidateItem(hwnd, s, s.cur);
}

void notify(HWND hwnd, const ListBoxState& s, WORD code) {
    // A drop-down list reports to its combo box with the kComboList messages instead. For other
    // lists the focus codes are sent even without LBS_NOTIFY.
    if (s.combo)
        return;
    if (code == LBN_SETFOCUS || code == LBN_KILLFOCUS || (styleOf(hwnd) & LBS_NOTIFY))
        notifyParent(hwnd, code);
}

// A selection the user made: shown, scrolled into view and reported.
void choose(HWND hwnd, ListBoxState& s, int index) {
    if (countOf(s) == 0)
        return;
    // The key handlers rely on this clamp: Page Up from item 2 may ask for -3 and gets the first
    // item.
    index = std::clamp(index, 0, countOf(s) - 1);
    // Done before the comparison, so choosing the item already selected still scrolls it back into
    // view, without a second LBN_SELCHANGE.
    ensureVisible(hwnd, s, index);
    if (index == s.cur)
        return;
    setSelection(hwnd, s, index);
    // Sent last, because the parent may destroy the list while handling it.
    notify(hwnd, s, LBN_SELCHANGE);
}

void measure(HWND hwnd, ListBoxState& s) {
    // A height given by LB_SETITEMHEIGHT outranks the font, so later font changes leave it alone.
    if (s.fixedItemHeight)
        return;
    WindowDC dc(hwnd);
    s.itemHeight = std::max(1, lineHeightOf(dc, s.font));
}

int insertAt(HWND hwnd, ListBoxState& s, int index, LPCSTR text) {
    std::string t = text ? text : "";
    // An index out of range, -1 included, appends.
    if (index < 0 || index > countOf(s))
        index = countOf(s);
    s.items.insert(s.items.begin() + index, ListItem{std::move(t), 0});
    // The selection stays with its item: with item 2 selected, an insertion at 1 or 2 makes it 3.
    // A cur of -1 is below any index here and stays -1.
    if (s.cur >= index)
        ++s.cur;
    invalidateFrom(hwnd, s, index);
    updateScrollBars(hwnd, s);
    return index;
}

// The binary search relies on the items already being in listBoxOrder. Adding "APPLE" to "apple",
// "Apple", "pear" answers 2, after both of its equals. A null text is placed as an empty one.
int sortedPlace(const ListBoxState& s, LPCSTR text) {
    const std::string_view t = text ? text : "";
    // After every item that equals it, so equal strings keep their order.
    auto it = std::upper_bound(s.items.begin(), s.items.end(), t,
                               [](std::string_view v, const ListItem& item) { return listBoxOrder(v, item.text) < 0; });
    return static_cast<int>(it - s.items.begin());
}

int deleteAt(HWND hwnd, ListBoxState& s, WPARAM index) {
    if (!valid(s, index))
        return LB_ERR;
    const int i = static_cast<int>(index);
    s.items.erase(s.items.begin() + i);
    // Deleting the selected item leaves nothing selected, and deleting an earlier one moves the
    // selection's index down with its item. Neither sends a notification.
    if (s.cur == i)
        s.cur = -1;
    else if (s.cur > i)
        --s.cur;
    s.top = std::clamp(s.top, 0, maxTop(hwnd, s));
    invalidateFrom(hwnd, s, i);
    updateScrollBars(hwnd, s);
    return countOf(s);
}

int find(const ListBoxState& s, WPARAM after, LPCSTR text, bool exact) {
    const int n = countOf(s);
    if (n == 0 || !text)
        return LB_ERR;
    // The search starts behind the given item and looks at that item last: of 5 items with after
    // 3, the order is 4, 0, 1, 2, 3. With -1, or an index past the end, it starts at 0.
    const int start = (static_cast<int>(after) < 0 || static_cast<int>(after) >= n) ? 0 : static_cast<int>(after) + 1;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        const std::string& t = s.items[static_cast<std::size_t>(i)].text;
        // An exact match is a prefix match of equal length, so it ignores ASCII case too.
        if (exact ? (t.size() == std::strlen(text) && startsWith(t, text)) : startsWith(t, text))
            return i;
    }
    return LB_ERR;
}

// The answer may lie outside the items, and callers check or clamp it. Negative positions need
// their own case, since integer division rounds toward zero: -5 / 16 would give the first visible
// row instead of the one above it.
int itemAt(const ListBoxState& s, int y) {
    if (y < 0)
        return s.top - 1;
    return s.top + y / std::max(1, s.itemHeight);
}

void keyDown(HWND hwnd, ListBoxState& s, UINT vk) {
    if (styleOf(hwnd) & LBS_WANTKEYBOARDINPUT) {
        // The parent may answer -2 when it has dealt with the key entirely, an index to select
        // instead, or -1 to leave the key to the handling below.
        const LRESULT answer =
            SendMessage(GetParent(hwnd), WM_VKEYTOITEM, MAKEWPARAM(static_cast<WORD>(vk), static_cast<WORD>(s.cur)),
                        reinterpret_cast<LPARAM>(hwnd));
        // The parent may have destroyed the list while answering.
        if (answer == -2 || controlState<ListBoxState>(hwnd) != &s)
            return;
        if (answer >= 0) {
            choose(hwnd, s, static_cast<int>(answer));
            return;
        }
    }
    // One row less than fits, so that a row of the old page stays in view: 6 visible rows move by
    // 5.
    const int page = std::max(1, visibleCount(hwnd, s) - 1);
    const int from = s.cur < 0 ? s.top : s.cur;
    switch (vk) {
    case VK_UP:
    case VK_LEFT:
        // With nothing selected, the first arrow key selects the top visible item rather than a
        // neighbour of it.
        choose(hwnd, s, s.cur < 0 ? s.top : from - 1);
        break;
    case VK_DOWN:
    case VK_RIGHT:
        choose(hwnd, s, s.cur < 0 ? s.top : from + 1);
        break;
    case VK_PRIOR:
        choose(hwnd, s, from - page);
        break;
    case VK_NEXT:
        choose(hwnd, s, from + page);
        break;
    case VK_HOME:
        choose(hwnd, s, 0);
        break;
    case VK_END:
        choose(hwnd, s, countOf(s) - 1);
        break;
    default:
        break;
    }
}

// Type-ahead: the next item after the selection that starts with the
// character, going round.
void character(HWND hwnd, ListBoxState& s, char c) {
    // Control characters such as Backspace and Enter are dropped. The cast to unsigned keeps bytes
    // of 0x80 and above, which may be negative as char, from being dropped with them.
    if (static_cast<unsigned char>(c) < 0x20)
        return;
    const char prefix[2] = {c, '\0'};
    // A cur of -1 starts the search at item 0. When the selection is the only match, the search
    // comes back to it and the selection does not change.
    const int found = find(s, static_cast<WPARAM>(s.cur), prefix, false);
    if (found != LB_ERR)
        choose(hwnd, s, found);
}

// Vertical positions count items and horizontal ones count pixels, so the two halves use different
// steps and limits.
void scroll(HWND hwnd, ListBoxState& s, bool vertical, WORD code) {
    if (vertical) {
        const int page = std::max(1, visibleCount(hwnd, s) - 1);
        // The thumb position is read from the bar in full, because the scroll message itself
        // carries only 16 bits of it.
        SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(hwnd, SB_VERT, &si);
        switch (code) {
        case SB_LINEUP:
            setTop(hwnd, s, s.top - 1);
            break;
        case SB_LINEDOWN:
            setTop(hwnd, s, s.top + 1);
            break;
        case SB_PAGEUP:
            setTop(hwnd, s, s.top - page);
            break;
        case SB_PAGEDOWN:
            setTop(hwnd, s, s.top + page);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            setTop(hwnd, s, si.nTrackPos);
            break;
        case SB_TOP:
            setTop(hwnd, s, 0);
            break;
        case SB_BOTTOM:
            // One past the last item is beyond the limit; setTop clamps it to the last full page.
            setTop(hwnd, s, countOf(s));
            break;
        default:
            break;
        }
        return;
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    // A sideways line step is as wide as a row is high, and a page keeps one such step in view: a
    // client 200 wide with rows of 16 moves by 184.
    const int line = std::max(1, s.itemHeight), page = std::max(1, static_cast<int>(client.right) - line);
    SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, SB_HORZ, &si);
    int x = s.xOffset;
    switch (code) {
    case SB_LINELEFT:
        x -= line;
        break;
    case SB_LINERIGHT:
        x += line;
        break;
    case SB_PAGELEFT:
        x -= page;
        break;
    case SB_PAGERIGHT:
        x += page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        x = si.nTrackPos;
        break;
    case SB_LEFT:
        x = 0;
        break;
    case SB_RIGHT:
        x = s.extent;
        break;
    default:
        // Other codes, such as SB_ENDSCROLL, do not move the view.
        return;
    }
    x = std::clamp(x, 0, std::max(0, s.extent - static_cast<int>(client.right)));
    if (x != s.xOffset) {
        s.xOffset = x;
        SetScrollPos(hwnd, SB_HORZ, x, TRUE);
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

// The pop-up list of a combo box follows the mouse and reports a choice or
// a click elsewhere to its combo box.
LRESULT comboMouse(HWND hwnd, ListBoxState& s, UINT message, LPARAM lParam) {
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT client{};
    GetClientRect(hwnd, &client);
    const bool inside = PtInRect(&client, p) != FALSE;
    // Outside the client area there is no item, so moving off the list keeps the last row that was
    // highlighted.
    const int item = inside ? itemAt(s, p.y) : -1;
    const bool onItem = item >= 0 && item < countOf(s);
    switch (message) {
    case WM_MOUSEMOVE:
        if (onItem)
            setSelection(hwnd, s, item);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (onItem) {
            setSelection(hwnd, s, item);
            // Only a press on an item sets this, so a release that follows no such press, like
            // that of a button pressed before the list appeared, chooses nothing.
            s.tracking = true;
            return 0;
        }
        POINT screen = p;
        ClientToScreen(hwnd, &screen);
        RECT window{};
        GetWindowRect(hwnd, &window);
        if (PtInRect(&window, screen)) {
            // While the mouse is captured, a press on the list's own scroll bar arrives as a
            // client message with a position outside the client area. It is therefore hit-tested
            // here and tracked by hand, and the capture is taken back afterwards if the list is
            // still open.
            const LRESULT hit = SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
            if (hit == HTVSCROLL) {
                trackScrollBar(hwnd, SB_VERT, screen);
                if (IsWindowVisible(hwnd))
                    SetCapture(hwnd);
            }
            return 0;
        }
        SendMessage(s.combo, kComboListCancel, 0, 0);
        return 0;
    }
    case WM_LBUTTONUP: {
        // The combo box's parent may destroy the box, and this list with it,
        // while it hears of the choice: nothing is touched after.
        const bool chosen = onItem && s.tracking;
        s.tracking = false;
        if (chosen)
            SendMessage(s.combo, kComboListChoose, static_cast<WPARAM>(item), 0);
        return 0;
    }
    default:
        return 0;
    }
}

// Serves both classes; a list with a combo box set takes the pop-up's mouse path. The state is
// looked up anew for each message, and messages that find none go to DefWindowProc. Messages from
// the program change the selection in silence, while keys and the mouse report it to the parent or
// the combo box.
LRESULT listBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ListBoxState* s = controlState<ListBoxState>(hwnd);
    if (!s && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE: {
        s = attachControlState(hwnd, std::make_unique<ListBoxState>());
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        s->wantVScroll = cs && (cs->style & WS_VSCROLL);
        s->wantHScroll = cs && (cs->style & WS_HSCROLL);
        // lpszClass may hold an atom instead of a string, and must not be read as text then. For
        // the pop-up class, whose name is compared without regard to case, the creation parameter
        // is the combo box's window.
        if (cs && cs->lpszClass && !IS_INTRESOURCE(cs->lpszClass) && listBoxOrder(cs->lpszClass, "ComboLBox") == 0)
            s->combo = static_cast<HWND>(cs->lpCreateParams);
        // The bars come and go with the contents.
        SetWindowLongPtr(hwnd, GWL_STYLE, GetWindowLongPtr(hwnd, GWL_STYLE) & ~LONG_PTR(WS_VSCROLL | WS_HSCROLL));
        measure(hwnd, *s);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_CREATE:
        s->redraw = !(styleOf(hwnd) & LBS_NOREDRAW);
        updateScrollBars(hwnd, *s);
        return 0;
    case WM_NCDESTROY:
        destroyControlState<ListBoxState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        // Measured before the bars are updated, since the vertical page size depends on the row
        // height.
        measure(hwnd, *s);
        updateScrollBars(hwnd, *s);
        if (lParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SETREDRAW:
        s->redraw = wParam != 0;
        // While redraw was off, rows and bars were not kept up to date on screen, so turning it on
        // repaints everything.
        if (s->redraw) {
            updateScrollBars(hwnd, *s);
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return 0;
    case WM_SIZE:
        // A taller window shows more and lowers the largest top: 20 items at top 14 move to 10
        // when the view grows from 6 rows to 10.
        s->top = std::clamp(s->top, 0, maxTop(hwnd, *s));
        updateScrollBars(hwnd, *s);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ERASEBKGND:
        // paintListBox covers the whole client area, so there is nothing to erase.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintListBox(hwnd, *s, dc, ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFOCUS:
        s->focused = true;
        // Only the selected row shows the focus rectangle, so no other row needs repainting.
        invalidateItem(hwnd, *s, s->cur);
        notify(hwnd, *s, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        invalidateItem(hwnd, *s, s->cur);
        notify(hwnd, *s, LBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        keyDown(hwnd, *s, static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        character(hwnd, *s, static_cast<char>(wParam));
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: {
        if (s->combo)
            return comboMouse(hwnd, *s, message, lParam);
        const int y = GET_Y_LPARAM(lParam);
        RECT client{};
        GetClientRect(hwnd, &client);
        // Dragged past either edge, the selection goes one item beyond what
        // shows, which scrolls the list by one with every move.
        int item = y >= client.bottom ? s->top + visibleCount(hwnd, *s) : itemAt(*s, y);
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
            if (GetFocus() != hwnd) {
                SetFocus(hwnd);
                // LBN_SETFOCUS may have made the parent destroy the list.
                if (!IsWindow(hwnd) || !(s = controlState<ListBoxState>(hwnd)))
                    return 0;
            }
            if (item >= countOf(*s))
                return 0;
            // Kept so that the release can tell whether the whole press changed the selection,
            // however many rows the drag crossed.
            s->curAtPress = s->cur;
            setSelection(hwnd, *s, item);
            if (message == WM_LBUTTONDBLCLK) {
                notify(hwnd, *s, LBN_DBLCLK);
                // Returning before tracking starts means the release after a double click reports
                // nothing more.
                return 0;
            }
            s->tracking = true;
            SetCapture(hwnd);
            return 0;
        }
        if (!s->tracking)
            return 0;
        if (countOf(*s) > 0) {
            item = std::clamp(item, 0, countOf(*s) - 1);
            ensureVisible(hwnd, *s, item);
            setSelection(hwnd, *s, item);
        }
        if (message == WM_LBUTTONUP) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED: with tracking still
            // set, that handler would report the change as well and the parent would hear of it
            // twice.
            s->tracking = false;
            ReleaseCapture();
            // One report for the whole press, once the button is up.
            if (s->cur != s->curAtPress)
                notify(hwnd, *s, LBN_SELCHANGE);
        }
        return 0;
    }
    case WM_CAPTURECHANGED:
        // When the capture is lost during a press, no release will follow to report the change, so
        // it is reported here.
        if (s->tracking && !s->combo && s->cur != s->curAtPress)
            notify(hwnd, *s, LBN_SELCHANGE);
        s->tracking = false;
        return 0;
    case WM_MOUSEWHEEL:
        // A notch is 120 and moves three items: from top 10, +120 goes to 7 and -240 to 16.
        // Multiplying first lets a finer wheel count, since 3 * 40 / 120 is 1 where 40 / 120 would
        // be 0.
        setTop(hwnd, *s, s->top - 3 * static_cast<SHORT>(HIWORD(wParam)) / 120);
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // A non-zero lParam names a separate scroll bar control, not one of the list's own bars.
        if (!lParam)
            scroll(hwnd, *s, message == WM_VSCROLL, LOWORD(wParam));
        return 0;
    case LB_ADDSTRING:
        return insertAt(hwnd, *s,
                        (styleOf(hwnd) & LBS_SORT) ? sortedPlace(*s, reinterpret_cast<LPCSTR>(lParam)) : countOf(*s),
                        reinterpret_cast<LPCSTR>(lParam));
    case LB_INSERTSTRING:
        // An index equal to the count, or -1, appends; anything larger is refused. LBS_SORT plays
        // no part here.
        if (static_cast<int>(wParam) > countOf(*s))
            return LB_ERR;
        return insertAt(hwnd, *s, static_cast<int>(wParam), reinterpret_cast<LPCSTR>(lParam));
    case LB_DELETESTRING:
        return deleteAt(hwnd, *s, wParam);
    case LB_RESETCONTENT:
        s->items.clear();
        s->cur = -1;
        s->top = 0;
        s->xOffset = 0;
        if (s->redraw)
            InvalidateRect(hwnd, nullptr, FALSE);
        updateScrollBars(hwnd, *s);
        return 0;
    case LB_GETCOUNT:
        return countOf(*s);
    case LB_GETCURSEL:
    case LB_GETCARETINDEX:
        return s->cur;
    case LB_SETCURSEL:
    case LB_SETCARETINDEX:
        // Passing -1 is how a program clears the selection, and that too answers LB_ERR.
        if (!valid(*s, wParam)) {
            setSelection(hwnd, *s, -1);
            return LB_ERR;
        }
        setSelection(hwnd, *s, static_cast<int>(wParam));
        ensureVisible(hwnd, *s, s->cur);
        return s->cur;
    case LB_GETSEL:
        return valid(*s, wParam) ? (static_cast<int>(wParam) == s->cur) : LB_ERR;
    case LB_GETSELCOUNT:
        return LB_ERR; // single selection
    case LB_GETTEXT: {
        if (!valid(*s, wParam))
            return LB_ERR;
        const std::string& t = s->items[wParam].text;
        if (auto* out = reinterpret_cast<char*>(lParam)) {
            // The message carries no buffer size. The caller must provide LB_GETTEXTLEN plus one
            // byte, as the terminating zero is copied too. A null buffer only gets the length.
            std::memcpy(out, t.c_str(), t.size() + 1);
        }
        return static_cast<LRESULT>(t.size());
    }
    case LB_GETTEXTLEN:
        return valid(*s, wParam) ? static_cast<LRESULT>(s->items[wParam].text.size()) : LB_ERR;
    case LB_GETITEMDATA:
        return valid(*s, wParam) ? static_cast<LRESULT>(s->items[wParam].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!valid(*s, wParam))
            return LB_ERR;
        s->items[wParam].data = static_cast<ULONG_PTR>(lParam);
        return TRUE;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return find(*s, wParam, reinterpret_cast<LPCSTR>(lParam), message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        const int found = find(*s, wParam, reinterpret_cast<LPCSTR>(lParam), false);
        if (found == LB_ERR)
            return LB_ERR;
        setSelection(hwnd, *s, found);
        ensureVisible(hwnd, *s, found);
        return found;
    }
    case LB_GETTOPINDEX:
        return s->top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted for an empty list, although there is no such item.
        if (!valid(*s, wParam) && !(wParam == 0 && s->items.empty()))
            return LB_ERR;
        setTop(hwnd, *s, static_cast<int>(wParam));
        return 0;
    case LB_GETITEMHEIGHT:
        return s->itemHeight;
    case LB_SETITEMHEIGHT:
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255)
            return LB_ERR;
        s->itemHeight = LOWORD(lParam);
        // Keeps measure from replacing this height at the next WM_SETFONT.
        s->fixedItemHeight = true;
        updateScrollBars(hwnd, *s);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case LB_GETITEMRECT:
        if (!valid(*s, wParam) || !lParam)
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = listItemRect(hwnd, *s, static_cast<int>(wParam));
        return 0;
    case LB_ITEMFROMPOINT: {
        const int item = itemAt(*s, GET_Y_LPARAM(lParam));
        const bool outside = item < s->top || item >= countOf(*s);
        const int clamped = countOf(*s) == 0 ? 0 : std::clamp(item, 0, countOf(*s) - 1);
        // The low word is the nearest item and the high word is 1 when the point is not on one.
        // Only y counts: with 5 items from top 0 and rows of 16, y 100 falls on row 6 and answers
        // item 4, outside.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(clamped), static_cast<WORD>(outside)));
    }
    case LB_GETHORIZONTALEXTENT:
        return s->extent;
    case LB_SETHORIZONTALEXTENT:
        s->extent = std::max(0, static_cast<int>(wParam));
        updateScrollBars(hwnd, *s);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

ATOM registerClass(const char* name, UINT style) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = listBoxProc;
    wc.cbWndExtra = kControlExtraBytes;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return registerSystemClass(wc);
}

} // namespace

// Bytes are compared as unsigned, since a signed char would put UTF-8 bytes of 0x80 and above
// before the letters. When one string is the start of the other, the shorter comes first: "app"
// before "apple".
int listBoxOrder(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(fold(a[i])), y = static_cast<unsigned char>(fold(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

ATOM registerListBoxClass() { return registerClass("ListBox", CS_DBLCLKS); }
// CS_DBLCLKS is what makes Windows send the double-click messages listBoxProc handles. CS_SAVEBITS
// asks it to keep the pixels under the pop-up, so closing the list need not repaint the windows
// below.
ATOM registerComboListClass() { return registerClass("ComboLBox", CS_DBLCLKS | CS_SAVEBITS); }

} // namespace lyra
