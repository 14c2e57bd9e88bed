/*
 * Turns the button records into client rectangles and answers hit tests and size queries from
 * them. layoutToolbar has to run after a change to the buttons, widths, style or client size,
 * because toolbarItemAt and toolbarExtent read its stored rects and index the buttons in step with
 * them. loadToolbarResource fills a toolbar by sending it messages, so bitmap, sizes and buttons
 * pass through the window procedure like those of another caller.
 */
#include <algorithm>

#include "platform/win32/controls/toolbar/Toolbar.h"

namespace lyra {

DWORD Toolbar::style() const { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }

int Toolbar::indexOfCommand(int command) const {
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].idCommand == command)
            return static_cast<int>(i);
    return -1;
}

// Moves a pen (x, y) along the row. With 24 by 22 buttons, no divider, no indent and a wrapable
// client 60 wide, two buttons start at 0 and 24; a third would end at 72, so it starts at (0, 22).
void layoutToolbar(Toolbar& tb) {
    RECT client{};
    GetClientRect(tb.hwnd, &client);
    const bool wrapable = (tb.style() & TBSTYLE_WRAPABLE) != 0;
    tb.rects.assign(tb.buttons.size(), RECT{});
    int x = tb.indent;
    int y = tb.top();
    int rowHeight = tb.buttonSize.cy;
    tb.rows = tb.buttons.empty() ? 0 : 1;
    for (std::size_t i = 0; i < tb.buttons.size(); ++i) {
        const TBBUTTON& b = tb.buttons[i];
        const bool separator = (b.fsStyle & TBSTYLE_SEP) != 0;
        if (b.fsState & TBSTATE_HIDDEN) {
            // An empty rect keeps rects parallel to buttons while taking no room.
            tb.rects[i] = RECT{x, y, x, y};
            continue;
        }
        int width = separator ? (b.iBitmap > 0 ? b.iBitmap : Toolbar::kSeparatorWidth) : tb.buttonSize.cx;
        if (!separator && tb.widths[i])
            width = tb.widths[i];
        const bool wraps = (b.fsState & TBSTATE_WRAP) != 0;
        // Without the x test, a first button wider than the client would leave an empty row above
        // it.
        if (wrapable && !wraps && x > tb.indent && x + width > client.right) {
            x = tb.indent;
            y += rowHeight;
            ++tb.rows;
        }
        // A default separator of 8 makes a gap of 8 when flat and 5 otherwise, so with 22-pixel
        // buttons the next row starts 30 or 27 lower.
        if (separator && wraps) {
            // The separator becomes the gap between two rows.
            const int gap = tb.flat() ? width : width * 2 / 3;
            tb.rects[i] = RECT{x, y + rowHeight, client.right, y + rowHeight + gap};
            x = tb.indent;
            y += rowHeight + gap;
            if (i + 1 < tb.buttons.size())
                ++tb.rows;
            continue;
        }
        tb.rects[i] = RECT{x, y, x + width, y + tb.buttonSize.cy};
        x += width;
        if (wraps && i + 1 < tb.buttons.size()) {
            x = tb.indent;
            y += rowHeight;
            ++tb.rows;
        }
    }
    // The tooltip holds its own copy of the tool rects and would show tips at the old places.
    if (tb.tooltip && tb.ownTooltip)
        for (std::size_t i = 0; i < tb.buttons.size(); ++i) {
            TOOLINFO ti{};
            ti.cbSize = sizeof ti;
            ti.hwnd = tb.hwnd;
            ti.uId = static_cast<UINT_PTR>(tb.buttons[i].idCommand);
            ti.rect = tb.rects[i];
            SendMessage(tb.tooltip, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
        }
}

int toolbarItemAt(const Toolbar& tb, POINT pt) {
    for (std::size_t i = 0; i < tb.rects.size(); ++i)
        if (!(tb.buttons[i].fsState & TBSTATE_HIDDEN) && PtInRect(&tb.rects[i], pt))
            return static_cast<int>(i);
    return -1;
}

SIZE toolbarExtent(const Toolbar& tb) {
    SIZE s{0, tb.top()};
    for (std::size_t i = 0; i < tb.rects.size(); ++i) {
        if (tb.buttons[i].fsState & TBSTATE_HIDDEN)
            continue;
        // A wrapped separator reaches to the client's right edge, so its width would hide that of
        // the buttons; its bottom still counts.
        const bool wrappedSeparator = (tb.buttons[i].fsStyle & TBSTYLE_SEP) && (tb.buttons[i].fsState & TBSTATE_WRAP);
        if (!wrappedSeparator)
            s.cx = std::max<LONG>(s.cx, tb.rects[i].right);
        s.cy = std::max<LONG>(s.cy, tb.rects[i].bottom);
    }
    return s;
}

BOOL loadToolbarResource(HWND toolbar, HMODULE module, UINT id) {
    const ToolbarResource* r = findToolbar(module, id);
    if (!r || !toolbarOf(toolbar))
        return FALSE;
    SendMessage(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // Goes before TB_ADDBITMAP, which creates the image list at this size.
    SendMessage(toolbar, TB_SETBITMAPSIZE, 0, MAKELONG(r->buttonWidth, r->buttonHeight));
    SendMessage(toolbar, TB_SETBUTTONSIZE, 0, MAKELONG(r->buttonWidth + 7, r->buttonHeight + 7));
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (UINT command : r->commands) {
        TBBUTTON b{};
        // Commands 100, 0, 101 give images 0 and 1 around a separator, whose iBitmap of 0 selects
        // the default width.
        if (command == 0) {
            b.fsStyle = TBSTYLE_SEP;
        } else {
            b.iBitmap = image++;
            b.idCommand = static_cast<int>(command);
            b.fsState = TBSTATE_ENABLED;
        }
        buttons.push_back(b);
    }
    if (image > 0) {
        TBADDBITMAP add{module, id};
        if (SendMessage(toolbar, TB_ADDBITMAP, static_cast<WPARAM>(image), reinterpret_cast<LPARAM>(&add)) < 0)
            return FALSE;
    }
    return SendMessage(toolbar, TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())) ? TRUE : FALSE;
}

} // namespace lyra
