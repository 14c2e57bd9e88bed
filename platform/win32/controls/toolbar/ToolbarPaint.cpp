/*
 * Draws the toolbar from the rects of the last layout, which must match the button list because
 * both are read by one index. paintToolbar clips out child windows, fills the background, draws
 * the divider and then passes the shown items that meet the update rect to the separator or button
 * helper. The hot and pressed looks come from the hot index and the state bits, so changing those
 * and invalidating the button is enough.
 */
#include "platform/win32/WinSystem.h"
#include "platform/win32/controls/imagelist/ImageList.h"
#include "platform/win32/controls/toolbar/Toolbar.h"

namespace lyra {

namespace {

// The checked face: a one-pixel dither of the highlight and the face colour.
class CheckedBrush {
public:
    // Runs on each paint, so the dither follows a change of the system colours. The bitmap is
    // deselected before the DC is deleted and the brush is made from it.
    CheckedBrush() {
        bitmap_ = CreateBitmap(2, 2, 1, 32, nullptr);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap_);
        const COLORREF hi = GetSysColor(COLOR_3DHILIGHT), face = GetSysColor(COLOR_3DFACE);
        SetPixel(dc, 0, 0, hi);
        SetPixel(dc, 1, 1, hi);
        SetPixel(dc, 1, 0, face);
        SetPixel(dc, 0, 1, face);
        SelectObject(dc, old);
        DeleteDC(dc);
        brush_ = CreatePatternBrush(bitmap_);
    }
    ~CheckedBrush() {
        DeleteObject(brush_);
        DeleteObject(bitmap_);
    }
    // A copy would delete the same two GDI handles again.
    CheckedBrush(const CheckedBrush&) = delete;
    CheckedBrush& operator=(const CheckedBrush&) = delete;
    HBRUSH get() const { return brush_; }

private:
    HBITMAP bitmap_ = nullptr;
    HBRUSH brush_ = nullptr;
};

void paintSeparator(const Toolbar& tb, HDC dc, const TBBUTTON& b, RECT r) {
    if (!tb.flat())
        return;
    if (b.fsState & TBSTATE_WRAP) {
        // Between two rows: a horizontal etched line.
        r.top = (r.top + r.bottom) / 2 - 1;
        r.bottom = r.top + 2;
        DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP);
        return;
    }
    // A separator from 24 to 32 gets its line in 27 to 29, with 3 pixels free on both sides.
    r.left = (r.left + r.right) / 2 - 1;
    r.right = r.left + 2;
    DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT);
}

void paintButton(const Toolbar& tb, HDC dc, int index, const TBBUTTON& b, RECT r, HBRUSH checked) {
    const bool enabled = (b.fsState & TBSTATE_ENABLED) != 0;
    const bool down = (b.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0;
    const bool hot = index == tb.hot && enabled;
    // The dither marks a checked button at rest; pressed or hot, it shows the plain face. The
    // inset leaves the border to the edge drawn below.
    if ((b.fsState & TBSTATE_CHECKED) && !(b.fsState & TBSTATE_PRESSED) && !hot) {
        RECT inside = r;
        InflateRect(&inside, -1, -1);
        FillRect(dc, &inside, checked);
    }
    if (tb.flat()) {
        if (down)
            DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        else if (hot)
            DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
    } else {
        DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT);
    }
    if (!tb.images || b.iBitmap < 0)
        return;
    // A 16 by 15 image in a 24 by 22 button sits 4 right and 3 down, or 5 and 4 when the button is
    // down, so it sinks with the edge.
    int x = r.left + (r.right - r.left - tb.bitmapSize.cx) / 2;
    int y = r.top + (r.bottom - r.top - tb.bitmapSize.cy) / 2;
    if (down) {
        ++x;
        ++y;
    }
    if (enabled && !(b.fsState & TBSTATE_INDETERMINATE))
        ImageList_Draw(tb.images, b.iBitmap, dc, x, y, ILD_TRANSPARENT);
    else
        drawImageDisabled(tb.images, b.iBitmap, dc, x, y);
}

// Child windows (a combo box on a separator) paint themselves.
void excludeChildren(HWND hwnd, HDC dc) {
    for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c))
            continue;
        RECT r{};
        GetWindowRect(c, &r);
        // Converts the rect from screen to client coordinates as two corner points.
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&r), 2);
        ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    }
}

} // namespace

void paintToolbar(Toolbar& tb, HDC dc, const RECT& update) {
    // Saved before the children are cut out, so RestoreDC hands back the caller's clip region.
    const int saved = SaveDC(dc);
    excludeChildren(tb.hwnd, dc);
    // Has to cover the update area, since WM_ERASEBKGND leaves erasing to the paint.
    FillRect(dc, &update, GetSysColorBrush(COLOR_3DFACE));
    RECT client{};
    GetClientRect(tb.hwnd, &client);
    if (!(tb.style() & CCS_NODIVIDER)) {
        // Two pixels high, the space top() keeps above the first row.
        RECT line{client.left, 0, client.right, 2};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    }
    CheckedBrush checked;
    for (std::size_t i = 0; i < tb.buttons.size(); ++i) {
        const TBBUTTON& b = tb.buttons[i];
        const RECT& r = tb.rects[i];
        RECT overlap{};
        if ((b.fsState & TBSTATE_HIDDEN) || !IntersectRect(&overlap, &r, &update))
            continue;
        if (b.fsStyle & TBSTYLE_SEP)
            paintSeparator(tb, dc, b, r);
        else
            paintButton(tb, dc, static_cast<int>(i), b, r, checked.get());
    }
    RestoreDC(dc, saved);
}

} // namespace lyra
