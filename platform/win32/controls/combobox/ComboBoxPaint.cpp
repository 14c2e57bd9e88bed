/*
 * Draws the combo box in one pass: sunken frame and background, then the button with its arrow,
 * then the selected item's text. The button's rectangle comes from the client area alone and also
 * marks where the text field ends. The text is not part of the state passed in; it is fetched by
 * messages sent to the box itself, so while the list is down the field keeps showing the chosen
 * item and not the one under the mouse.
 */
#include <algorithm>
#include <string>

#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/combobox/ComboBox.h"

namespace lyra {

RECT comboButtonRect(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    InflateRect(&r, -2, -2);
    // A box narrower than a scroll bar gets a button that stops at its left edge.
    r.left = std::max(r.left, r.right - GetSystemMetrics(SM_CXVSCROLL));
    return r;
}

void paintComboBox(HWND hwnd, const ComboBoxState& s, HDC dc) {
    RECT r{};
    GetClientRect(hwnd, &r);
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    // The parent may supply the background brush, but the text colour is set again below.
    HBRUSH brush = reinterpret_cast<HBRUSH>(
        SendMessage(GetParent(hwnd), WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    if (!brush)
        brush = GetSysColorBrush(COLOR_WINDOW);
    FillRect(dc, &r, enabled ? brush : GetSysColorBrush(COLOR_3DFACE));

    // The button: raised, pushed in while the list is down.
    RECT button = comboButtonRect(hwnd);
    FillRect(dc, &button, GetSysColorBrush(COLOR_3DFACE));
    if (s.dropped)
        FrameRect(dc, &button, GetSysColorBrush(COLOR_3DSHADOW));
    else
        DrawEdge(dc, &button, EDGE_RAISED, BF_RECT);
    {
        const int d = s.dropped ? 1 : 0;
        const int cx = (button.left + button.right) / 2 + d, cy = (button.top + button.bottom) / 2 - 1 + d;
        HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        HGDIOBJ old = SelectObject(dc, pen);
        // LineTo leaves out its end point, so the rows are 7, 5, 3 and 1 pixels wide.
        for (int i = 0; i < 4; ++i) {
            MoveToEx(dc, cx - 3 + i, cy - 1 + i, nullptr);
            LineTo(dc, cx + 4 - i, cy - 1 + i);
        }
        SelectObject(dc, old);
        DeleteObject(pen);
    }

    // The selection's text; highlighted while the box has the focus.
    RECT field{r.left, r.top, button.left, r.bottom};
    const int index = static_cast<int>(SendMessage(hwnd, CB_GETCURSEL, 0, 0));
    std::string text;
    if (index >= 0) {
        // An error length of -1 becomes an empty string.
        text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, SendMessage(hwnd, CB_GETLBTEXTLEN, index, 0))));
        SendMessage(hwnd, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    }
    RECT inner = field;
    InflateRect(&inner, -1, -1);
    SelectedFont font(dc, s.font);
    SetBkMode(dc, TRANSPARENT);
    const bool highlight = s.focused && !s.dropped && enabled;
    if (highlight)
        FillRect(dc, &inner, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : highlight ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT textRect{inner.left + 2, inner.top, inner.right, inner.bottom};
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
             DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (s.focused && !s.dropped)
        DrawFocusRect(dc, &inner);
}

} // namespace lyra
