/*
 * Measures, paints and hit-tests the part of a window outside its client area: frame, caption with
 * close button, menu bar and scroll bars. Small helpers turn style bits into pixel sizes, and
 * sizing, painting and hit testing all draw on them, so a change to one must suit all three. The
 * caption and button rectangles count from the window's top left corner, and hitTestNonClient
 * converts its screen point to match. From the outside in, the top of a window holds the frame,
 * caption, menu bar and client edge.
 */
#include "platform/win32/window/NonClient.h"

#include <algorithm>

#include "platform/win32/WinGdi.h"
#include "platform/win32/WinSystem.h"
#include "platform/win32/controls/scrollbar/ScrollBar.h"
#include "platform/win32/input/InputState.h"
#include "platform/win32/window/Window.h"

namespace lyra {

namespace {

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the whole mask is compared; a test for
// nonzero would give every bordered window a caption.
bool hasCaption(DWORD style) { return (style & WS_CAPTION) == WS_CAPTION; }

// The widest kind is tested first because the bits overlap: a captioned window also has WS_BORDER
// set, yet must get the sizing or fixed frame width.
int frameWidth(DWORD style, DWORD exStyle) {
    if (style & WS_THICKFRAME)
        return GetSystemMetrics(SM_CXFRAME);
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
        return GetSystemMetrics(SM_CXFIXEDFRAME);
    if (style & WS_BORDER)
        return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

int captionHeight(DWORD exStyle) {
    return GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

// Thickness in pixels of the sunken edge around the client area. paintNonClient also uses the
// value to choose which edge to draw.
int clientEdge(DWORD exStyle) {
    if (exStyle & WS_EX_CLIENTEDGE)
        return 2;
    if (exStyle & WS_EX_STATICEDGE)
        return 1;
    return 0;
}

} // namespace

// The clamp leaves an empty area, not an inverted one, when the bar doesn't fit: left 0, right 10
// and a bar of 17 give a right of 0.
void removeScrollBars(DWORD style, RECT& client) {
    if (style & WS_VSCROLL)
        client.right = std::max(client.left, client.right - GetSystemMetrics(SM_CXVSCROLL));
    if (style & WS_HSCROLL)
        client.bottom = std::max(client.top, client.bottom - GetSystemMetrics(SM_CYHSCROLL));
}

// How far the client area lies in from each side. With a frame of 3, a client edge of 2, and a
// caption and menu of 18 each, the top is 41 and the other sides are 5.
RECT nonClientInsets(DWORD style, DWORD exStyle, bool menu) {
    const int f = frameWidth(style, exStyle) + clientEdge(exStyle);
    RECT in{f, f, f, f};
    if (hasCaption(style))
        in.top += captionHeight(exStyle);
    if (menu)
        in.top += GetSystemMetrics(SM_CYMENU);
    return in;
}

// Leaves out the client edge, which lies further in, below the caption. Empty for an unknown
// window or one without a caption, which callers test for.
RECT captionRect(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w || !hasCaption(w->style))
        return RECT{};
    const int f = frameWidth(w->style, w->exStyle);
    return RECT{f, f, w->width() - f, f + captionHeight(w->exStyle)};
}

RECT closeButtonRect(HWND hwnd) {
    Window* w = findWindow(hwnd);
    const RECT cap = captionRect(hwnd);
    if (!w || isEmpty(cap) || !(w->style & WS_SYSMENU))
        return RECT{};
    // Two pixels stay free above and below. A caption 18 high, with its top at 3 and right at 100,
    // gives a button 14 high and 16 wide, from 82,5 to 98,19; a tool window's button is square.
    const int h = cap.bottom - cap.top - 4;
    const int width = (w->exStyle & WS_EX_TOOLWINDOW) ? h : h + 2;
    return RECT{cap.right - 2 - width, cap.top + 2, cap.right - 2, cap.top + 2 + h};
}

void paintNonClient(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    const DWORD style = w->style, exStyle = w->exStyle;
    const bool active = inputState().active == hwnd;
    const std::string title = w->text;
    // A window DC has its origin at the window's corner, so captionRect and closeButtonRect can be
    // used in it unchanged.
    HDC dc = GetWindowDC(hwnd);
    RECT r{0, 0, w->width(), w->height()};
    const int fw = frameWidth(style, exStyle);
    if ((style & (WS_THICKFRAME | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)) {
        // The raised edge takes two pixels and BF_ADJUST shrinks r past it. The loop fills the
        // rest of the frame, one ring per pixel, so r ends up fw pixels in on each side.
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        for (int i = 2; i < fw; ++i) {
            FrameRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
            InflateRect(&r, -1, -1);
        }
    } else if (style & WS_BORDER) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    if (hasCaption(style)) {
        RECT cap = captionRect(hwnd);
        const COLORREF from = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        const COLORREF to = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
        // The classic caption: a left-to-right gradient, one column at a time.
        const int width = std::max(1L, static_cast<long>(cap.right - cap.left));
        for (int x = cap.left; x < cap.right; ++x) {
            const int t = x - cap.left;
            // The difference is taken as int, so a channel can also fall towards the right: from
            // 200 to 100, halfway across, gives 150.
            auto mix = [&](BYTE a, BYTE b) { return static_cast<BYTE>(a + (b - a) * t / width); };
            HBRUSH b = CreateSolidBrush(RGB(mix(GetRValue(from), GetRValue(to)), mix(GetGValue(from), GetGValue(to)),
                                            mix(GetBValue(from), GetBValue(to))));
            // Stops one row short of the caption's bottom; that row is the face-coloured line
            // drawn below.
            RECT column{x, cap.top, x + 1, cap.bottom - 1};
            FillRect(dc, &column, b);
            DeleteObject(b);
        }
        RECT line{cap.left, cap.bottom - 1, cap.right, cap.bottom};
        FillRect(dc, &line, GetSysColorBrush(COLOR_3DFACE));
        NONCLIENTMETRICS m{};
        // The size must be filled in before the call, as the system uses it to tell which form of
        // the structure it is given.
        m.cbSize = sizeof m;
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
        HFONT font = CreateFontIndirect((exStyle & WS_EX_TOOLWINDOW) ? &m.lfSmCaptionFont : &m.lfCaptionFont);
        HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT text{cap.left + 4, cap.top, cap.right - 4, cap.bottom - 1};
        const RECT close = closeButtonRect(hwnd);
        // Ends the title before the button, so that a long one gets its ellipsis there and doesn't
        // run underneath.
        if (!isEmpty(close))
            text.right = close.left - 2;
        DrawText(dc, title.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        // The old font goes back first, since a font must not be deleted while it is selected into
        // a DC.
        SelectObject(dc, oldFont);
        DeleteObject(font);
        if (!isEmpty(close)) {
            RECT button = close;
            FillRect(dc, &button, GetSysColorBrush(COLOR_3DFACE));
            DrawEdge(dc, &button, EDGE_RAISED, BF_RECT);
            // The cross: two diagonals two pixels thick.
            HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
            HGDIOBJ oldPen = SelectObject(dc, pen);
            // A 16 by 14 button leaves a cross of 6. LineTo leaves out its end point, so the
            // second diagonal starts at size - 1 and ends at -1 to cover the same columns as the
            // first. The second pass, one pixel to the right, gives the thickness.
            const int size = std::min(button.right - button.left, button.bottom - button.top) - 8;
            const int x0 = (button.left + button.right - size) / 2, y0 = (button.top + button.bottom - size) / 2;
            for (int k = 0; k < 2; ++k) {
                MoveToEx(dc, x0 + k, y0, nullptr);
                LineTo(dc, x0 + size + k, y0 + size);
                MoveToEx(dc, x0 + size - 1 + k, y0, nullptr);
                LineTo(dc, x0 - 1 + k, y0 + size);
            }
            SelectObject(dc, oldPen);
            DeleteObject(pen);
        }
        // What follows is laid out from the top of r, so it moves below the caption.
        r.top = cap.bottom;
    }
    if (w->menu && !w->isChild()) {
        RECT bar{r.left, r.top, r.right, r.top + GetSystemMetrics(SM_CYMENU)};
        FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
        int x = bar.left + 6;
        char text[256];
        for (int i = 0; i < GetMenuItemCount(w->menu); ++i) {
            GetMenuString(w->menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            RECT item{x, bar.top, bar.right, bar.bottom};
            // Measuring sets the item's right edge to the end of its text, which places the next
            // item. It also changes the height, so the bar's top and bottom are put back for the
            // text to be centred.
            DrawText(dc, text, -1, &item, DT_CALCRECT | DT_SINGLELINE);
            item.top = bar.top;
            item.bottom = bar.bottom;
            DrawText(dc, text, -1, &item, DT_SINGLELINE | DT_VCENTER);
            x = item.right + 12;
        }
        r.top = bar.bottom;
    }
    // By now r has lost the frame, caption and menu bar, so its border is where the client edge
    // belongs.
    if (clientEdge(exStyle) == 2)
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT);
    else if (clientEdge(exStyle) == 1)
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    paintWindowScrollBars(hwnd, dc);
    ReleaseDC(hwnd, dc);
}

LRESULT hitTestNonClient(HWND hwnd, POINT screen) {
    Window* w = findWindow(hwnd);
    if (!w)
        return HTNOWHERE;
    const POINT o = windowScreenOrigin(*w);
    const POINT p{screen.x - o.x, screen.y - o.y};
    const RECT all{0, 0, w->width(), w->height()};
    if (!PtInRect(&all, p))
        return HTNOWHERE;
    // With the client area settled first, the tests below only have to tell the outer parts from
    // each other.
    if (PtInRect(&w->client, p))
        return HTCLIENT;
    const RECT vbar = windowScrollBarRect(hwnd, SB_VERT), hbar = windowScrollBarRect(hwnd, SB_HORZ);
    if (PtInRect(&vbar, p))
        return HTVSCROLL;
    if (PtInRect(&hbar, p))
        return HTHSCROLL;
    // The button lies within the caption, so it has to be tested first, or a press on it would
    // drag the window. Without a button the rectangle is empty and contains no point.
    const RECT close = closeButtonRect(hwnd);
    if (PtInRect(&close, p))
        return HTCLOSE;
    const RECT cap = captionRect(hwnd);
    if (PtInRect(&cap, p))
        return HTCAPTION;
    if (w->menu && !w->isChild() && p.y >= cap.bottom && p.y < w->client.top)
        return HTMENU;
    if (w->style & WS_THICKFRAME) {
        // Corners reach further along the edges than the frame is thick, which makes them easier
        // to grab. With a frame of 4 and a corner of 18, the point 10,2 is the top left corner,
        // while 30,2 in a wide window is the top edge. They are tested before the plain edges,
        // which would otherwise claim those points.
        const int f = GetSystemMetrics(SM_CXFRAME), corner = GetSystemMetrics(SM_CYCAPTION);
        const bool left = p.x < f, right = p.x >= w->width() - f, top = p.y < f, bottom = p.y >= w->height() - f;
        const bool nearLeft = p.x < corner, nearRight = p.x >= w->width() - corner;
        const bool nearTop = p.y < corner, nearBottom = p.y >= w->height() - corner;
        if ((top && nearLeft) || (left && nearTop))
            return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop))
            return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom))
            return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom))
            return HTBOTTOMRIGHT;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
        if (top)
            return HTTOP;
        if (bottom)
            return HTBOTTOM;
    }
    // The rest is border that doesn't size the window, such as a fixed frame or the client edge.
    return HTBORDER;
}

} // namespace lyra
