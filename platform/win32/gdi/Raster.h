#pragma once
// Rasterising into a surface within a clip area: raster operations, fills,
// lines of any width, polygons and ellipses. Every primitive touches each of
// its pixels once, so XOR drawing twice restores what was there.

#include <vector>

#include "platform/win32/gdi/Region.h"
#include "platform/win32/gdi/Surface.h"

namespace lyra::raster {

// Binary raster operation (R2_*) of pen P and destination D.
DWORD rop2(int mode, DWORD pen, DWORD dest);
// Ternary raster operation: bits 16-23 of the code, indexed by P S D.
DWORD rop3(DWORD code, DWORD pattern, DWORD source, DWORD dest);

// Where to take a fill's colour: one pixel, or a pattern tiled from the
// surface origin.
struct Paint {
    DWORD pixel = 0;
    const Surface* pattern = nullptr;
    DWORD at(int x, int y) const;
};

void fillRect(Surface& s, const Region& clip, const RECT& r, const Paint& paint, int mode = 13 /* R2_COPYPEN */);
// The line from a to b; the end point itself only when lastPoint. Width 1
// is a one-pixel line, wider pens are round.
void line(Surface& s, const Region& clip, POINT a, POINT b, DWORD pixel, int width, int mode, bool lastPoint);
// Joined segments as one primitive (each pixel once, even where they meet).
void polyline(Surface& s, const Region& clip, const std::vector<POINT>& points, DWORD pixel, int width, int mode);
// Even-odd interior of a closed outline.
void fillPolygon(Surface& s, const Region& clip, const std::vector<POINT>& points, const Paint& paint, int mode);
void fillEllipse(Surface& s, const Region& clip, const RECT& box, const Paint& paint, int mode);
void frameEllipse(Surface& s, const Region& clip, const RECT& box, DWORD pixel, int width, int mode);

} // namespace lyra::raster
