// The GDI functions of bitmaps and block transfers: BitBlt, StretchBlt and
// PatBlt through one raster-operation loop.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>

#include "platform/win32/WinGdi.h"
#include "platform/win32/WinUser.h"
#include "platform/win32/gdi/Bitmaps.h"
#include "platform/win32/gdi/GdiApi.h"
#include "platform/win32/gdi/GdiObject.h"

using lyra::DeviceContext;
using lyra::GdiObject;
using lyra::Surface;
using lyra::toPixel;
using namespace lyra::gdiapi;
namespace raster = lyra::raster;

namespace {

// White bits of a monochrome source take the destination's background colour and black bits its
// text colour.
DWORD monoToColor(DWORD pixel, DeviceContext* dest) {
    return (pixel & 0xFFFFFF) ? toPixel(dest->state().bkColor) : toPixel(dest->state().textColor);
}

// The reverse direction uses the source DC: pixels in its background colour turn white and
// everything else turns black.
DWORD colorToMono(DWORD pixel, DeviceContext* source) {
    return (pixel & 0xFFFFFF) == toPixel(source->state().bkColor) ? 0xFFFFFF : 0;
}

// x + extent, held within what a coordinate can be.
int farEdge(int x, int extent) {
    // Added in 64 bits, so 10 + INT_MAX gives INT_MAX instead of wrapping to a negative edge.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{x} + extent, INT_MIN, INT_MAX));
}

} // namespace

// Two paths share the setup: a row-wise copy for unscaled SRCCOPY between different colour
// surfaces, and a per-pixel loop for everything else. The general path snapshots the source first
// and then scales, converts between monochrome and colour, and applies the raster operation. Fails
// when the destination has no surface, or when the operation needs a source and there is none.
BOOL lyra::gdiapi::blit(HDC destDc, int x, int y, int width, int height, HDC sourceDc, int sx, int sy, int sw, int sh,
                        DWORD rop) {
    DeviceContext* dest = dcOf(destDc);
    Target t = targetOf(dest);
    if (!t)
        return FALSE;
    const DWORD op = (rop >> 16) & 0xFF;
    // The operation byte is a truth table in which the source bit picks between the pairs under
    // mask 0x33 and those two places higher. If both halves match, the source has no effect.
    // SRCCOPY (0xCC) compares 0x33 with 0 and needs one; PATCOPY (0xF0) compares 0x30 with 0x30
    // and does not.
    const bool needsSource = ((op >> 2) & 0x33) != (op & 0x33);
    DeviceContext* source = needsSource ? dcOf(sourceDc) : nullptr;
    Surface* src = source ? source->target() : nullptr;
    if (needsSource && !src)
        return FALSE;
    raster::Paint pattern;
    bool hollow = false;
    selectedBrush(dest, pattern, hollow);

    const RECT area = dest->toSurface(RECT{x, y, farEdge(x, width), farEdge(y, height)});
    // The common case, a plain copy between two colour surfaces, row by row.
    if (src && src != t.surface && rop == SRCCOPY && width == sw && height == sh && !src->monochrome &&
        !t.surface->monochrome) {
        // From here on, a source pixel is found by subtracting the area's corner and adding
        // `from`. With area.left 100 and from.x 20, a source 50 wide covers destination x 80 to
        // 130, so copying stops at 130 and the pixels beyond keep their old values.
        const POINT from = source->toSurface(sx, sy);
        for (const RECT& c : t.clip->rects()) {
            RECT r = lyra::intersection(lyra::intersection(c, area), t.surface->bounds());
            // Only where the source has pixels.
            r = lyra::intersection(r, lyra::offsetBy(src->bounds(), area.left - from.x, area.top - from.y));
            for (int py = r.top; py < r.bottom; ++py) {
                const DWORD* in = src->row(py - area.top + from.y) + (r.left - area.left + from.x);
                std::copy(in, in + (r.right - r.left), t.surface->row(py) + r.left);
            }
            t.surface->markDirty(r);
        }
        return TRUE;
    }
    // A copy of the source, so that blitting a surface onto itself reads
    // what was there before.
    // Only the part of the source rectangle the source surface has is copied
    // (`copied`, relative to the source rectangle); the rest reads as black.
    Surface copy;
    RECT copied{};
    if (src) {
        const POINT so = source->toSurface(sx, sy);
        // A negative extent counts as 0, which makes the wanted rectangle empty instead of
        // inverted.
        const RECT wanted = lyra::intersection(
            RECT{so.x, so.y, farEdge(so.x, std::max(sw, 0)), farEdge(so.y, std::max(sh, 0))}, src->bounds());
        // For a source x of -5 and sw 20, columns 0 to 15 of the surface are wanted and `copied`
        // spans 5 to 20: source column 5 is column 0 of the copy.
        copied = lyra::offsetBy(wanted, -so.x, -so.y);
        copy = Surface(wanted.right - wanted.left, wanted.bottom - wanted.top);
        for (int j = 0; j < copy.height(); ++j)
            std::copy_n(src->row(wanted.top + j) + wanted.left, copy.width(), copy.row(j));
        copy.monochrome = src->monochrome;
    }
    const bool destMono = t.surface->monochrome;
    for (const RECT& c : t.clip->rects()) {
        const RECT r = lyra::intersection(lyra::intersection(c, area), t.surface->bounds());
        for (int py = r.top; py < r.bottom; ++py) {
            DWORD* row = t.surface->row(py);
            for (int px = r.left; px < r.right; ++px) {
                DWORD s = 0;
                if (src) {
                    // Nearest source column, rounded down: with width 10 and sw 5, offset 7 reads
                    // column 3. The product is taken in 64 bits so that large extents cannot
                    // overflow.
                    const std::int64_t i =
                        width == sw ? px - area.left : std::int64_t{px - area.left} * sw / std::max(width, 1);
                    const std::int64_t j =
                        height == sh ? py - area.top : std::int64_t{py - area.top} * sh / std::max(height, 1);
                    // A pixel that maps outside sw x sh is left as it was, whereas one inside it
                    // but off the source surface goes on with s at 0.
                    if (i < 0 || j < 0 || i >= sw || j >= sh)
                        continue;
                    if (i >= copied.left && i < copied.right && j >= copied.top && j < copied.bottom)
                        s = copy.row(static_cast<int>(j - copied.top))[i - copied.left];
                    // Conversion happens just when the two surfaces differ in kind. It also
                    // applies to the pixels that read as 0, so off-surface parts of a monochrome
                    // source come out in the text colour.
                    if (copy.monochrome && !destMono)
                        s = monoToColor(s, dest);
                    else if (!copy.monochrome && destMono)
                        s = colorToMono(s, source);
                }
                DWORD result = raster::rop3(rop, pattern.at(px, py), s, row[px]);
                // A monochrome surface must hold nothing but 0 and 0xFFFFFF. The channel sum is
                // cut at 384: grey 128 gives 384 and turns white, grey 127 gives 381 and turns
                // black.
                if (destMono)
                    result = (((result >> 16) & 0xFF) + ((result >> 8) & 0xFF) + (result & 0xFF)) >= 384 ? 0xFFFFFF : 0;
                row[px] = result;
            }
        }
        t.surface->markDirty(r);
    }
    return TRUE;
}

// ---- bitmaps -------------------------------------------------------------------------------

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    // Zero sizes pass this check. Capping both sides at 16384 also keeps the stride and offset
    // sums below within an int.
    if (width < 0 || height < 0 || width > 16384 || height > 16384 || planes != 1)
        return nullptr;
    auto s = std::make_shared<Surface>(width, height, bitsPerPixel == 1 ? 0 : 0);
    s->monochrome = bitsPerPixel == 1;
    const auto* in = static_cast<const BYTE*>(bits);
    if (in && bitsPerPixel == 1) {
        // A width of 17 needs 4 bytes a row. The leftmost pixel is the highest bit: x = 10 is mask
        // 0x20 of byte 1, and a set bit becomes white.
        const int stride = ((width + 15) / 16) * 2; // rows are WORD aligned
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                s->row(y)[x] = (in[y * stride + x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0;
    } else if (in && bitsPerPixel == 24) {
        // Three pixels take 9 bytes and are padded to 10.
        const int stride = ((width * 3 + 1) / 2) * 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const BYTE* p = in + y * stride + x * 3; // blue, green, red
                // Surface pixels hold red in the high byte and blue in the low one, the opposite
                // of a COLORREF, which is why colours elsewhere pass through toPixel.
                s->row(y)[x] = (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
            }
    } else if (in && bitsPerPixel == 32) {
        // Four bytes a pixel need no row padding. The fourth byte is ignored.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const BYTE* p = in + (y * width + x) * 4;
                s->row(y)[x] = (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
            }
    }
    return static_cast<HBITMAP>(lyra::addGdiObject(GdiObject{lyra::BitmapData{std::move(s)}}));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    DeviceContext* d = dcOf(dc);
    // A memory DC that still holds its first bitmap is monochrome, and so is
    // what it is compatible with.
    const bool mono = d && d->isMemory() && d->target() && d->target()->monochrome;
    // A null or unknown DC also gives a 32-bit bitmap.
    return CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
}

// Accepts integer resource ids and refuses string names. The resource is rendered anew on every
// call, and each result gets its own handle.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const auto id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    const lyra::BitmapResource* r = lyra::findBitmap(instance, id);
    if (!r)
        return nullptr;
    auto s = lyra::renderBitmapResource(*r);
    if (!s)
        return nullptr;
    return static_cast<HBITMAP>(lyra::addGdiObject(GdiObject{lyra::BitmapData{std::move(s)}}));
}

BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size) {
    auto o = lyra::gdiObject(bitmap);
    auto* b = o ? o->as<lyra::BitmapData>() : nullptr;
    if (!b || !size)
        return FALSE;
    *size = SIZE{b->surface->width(), b->surface->height()};
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
    // Passing the destination size as the source size is what turns scaling off in blit.
    return blit(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD rop) {
    // Negative extents are refused rather than mirrored.
    if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0)
        return FALSE;
    return blit(dest, x, y, width, height, source, sx, sy, sw, sh, rop);
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    // With no source DC, an operation that depends on a source fails inside blit.
    return blit(dc, x, y, width, height, nullptr, 0, 0, width, height, rop);
}
