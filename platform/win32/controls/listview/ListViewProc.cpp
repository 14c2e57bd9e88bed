// The list view's window procedure: one switch over its messages.

#include <algorithm>
#include <cstring>

#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/listbox/ListBox.h"
#include "platform/win32/controls/listview/ListView.h"
#include "platform/win32/window/Window.h"
#include "platform/win32/window/WindowClass.h"

namespace lyra {

namespace {

// Whether the list view is still there: the parent may destroy it while it
// answers a notification.
bool alive(HWND hwnd, const ListViewState& s) { return controlState<ListViewState>(hwnd) == &s; }

// The two states that selectOnly moves together when the user picks a row.
constexpr UINT kSelectionStates = LVIS_SELECTED | LVIS_FOCUSED;

DWORD styleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }
int countOf(const ListViewState& s) { return static_cast<int>(s.rows.size()); }
// The index is unsigned, so a negative row cast to WPARAM becomes huge and fails the same single
// comparison that catches rows past the end.
bool valid(const ListViewState& s, WPARAM index) { return index < s.rows.size(); }

int totalWidth(const ListViewState& s) { return listViewColumnLeft(s, static_cast<int>(s.columns.size())); }

// Counts whole rows only, so a partly visible last row is left out: a 200 pixel client with a 20
// pixel header and 16 pixel rows gives 180 / 16 = 11. It is at least 1, so paging moves even in a
// tiny window.
int perPage(HWND hwnd, const ListViewState& s) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return std::max(1, (static_cast<int>(client.bottom) - listViewHeaderHeight(hwnd, s)) / std::max(1, s.rowHeight));
}

// The largest first row that still fills the page: 50 rows at 11 a page give 39. It is 0 when all
// rows fit.
int maxTop(HWND hwnd, const ListViewState& s) { return std::max(0, countOf(s) - perPage(hwnd, s)); }

// Sent, not posted, so the parent has acted by the time this returns and may have changed the rows
// or destroyed the control. Callers with a larger structure pass its leading NMHDR, through which
// the parent reaches the rest.
LRESULT sendNotify(HWND hwnd, NMHDR& header, UINT code) {
    header.hwndFrom = hwnd;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
    header.code = code;
    return SendMessage(GetParent(hwnd), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// Takes the -1 that nextItem answers when it finds nothing. The area is widened to the full client
// width because painting fills the line that far.
void invalidateRow(HWND hwnd, const ListViewState& s, int row) {
    if (row < 0)
        return;
    RECT r = listViewRowRect(hwnd, s, row);
    RECT client{};
    GetClientRect(hwnd, &client);
    r.left = 0;
    r.right = client.right;
    InvalidateRect(hwnd, &r, FALSE);
}

// For changes that shift the rows below as well. The row may be one past the last, as after
// deleting the last row, and the header is left out of the area.
void invalidateRowsFrom(HWND hwnd, const ListViewState& s, int row) {
    RECT client{};
    GetClientRect(hwnd, &client);
    RECT r{0, std::max(listViewHeaderHeight(hwnd, s), static_cast<int>(listViewRowRect(hwnd, s, row).top)),
           client.right, client.bottom};
    InvalidateRect(hwnd, &r, FALSE);
}

void updateScrollBars(HWND hwnd, ListViewState& s) {
    if (styleOf(hwnd) & LVS_NOSCROLL)
        return;
    // Showing one bar shrinks the client area and can make the other necessary: a vertical bar
    // takes width from the columns, a horizontal one takes height from the rows. The second pass
    // works with the new client size.
    for (int pass = 0; pass < 2; ++pass) {
        const LONG_PTR bars = GetWindowLongPtr(hwnd, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL);
        RECT client{};
        GetClientRect(hwnd, &client);
        // Rows may have gone or the window may have grown since the last call, so the first row is
        // pulled back into range before it is given to the bar.
        s.top = std::clamp(s.top, 0, maxTop(hwnd, s));
        // The range is inclusive, hence count - 1. The system hides the bar when the page covers
        // the range: 10 rows give a maximum of 9, and a page of 11 needs no bar.
        SCROLLINFO v{sizeof v,
                     SIF_RANGE | SIF_PAGE | SIF_POS,
                     0,
                     std::max(0, countOf(s) - 1),
                     static_cast<UINT>(perPage(hwnd, s)),
                     s.top,
                     0};
        SetScrollInfo(hwnd, SB_VERT, &v, TRUE);
        s.xOffset = std::clamp(s.xOffset, 0, std::max(0, totalWidth(s) - static_cast<int>(client.right)));
        SCROLLINFO h{sizeof h,
                     SIF_RANGE | SIF_PAGE | SIF_POS,
                     0,
                     std::max(0, totalWidth(s) - 1),
                     static_cast<UINT>(client.right),
                     s.xOffset,
                     0};
        SetScrollInfo(hwnd, SB_HORZ, &h, TRUE);
        // A second pass only when a bar came or went.
        if ((GetWindowLongPtr(hwnd, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL)) == bars)
            break;
    }
}

// Callers may pass any target, such as a negative row or the row count; it is clamped here. An
// unchanged position neither repaints nor moves the thumb.
void setTop(HWND hwnd, ListViewState& s, int top) {
    top = std::clamp(top, 0, maxTop(hwnd, s));
    if (top == s.top)
        return;
    s.top = top;
    invalidateRowsFrom(hwnd, s, s.top);
    SetScrollPos(hwnd, SB_VERT, s.top, TRUE);
}

// Unlike setTop this invalidates the whole window, because the header moves sideways with the
// rows.
void setXOffset(HWND hwnd, ListViewState& s, int x) {
    RECT client{};
    GetClientRect(hwnd, &client);
    x = std::clamp(x, 0, std::max(0, totalWidth(s) - static_cast<int>(client.right)));
    if (x == s.xOffset)
        return;
    s.xOffset = x;
    InvalidateRect(hwnd, nullptr, FALSE);
    SetScrollPos(hwnd, SB_HORZ, s.xOffset, TRUE);
}

// Scrolls no further than needed: a row above the page becomes the first one, a row below it the
// last. With 11 rows a page, row 20 gives a top of 20 - 11 + 1 = 10, showing rows 10 to 20.
void ensureVisible(HWND hwnd, ListViewState& s, int row) {
    if (!valid(s, static_cast<WPARAM>(row)))
        return;
    if (row < s.top)
        setTop(hwnd, s, row);
    else if (row >= s.top + perPage(hwnd, s))
        setTop(hwnd, s, row - perPage(hwnd, s) + 1);
}

// Changes the states of `mask` of one row to `state`, asking the parent
// first (LVN_ITEMCHANGING may refuse) and telling it after. Answers whether
// the row now has the states asked for.
bool changeState(HWND hwnd, ListViewState& s, int row, UINT state, UINT mask) {
    if (!valid(s, static_cast<WPARAM>(row)))
        return false;
    const UINT old = s.rows[static_cast<std::size_t>(row)].state;
    // Bits outside the mask keep their value: a selected and focused row given state 0 with mask
    // LVIS_SELECTED stays focused.
    const UINT next = (old & ~mask) | (state & mask);
    // Nothing to change counts as success and sends no notification, so picking the row that is
    // already selected and focused stays silent.
    if (next == old)
        return true;
    NMLISTVIEW nm{};
    nm.iItem = row;
    nm.uNewState = next;
    nm.uOldState = old;
    nm.uChanged = LVIF_STATE;
    nm.lParam = s.rows[static_cast<std::size_t>(row)].param;
    if (sendNotify(hwnd, nm.hdr, LVN_ITEMCHANGING))
        return false;
    // While answering, the parent may have destroyed the list or deleted rows, so both are checked
    // again before the row is touched.
    if (!alive(hwnd, s) || !valid(s, static_cast<WPARAM>(row)))
        return false;
    s.rows[static_cast<std::size_t>(row)].state = next;
    // Invalidated before the last notification, since the list may no longer exist once the parent
    // has answered it.
    invalidateRow(hwnd, s, row);
    sendNotify(hwnd, nm.hdr, LVN_ITEMCHANGED);
    return true;
}

// The user's choice of a row: it alone is selected and focused afterwards.
// Other rows lose their states first, each with its own notifications.
void selectOnly(HWND hwnd, ListViewState& s, int row) {
    for (int i = 0; i < countOf(s); ++i) {
        if (i != row && (s.rows[static_cast<std::size_t>(i)].state & kSelectionStates))
            changeState(hwnd, s, i, 0, kSelectionStates);
        // Checked on each turn because the loop condition itself reads the rows, which go away
        // with the control.
        if (!alive(hwnd, s))
            return;
    }
    if (row >= 0) {
        changeState(hwnd, s, row, kSelectionStates, kSelectionStates);
        if (alive(hwnd, s))
            ensureVisible(hwnd, s, row);
    }
}

// The search starts beyond `start`, so -1 covers the list from row 0, and passing the last answer
// back in walks through all matches. A row must have every state asked for; with none asked for,
// any row matches. LVNI_ABOVE searches upwards from the row before `start`, other directions are
// treated as forward, and -1 means nothing was found.
int nextItem(const ListViewState& s, int start, UINT flags) {
    const int n = countOf(s);
    const UINT want = flags & (LVNI_SELECTED | LVNI_FOCUSED);
    auto matches = [&](int i) { return (s.rows[static_cast<std::size_t>(i)].state & want) == want; };
    if (flags & LVNI_ABOVE) {
        for (int i = std::min(start, n) - 1; i >= 0; --i)
            if (matches(i))
                return i;
        return -1;
    }
    for (int i = std::max(start + 1, 0); i < n; ++i)
        if (matches(i))
            return i;
    return -1;
}

// Folds ASCII letters only; other bytes must match exactly.
char fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// LVFI_PARAM wins over a text search when both are set. Otherwise the first column's text is
// compared without regard to ASCII case, either in full or, with LVFI_PARTIAL, as a prefix. A null
// search text matches no row.
int findItem(const ListViewState& s, int start, const LVFINDINFO& f) {
    const int n = countOf(s);
    const std::size_t want = (f.flags & (LVFI_STRING | LVFI_PARTIAL)) && f.psz ? std::strlen(f.psz) : 0;
    auto matches = [&](int i) {
        const ListRow& row = s.rows[static_cast<std::size_t>(i)];
        if (f.flags & LVFI_PARAM)
            return row.param == f.lParam;
        if (!(f.flags & (LVFI_STRING | LVFI_PARTIAL)) || !f.psz)
            return false;
        const std::string& t = row.texts.empty() ? std::string() : row.texts[0];
        // An exact search needs equal lengths; the loop below then only has to compare the first
        // `want` characters for both kinds of search.
        if (!(f.flags & LVFI_PARTIAL) && t.size() != want)
            return false;
        if (t.size() < want)
            return false;
        for (std::size_t k = 0; k < want; ++k)
            if (fold(t[k]) != fold(f.psz[k]))
                return false;
        return true;
    };
    for (int i = std::max(start + 1, 0); i < n; ++i)
        if (matches(i))
            return i;
    // Goes round to the rows skipped at first, `start` itself last: with 5 rows and a start of 2
    // the order is 3, 4, 0, 1, 2. A start of -1 has nothing left to visit.
    if (f.flags & LVFI_WRAP)
        for (int i = 0; i <= std::min(start, n - 1); ++i)
            if (matches(i))
                return i;
    return -1;
}

// Derives both heights from the font: a line of 13 pixels gives rows of 16 and a header of 20. The
// page size depends on them, so after a font change the scroll bars have to be updated as well.
void measure(HWND hwnd, ListViewState& s) {
    WindowDC dc(hwnd);
    const int line = lineHeightOf(dc, s.font);
    s.rowHeight = std::max(line + 3, 16);
    s.headerHeight = line + 7;
}

int textWidth(HWND hwnd, const ListViewState& s, const std::string& text) {
    WindowDC dc(hwnd);
    SelectedFont font(dc, s.font);
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Grows the row as needed and leaves the columns between empty: setting column 3 of a row with one
// text gives it four. A null text is stored as an empty one.
void setText(ListRow& row, int column, LPCSTR text) {
    if (column < 0)
        return;
    if (row.texts.size() <= static_cast<std::size_t>(column))
        row.texts.resize(static_cast<std::size_t>(column) + 1);
    row.texts[static_cast<std::size_t>(column)] = text ? text : "";
}

// Creates whole rows only, so an item naming a sub-item is refused; sub-item texts are set later.
// The row starts without states, and those asked for go through changeState after LVN_INSERTITEM,
// so the parent is asked about them as about any other change. Answers the index where the row was
// put.
int insertItem(HWND hwnd, ListViewState& s, const LVITEM* item) {
    if (!item || item->iItem < 0 || item->iSubItem != 0)
        return -1;
    ListRow row;
    if (item->mask & LVIF_TEXT)
        setText(row, 0, item->pszText);
    if (item->mask & LVIF_PARAM)
        row.param = item->lParam;
    // An index past the end appends the row.
    int at = std::min(item->iItem, countOf(s));
    const DWORD style = styleOf(hwnd);
    // Under a sort style the caller's index is ignored. The row goes before the first one that
    // must follow it, and since equal texts are passed over, it lands after its equals.
    if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        const std::string& t = row.texts.empty() ? std::string() : row.texts[0];
        at = 0;
        while (at < countOf(s)) {
            const auto& other = s.rows[static_cast<std::size_t>(at)].texts;
            const int order = listBoxOrder(other.empty() ? std::string() : other[0], t);
            if ((style & LVS_SORTASCENDING) ? order > 0 : order < 0)
                break;
            ++at;
        }
    }
    s.rows.insert(s.rows.begin() + at, std::move(row));
    invalidateRowsFrom(hwnd, s, at);
    updateScrollBars(hwnd, s);
    NMLISTVIEW nm{};
    nm.iItem = at;
    nm.lParam = s.rows[static_cast<std::size_t>(at)].param;
    sendNotify(hwnd, nm.hdr, LVN_INSERTITEM);
    if ((item->mask & LVIF_STATE) && valid(s, static_cast<WPARAM>(at)))
        changeState(hwnd, s, at, item->state, item->stateMask);
    return at;
}

// The parent hears of the deletion while the row is still in place, so it can still read the row's
// contents. Without `tell` the row goes silently, as when LVM_DELETEALLITEMS has been answered
// with nonzero.
bool deleteItem(HWND hwnd, ListViewState& s, WPARAM index, bool tell) {
    if (!valid(s, index))
        return false;
    if (tell) {
        NMLISTVIEW nm{};
        nm.iItem = static_cast<int>(index);
        nm.lParam = s.rows[index].param;
        sendNotify(hwnd, nm.hdr, LVN_DELETEITEM);
        // The parent may have removed rows itself while answering, so the index is checked again
        // before erasing.
        if (!valid(s, index))
            return false;
    }
    s.rows.erase(s.rows.begin() + static_cast<std::ptrdiff_t>(index));
    invalidateRowsFrom(hwnd, s, static_cast<int>(index));
    updateScrollBars(hwnd, s);
    return true;
}

// The inverse of listViewRowRect: with a 20 pixel header, 16 pixel rows and top 5, a point at y =
// 60 is in row 5 + 40 / 16 = 7. Answers -1 for the header, the space below the rows and the space
// right of the clickable width.
int rowAt(HWND hwnd, const ListViewState& s, POINT p) {
    const int header = listViewHeaderHeight(hwnd, s);
    if (p.y < header)
        return -1;
    const int row = s.top + (p.y - header) / std::max(1, s.rowHeight);
    if (row >= countOf(s))
        return -1;
    // Without full-row selection only the first column is the item.
    const int x = p.x + s.xOffset;
    const int limit = (s.exStyle & LVS_EX_FULLROWSELECT) ? totalWidth(s) : (s.columns.empty() ? 0 : s.columns[0].width);
    return (x >= 0 && x < limit) ? row : -1;
}

void keyDown(HWND hwnd, ListViewState& s, UINT vk) {
    NMLVKEYDOWN nm{};
    nm.wVKey = static_cast<WORD>(vk);
    sendNotify(hwnd, nm.hdr, LVN_KEYDOWN);
    // The parent has just been notified and may have destroyed the list; an empty list has no row
    // to move to.
    if (!alive(hwnd, s) || countOf(s) == 0)
        return;
    const int focus = nextItem(s, -1, LVNI_FOCUSED);
    const int from = focus < 0 ? -1 : focus;
    // One row less than a page, so that a row of the old page stays in view for orientation.
    const int page = std::max(1, perPage(hwnd, s) - 1);
    int to = from;
    switch (vk) {
    case VK_UP:
        to = from < 0 ? 0 : from - 1;
        break;
    case VK_DOWN:
        to = from + 1;
        break;
    case VK_PRIOR:
        to = from - page;
        break;
    case VK_NEXT:
        to = from < 0 ? page : from + page;
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = countOf(s) - 1;
        break;
    case VK_RETURN: {
        NMHDR h{};
        sendNotify(hwnd, h, NM_RETURN);
        return;
    }
    default:
        return;
    }
    // Steps beyond either end stop at the first or last row, so the cases above need no bounds of
    // their own. With no focused row `from` is -1, and VK_DOWN leads to row 0.
    to = std::clamp(to, 0, countOf(s) - 1);
    selectOnly(hwnd, s, to);
}

void scroll(HWND hwnd, ListViewState& s, bool vertical, WORD code) {
    // The thumb position is fetched here because the scroll message itself carries only 16 bits of
    // it.
    SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    GetScrollInfo(hwnd, vertical ? SB_VERT : SB_HORZ, &si);
    if (vertical) {
        const int page = std::max(1, perPage(hwnd, s));
        // Indexed by the scroll code, so the order must follow the SB_ values: line back, line on,
        // page back, page on, the two thumb codes, start and end. SB_ENDSCROLL is 8 and falls
        // outside the table, so it does nothing. Targets may be out of range, since setTop clamps
        // them.
        const int targets[] = {s.top - 1,    s.top + 1, s.top - page, s.top + page, si.nTrackPos,
                               si.nTrackPos, 0,         countOf(s)};
        if (code < std::size(targets))
            setTop(hwnd, s, targets[code]);
        return;
    }
    RECT client{};
    GetClientRect(hwnd, &client);
    const int line = 8, page = std::max(1, static_cast<int>(client.right));
    // The same order of codes as above, in pixels instead of rows.
    const int targets[] = {
        s.xOffset - line, s.xOffset + line, s.xOffset - page, s.xOffset + page, si.nTrackPos, si.nTrackPos, 0,
        totalWidth(s)};
    if (code < std::size(targets))
        setXOffset(hwnd, s, targets[code]);
}

// With row -1 the click hit no item and lParam stays 0.
void activate(HWND hwnd, const ListViewState& s, UINT code, POINT p, int row) {
    NMITEMACTIVATE nm{};
    nm.iItem = row;
    nm.ptAction = p;
    if (row >= 0)
        nm.lParam = s.rows[static_cast<std::size_t>(row)].param;
    sendNotify(hwnd, nm.hdr, code);
}

LRESULT listViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ListViewState* s = controlState<ListViewState>(hwnd);
    // Windows sends some messages before WM_NCCREATE and the state is gone after WM_NCDESTROY;
    // both times the default handling applies.
    if (!s && message != WM_NCCREATE)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
        s = attachControlState(hwnd, std::make_unique<ListViewState>());
        // The heights must be known before WM_CREATE sets up the scroll bars.
        measure(hwnd, *s);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CREATE:
        updateScrollBars(hwnd, *s);
        return 0;
    case WM_NCDESTROY:
        destroyControlState<ListViewState>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        // Keeps a dialog from taking the arrow keys to move between its controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        s->font = reinterpret_cast<HFONT>(wParam);
        measure(hwnd, *s);
        updateScrollBars(hwnd, *s);
        if (lParam)
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_SIZE:
        updateScrollBars(hwnd, *s);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_ENABLE:
    case WM_SYSCOLORCHANGE:
    case WM_STYLECHANGED:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    // Claims the background as erased; painting covers it itself, which avoids flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintListView(hwnd, *s, dc, ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
        // The colours of selected rows and the focus rectangle depend on this flag, so the
        // selected rows and the focused row are repainted.
        s->focused = message == WM_SETFOCUS;
        for (int i = nextItem(*s, -1, LVNI_SELECTED); i >= 0; i = nextItem(*s, i, LVNI_SELECTED))
            invalidateRow(hwnd, *s, i);
        invalidateRow(hwnd, *s, nextItem(*s, -1, LVNI_FOCUSED));
        NMHDR h{};
        sendNotify(hwnd, h, s->focused ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    }
    case WM_KEYDOWN:
        keyDown(hwnd, *s, static_cast<UINT>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != hwnd) {
            // Taking the focus runs WM_SETFOCUS at once, and with it a notification during which
            // the parent may destroy the list.
            SetFocus(hwnd);
            if (!alive(hwnd, *s))
                return 0;
        }
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (p.y < listViewHeaderHeight(hwnd, *s)) {
            for (int c = 0; c < static_cast<int>(s->columns.size()); ++c) {
                // Column positions count from the row's left edge, so the scrolled distance is
                // taken off to compare with the mouse.
                const int left = listViewColumnLeft(*s, c) - s->xOffset;
                if (p.x >= left && p.x < left + s->columns[static_cast<std::size_t>(c)].width) {
                    NMLISTVIEW nm{};
                    nm.iItem = -1;
                    nm.iSubItem = c;
                    sendNotify(hwnd, nm.hdr, LVN_COLUMNCLICK);
                    return 0;
                }
            }
            return 0;
        }
        const int row = rowAt(hwnd, *s, p);
        // Kept for the button's release, which reports the row that was pressed even if the mouse
        // has moved off it.
        s->pressedRow = row;
        // A click beside the items clears the selection but leaves the focused row. The loop moves
        // on from each row it has tried, so a row whose change the parent refuses cannot hold it
        // up.
        if (row >= 0)
            selectOnly(hwnd, *s, row);
        else
            for (int i = nextItem(*s, -1, LVNI_SELECTED); i >= 0 && alive(hwnd, *s);
                 i = alive(hwnd, *s) ? nextItem(*s, i, LVNI_SELECTED) : -1)
                changeState(hwnd, *s, i, 0, LVIS_SELECTED);
        if (!alive(hwnd, *s))
            return 0;
        // A double click takes no capture, so the release that follows it sends no further
        // NM_CLICK.
        if (message == WM_LBUTTONDBLCLK)
            activate(hwnd, *s, NM_DBLCLK, p, row);
        else
            SetCapture(hwnd);
        return 0;
    }
    case WM_LBUTTONUP:
        if (GetCapture() == hwnd) {
            // The capture is given up first, so whatever the parent does on NM_CLICK runs without
            // this window holding the mouse.
            ReleaseCapture();
            activate(hwnd, *s, NM_CLICK, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, s->pressedRow);
        }
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // A nonzero lParam means the message comes from a separate scroll bar control, not from
        // the window's own bars.
        if (!lParam)
            scroll(hwnd, *s, message == WM_VSCROLL, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        // One notch is 120 and moves three rows, upwards for a positive value. Multiplying before
        // dividing lets finer wheels work: a delta of 40 still moves one row.
        setTop(hwnd, *s, s->top - 3 * static_cast<SHORT>(HIWORD(wParam)) / 120);
        return 0;

    case LVM_GETITEMCOUNT:
        return countOf(*s);
    case LVM_INSERTITEM:
        return insertItem(hwnd, *s, reinterpret_cast<const LVITEM*>(lParam));
    case LVM_DELETEITEM:
        return deleteItem(hwnd, *s, wParam, true);
    case LVM_DELETEALLITEMS: {
        NMLISTVIEW nm{};
        nm.iItem = -1;
        // A nonzero answer means the parent does not want LVN_DELETEITEM for each row.
        const bool quiet = sendNotify(hwnd, nm.hdr, LVN_DELETEALLITEMS) != 0;
        while (!s->rows.empty())
            if (!deleteItem(hwnd, *s, 0, !quiet))
                break;
        s->top = 0;
        InvalidateRect(hwnd, nullptr, FALSE);
        updateScrollBars(hwnd, *s);
        return TRUE;
    }
    case LVM_SETITEM:
    case LVM_SETITEMTEXT: {
        auto* item = reinterpret_cast<LVITEM*>(lParam);
        // LVM_SETITEM names the row inside the structure, LVM_SETITEMTEXT in wParam. A null
        // structure gives -1, which fails the check below.
        const WPARAM index = message == LVM_SETITEM ? static_cast<WPARAM>(item ? item->iItem : -1) : wParam;
        if (!item || !valid(*s, index) || item->iSubItem < 0)
            return FALSE;
        ListRow& row = s->rows[index];
        if (message == LVM_SETITEMTEXT || (item->mask & LVIF_TEXT))
            setText(row, item->iSubItem, item->pszText);
        if (message == LVM_SETITEM && (item->mask & LVIF_PARAM) && item->iSubItem == 0)
            row.param = item->lParam;
        invalidateRow(hwnd, *s, static_cast<int>(index));
        // The state comes last because it notifies the parent, which may change the rows and so
        // invalidate the `row` reference. The answer is FALSE if the parent refuses, though text
        // and param are already stored.
        if (message == LVM_SETITEM && (item->mask & LVIF_STATE) && item->iSubItem == 0)
            return changeState(hwnd, *s, static_cast<int>(index), item->state, item->stateMask);
        return TRUE;
    }
    case LVM_GETITEM:
    case LVM_GETITEMTEXT: {
        auto* item = reinterpret_cast<LVITEM*>(lParam);
        const WPARAM index = message == LVM_GETITEM ? static_cast<WPARAM>(item ? item->iItem : -1) : wParam;
        if (!item || !valid(*s, index) || item->iSubItem < 0)
            return message == LVM_GETITEM ? FALSE : 0;
        const ListRow& row = s->rows[index];
        const std::size_t column = static_cast<std::size_t>(item->iSubItem);
        const std::string text = column < row.texts.size() ? row.texts[column] : std::string();
        int copied = 0;
        // Text is copied only into a real buffer with room in it; the caller's pointer is never
        // replaced.
        if ((message == LVM_GETITEMTEXT || (item->mask & LVIF_TEXT)) && item->pszText && item->cchTextMax > 0)
            copied = copyWindowText(text, item->pszText, item->cchTextMax);
        if (message == LVM_GETITEMTEXT)
            return copied;
        if (item->mask & LVIF_PARAM)
            item->lParam = row.param;
        if (item->mask & LVIF_STATE)
            item->state = row.state & item->stateMask;
        return TRUE;
    }
    case LVM_SETITEMSTATE: {
        const auto* item = reinterpret_cast<const LVITEM*>(lParam);
        if (!item)
            return FALSE;
        // Row -1 stands for all rows. A refusal for one row neither stops the others nor changes
        // the answer.
        if (static_cast<int>(wParam) == -1) {
            for (int i = 0; i < countOf(*s); ++i)
                changeState(hwnd, *s, i, item->state, item->stateMask);
            return TRUE;
        }
        if (!valid(*s, wParam))
            return FALSE;
        // One selected item at a time in a single-selection list.
        if ((styleOf(hwnd) & LVS_SINGLESEL) && (item->stateMask & item->state & LVIS_SELECTED))
            for (int i = nextItem(*s, -1, LVNI_SELECTED); i >= 0; i = nextItem(*s, i, LVNI_SELECTED))
                if (i != static_cast<int>(wParam))
                    changeState(hwnd, *s, i, 0, LVIS_SELECTED);
        // Only one row may have the focus whatever the style, so the old one gives it up first. A
        // state counts only if it is both set and named in the mask.
        if (item->stateMask & item->state & LVIS_FOCUSED) {
            const int focus = nextItem(*s, -1, LVNI_FOCUSED);
            if (focus >= 0 && focus != static_cast<int>(wParam))
                changeState(hwnd, *s, focus, 0, LVIS_FOCUSED);
        }
        return changeState(hwnd, *s, static_cast<int>(wParam), item->state, item->stateMask);
    }
    case LVM_GETITEMSTATE:
        return valid(*s, wParam) ? static_cast<LRESULT>(s->rows[wParam].state & static_cast<UINT>(lParam)) : 0;
    case LVM_GETNEXTITEM:
        return nextItem(*s, static_cast<int>(wParam), static_cast<UINT>(lParam));
    case LVM_GETSELECTEDCOUNT: {
        int n = 0;
        for (const ListRow& r : s->rows)
            n += (r.state & LVIS_SELECTED) != 0;
        return n;
    }
    case LVM_GETSELECTIONMARK:
        // No separate mark is kept; the focused row serves as it, or -1 if there is none.
        return nextItem(*s, -1, LVNI_FOCUSED);
    case LVM_FINDITEM: {
        const auto* info = reinterpret_cast<const LVFINDINFO*>(lParam);
        return info ? findItem(*s, static_cast<int>(wParam), *info) : -1;
    }
    case LVM_ENSUREVISIBLE:
        if (!valid(*s, wParam))
            return FALSE;
        ensureVisible(hwnd, *s, static_cast<int>(wParam));
        return TRUE;
    case LVM_SCROLL:
        setXOffset(hwnd, *s, s->xOffset + static_cast<int>(wParam));
        // Rows scroll only as a whole, so the vertical distance in pixels is cut down to full
        // rows: 40 pixels with 16 pixel rows move by 2.
        setTop(hwnd, *s, s->top + static_cast<int>(lParam) / std::max(1, s->rowHeight));
        return TRUE;
    case LVM_GETTOPINDEX:
        return s->top;
    case LVM_GETCOUNTPERPAGE:
        return perPage(hwnd, *s);
    case LVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r || !valid(*s, wParam))
            return FALSE;
        // The caller passes the wanted part in `left`, so it must be read before the rectangle is
        // overwritten. Only LVIR_LABEL narrows the answer to the first column; the other codes get
        // the whole row.
        const int code = r->left;
        *r = listViewRowRect(hwnd, *s, static_cast<int>(wParam));
        if (code == LVIR_LABEL && !s->columns.empty())
            r->right = r->left + s->columns[0].width;
        return TRUE;
    }
    case LVM_HITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        info->iItem = rowAt(hwnd, *s, info->pt);
        info->iSubItem = 0;
        info->flags = info->iItem >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
        return info->iItem;
    }
    case LVM_INSERTCOLUMN: {
        const auto* col = reinterpret_cast<const LVCOLUMN*>(lParam);
        if (!col)
            return -1;
        ListColumn c;
        if (col->mask & LVCF_TEXT)
            c.text = col->pszText ? col->pszText : "";
        if (col->mask & LVCF_WIDTH)
            c.width = std::max(0, col->cx);
        if (col->mask & LVCF_FMT)
            c.fmt = col->fmt;
        // An index past the end appends the column, while a negative one is refused.
        const int at = std::min(static_cast<int>(wParam), static_cast<int>(s->columns.size()));
        if (at < 0)
            return -1;
        s->columns.insert(s->columns.begin() + at, std::move(c));
        // Sub-item texts move with their column.
        for (ListRow& r : s->rows)
            if (r.texts.size() > static_cast<std::size_t>(at))
                r.texts.insert(r.texts.begin() + at, std::string());
        InvalidateRect(hwnd, nullptr, FALSE);
        updateScrollBars(hwnd, *s);
        return at;
    }
    case LVM_DELETECOLUMN:
        if (wParam >= s->columns.size())
            return FALSE;
        s->columns.erase(s->columns.begin() + static_cast<std::ptrdiff_t>(wParam));
        // The texts close up together with the columns: after deleting column 1, the text at index
        // 2 moves to 1 and stays under its own header. Rows too short to have a text there are
        // left alone.
        for (ListRow& r : s->rows)
            if (r.texts.size() > wParam)
                r.texts.erase(r.texts.begin() + static_cast<std::ptrdiff_t>(wParam));
        InvalidateRect(hwnd, nullptr, FALSE);
        updateScrollBars(hwnd, *s);
        return TRUE;
    case LVM_SETCOLUMNWIDTH: {
        if (wParam >= s->columns.size())
            return FALSE;
        ListColumn& c = s->columns[wParam];
        int width = static_cast<int>(lParam);
        // Both special widths are negative numbers and must be caught before the clamp below turns
        // them into 0. Either fits the widest text in the column; LVSCW_AUTOSIZE_USEHEADER takes
        // the header's text into account as well.
        if (width == LVSCW_AUTOSIZE || width == LVSCW_AUTOSIZE_USEHEADER) {
            width = width == LVSCW_AUTOSIZE_USEHEADER ? textWidth(hwnd, *s, c.text) : 0;
            for (const ListRow& r : s->rows)
                if (wParam < r.texts.size())
                    width = std::max(width, textWidth(hwnd, *s, r.texts[wParam]));
            // Room for a 6 pixel text margin on both sides: with a widest text of 50 the column
            // becomes 62.
            width += 12;
        }
        c.width = std::max(0, width);
        InvalidateRect(hwnd, nullptr, FALSE);
        updateScrollBars(hwnd, *s);
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
        return wParam < s->columns.size() ? s->columns[wParam].width : 0;
    case LVM_SETCOLUMN:
    case LVM_GETCOLUMN: {
        auto* col = reinterpret_cast<LVCOLUMN*>(lParam);
        if (!col || wParam >= s->columns.size())
            return FALSE;
        ListColumn& c = s->columns[wParam];
        if (message == LVM_SETCOLUMN) {
            if (col->mask & LVCF_TEXT)
                c.text = col->pszText ? col->pszText : "";
            if (col->mask & LVCF_WIDTH)
                c.width = std::max(0, col->cx);
            if (col->mask & LVCF_FMT)
                c.fmt = col->fmt;
            InvalidateRect(hwnd, nullptr, FALSE);
            updateScrollBars(hwnd, *s);
            return TRUE;
        }
        if ((col->mask & LVCF_TEXT) && col->pszText && col->cchTextMax > 0)
            copyWindowText(c.text, col->pszText, col->cchTextMax);
        if (col->mask & LVCF_WIDTH)
            col->cx = c.width;
        if (col->mask & LVCF_FMT)
            col->fmt = c.fmt;
        if (col->mask & LVCF_SUBITEM)
            col->iSubItem = static_cast<int>(wParam);
        return TRUE;
    }
    // The header is painted by the list itself, so there is no header window to hand out.
    case LVM_GETHEADER:
        return 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        const DWORD old = s->exStyle;
        // A mask of 0 means all bits are replaced. Otherwise bits outside the mask survive: with
        // full-row selection on, setting only LVS_EX_GRIDLINES under its own mask leaves both set.
        // The caller gets the old styles back.
        const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
        s->exStyle = (old & ~mask) | (static_cast<DWORD>(lParam) & mask);
        InvalidateRect(hwnd, nullptr, FALSE);
        return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(s->exStyle);
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

ATOM registerListViewClass() {
    WNDCLASS wc{};
    // Without this style the system sends a second WM_LBUTTONDOWN in place of WM_LBUTTONDBLCLK,
    // and NM_DBLCLK would never go out.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = listViewProc;
    wc.cbWndExtra = kControlExtraBytes;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = WC_LISTVIEW;
    return registerSystemClass(wc);
}

} // namespace lyra
