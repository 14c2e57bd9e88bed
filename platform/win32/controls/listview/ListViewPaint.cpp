/*
 * Turns the list view's state into client positions and draws it. The three geometry functions
 * work from the column widths, the measured heights, the first row shown and the horizontal
 * offset; the window procedure calls them too, so hit tests and repaints agree with the drawing.
 * paintListView draws the rows under a clip that keeps them out of the header, then the space
 * below them, and then the header with that clip lifted. The state is only read here, so heights
 * and scroll positions must be up to date before painting.
 */
#include <algorithm>

#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/listview/ListView.h"

namespace lyra {

namespace {

constexpr int kTextMargin = 6;

// The low two bits of the format hold the justification; they are masked out first because other
// LVCFMT_ flags may be set beside them.
UINT alignment(int fmt) {
    if ((fmt & 3) == LVCFMT_RIGHT)
        return DT_RIGHT;
    if ((fmt & 3) == LVCFMT_CENTER)
        return DT_CENTER;
    return DT_LEFT;
}

int totalWidth(const ListViewState& s) {
    int w = 0;
    for (const ListColumn& c : s.columns)
        w += c.width;
    return w;
}

} // namespace

int listViewHeaderHeight(HWND hwnd, const ListViewState& s) {
    return (GetWindowLongPtr(hwnd, GWL_STYLE) & LVS_NOCOLUMNHEADER) ? 0 : s.headerHeight;
}

// A column index past the end gives the total width, which the window procedure's totalWidth
// relies on.
int listViewColumnLeft(const ListViewState& s, int column) {
    int x = 0;
    for (int i = 0; i < column && i < static_cast<int>(s.columns.size()); ++i)
        x += s.columns[static_cast<std::size_t>(i)].width;
    return x;
}

// Rows above the first one shown get a position above the header's bottom edge, and one past the
// last row is allowed too. With a 20 pixel header, 16 pixel rows and top 5, row 7 starts at 20 + 2
// * 16 = 52.
RECT listViewRowRect(HWND hwnd, const ListViewState& s, int row) {
    const int y = listViewHeaderHeight(hwnd, s) + (row - s.top) * s.rowHeight;
    const int width = std::max(totalWidth(s), 0);
    return RECT{-s.xOffset, y, width - s.xOffset, y + s.rowHeight};
}

void paintListView(HWND hwnd, const ListViewState& s, HDC dc, const RECT& update) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    SelectedFont font(dc, s.font);
    SetBkMode(dc, TRANSPARENT);
    const int header = listViewHeaderHeight(hwnd, s);

    // Rows, below the header; only those the update area touches.
    SaveDC(dc);
    // A horizontally scrolled row starts left of the window; the clip also cuts off a last row
    // that only partly fits.
    IntersectClipRect(dc, 0, header, client.right, client.bottom);
    const int height = std::max(1, s.rowHeight);
    // An update area that begins inside the header counts as beginning at the first row. With a 20
    // pixel header, 16 pixel rows and top 5, an update from 60 to 90 paints rows 5 + 40 / 16 = 7
    // to 5 + 70 / 16 = 9.
    const int first = s.top + std::max(0, static_cast<int>(update.top) - header) / height;
    const int last = std::min(static_cast<int>(s.rows.size()) - 1,
                              s.top + std::max(0, static_cast<int>(update.bottom) - header) / height);
    for (int i = first; i <= last; ++i) {
        const ListRow& row = s.rows[static_cast<std::size_t>(i)];
        RECT r = listViewRowRect(hwnd, s, i);
        // Filled across the whole client width, not just the columns, because WM_ERASEBKGND leaves
        // the old pixels in place.
        RECT line{0, r.top, client.right, r.bottom};
        FillRect(dc, &line, GetSysColorBrush(COLOR_WINDOW));
        // Without the focus a selection shows only under LVS_SHOWSELALWAYS, and then in the grey
        // face colour.
        const bool selected = (row.state & LVIS_SELECTED) && (s.focused || (style & LVS_SHOWSELALWAYS));
        const bool fullRow = (s.exStyle & LVS_EX_FULLROWSELECT) != 0;
        for (std::size_t c = 0; c < s.columns.size(); ++c) {
            const int left = r.left + listViewColumnLeft(s, static_cast<int>(c));
            RECT cell{left, r.top, left + s.columns[c].width, r.bottom};
            // A row may hold fewer texts than there are columns; the missing ones are drawn as
            // empty.
            const std::string& text = c < row.texts.size() ? row.texts[c] : std::string();
            RECT textRect{cell.left + kTextMargin / (c == 0 ? 3 : 1), cell.top, cell.right - kTextMargin, cell.bottom};
            bool highlight = selected && (fullRow || c == 0);
            if (highlight) {
                RECT mark = cell;
                if (!fullRow) {
                    // Only the label: the text's width and its margins.
                    RECT measure = textRect;
                    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &measure,
                             DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
                    mark.right = std::min(cell.right, measure.right + kTextMargin / 3);
                }
                FillRect(dc, &mark, GetSysColorBrush(s.focused ? COLOR_HIGHLIGHT : COLOR_3DFACE));
            }
            SetTextColor(dc, GetSysColor(!enabled                 ? COLOR_GRAYTEXT
                                         : highlight && s.focused ? COLOR_HIGHLIGHTTEXT
                                                                  : COLOR_WINDOWTEXT));
            DrawText(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                     alignment(s.columns[c].fmt) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        if ((row.state & LVIS_FOCUSED) && s.focused) {
            RECT focus = r;
            if (!fullRow && !s.columns.empty())
                focus.right = focus.left + s.columns[0].width;
            DrawFocusRect(dc, &focus);
        }
    }
    // Below the last row.
    RECT rest{0, std::max(header, static_cast<int>(listViewRowRect(hwnd, s, static_cast<int>(s.rows.size())).top)),
              client.right, client.bottom};
    if (rest.top < rest.bottom)
        FillRect(dc, &rest, GetSysColorBrush(COLOR_WINDOW));
    // Drops the row clip, which would otherwise cut away the whole header drawn next.
    RestoreDC(dc, -1);

    // The header: one raised button per column, then the empty rest.
    if (header > 0 && update.top < header) {
        int x = -s.xOffset;
        for (const ListColumn& c : s.columns) {
            RECT cell{x, 0, x + c.width, header};
            FillRect(dc, &cell, GetSysColorBrush(COLOR_3DFACE));
            DrawEdge(dc, &cell, EDGE_RAISED, BF_RECT);
            RECT text{cell.left + kTextMargin, 0, cell.right - kTextMargin, header};
            SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
            DrawText(dc, c.text.c_str(), static_cast<int>(c.text.size()), &text,
                     alignment(c.fmt) | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            x += c.width;
        }
        if (x < client.right) {
            RECT rest{x, 0, client.right, header};
            FillRect(dc, &rest, GetSysColorBrush(COLOR_3DFACE));
            DrawEdge(dc, &rest, EDGE_RAISED, BF_RECT);
        }
    }
}

} // namespace lyra
