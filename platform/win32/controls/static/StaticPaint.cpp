// The static control's drawing.

#include <string>

#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/button/Button.h"
#include "platform/win32/controls/static/Static.h"

namespace lyra {

namespace {

// The extra character leaves room for the terminator GetWindowText writes; the resize then cuts
// the string to the count it returns. For "abc" that is 4 and then 3.
std::string textOf(HWND hwnd) {
    std::string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowText(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The parent draws during the call, so the structure can live on the stack. The whole item is
// asked for each time, and just the disabled state is passed on.
void drawOwnerStatic(HWND hwnd, HDC dc, const RECT& client) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_STATIC;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = client;
    SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// Asked just for the six rectangle and frame types, so the default stands for the two white ones.
int colorOfRect(DWORD type) {
    switch (type) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME:
        return COLOR_WINDOWFRAME;
    case SS_GRAYRECT:
    case SS_GRAYFRAME:
        return COLOR_3DSHADOW;
    default:
        return COLOR_3DHILIGHT;
    }
}

} // namespace

// Picks the drawing by the type bits of the style. The types that return from the switch draw no
// text; the rest fall through to the text code at the end.
void paintStatic(HWND hwnd, HDC dc, const StaticState& s) {
    RECT client{};
    GetClientRect(hwnd, &client);
    const auto style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    const DWORD type = style & SS_TYPEMASK;
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    // Returns before the parent is asked for a background brush and before any fill, so the owner
    // has to draw the background too.
    if (type == SS_OWNERDRAW) {
        drawOwnerStatic(hwnd, dc, client);
        return;
    }
    // Sent before any drawing, since the parent may also set the DC's text and background colours
    // in its reply. The brush stays the parent's and is not deleted here.
    auto back = reinterpret_cast<HBRUSH>(
        SendMessage(GetParent(hwnd), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    if (!back)
        back = GetSysColorBrush(COLOR_3DFACE);
    switch (type) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
        FillRect(dc, &client, GetSysColorBrush(colorOfRect(type)));
        return;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
        // FrameRect draws just a border one pixel wide, so the inside needs the background first.
        FillRect(dc, &client, back);
        FrameRect(dc, &client, GetSysColorBrush(colorOfRect(type)));
        return;
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
    case SS_ETCHEDFRAME: {
        FillRect(dc, &client, back);
        RECT r = client;
        // The line types draw one side of a rectangle cut to 2 pixels, the thickness of an etched
        // edge, along the top or left. A 20 pixel high SS_ETCHEDHORZ control has its line in rows
        // 0 and 1 and plain background below.
        const UINT sides = type == SS_ETCHEDHORZ ? BF_TOP : type == SS_ETCHEDVERT ? BF_LEFT : BF_RECT;
        if (type == SS_ETCHEDHORZ)
            r.bottom = r.top + 2;
        else if (type == SS_ETCHEDVERT)
            r.right = r.left + 2;
        DrawEdge(dc, &r, EDGE_ETCHED, sides);
        return;
    }
    case SS_ICON:
        FillRect(dc, &client, back);
        if (s.icon)
            DrawIcon(dc, client.left, client.top, s.icon);
        return;
    case SS_BITMAP:
        FillRect(dc, &client, back);
        if (s.bitmap) {
            BITMAP bm{};
            GetObject(s.bitmap, sizeof bm, &bm);
            int x = client.left, y = client.top;
            if (style & SS_CENTERIMAGE) {
                // A 32 pixel wide bitmap in a 100 pixel client starts at 34. One wider than the
                // client gets a negative start, -6 in a client of 20, and so loses the same amount
                // on both sides.
                x = (client.left + client.right - bm.bmWidth) / 2;
                y = (client.top + client.bottom - bm.bmHeight) / 2;
            }
            // DrawState is used because it can grey the bitmap when the control is disabled.
            DrawState(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(s.bitmap), 0, x, y, bm.bmWidth, bm.bmHeight,
                      DST_BITMAP | (enabled ? DSS_NORMAL : DSS_DISABLED));
        }
        return;
    default:
        break;
    }
    // Text.
    FillRect(dc, &client, back);
    // Without SS_NOPREFIX an ampersand marks the next letter as the shortcut instead of being
    // shown.
    UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    switch (type) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        format |= DT_LEFT | DT_SINGLELINE;
        break;
    default:
        format |= DT_LEFT | DT_WORDBREAK;
    }
    // DT_VCENTER works just with DT_SINGLELINE, so centring vertically costs the wrapping types
    // their word breaks and puts the text on one line.
    if ((style & SS_CENTERIMAGE) && (format & DT_SINGLELINE))
        format |= DT_VCENTER;
    else if (style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    const SelectedFont font(dc, s.font);
    drawControlText(dc, textOf(hwnd), client, format, enabled, nullptr);
}

} // namespace lyra
