/*
 * Turns shapes into pixel writes on a Surface, limited by its bounds and the clip region, with
 * colours combined through rop2. Fills write straight to the rows, while polylines collect their
 * pixels in a Mask and combine them at the end. Wide lines and ellipse outlines are passed on to
 * polyline. The drawing functions mark the dirty area themselves. Where they loop over the clip's
 * rectangles, those must not overlap, or a shared pixel would be combined twice.
 */
#include "platform/win32/gdi/Raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lyra::raster {

namespace {

// Colour sits in the low 24 bits. The complements in rop2 and rop3 set the top byte as well, so
// their results are masked with this.
constexpr DWORD kMask = 0x00FFFFFF;

void plot(Surface& s, const Region& clip, int x, int y, DWORD pixel, int mode) {
    if (!s.contains(x, y) || !clip.contains(x, y))
        return;
    DWORD& d = s.row(y)[x];
    d = rop2(mode, pixel, d);
}

// Pixels of one primitive collected before they are drawn, so that a pixel
// covered twice is still drawn once.
class Mask {
public:
    explicit Mask(const RECT& box) : box_(box) {
        // An intersection with nothing in common may come out inverted; the max turns that into an
        // empty mask instead of a huge size. set then rejects all points.
        const auto w = static_cast<std::size_t>(std::max(0L, static_cast<long>(box.right - box.left)));
        const auto h = static_cast<std::size_t>(std::max(0L, static_cast<long>(box.bottom - box.top)));
        bits_.assign(w * h, 0);
    }
    void set(int x, int y) {
        if (x < box_.left || y < box_.top || x >= box_.right || y >= box_.bottom)
            return;
        bits_[index(x, y)] = 1;
    }
    void disc(int cx, int cy, int width) {
        // A pen of width w covers offsets -(w/2) .. (w-1)/2 round its centre.
        const int lo = -(width / 2), hi = (width - 1) / 2;
        const double r = width / 2.0;
        // Only the offsets that land in the box: a wide pen far outside costs nothing.
        const int dyFrom = std::max(lo, box_.top - cy), dyTo = std::min(hi, box_.bottom - 1 - cy);
        const int dxFrom = std::max(lo, box_.left - cx), dxTo = std::min(hi, box_.right - 1 - cx);
        for (int dy = dyFrom; dy <= dyTo; ++dy)
            for (int dx = dxFrom; dx <= dxTo; ++dx) {
                // Odd widths measure from a pixel's centre, even ones from between two pixels. For
                // width 4 the offsets -2 to 1 become -1.5 to 1.5: the corner gives 4.5, above r *
                // r = 4, and is dropped, while (1.5, 0.5) gives 2.5 and stays.
                const double fx = dx + 0.5 - (width % 2 ? 0.5 : 0.0);
                const double fy = dy + 0.5 - (width % 2 ? 0.5 : 0.0);
                if (width <= 3 || fx * fx + fy * fy <= r * r)
                    set(cx + dx, cy + dy);
            }
    }
    void draw(Surface& s, const Region& clip, DWORD pixel, int mode) const {
        for (const RECT& c : clip.rects()) {
            // Cutting to both the mask box and the surface keeps index and the row access within
            // range.
            const RECT r = intersection(intersection(c, box_), s.bounds());
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    if (bits_[index(x, y)]) {
                        DWORD& d = s.row(y)[x];
                        d = rop2(mode, pixel, d);
                    }
        }
    }

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y - box_.top) * static_cast<std::size_t>(box_.right - box_.left) +
               static_cast<std::size_t>(x - box_.left);
    }
    RECT box_;
    std::vector<unsigned char> bits_;
};

// Steps from a to b in integers, with err tracking the distance from the ideal line. From (0,0) to
// (4,2) err starts at 4 - 2 = 2 and the visits are (0,0), (1,1), (2,1), (3,2); (4,2) follows only
// with lastPoint. If a equals b, nothing is visited without lastPoint.
template <class F>
void bresenham(POINT a, POINT b, bool lastPoint, F&& visit) {
    int x = a.x, y = a.y;
    const int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        if (x == b.x && y == b.y) {
            if (lastPoint)
                visit(x, y);
            return;
        }
        visit(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

// The first pixel whose centre lies right of x, held to 0 .. width so that a
// span far outside the surface is not walked.
int spanEnd(double x, int width) { return static_cast<int>(std::clamp(std::ceil(x - 0.5), 0.0, double(width))); }

RECT boundsOf(const std::vector<POINT>& points, int pad) {
    // points must not be empty. The + 1 makes right and bottom exclusive: (2,3) and (5,3) with no
    // pad give 2,3,6,4.
    RECT b{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
    for (const POINT& p : points) {
        b.left = std::min(b.left, p.x);
        b.top = std::min(b.top, p.y);
        b.right = std::max(b.right, p.x + 1);
        b.bottom = std::max(b.bottom, p.y + 1);
    }
    return RECT{b.left - pad, b.top - pad, b.right + pad, b.bottom + pad};
}

} // namespace

DWORD rop2(int mode, DWORD p, DWORD d) {
    DWORD r;
    switch (mode) {
    case 1:
        r = 0;
        break;
    case 2:
        r = ~(p | d);
        break;
    case 3:
        r = ~p & d;
        break;
    case 4:
        r = ~p;
        break;
    case 5:
        r = p & ~d;
        break;
    case 6:
        r = ~d;
        break;
    case 7:
        r = p ^ d;
        break;
    case 8:
        r = ~(p & d);
        break;
    case 9:
        r = p & d;
        break;
    case 10:
        r = ~(p ^ d);
        break;
    case 11:
        r = d;
        break;
    case 12:
        r = ~p | d;
        break;
    case 14:
        r = p | ~d;
        break;
    case 15:
        r = p | d;
        break;
    case 16:
        r = kMask;
        break;
    // Mode 13 has no case of its own, and a value outside 1 to 16 also ends up copying the pen.
    default:
        r = p;
        break; // R2_COPYPEN
    }
    return r & kMask;
}

DWORD rop3(DWORD code, DWORD p, DWORD s, DWORD d) {
    // The operation byte is a truth table: bit i holds the result for pattern = bit 2, source =
    // bit 1 and destination = bit 0 of i. The cases below are shortcuts for common tables.
    const DWORD op = (code >> 16) & 0xFF;
    switch (op) {
    case 0xCC:
        return s & kMask;
    case 0xF0:
        return p & kMask;
    case 0xAA:
        return d & kMask;
    case 0x88:
        return (s & d) & kMask;
    case 0xEE:
        return (s | d) & kMask;
    case 0x66:
        return (s ^ d) & kMask;
    default:
        break;
    }
    DWORD r = 0;
    // ORs together one term for each set bit. For 0xB8, bits 3, 4, 5 and 7 are set, which comes to
    // the destination where the source is 1 and the pattern where it is 0.
    for (int i = 0; i < 8; ++i) {
        if (!(op & (1u << i)))
            continue;
        const DWORD term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        r |= term;
    }
    return r & kMask;
}

DWORD Paint::at(int x, int y) const {
    // An empty pattern falls back to the plain pixel, which also avoids a remainder by zero below.
    if (!pattern || pattern->width() == 0 || pattern->height() == 0)
        return pixel;
    const int w = pattern->width(), h = pattern->height();
    // The remainder of a negative number is negative in C++, so w is added and the remainder taken
    // again: x = -1 with w = 8 gives column 7.
    return pattern->pixel(((x % w) + w) % w, ((y % h) + h) % h);
}

void fillRect(Surface& s, const Region& clip, const RECT& r, const Paint& paint, int mode) {
    for (const RECT& c : clip.rects()) {
        const RECT a = intersection(intersection(c, r), s.bounds());
        // Needed before the row fill, whose pointers must not run backwards.
        if (isEmpty(a))
            continue;
        for (int y = a.top; y < a.bottom; ++y) {
            DWORD* row = s.row(y);
            // A plain copy does not depend on the old pixel, so the row is filled at once; the
            // mask is applied here because rop2 is bypassed.
            if (mode == 13 && !paint.pattern) {
                std::fill(row + a.left, row + a.right, paint.pixel & kMask);
                continue;
            }
            for (int x = a.left; x < a.right; ++x)
                row[x] = rop2(mode, paint.at(x, y), row[x]);
        }
        s.markDirty(a);
    }
}

void line(Surface& s, const Region& clip, POINT a, POINT b, DWORD pixel, int width, int mode, bool lastPoint) {
    if (width <= 1) {
        // No Mask is needed, as a single Bresenham walk does not return to a pixel.
        bresenham(a, b, lastPoint, [&](int x, int y) { plot(s, clip, x, y, pixel, mode); });
        s.markDirty(RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1});
        return;
    }
    // lastPoint is not passed on: above width 1, polyline covers the end point anyway.
    polyline(s, clip, {a, b}, pixel, width, mode);
}

void polyline(Surface& s, const Region& clip, const std::vector<POINT>& points, DWORD pixel, int width, int mode) {
    if (points.size() < 2)
        return;
    // Wider than any surface is as wide as it needs to be (and keeps the pads
    // below from overflowing).
    const int w = std::clamp(width, 1, 1 << 20);
    // The mask covers only what can be drawn: the surface.
    const RECT box = intersection(boundsOf(points, w), s.bounds());
    // The box was padded by the full w, more than the pen's reach of about w / 2, so the mask cuts
    // off only what lies outside the surface.
    Mask mask(box);
    // At width 1 each segment omits its end, but the next one starts there, so inner joints are
    // still covered.
    for (std::size_t i = 1; i < points.size(); ++i) {
        // A one-pixel polyline leaves out its final point, as LineTo does.
        bresenham(points[i - 1], points[i], w > 1, [&](int x, int y) {
            if (w == 1)
                mask.set(x, y);
            else
                mask.disc(x, y, w);
        });
    }
    mask.draw(s, clip, pixel, mode);
    s.markDirty(box);
}

void fillPolygon(Surface& s, const Region& clip, const std::vector<POINT>& points, const Paint& paint, int mode) {
    if (points.size() < 3)
        return;
    const RECT box = boundsOf(points, 0);
    const RECT rows = intersection(box, s.bounds());
    for (int y = rows.top; y < rows.bottom; ++y) {
        // Sample at the pixel centre; Win32 fills the interior left of the
        // right edges, so spans are [x0, x1).
        const double sy = y + 0.5;
        std::vector<double> xs;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const POINT p = points[i], q = points[(i + 1) % points.size()];
            // Vertices have whole coordinates and sy ends in .5, so a scan line never hits a
            // vertex. Horizontal edges fail both tests, which keeps the division below from being
            // by zero.
            if ((p.y <= sy && q.y > sy) || (q.y <= sy && p.y > sy))
                xs.push_back(p.x + (sy - p.y) * (q.x - p.x) / static_cast<double>(q.y - p.y));
        }
        std::sort(xs.begin(), xs.end());
        // Sorted crossings are taken in pairs, and gaps between pairs stay unfilled. For a square
        // from 0 to 4 the crossings 0 and 4 fill pixels 0 to 3.
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {
            const int x0 = spanEnd(xs[i], s.width());
            const int x1 = spanEnd(xs[i + 1], s.width());
            for (int x = x0; x < x1; ++x)
                if (s.contains(x, y) && clip.contains(x, y)) {
                    DWORD& d = s.row(y)[x];
                    d = rop2(mode, paint.at(x, y), d);
                }
        }
    }
    s.markDirty(box);
}

void fillEllipse(Surface& s, const Region& clip, const RECT& box, const Paint& paint, int mode) {
    const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
    const double rx = (box.right - box.left) / 2.0, ry = (box.bottom - box.top) / 2.0;
    if (rx <= 0 || ry <= 0)
        return;
    const RECT rows = intersection(box, s.bounds());
    for (int y = rows.top; y < rows.bottom; ++y) {
        const double fy = (y + 0.5 - cy) / ry;
        if (fy * fy > 1)
            continue;
        // Half the ellipse's width at this row's centre. In a 4 by 4 box, row 0 has fy = -0.75 and
        // half is about 1.32, so the span 0.68 to 3.32 fills pixels 1 and 2.
        const double half = rx * std::sqrt(1 - fy * fy);
        const int x0 = spanEnd(cx - half, s.width()), x1 = spanEnd(cx + half, s.width());
        for (int x = x0; x < x1; ++x)
            if (s.contains(x, y) && clip.contains(x, y)) {
                DWORD& d = s.row(y)[x];
                d = rop2(mode, paint.at(x, y), d);
            }
    }
    s.markDirty(box);
}

void frameEllipse(Surface& s, const Region& clip, const RECT& box, DWORD pixel, int width, int mode) {
    // The outline runs through pixel positions, so the last column is right - 1: a box from 0 to
    // 10 gives cx = rx = 4.5, reaching from 0 to 9.
    const double cx = (box.left + box.right - 1) / 2.0, cy = (box.top + box.bottom - 1) / 2.0;
    const double rx = (box.right - box.left - 1) / 2.0, ry = (box.bottom - box.top - 1) / 2.0;
    if (rx < 0 || ry < 0)
        return;
    std::vector<POINT> outline;
    // The step count grows with the size, so that short segments follow the curve: rx = ry = 4.5
    // gives 36. The limits keep tiny ellipses round and huge ones affordable.
    const int steps = static_cast<int>(std::clamp((rx + ry) * 4, 16.0, double{1 << 20}));
    for (int i = 0; i <= steps; ++i) {
        const double t = 2 * 3.14159265358979 * i / steps;
        outline.push_back(POINT{static_cast<LONG>(std::lround(cx + rx * std::cos(t))),
                                static_cast<LONG>(std::lround(cy + ry * std::sin(t)))});
    }
    // Rounded points may repeat or crowd together; the mask in polyline still combines each pixel
    // once.
    polyline(s, clip, outline, pixel, std::max(width, 1), mode);
}

} // namespace lyra::raster
