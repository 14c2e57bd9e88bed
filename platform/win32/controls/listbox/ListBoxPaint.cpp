/*
 * Paints the rows of a list box that touch the update rectangle, then the empty space under the
 * last item. Row positions come from listItemRect, which the window procedure also uses to
 * invalidate rows.
 */
#include <algorithm>

#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/listbox/ListBox.h"

namespace lyra {

RECT listItemRect(HWND hwnd, const ListBoxState& s, int index) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const int y = (index - s.top) * s.itemHeight;
    return RECT{0, y, client.right, y + s.itemHeight};
}

void paintListBox(HWND hwnd, const ListBoxState& s, HDC dc, const RECT& update) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // A drop-down list asks the parent of its combo box for colours, as that is the window that
    // handles the control's messages.
    HWND colourOwner = s.combo ? GetParent(s.combo) : GetParent(hwnd);
    HBRUSH brush = reinterpret_cast<HBRUSH>(
        SendMessage(colourOwner, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    if (!brush)
        brush = GetSysColorBrush(COLOR_WINDOW);
    // Read only after the message above, because its handler may set the text colour on the DC.
    const COLORREF text = IsWindowEnabled(hwnd) ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    SelectedFont font(dc, s.font);
    SetBkMode(dc, TRANSPARENT);
    const int height = std::max(1, s.itemHeight);
    // With top 10, rows 16 high and an update from 20 to 50, this paints items 11 to 13.
    const int first = s.top + std::max(0, static_cast<int>(update.top)) / height;
    const int last = std::min(static_cast<int>(s.items.size()) - 1, s.top + static_cast<int>(update.bottom) / height);
    for (int i = first; i <= last; ++i) {
        RECT r = listItemRect(hwnd, s, i);
        const bool selected = i == s.cur;
        FillRect(dc, &r, selected ? GetSysColorBrush(COLOR_HIGHLIGHT) : brush);
        SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
        const std::string& t = s.items[static_cast<std::size_t>(i)].text;
        TextOut(dc, r.left + 2 - s.xOffset, r.top, t.c_str(), static_cast<int>(t.size()));
        if (selected && s.focused && !s.combo)
            DrawFocusRect(dc, &r);
    }
    const int below = (static_cast<int>(s.items.size()) - s.top) * height;
    // Background erasing is turned off, so the space below the items must be filled here.
    if (below < client.bottom) {
        RECT rest{0, std::max(0, below), client.right, client.bottom};
        FillRect(dc, &rest, brush);
    }
}

} // namespace lyra
