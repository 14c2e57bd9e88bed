/*
 * Paints the single-line edit control and works out where its text lies. paintEdit fills the
 * client area with the parent's brush, draws the text clipped to the text area and then draws the
 * selection over it. Both passes start at the x that editTextOrigin derives from the scroll offset
 * and the alignment style. The stops and xs arrays must match the current text, because the
 * selection's edges are looked up in them.
 */
#include <algorithm>

#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/edit/Edit.h"

namespace lyra {

RECT editTextArea(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    InflateRect(&r, -1, 0);
    // A client area under two pixels wide would turn inside out; it becomes an empty area instead.
    if (r.right < r.left)
        r.right = r.left;
    return r;
}

int editTextOrigin(HWND hwnd, const EditState& s) {
    const RECT area = editTextArea(hwnd);
    const int width = area.right - area.left;
    const int textWidth = s.xs.empty() ? 0 : s.xs.back();
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    int x = area.left - s.scrollX;
    // Alignment applies while the text fits and is not scrolled. In an area from 1 to 101, text 40
    // wide starts at 31 when centred and at 61 when right-aligned.
    if (textWidth < width && s.scrollX == 0) {
        if (style & ES_CENTER)
            x = area.left + (width - textWidth) / 2;
        else if (style & ES_RIGHT)
            x = area.right - textWidth;
    }
    return x;
}

void paintEdit(HWND hwnd, EditState& s, HDC dc) {
    const DWORD style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    // Read-only and disabled edits take the colours of static text, as the
    // parent expects from WM_CTLCOLORSTATIC.
    const UINT colourMessage = (!enabled || (style & ES_READONLY)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    HBRUSH brush = reinterpret_cast<HBRUSH>(
        SendMessage(GetParent(hwnd), colourMessage, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    if (!brush)
        brush = GetSysColorBrush(COLOR_WINDOW);
    RECT client{};
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush);

    const RECT area = editTextArea(hwnd);
    SaveDC(dc);
    IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
    SelectedFont font(dc, s.font);
    const int x0 = editTextOrigin(hwnd, s);
    const int y = std::max(0, static_cast<int>((client.bottom - s.lineHeight) / 2));
    SetBkMode(dc, TRANSPARENT);
    // Set after the parent's colour message, so grey wins over a text colour chosen there.
    if (!enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    TextOut(dc, x0, y, s.text.c_str(), static_cast<int>(s.text.size()));

    const bool showSelection = s.focused || (style & ES_NOHIDESEL);
    if (showSelection && s.selStart() != s.selEnd()) {
        auto xAt = [&](std::size_t pos) {
            auto it = std::lower_bound(s.stops.begin(), s.stops.end(), pos);
            return s.xs[static_cast<std::size_t>(it - s.stops.begin())];
        };
        RECT sel{x0 + xAt(s.selStart()), y, x0 + xAt(s.selEnd()), y + s.lineHeight};
        FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        // The whole text is drawn again from the same x0 with the clip narrowed to the selection,
        // so the highlighted letters fall exactly on the plain ones.
        IntersectClipRect(dc, sel.left, sel.top, sel.right, sel.bottom);
        TextOut(dc, x0, y, s.text.c_str(), static_cast<int>(s.text.size()));
    }
    RestoreDC(dc, -1);
}

} // namespace lyra
