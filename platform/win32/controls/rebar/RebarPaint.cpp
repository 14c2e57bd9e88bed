/*
 * Draws the bar from the rectangles, header widths and gripper flags that layoutRebar stored,
 * without measuring anything itself. Visible children are clipped out first, then the background
 * is filled, and borders, grippers and captions go on top of it. The DC is restored at the end, so
 * the caller gets its clip region, font and colours back.
 */
#include "platform/win32/WinSystem.h"
#include "platform/win32/controls/rebar/Rebar.h"

namespace lyra {

namespace {

void paintGripper(HDC dc, const Band& b) {
    RECT g{b.rect.left + 2, b.rect.top + 2, b.rect.left + 5, b.rect.bottom - 2};
    // A band too low for the inset has no gripper drawn.
    if (g.bottom > g.top)
        DrawEdge(dc, &g, BDR_RAISEDINNER, BF_RECT);
}

} // namespace

void paintRebar(Rebar& rb, HDC dc, const RECT& update) {
    const int saved = SaveDC(dc);
    // Children paint themselves.
    for (const Band& b : rb.bands)
        if (b.child && IsWindowVisible(b.child)) {
            RECT r{};
            GetWindowRect(b.child, &r);
            // Two points at once: the rectangle's corners go from screen to client coordinates.
            MapWindowPoints(nullptr, rb.hwnd, reinterpret_cast<POINT*>(&r), 2);
            ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
        }
    HBRUSH face = rb.background == CLR_DEFAULT ? GetSysColorBrush(COLOR_3DFACE) : CreateSolidBrush(rb.background);
    FillRect(dc, &update, face);
    // System colour brushes are shared and must not be deleted; just the one created here is.
    if (rb.background != CLR_DEFAULT)
        DeleteObject(face);
    RECT client{};
    GetClientRect(rb.hwnd, &client);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, rb.textColor == CLR_DEFAULT ? GetSysColor(COLOR_BTNTEXT) : rb.textColor);
    SelectObject(dc, rb.font ? static_cast<HGDIOBJ>(rb.font) : GetStockObject(DEFAULT_GUI_FONT));
    for (const Band& b : rb.bands) {
        if (b.style & RBBS_HIDDEN)
            continue;
        if (rb.bandBorders()) {
            // The lines fall into the gaps the layout left between bands and rows, so they cover
            // no band.
            if (b.rect.left > 0) {
                RECT line{b.rect.left - kBandBorder, b.rect.top, b.rect.left, b.rect.bottom};
                DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
            }
            if (b.row > 0) {
                RECT line{client.left, b.rect.top - kBandBorder, client.right, b.rect.top};
                DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
            }
        }
        if (b.gripper)
            paintGripper(dc, b);
        // The rectangle ends at the header's edge, where DrawText clips a caption too long for a
        // set cxHeader before it reaches the child's area.
        if (!b.text.empty()) {
            RECT t{b.rect.left + (b.gripper ? kGripperWidth : kHeaderMargin), b.rect.top, b.rect.left + b.header,
                   b.rect.bottom};
            DrawText(dc, b.text.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        }
    }
    RestoreDC(dc, saved);
}

} // namespace lyra
