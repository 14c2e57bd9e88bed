// The GDI functions of objects: stock objects, pens, brushes and bitmaps as
// objects, their selection into a DC and their deletion.

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/win32/WinGdi.h"
#include "platform/win32/gdi/GdiApi.h"
#include "platform/win32/gdi/GdiObject.h"

using lyra::DeviceContext;
using lyra::GdiObject;
using lyra::Surface;
using lyra::toPixel;
using namespace lyra::gdiapi;
namespace raster = lyra::raster;

// ---- objects ---------------------------------------------------------------------------

HGDIOBJ GetStockObject(int index) {
    // The default bitmap has an index within the table but is refused here, so its handle is never
    // given out through this call.
    if (index < 0 || index >= kStockCount || index == kDefaultBitmapStock)
        return nullptr;
    return stockObjects()[static_cast<std::size_t>(index)];
}

// Fonts, pens, brushes and bitmaps go through DeviceContext::select, which reports the handle it
// replaced. A null result means that the DC or object was unknown or the bitmap was refused.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* d = dcOf(dc);
    auto o = lyra::gdiObject(object);
    if (!d || !o)
        return nullptr;
    // A region is not held by the DC like the other kinds: it becomes the clip area, and the
    // returned "handle" is really the integer result of SelectClipRgn.
    if (auto* region = o->as<lyra::RegionData>()) {
        return reinterpret_cast<HGDIOBJ>(static_cast<INT_PTR>(SelectClipRgn(dc, static_cast<HRGN>(object))));
        (void)region;
    }
    // The handle comparison lets a bitmap be selected again into the DC that already holds it,
    // although its count is then above zero.
    if (o->as<lyra::BitmapData>()) {
        // A bitmap goes into one memory DC at a time.
        if (!d->isMemory() || (o->selected > 0 && d->state().bitmapHandle != object))
            return nullptr;
    }
    HGDIOBJ previous = nullptr;
    d->select(std::move(o), object, &previous);
    return previous;
}

// A stock object reports success but stays in the table, and an object still selected in a DC is
// refused. The final erase can still fail if another thread removed the handle after the lookup.
BOOL DeleteObject(HGDIOBJ object) {
    auto o = lyra::gdiObject(object);
    if (!o)
        return FALSE;
    if (o->stock)
        return TRUE;
    if (o->selected > 0)
        return FALSE;
    return lyra::removeGdiObject(object) ? TRUE : FALSE;
}

// DC handles are tried first, through dcOf, because the object lookup below only yields the five
// kinds of GdiObject.
DWORD GetObjectType(HGDIOBJ object) {
    if (dcOf(static_cast<HDC>(object)))
        return dcOf(static_cast<HDC>(object))->isMemory() ? OBJ_MEMDC : OBJ_DC;
    auto o = lyra::gdiObject(object);
    if (!o)
        return 0;
    if (o->as<lyra::PenData>())
        return OBJ_PEN;
    if (o->as<lyra::BrushData>())
        return OBJ_BRUSH;
    if (o->as<lyra::FontData>())
        return OBJ_FONT;
    if (o->as<lyra::BitmapData>())
        return OBJ_BITMAP;
    // Four of the variant's five kinds are ruled out by now, so this must be a region. A newly
    // added kind needs its own test above, or it would be reported as a region.
    return OBJ_REGION;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    DeviceContext* d = dcOf(dc);
    if (!d)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
        return d->state().penHandle;
    case OBJ_BRUSH:
        return d->state().brushHandle;
    case OBJ_FONT:
        return d->state().fontHandle;
    case OBJ_BITMAP:
        return d->state().bitmapHandle;
    default:
        return nullptr;
    }
}

HPEN CreatePen(int style, int width, COLORREF color) {
    // Width 0 or below becomes 1, and the top byte of the colour is dropped: 0x02FF8000 is stored
    // as 0xFF8000.
    return static_cast<HPEN>(lyra::addGdiObject(GdiObject{lyra::PenData{style, std::max(width, 1), color & 0xFFFFFF}}));
}

HBRUSH CreateSolidBrush(COLORREF color) {
    // The -1 makes colorNow return the fixed colour instead of asking for a system colour.
    return static_cast<HBRUSH>(lyra::addGdiObject(GdiObject{lyra::BrushData{BS_SOLID, color & 0xFFFFFF, -1, nullptr}}));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush)
        return nullptr;
    return static_cast<HBRUSH>(
        lyra::addGdiObject(GdiObject{lyra::BrushData{brush->lbStyle, brush->lbColor & 0xFFFFFF, -1, nullptr}}));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    auto o = lyra::gdiObject(bitmap);
    auto* b = o ? o->as<lyra::BitmapData>() : nullptr;
    if (!b)
        return nullptr;
    auto pattern = std::make_shared<Surface>(*b->surface); // the brush keeps its own copy
    // Pixels of a monochrome bitmap are normalised to pure black or white: 0x000001 becomes
    // 0xFFFFFF, and only 0 stays 0.
    if (pattern->monochrome)
        for (int y = 0; y < pattern->height(); ++y)
            for (int x = 0; x < pattern->width(); ++x)
                pattern->row(y)[x] = (pattern->pixel(x, y) & 0xFFFFFF) ? 0xFFFFFF : 0;
    return static_cast<HBRUSH>(lyra::addGdiObject(GdiObject{lyra::BrushData{BS_SOLID, 0, -1, std::move(pattern)}}));
}

int GetObject(HGDIOBJ object, int size, LPVOID out) {
    auto o = lyra::gdiObject(object);
    if (!o)
        return 0;
    // With no buffer the answer is the size needed; a buffer that is too small gets 0 and no
    // partial copy. A larger one has only the first n bytes written.
    auto give = [&](const auto& value) {
        const int n = static_cast<int>(sizeof value);
        if (!out)
            return n;
        if (size < n)
            return 0;
        std::memcpy(out, &value, sizeof value);
        return n;
    };
    if (auto* p = o->as<lyra::PenData>())
        return give(LOGPEN{static_cast<UINT>(p->style), POINT{p->width, 0}, p->color});
    // A system-colour brush reports the colour it has at this moment, not the one stored in it.
    if (auto* b = o->as<lyra::BrushData>())
        return give(LOGBRUSH{b->style, b->colorNow(), 0});
    if (auto* f = o->as<lyra::FontData>())
        return give(f->logFont);
    if (auto* b = o->as<lyra::BitmapData>()) {
        const Surface& s = *b->surface;
        // Monochrome rows are counted in whole 16-bit words, so 17 pixels give ((17 + 15) / 16) *
        // 2 = 4 bytes; at 32 bits the same width gives 68.
        return give(BITMAP{0, s.width(), s.height(), s.monochrome ? ((s.width() + 15) / 16) * 2 : s.width() * 4, 1,
                           static_cast<WORD>(s.monochrome ? 1 : 32), nullptr});
    }
    // Regions end here, as there is no structure to give for them.
    return 0;
}
