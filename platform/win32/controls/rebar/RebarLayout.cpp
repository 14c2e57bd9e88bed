/*
 * Places the bands of a rebar and their child windows. layoutRebar runs in passes that feed each
 * other: header widths give the minimum widths, those decide the rows, the rows give widths and
 * heights, and the resulting rectangles place the children. The results stay in the bands and in
 * the Rebar, where painting, hit testing and dragging read them, so a change to the bands needs a
 * new layout before those run. It ends by resizing the bar itself and telling the notify window
 * when the height changed.
 */
#include <algorithm>
#include <numeric>

#include "platform/win32/controls/rebar/Rebar.h"

namespace lyra {

namespace {

int textWidth(const Rebar& rb, const std::string& text) {
    if (text.empty())
        return 0;
    // The font is selected into a saved DC, so RestoreDC takes it out again before the DC is
    // released.
    HDC dc = GetDC(rb.hwnd);
    const int saved = SaveDC(dc);
    SelectObject(dc, rb.font ? static_cast<HGDIOBJ>(rb.font) : GetStockObject(DEFAULT_GUI_FONT));
    SIZE s{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &s);
    RestoreDC(dc, saved);
    ReleaseDC(rb.hwnd, dc);
    // The margin follows the text, so a band without text adds nothing here.
    return s.cx + kHeaderMargin;
}

int bandHeight(const Band& b) {
    // cyChild counts just for RBBS_VARIABLEHEIGHT bands; others use cyMinChild. With a minimum of
    // 20, cyChild 40 and cyMaxChild 30 the result is 30; with cyMaxChild 0 there is no upper limit
    // and it is 40. A maximum below the minimum is raised to it.
    UINT h = b.cyMinChild;
    if ((b.style & RBBS_VARIABLEHEIGHT) && b.cyChild > h)
        h = b.cyMaxChild ? std::min(b.cyChild, std::max(b.cyMaxChild, b.cyMinChild)) : b.cyChild;
    const int edges = (b.style & RBBS_CHILDEDGE) ? 2 * kChildEdge : 0;
    return std::max(kMinBandHeight, static_cast<int>(h) + edges);
}

bool visible(const Band& b) { return !(b.style & RBBS_HIDDEN); }

} // namespace

// Reads the header width stored by the last layout, so within layoutRebar it may be called only
// after the header loop.
int minimumWidth(const Rebar& rb, const Band& band) {
    (void)rb;
    return band.header + static_cast<int>(band.cxMinChild) + kRightMargin;
}

void layoutRebar(Rebar& rb) {
    // Moving windows and notifying below can send messages that lead back here, WM_SIZE among
    // them. A nested call returns at once and leaves the work to the outer one.
    if (rb.laying)
        return;
    rb.laying = true;
    RECT client{};
    GetClientRect(rb.hwnd, &client);
    const int width = std::max<int>(client.right, 1);
    const int visibleCount = static_cast<int>(std::count_if(rb.bands.begin(), rb.bands.end(), visible));

    // Headers first: they decide the minimum widths.
    for (Band& b : rb.bands) {
        // RBBS_NOGRIPPER wins over RBBS_GRIPPERALWAYS. Without either, a band that is alone or of
        // fixed size gets no gripper.
        b.gripper = !(b.style & RBBS_NOGRIPPER) &&
                    ((b.style & RBBS_GRIPPERALWAYS) || (!(b.style & RBBS_FIXEDSIZE) && visibleCount > 1));
        // A nonzero cxHeader replaces the measured width, even when the text is longer.
        b.header = b.cxHeader ? static_cast<int>(b.cxHeader)
                              : (b.gripper ? kGripperWidth : kHeaderMargin) + textWidth(rb, b.text);
    }

    // Rows: a break, or a band whose minimum no longer fits.
    std::vector<std::vector<std::size_t>> rows;
    int rowMin = 0;
    for (std::size_t i = 0; i < rb.bands.size(); ++i) {
        Band& b = rb.bands[i];
        if (!visible(b))
            continue;
        const int border = rb.bandBorders() ? kBandBorder : 0;
        const int need = minimumWidth(rb, b);
        // Rows are filled by minimum widths, not by the widths asked for. With a width of 300, a
        // border of 2 and three bands of minimum 100, two take 202 and the third would make 304,
        // so it starts a new row. A band too wide for the bar still gets a row.
        const bool fresh = rows.empty() || (b.style & RBBS_BREAK) || rowMin + border + need > width;
        if (fresh) {
            rows.emplace_back();
            rowMin = need;
        } else {
            rowMin += border + need;
        }
        rows.back().push_back(i);
    }

    // Widths in each row: as asked, at least the minimum; the last band
    // takes the rest; a crowded row shrinks from the right.
    rb.rowHeights.clear();
    int y = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r > 0 && rb.bandBorders())
            y += kBandBorder;
        const auto& row = rows[r];
        const int border = rb.bandBorders() ? kBandBorder : 0;
        std::vector<int> widths;
        for (std::size_t i : row)
            widths.push_back(std::max(minimumWidth(rb, rb.bands[i]), static_cast<int>(rb.bands[i].cx)));
        // A row is created together with its first band, so it is never empty and size() - 1
        // cannot wrap.
        const int borders = border * static_cast<int>(row.size() - 1);
        int total = std::accumulate(widths.begin(), widths.end(), 0) + borders;
        // Each band gives up what it has above its minimum until the row fits. With a width of
        // 300, no borders, minimums of 50 and asked widths of 200 and 180, the excess is 80 and
        // the right band drops to 100. The minimums of a shared row fit by construction, so just a
        // lone band can remain wider than the bar.
        for (std::size_t k = row.size(); k-- > 0 && total > width;) {
            const int floor = minimumWidth(rb, rb.bands[row[k]]);
            const int cut = std::min(widths[k] - floor, total - width);
            widths[k] -= cut;
            total -= cut;
        }
        if (total < width)
            widths.back() += width - total;
        int height = 0;
        for (std::size_t i : row)
            height = std::max(height, bandHeight(rb.bands[i]));
        int x = 0;
        for (std::size_t k = 0; k < row.size(); ++k) {
            Band& b = rb.bands[row[k]];
            if (k > 0)
                x += border;
            // Bands of a row share its full height, that of the tallest, whatever their own height
            // is.
            b.rect = RECT{x, y, x + widths[k], y + height};
            b.row = static_cast<int>(r);
            x += widths[k];
        }
        rb.rowHeights.push_back(height);
        y += height;
    }
    // A hidden band gets an empty rectangle but keeps its old row number, so test RBBS_HIDDEN
    // before using the row.
    for (Band& b : rb.bands)
        if (!visible(b))
            b.rect = RECT{};

    // Children: after their band's header, vertically centred.
    for (std::size_t i = 0; i < rb.bands.size(); ++i) {
        Band& b = rb.bands[i];
        if (!b.child || !IsWindow(b.child))
            continue;
        if (!visible(b)) {
            ShowWindow(b.child, SW_HIDE);
            continue;
        }
        const int edge = (b.style & RBBS_CHILDEDGE) ? kChildEdge : 0;
        int childHeight = bandHeight(b) - 2 * edge;
        const int rowTop = b.rect.top;
        // In a row 40 high, a child of 24 starts 8 below the row's top.
        const int top = rowTop + (b.rect.bottom - b.rect.top - childHeight) / 2;
        NMREBARCHILDSIZE cs{};
        cs.hdr = NMHDR{rb.hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(rb.hwnd)), RBN_CHILDSIZE};
        cs.uBand = static_cast<UINT>(i);
        cs.wID = b.id;
        cs.rcChild = RECT{b.rect.left + b.header, top, b.rect.right - kRightMargin, top + childHeight};
        cs.rcBand = b.rect;
        // Sent before the child moves, because the receiver may change rcChild; the position used
        // below is what comes back.
        if (rb.notify)
            SendMessage(rb.notify, WM_NOTIFY, cs.hdr.idFrom, reinterpret_cast<LPARAM>(&cs));
        childHeight = cs.rcChild.bottom - cs.rcChild.top;
        // A header wider than its band would give a negative width, hence the clamp to zero.
        SetWindowPos(b.child, nullptr, cs.rcChild.left, cs.rcChild.top,
                     std::max<LONG>(0, cs.rcChild.right - cs.rcChild.left), std::max(0, childHeight),
                     SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }

    const int oldHeight = rb.height;
    rb.height = y;
    rb.laying = false;
    InvalidateRect(rb.hwnd, nullptr, TRUE);
    // An unchanged height ends here, so a receiver that reacts to RBN_HEIGHTCHANGE by laying out
    // again does not set off an endless exchange.
    if (rb.height == oldHeight)
        return;
    if (!(rb.style() & CCS_NORESIZE)) {
        RECT window{};
        GetWindowRect(rb.hwnd, &window);
        RECT inner{};
        GetClientRect(rb.hwnd, &inner);
        // rb.height is a client height, while SetWindowPos wants the outer one. A window of 34
        // with a client of 30 has a frame of 4, so a new height of 52 asks for 56.
        const int frame = (window.bottom - window.top) - inner.bottom;
        // Resizing sends WM_SIZE at once; the flag keeps that from starting another layout.
        rb.laying = true;
        SetWindowPos(rb.hwnd, nullptr, 0, 0, window.right - window.left, rb.height + frame,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        rb.laying = false;
    }
    NMHDR hdr{rb.hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(rb.hwnd)), RBN_HEIGHTCHANGE};
    if (rb.notify)
        SendMessage(rb.notify, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

// Takes client coordinates. PtInRect leaves out the right and bottom edges, and the border gaps
// belong to no band, so a point there answers -1.
int bandAt(const Rebar& rb, POINT pt) {
    for (std::size_t i = 0; i < rb.bands.size(); ++i)
        if (visible(rb.bands[i]) && PtInRect(&rb.bands[i].rect, pt))
            return static_cast<int>(i);
    return -1;
}

} // namespace lyra
