// The button's drawing in the classic 3-D look.

#include <algorithm>
#include <string>

#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/button/Button.h"

namespace lyra {

namespace {

// Draws a button from its ButtonState and window style, in one of three ways: a push button's
// face, a group box's frame, or a box or circle with a label beside it. paintButton picks the way,
// selects the font for the whole paint and asks the parent for colours before it draws.
// drawOwnerButton instead packs the same state into a message and leaves the drawing to the
// parent. Nothing here changes the state, so a change shows only when the caller paints again.
constexpr int kBoxSize = 13; // the check box square and the radio circle
constexpr int kBoxGap = 4;   // between box and text
constexpr int kGroupIndent = 8;

std::string textOf(HWND hwnd) {
    // The extra byte takes the terminator GetWindowText writes, and the resize then drops it: "OK"
    // needs a buffer of 3 and ends with size 2.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The background the parent wants behind a control (WM_CTLCOLOR*), with the
// DC's text colour set by it.
HBRUSH parentBrush(HWND hwnd, HDC dc, UINT message) {
    auto brush = reinterpret_cast<HBRUSH>(
        SendMessage(GetParent(hwnd), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    // A parent that answers with no brush gets the face colour, so callers can fill with the
    // result unchecked.
    return brush ? brush : GetSysColorBrush(COLOR_3DFACE);
}

// A 50 % dither of COLOR_3DHILIGHT over COLOR_3DFACE, as a checked push-like
// button and an indeterminate check box show.
void fillDither(HDC dc, const RECT& r) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
    const COLORREF light = GetSysColor(COLOR_3DHILIGHT);
    // Each row starts so that x + y is even: with left 3, row 5 starts at 3 and row 6 at 4. The
    // pattern hangs on DC coordinates and not on the rectangle, so neighbouring fills line up.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left + ((r.left + y) & 1); x < r.right; x += 2)
            SetPixel(dc, x, y, light);
}

void drawCheckMark(HDC dc, const RECT& box, COLORREF color) {
    // Seven columns: down three pixels, then up four, three pixels thick.
    const int x0 = box.left + 3, y0 = box.top + 5;
    // The columns sit at rows 0, 1, 2, 1, 0, -1, -2 from y0. In a 13-pixel box the mark covers
    // offsets 3 to 9 both ways, leaving three pixels free on each side.
    for (int i = 0; i < 7; ++i) {
        const int y = i < 3 ? y0 + i : y0 + 4 - i;
        for (int j = 0; j < 3; ++j)
            SetPixel(dc, x0 + i, y + j, color);
    }
}

void paintBox(HWND hwnd, HDC dc, const ButtonState& s, const RECT& box, bool enabled) {
    const DWORD type = buttonType(hwnd);
    const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    // The inside turns grey while the button is pressed or disabled, and has the window colour
    // otherwise.
    const int back = s.pushed || !enabled ? COLOR_3DFACE : COLOR_WINDOW;
    if (radio) {
        // The DC's own pen and brush are kept to be put back at the end. Each later pen change
        // deletes the pen it replaces, so one created pen is alive at a time; the system colour
        // brush is shared and must not be deleted.
        HGDIOBJ oldPen = SelectObject(dc, CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DSHADOW)));
        HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(back));
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
        DeleteObject(SelectObject(dc, CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DDKSHADOW))));
        Ellipse(dc, box.left + 1, box.top + 1, box.right - 1, box.bottom - 1);
        if (s.check == BST_CHECKED) {
            const COLORREF dot = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
            DeleteObject(SelectObject(dc, CreatePen(PS_SOLID, 1, dot)));
            HBRUSH dotBrush = CreateSolidBrush(dot);
            SelectObject(dc, dotBrush);
            // Four pixels in from each side of the 13-pixel box leaves a dot 5 pixels across.
            Ellipse(dc, box.left + 4, box.top + 4, box.right - 4, box.bottom - 4);
            // The dot brush has to leave the DC before it is deleted, because GDI objects must not
            // be deleted while selected.
            SelectObject(dc, oldBrush);
            DeleteObject(dotBrush);
        }
        SelectObject(dc, oldBrush);
        DeleteObject(SelectObject(dc, oldPen));
        return;
    }
    RECT r = box;
    // BF_ADJUST shrinks r to the area inside the edge, so the fill below does not paint over the
    // edge.
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (s.check == BST_INDETERMINATE)
        fillDither(dc, r);
    else
        FillRect(dc, &r, GetSysColorBrush(back));
    // The mark is placed from the outer box, not the shrunken r, since its offsets count from the
    // outside corner.
    if (s.check != BST_UNCHECKED)
        drawCheckMark(dc, box,
                      GetSysColor(s.check == BST_INDETERMINATE || !enabled ? COLOR_3DSHADOW : COLOR_WINDOWTEXT));
}

// A push button's frame: default ring, raised or pressed edge; leaves r on
// the face inside it.
void paintPushFrame(HDC dc, RECT& r, bool isDefault, bool pressed, bool checked) {
    // The default ring uses up one pixel on each side, so everything drawn after it moves inward
    // by one.
    if (isDefault) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    // Pressed wins over checked: a checked push-like button shows the flat pressed face without
    // the dither while it is held down.
    if (pressed) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_3DDKSHADOW));
        InflateRect(&r, -1, -1);
        FrameRect(dc, &r, GetSysColorBrush(COLOR_3DSHADOW));
        InflateRect(&r, -1, -1);
        FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
    } else if (checked) {
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        fillDither(dc, r);
    } else {
        // BF_MIDDLE fills the face as well, so this branch needs no FillRect of its own.
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE | BF_ADJUST);
    }
}

void paintImage(HDC dc, const ButtonState& s, const RECT& r, bool enabled) {
    // The bitmap wins when both images are set. Half of the edge sum less the width centres it:
    // edges 1 and 51 with width 16 give x = 18, which leaves 17 pixels on each side.
    if (s.bitmap) {
        BITMAP bm{};
        GetObject(s.bitmap, sizeof bm, &bm);
        const int x = (r.left + r.right - bm.bmWidth) / 2, y = (r.top + r.bottom - bm.bmHeight) / 2;
        DrawState(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(s.bitmap), 0, x, y, bm.bmWidth, bm.bmHeight,
                  DST_BITMAP | (enabled ? DSS_NORMAL : DSS_DISABLED));
    } else if (s.icon) {
        // The icon is centred as a 32 by 32 image, whatever its handle holds.
        DrawIcon(dc, (r.left + r.right - 32) / 2, (r.top + r.bottom - 32) / 2, s.icon);
    }
}

UINT alignment(DWORD style, UINT horizontalDefault) {
    UINT format = DT_SINGLELINE;
    // BS_CENTER is BS_LEFT and BS_RIGHT together, so it serves as the mask for both bits. With
    // neither bit set the caller's default applies: centred for push buttons, left for labels
    // beside a box.
    switch (style & BS_CENTER) {
    case BS_LEFT:
        format |= DT_LEFT;
        break;
    case BS_RIGHT:
        format |= DT_RIGHT;
        break;
    case BS_CENTER:
        format |= DT_CENTER;
        break;
    default:
        format |= horizontalDefault;
    }
    // BS_VCENTER is likewise both vertical bits; no bits and both bits give the same centred
    // result. DT_VCENTER and DT_BOTTOM work only with DT_SINGLELINE, which is why the format
    // starts with it.
    switch (style & BS_VCENTER) {
    case BS_TOP:
        return format | DT_TOP;
    case BS_BOTTOM:
        return format | DT_BOTTOM;
    default:
        return format | DT_VCENTER;
    }
}

} // namespace

void drawControlText(HDC dc, const std::string& text, RECT r, UINT format, bool enabled, RECT* drawn) {
    SetBkMode(dc, TRANSPARENT);
    if (drawn) {
        // Measuring is done without alignment flags, which gives only the text's size; the
        // position is then worked out by hand. In a rectangle from 0 to 100, text 40 wide lands at
        // x = 30 when centred and x = 60 when right-aligned.
        RECT measure = r;
        DrawText(dc, text.c_str(), -1, &measure,
                 (format & ~(DT_CENTER | DT_RIGHT | DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
        const int w = measure.right - measure.left, h = measure.bottom - measure.top;
        int x = r.left, y = r.top;
        if (format & DT_CENTER)
            x = (r.left + r.right - w) / 2;
        else if (format & DT_RIGHT)
            x = r.right - w;
        if ((format & DT_SINGLELINE) && (format & DT_VCENTER))
            y = (r.top + r.bottom - h) / 2;
        else if ((format & DT_SINGLELINE) && (format & DT_BOTTOM))
            y = r.bottom - h;
        *drawn = RECT{x, y, x + w, y + h};
        // Text wider or taller than its rectangle is reported only as far as it fits, so a focus
        // frame built from this stays within the label.
        IntersectRect(drawn, drawn, &r);
    }
    if (enabled) {
        DrawText(dc, text.c_str(), -1, &r, format);
        return;
    }
    // Embossed: the highlight one pixel down and right, the shadow over it.
    const COLORREF old = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    // The highlight must be drawn first, so that the shadow text covers it where the two overlap.
    RECT shifted = r;
    OffsetRect(&shifted, 1, 1);
    DrawText(dc, text.c_str(), -1, &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
    DrawText(dc, text.c_str(), -1, &r, format);
    SetTextColor(dc, old);
}

RECT buttonBoxRect(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    // A client area 20 high puts the box at 3 to 16. Painting and partial redraws both take the
    // box from here, so the area redrawn matches the area drawn.
    const int top = (client.top + client.bottom - kBoxSize) / 2;
    const bool right = (GetWindowLongPtr(hwnd, GWL_STYLE) & BS_LEFTTEXT) != 0;
    const int left = right ? client.right - kBoxSize : client.left;
    return RECT{left, top, left + kBoxSize, top + kBoxSize};
}

void paintButton(HWND hwnd, HDC dc, const ButtonState& s) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const auto style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    const DWORD type = style & BS_TYPEMASK;
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    const std::string text = textOf(hwnd);
    const SelectedFont font(dc, s.font);
    // A push-like check box or radio button is painted as a push button and shows its check as a
    // sunken, dithered face. A group box ignores the style.
    const bool pushLike = (style & BS_PUSHLIKE) && type != BS_GROUPBOX;

    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || pushLike) {
        parentBrush(hwnd, dc, WM_CTLCOLORBTN);
        // Set after the parent was asked, so the button text colour replaces one the parent chose.
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        RECT face = client;
        const bool checked = pushLike && s.check != BST_UNCHECKED;
        paintPushFrame(dc, face, type == BS_DEFPUSHBUTTON, s.pushed, checked);
        // Moving the content one pixel down and right makes it look pressed in along with the
        // face.
        if (s.pushed || checked)
            OffsetRect(&face, 1, 1);
        // Without a stored image, a button with an image style falls back to its text.
        if ((style & (BS_BITMAP | BS_ICON)) && (s.bitmap || s.icon))
            paintImage(dc, s, face, enabled);
        else
            drawControlText(dc, text, face, alignment(style, DT_CENTER), enabled, nullptr);
        if (s.focused) {
            RECT focus = client;
            // A default button's focus frame goes one pixel deeper to make up for the ring around
            // it.
            InflateRect(&focus, type == BS_DEFPUSHBUTTON ? -4 : -3, type == BS_DEFPUSHBUTTON ? -4 : -3);
            DrawFocusRect(dc, &focus);
        }
    } else if (type == BS_GROUPBOX) {
        // Only the frame and the label: what the frame surrounds shows through.
        HBRUSH back = parentBrush(hwnd, dc, WM_CTLCOLORSTATIC);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        RECT frame = client;
        // The frame's top line runs through the middle of the label: text 16 high puts the line at
        // 8 and the label at 0 to 16.
        frame.top += tm.tmHeight / 2;
        DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
        if (!text.empty()) {
            RECT label{client.left + kGroupIndent, client.top, client.right - kGroupIndent, client.top + tm.tmHeight};
            RECT drawn{};
            // DT_CALCRECT keeps this first call from drawing; it only finds where the label will
            // go. That area, two pixels wider on each side, is then filled to break the frame line
            // before the second call draws the text.
            drawControlText(dc, text, label, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_CALCRECT, true, &drawn);
            drawn.left -= 2;
            drawn.right += 2;
            FillRect(dc, &drawn, back);
            drawControlText(dc, text, label, DT_SINGLELINE | DT_LEFT | DT_TOP, enabled, nullptr);
        }
    } else {
        HBRUSH back = parentBrush(hwnd, dc, WM_CTLCOLORSTATIC);
        // The whole client area is filled first, because the window procedure answers
        // WM_ERASEBKGND without erasing.
        FillRect(dc, &client, back);
        const RECT box = buttonBoxRect(hwnd);
        paintBox(hwnd, dc, s, box, enabled);
        RECT label = client;
        if (style & BS_LEFTTEXT)
            label.right = box.left - kBoxGap;
        else
            label.left = box.right + kBoxGap;
        RECT drawn{};
        drawControlText(dc, text, label, alignment(style, DT_LEFT), enabled, &drawn);
        // The focus frame surrounds the text and not the box, so a button without text shows none.
        if (s.focused && !text.empty()) {
            InflateRect(&drawn, 1, 1);
            IntersectRect(&drawn, &drawn, &client);
            DrawFocusRect(dc, &drawn);
        }
    }
}

void drawOwnerButton(HWND hwnd, HDC dc, const ButtonState& s, UINT action) {
    // The structure lives on this stack frame. SendMessage returns only after the parent has
    // handled it, so the pointer is good during that call and not later.
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemAction = action;
    dis.itemState =
        (s.pushed ? ODS_SELECTED : 0) | (s.focused ? ODS_FOCUS : 0) | (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    GetClientRect(hwnd, &dis.rcItem);
    // Selected before the message goes out, so the parent draws in the button's font unless it
    // picks another.
    const SelectedFont font(dc, s.font);
    SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

} // namespace lyra
