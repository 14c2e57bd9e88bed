// The GDI functions that paint: lines, shapes, pixels, rectangles, the focus
// rectangle and 3-D edges.

#include <algorithm>
#include <vector>

#include "platform/win32/WinGdi.h"
#include "platform/win32/WinSystem.h"
#include "platform/win32/WinUser.h"
#include "platform/win32/gdi/GdiApi.h"

using lyra::DeviceContext;
using lyra::GdiObject;
using lyra::Surface;
using lyra::toPixel;
using namespace lyra::gdiapi;
namespace raster = lyra::raster;

// ---- lines and shapes ------------------------------------------------------------------

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    DeviceContext* d = dcOf(dc);
    if (!d)
        return FALSE;
    // The old position has to be handed out before the next statement overwrites it. Both are in
    // the caller's coordinates, not the surface's.
    if (previous)
        *previous = d->state().position;
    d->state().position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    DeviceContext* d = dcOf(dc);
    Target t = targetOf(d);
    if (!d)
        return FALSE;
    const POINT from = d->state().position;
    // The position moves before the test below, so a null pen or a missing surface still advances
    // it and later lines start at the right place.
    d->state().position = POINT{x, y};
    const PenInfo pen = selectedPen(d);
    if (!t || pen.none)
        return TRUE;
    // The end pixel is left out. A following LineTo starts on it, so a joint is drawn once and
    // does not cancel itself in an XOR mode.
    raster::line(*t.surface, *t.clip, d->toSurface(from.x, from.y), d->toSurface(x, y), pen.pixel, pen.width,
                 d->state().rop2, false);
    return TRUE;
}

// Callers must have checked that points is not null and count is not negative, since a negative
// count would turn into a huge reserve.
static std::vector<POINT> toSurfacePoints(DeviceContext* d, const POINT* points, int count) {
    std::vector<POINT> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back(d->toSurface(points[i].x, points[i].y));
    return out;
}

// The DC's current position is neither used nor moved. With no surface or a null pen the call
// succeeds without drawing.
BOOL Polyline(HDC dc, const POINT* points, int count) {
    DeviceContext* d = dcOf(dc);
    if (!d || !points || count < 2)
        return FALSE;
    Target t = targetOf(d);
    const PenInfo pen = selectedPen(d);
    if (t && !pen.none)
        raster::polyline(*t.surface, *t.clip, toSurfacePoints(d, points, count), pen.pixel, pen.width, d->state().rop2);
    return TRUE;
}

BOOL PolylineTo(HDC dc, const POINT* points, int count) {
    DeviceContext* d = dcOf(dc);
    if (!d || !points || count < 1)
        return FALSE;
    // The current position becomes the first vertex, which is why one point is enough here while
    // Polyline needs two. From (0,0) with points (5,0) and (5,5), three vertices are drawn and the
    // position ends at (5,5).
    std::vector<POINT> all{d->state().position};
    all.insert(all.end(), points, points + count);
    d->state().position = points[count - 1];
    return Polyline(dc, all.data(), static_cast<int>(all.size()));
}

// The interior is filled first and the outline drawn over it. Two points pass the check, but
// fillPolygon ignores fewer than three, so only the outline appears.
BOOL Polygon(HDC dc, const POINT* points, int count) {
    DeviceContext* d = dcOf(dc);
    if (!d || !points || count < 2)
        return FALSE;
    Target t = targetOf(d);
    if (!t)
        return TRUE;
    auto pts = toSurfacePoints(d, points, count);
    raster::Paint paint;
    bool hollow = false;
    if (selectedBrush(d, paint, hollow) && !hollow)
        raster::fillPolygon(*t.surface, *t.clip, pts, paint, d->state().rop2);
    const PenInfo pen = selectedPen(d);
    if (!pen.none) {
        // polyline does not close a shape itself, whereas fillPolygon joins the last point to the
        // first on its own.
        pts.push_back(pts.front());
        raster::polyline(*t.surface, *t.clip, pts, pen.pixel, pen.width, d->state().rop2);
    }
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* d = dcOf(dc);
    if (!d)
        return FALSE;
    Target t = targetOf(d);
    if (!t || right <= left || bottom <= top)
        return TRUE;
    const PenInfo pen = selectedPen(d);
    raster::Paint paint;
    bool hollow = false;
    const int inset = pen.none ? 0 : 1;
    if (selectedBrush(d, paint, hollow) && !hollow) {
        // With a pen, the fill stays inside the one-pixel border: for left 0 and right 10 it
        // covers columns 1 to 8, and the border takes 0 and 9. With a null pen the inset is 0 and
        // the fill covers columns 0 to 8.
        const RECT inner = d->toSurface(RECT{left + inset, top + inset, right - 1, bottom - 1});
        raster::fillRect(*t.surface, *t.clip, inner, paint, d->state().rop2);
    }
    if (!pen.none) {
        if (pen.width == 1) {
            raster::Paint p{pen.pixel, nullptr};
            frame(t, d, RECT{left, top, right, bottom}, p, d->state().rop2);
        } else {
            // The corners are pixel positions, hence right - 1 and bottom - 1, and the first is
            // repeated to close the outline. Drawing all four sides as one polyline keeps the
            // corners from being combined twice under the DC's raster mode.
            const POINT pts[] = {
                {left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
            raster::polyline(*t.surface, *t.clip, toSurfacePoints(d, pts, 5), pen.pixel, pen.width, d->state().rop2);
        }
    }
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* d = dcOf(dc);
    if (!d)
        return FALSE;
    Target t = targetOf(d);
    if (!t)
        return TRUE;
    // An empty box needs no test here, because both ellipse functions return without drawing for
    // it.
    const RECT box = d->toSurface(RECT{left, top, right, bottom});
    raster::Paint paint;
    bool hollow = false;
    if (selectedBrush(d, paint, hollow) && !hollow)
        raster::fillEllipse(*t.surface, *t.clip, box, paint, d->state().rop2);
    const PenInfo pen = selectedPen(d);
    if (!pen.none)
        raster::frameEllipse(*t.surface, *t.clip, box, pen.pixel, pen.width, d->state().rop2);
    return TRUE;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    DeviceContext* d = dcOf(dc);
    Target t = targetOf(d);
    // d has no null check of its own: a usable target must imply a valid DC, as d is dereferenced
    // right after this.
    if (!t)
        return CLR_INVALID;
    const POINT p = d->toSurface(x, y);
    // The surface test must come before the row is indexed. A clipped pixel gives the same
    // CLR_INVALID as one outside the surface.
    if (!t.surface->contains(p.x, p.y) || !t.clip->contains(p.x, p.y))
        return CLR_INVALID;
    t.surface->row(p.y)[p.x] = toPixel(color);
    // The pixel is written directly, past the raster functions and the DC's raster mode, so the
    // change has to be reported here.
    t.surface->markDirty(RECT{p.x, p.y, p.x + 1, p.y + 1});
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    DeviceContext* d = dcOf(dc);
    Target t = targetOf(d);
    if (!t)
        return CLR_INVALID;
    const POINT p = d->toSurface(x, y);
    // Clipping applies to reading too: a pixel that exists on the surface but is clipped away
    // yields CLR_INVALID.
    if (!t.surface->contains(p.x, p.y) || !t.clip->contains(p.x, p.y))
        return CLR_INVALID;
    return lyra::toColorRef(t.surface->pixel(p.x, p.y));
}

// Paints with the brush passed in, not the selected one, and always in copy mode whatever the DC's
// raster mode is. A hollow brush counts as success and draws nothing.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DeviceContext* d = dcOf(dc);
    Target t = targetOf(d);
    if (!t || !rect)
        return 0;
    raster::Paint paint;
    bool hollow = false;
    if (!brushPaint(d, brush, paint, hollow))
        return 0;
    if (!hollow)
        raster::fillRect(*t.surface, *t.clip, d->toSurface(*rect), paint);
    return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DeviceContext* d = dcOf(dc);
    Target t = targetOf(d);
    if (!t || !rect)
        return 0;
    raster::Paint paint;
    bool hollow = false;
    if (!brushPaint(d, brush, paint, hollow))
        return 0;
    // The mode is fixed to R2_COPYPEN, so the DC's own raster mode has no effect on the frame.
    if (!hollow)
        frame(t, d, *rect, paint, R2_COPYPEN);
    return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
    DeviceContext* d = dcOf(dc);
    Target t = targetOf(d);
    if (!t || !rect)
        return FALSE;
    // R2_NOT looks only at the destination, so the 0 in the paint is irrelevant, and a second call
    // restores the pixels.
    raster::fillRect(*t.surface, *t.clip, d->toSurface(*rect), raster::Paint{0, nullptr}, R2_NOT);
    return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
    DeviceContext* d = dcOf(dc);
    Target t = targetOf(d);
    if (!t || !rect)
        return FALSE;
    // Every other pixel of the frame, inverted: drawing it twice removes it.
    const RECT s = d->toSurface(*rect);
    auto flip = [&](int x, int y) {
        if (t.surface->contains(x, y) && t.clip->contains(x, y))
            t.surface->row(y)[x] ^= 0xFFFFFF;
    };
    // Walked only where the surface is: the dots depend on x + y alone.
    const int xFrom = std::max(s.left, 0), xTo = std::min(s.right, t.surface->width());
    // The side walk skips the first and last row, since the loop over x has already done the
    // corners and a second flip would undo them. With top 0 and bottom 4 it visits rows 1 and 2.
    const int yFrom = std::max(s.top + 1, 0), yTo = std::min(s.bottom - 1, t.surface->height());
    for (int x = xFrom; x < xTo; ++x) {
        if ((x + s.top) % 2 == 0)
            flip(x, s.top);
        // In a rectangle one pixel high both edges are the same row, and flipping it again would
        // erase the dots. The side test below guards a width of one pixel likewise.
        if (s.bottom - 1 > s.top && (x + s.bottom - 1) % 2 == 0)
            flip(x, s.bottom - 1);
    }
    for (int y = yFrom; y < yTo; ++y) {
        if ((s.left + y) % 2 == 0)
            flip(s.left, y);
        if (s.right - 1 > s.left && (s.right - 1 + y) % 2 == 0)
            flip(s.right - 1, y);
    }
    t.surface->markDirty(s);
    return TRUE;
}

BOOL DrawEdge(HDC dc, LPRECT rect, UINT edge, UINT flags) {
    DeviceContext* d = dcOf(dc);
    Target t = targetOf(d);
    if (!t || !rect)
        return FALSE;
    // r is a working copy that each ring shrinks, so the order matters: outer ring, inner ring,
    // then the middle. The caller's rectangle changes only with BF_ADJUST.
    RECT r = *rect;
    auto line = [&](const RECT& area, int color) {
        raster::fillRect(*t.surface, *t.clip, d->toSurface(area), raster::Paint{toPixel(GetSysColor(color)), nullptr});
    };
    // One ring of the edge: top-left in one colour, bottom-right in another.
    auto ring = [&](int topLeft, int bottomRight) {
        // Checked for each ring, because the outer one may already have used up a small rectangle.
        if (r.right <= r.left || r.bottom <= r.top)
            return;
        if (flags & BF_TOP)
            line(RECT{r.left, r.top, r.right, r.top + 1}, topLeft);
        if (flags & BF_LEFT)
            line(RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft);
        // Bottom and right are drawn after top and left, so the top-right and bottom-left corner
        // pixels take the bottomRight colour when both sides are asked for.
        if (flags & BF_BOTTOM)
            line(RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
        if (flags & BF_RIGHT)
            line(RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
        // Only the sides that were drawn move inwards, and only once all are drawn, so they share
        // the same corners. From 0,0,10,10 all four flags leave 1,1,9,9, while BF_TOP alone leaves
        // 0,1,10,10.
        if (flags & BF_TOP)
            ++r.top;
        if (flags & BF_LEFT)
            ++r.left;
        if (flags & BF_BOTTOM)
            --r.bottom;
        if (flags & BF_RIGHT)
            --r.right;
    };
    const UINT outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
    const UINT inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);
    // Monochrome edges are one ring thick, even when both an outer and an inner edge are
    // requested.
    if (flags & BF_MONO) {
        if (outer || inner)
            ring(COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    } else if (flags & BF_FLAT) {
        if (outer)
            ring(COLOR_3DSHADOW, COLOR_3DSHADOW);
        if (inner)
            ring(COLOR_3DFACE, COLOR_3DFACE);
    } else {
        // BF_SOFT exchanges the two light colours of raised edges, or the two dark ones of sunken
        // edges, on the top-left side only. If both the raised and sunken bit of a pair are set,
        // neither comparison matches and that ring is not drawn.
        if (outer == BDR_RAISEDOUTER)
            ring((flags & BF_SOFT) ? COLOR_3DHILIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW);
        else if (outer == BDR_SUNKENOUTER)
            ring((flags & BF_SOFT) ? COLOR_3DDKSHADOW : COLOR_3DSHADOW, COLOR_3DHILIGHT);
        if (inner == BDR_RAISEDINNER)
            ring((flags & BF_SOFT) ? COLOR_3DLIGHT : COLOR_3DHILIGHT, COLOR_3DSHADOW);
        else if (inner == BDR_SUNKENINNER)
            ring((flags & BF_SOFT) ? COLOR_3DSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    }
    // r is now what the rings left over, so the fill cannot cover them.
    if (flags & BF_MIDDLE)
        line(r, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE);
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}
