// The Win32 GDI functions over DeviceContext, GdiObject and Raster.

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "platform/win32/WinGdi.h"
#include "platform/win32/WinSystem.h"
#include "platform/win32/WinUser.h"
#include "platform/win32/gdi/Bitmaps.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/GdiObject.h"
#include "platform/win32/gdi/Raster.h"
#include "platform/win32/input/Caret.h"
#include "platform/win32/text/FontInstance.h"
#include "platform/win32/window/Window.h"

using lyra::DeviceContext;
using lyra::GdiObject;
using lyra::Surface;
using lyra::toPixel;
namespace raster = lyra::raster;

namespace {

constexpr int kDefaultBitmapStock = 21; // the 1 x 1 bitmap memory DCs start with

struct Stock {
    std::array<HGDIOBJ, 22> objects{};
};

LOGFONT guiFont() {
    NONCLIENTMETRICS m{};
    m.cbSize = sizeof m;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
    return m.lfMessageFont;
}

const Stock& stock() {
    static const Stock s = [] {
        Stock st;
        auto brush = [](COLORREF c, UINT style = BS_SOLID) {
            return lyra::addGdiObject(GdiObject{lyra::BrushData{style, c, -1, nullptr}, true});
        };
        auto pen = [](int style, COLORREF c) {
            return lyra::addGdiObject(GdiObject{lyra::PenData{style, 1, c}, true});
        };
        st.objects[WHITE_BRUSH] = brush(RGB(255, 255, 255));
        st.objects[LTGRAY_BRUSH] = brush(RGB(192, 192, 192));
        st.objects[GRAY_BRUSH] = brush(RGB(128, 128, 128));
        st.objects[DKGRAY_BRUSH] = brush(RGB(64, 64, 64));
        st.objects[BLACK_BRUSH] = brush(RGB(0, 0, 0));
        st.objects[NULL_BRUSH] = brush(0, BS_NULL);
        st.objects[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
        st.objects[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
        st.objects[NULL_PEN] = pen(PS_NULL, 0);
        const LOGFONT lf = guiFont();
        st.objects[SYSTEM_FONT] = lyra::addGdiObject(GdiObject{lyra::FontData{lf, nullptr}, true});
        st.objects[DEFAULT_GUI_FONT] = lyra::addGdiObject(GdiObject{lyra::FontData{lf, nullptr}, true});
        st.objects[DC_BRUSH] = brush(RGB(255, 255, 255));
        st.objects[DC_PEN] = pen(PS_SOLID, 0);
        auto bitmap = std::make_shared<Surface>(1, 1, 0xFFFFFF);
        bitmap->monochrome = true;
        st.objects[kDefaultBitmapStock] = lyra::addGdiObject(GdiObject{lyra::BitmapData{bitmap}, true});
        return st;
    }();
    return s;
}

DeviceContext* dcOf(HDC dc) { return lyra::deviceContext(dc); }

// A brush handle, or a system colour index + 1 in its place.
bool brushPaint(DeviceContext* dc, HBRUSH brush, raster::Paint& paint, bool& hollow) {
    hollow = false;
    const auto value = reinterpret_cast<UINT_PTR>(brush);
    if (value > 0 && value <= static_cast<UINT_PTR>(COLOR_COUNT)) {
        paint.pixel = toPixel(GetSysColor(static_cast<int>(value) - 1));
        return true;
    }
    auto object = lyra::gdiObject(brush);
    auto* b = object ? object->as<lyra::BrushData>() : nullptr;
    if (!b)
        return false;
    if (b->style == BS_NULL) {
        hollow = true;
        return true;
    }
    paint.pixel = toPixel(brush == GetStockObject(DC_BRUSH) && dc ? dc->state().dcBrushColor : b->colorNow());
    paint.pattern = b->pattern.get();
    return true;
}

bool selectedBrush(DeviceContext* dc, raster::Paint& paint, bool& hollow) {
    return brushPaint(dc, static_cast<HBRUSH>(dc->state().brushHandle), paint, hollow);
}

struct PenInfo {
    bool none = true;
    DWORD pixel = 0;
    int width = 1;
};

PenInfo selectedPen(DeviceContext* dc) {
    PenInfo info;
    auto* p = dc->state().pen ? dc->state().pen->as<lyra::PenData>() : nullptr;
    if (!p || p->style == PS_NULL)
        return info;
    info.none = false;
    info.pixel = toPixel(dc->state().penHandle == GetStockObject(DC_PEN) ? dc->state().dcPenColor : p->color);
    info.width = std::max(p->width, 1);
    return info;
}

// Which drawing goes where: the DC's surface and its clip, or nothing.
struct Target {
    Surface* surface = nullptr;
    const lyra::Region* clip = nullptr;
    explicit operator bool() const { return surface && clip; }
};

Target targetOf(DeviceContext* dc) {
    if (!dc)
        return {};
    Surface* s = dc->target();
    if (!s)
        return {};
    return Target{s, &dc->clip()};
}

DWORD monoToColor(DWORD pixel, DeviceContext* dest) {
    return (pixel & 0xFFFFFF) ? toPixel(dest->state().bkColor) : toPixel(dest->state().textColor);
}

DWORD colorToMono(DWORD pixel, DeviceContext* source) {
    return (pixel & 0xFFFFFF) == toPixel(source->state().bkColor) ? 0xFFFFFF : 0;
}

// x + extent, held within what a coordinate can be.
int farEdge(int x, int extent) {
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{x} + extent, INT_MIN, INT_MAX));
}

BOOL blit(HDC destDc, int x, int y, int width, int height, HDC sourceDc, int sx, int sy, int sw, int sh, DWORD rop) {
    DeviceContext* dest = dcOf(destDc);
    Target t = targetOf(dest);
    if (!t)
        return FALSE;
    const DWORD op = (rop >> 16) & 0xFF;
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
        const RECT wanted = lyra::intersection(
            RECT{so.x, so.y, farEdge(so.x, std::max(sw, 0)), farEdge(so.y, std::max(sh, 0))}, src->bounds());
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
                    const std::int64_t i =
                        width == sw ? px - area.left : std::int64_t{px - area.left} * sw / std::max(width, 1);
                    const std::int64_t j =
                        height == sh ? py - area.top : std::int64_t{py - area.top} * sh / std::max(height, 1);
                    if (i < 0 || j < 0 || i >= sw || j >= sh)
                        continue;
                    if (i >= copied.left && i < copied.right && j >= copied.top && j < copied.bottom)
                        s = copy.row(static_cast<int>(j - copied.top))[i - copied.left];
                    if (copy.monochrome && !destMono)
                        s = monoToColor(s, dest);
                    else if (!copy.monochrome && destMono)
                        s = colorToMono(s, source);
                }
                DWORD result = raster::rop3(rop, pattern.at(px, py), s, row[px]);
                if (destMono)
                    result = (((result >> 16) & 0xFF) + ((result >> 8) & 0xFF) + (result & 0xFF)) >= 384 ? 0xFFFFFF : 0;
                row[px] = result;
            }
        }
        t.surface->markDirty(r);
    }
    return TRUE;
}

void frame(Target& t, DeviceContext* dc, const RECT& r, const raster::Paint& paint, int mode) {
    const RECT s = dc->toSurface(r);
    if (lyra::isEmpty(s))
        return;
    raster::fillRect(*t.surface, *t.clip, RECT{s.left, s.top, s.right, s.top + 1}, paint, mode);
    if (s.bottom - s.top > 1)
        raster::fillRect(*t.surface, *t.clip, RECT{s.left, s.bottom - 1, s.right, s.bottom}, paint, mode);
    raster::fillRect(*t.surface, *t.clip, RECT{s.left, s.top + 1, s.left + 1, s.bottom - 1}, paint, mode);
    if (s.right - s.left > 1)
        raster::fillRect(*t.surface, *t.clip, RECT{s.right - 1, s.top + 1, s.right, s.bottom - 1}, paint, mode);
}

} // namespace

namespace lyra {
HGDIOBJ defaultBitmapHandle() { return stock().objects[kDefaultBitmapStock]; }
} // namespace lyra

// ---- device contexts ------------------------------------------------------------------

static HDC makeWindowDc(HWND hwnd, bool whole) {
    if (hwnd && !IsWindow(hwnd))
        return nullptr;
    stock();
    return lyra::addDeviceContext(std::make_unique<DeviceContext>(hwnd, whole, false));
}

HDC GetDC(HWND hwnd) { return makeWindowDc(hwnd, false); }
HDC GetWindowDC(HWND hwnd) { return makeWindowDc(hwnd, true); }

int ReleaseDC(HWND, HDC dc) {
    DeviceContext* d = dcOf(dc);
    if (!d || d->isMemory())
        return 0;
    lyra::removeDeviceContext(dc);
    return 1;
}

HWND WindowFromDC(HDC dc) {
    DeviceContext* d = dcOf(dc);
    return d ? d->window() : nullptr;
}

HDC CreateCompatibleDC(HDC) {
    stock();
    auto dc = std::make_unique<DeviceContext>(nullptr, false, true);
    dc->state().bitmap = lyra::gdiObject(lyra::defaultBitmapHandle());
    ++dc->state().bitmap->selected;
    dc->state().bitmapHandle = lyra::defaultBitmapHandle();
    return lyra::addDeviceContext(std::move(dc));
}

BOOL DeleteDC(HDC dc) {
    DeviceContext* d = dcOf(dc);
    if (!d)
        return FALSE;
    lyra::removeDeviceContext(dc);
    return TRUE;
}

int SaveDC(HDC dc) {
    DeviceContext* d = dcOf(dc);
    return d ? d->save() : 0;
}

BOOL RestoreDC(HDC dc, int level) {
    DeviceContext* d = dcOf(dc);
    return d && d->restore(level) ? TRUE : FALSE;
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    lyra::Window* w = lyra::findWindow(hwnd);
    if (!w || !paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    if (w->frameNeeded) {
        w->frameNeeded = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = lyra::findWindow(hwnd)))
            return nullptr;
    }
    lyra::hideCaretForPaint(hwnd);
    lyra::Region update = w->update;
    const bool erase = w->eraseNeeded;
    w->update = lyra::Region();
    w->eraseNeeded = false;
    w->internalPaint = false;
    paint->rcPaint = update.bounds();
    HDC dc = GetDC(hwnd);
    DeviceContext* d = dcOf(dc);
    const POINT so = lyra::surfaceOrigin(*w);
    update.offset(so.x + w->client.left, so.y + w->client.top);
    d->limitTo(update);
    paint->hdc = dc;
    if (erase)
        paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint)
        return FALSE;
    ReleaseDC(hwnd, paint->hdc);
    lyra::showCaretAfterPaint(hwnd);
    return TRUE;
}

int GetDeviceCaps(HDC, int index) {
    switch (index) {
    case HORZRES:
        return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES:
        return GetSystemMetrics(SM_CYSCREEN);
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
}

// ---- objects ---------------------------------------------------------------------------

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index >= static_cast<int>(stock().objects.size()) || index == kDefaultBitmapStock)
        return nullptr;
    return stock().objects[static_cast<std::size_t>(index)];
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* d = dcOf(dc);
    auto o = lyra::gdiObject(object);
    if (!d || !o)
        return nullptr;
    if (auto* region = o->as<lyra::RegionData>()) {
        return reinterpret_cast<HGDIOBJ>(static_cast<INT_PTR>(SelectClipRgn(dc, static_cast<HRGN>(object))));
        (void)region;
    }
    if (o->as<lyra::BitmapData>()) {
        // A bitmap goes into one memory DC at a time.
        if (!d->isMemory() || (o->selected > 0 && d->state().bitmapHandle != object))
            return nullptr;
    }
    HGDIOBJ previous = nullptr;
    d->select(std::move(o), object, &previous);
    return previous;
}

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
    return 8; // OBJ_REGION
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
    return static_cast<HPEN>(lyra::addGdiObject(GdiObject{lyra::PenData{style, std::max(width, 1), color & 0xFFFFFF}}));
}

HBRUSH CreateSolidBrush(COLORREF color) {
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
    if (auto* b = o->as<lyra::BrushData>())
        return give(LOGBRUSH{b->style, b->colorNow(), 0});
    if (auto* f = o->as<lyra::FontData>())
        return give(f->logFont);
    if (auto* b = o->as<lyra::BitmapData>()) {
        const Surface& s = *b->surface;
        return give(BITMAP{0, s.width(), s.height(), s.monochrome ? ((s.width() + 15) / 16) * 2 : s.width() * 4, 1,
                           static_cast<WORD>(s.monochrome ? 1 : 32), nullptr});
    }
    return 0;
}

// ---- colours and modes --------------------------------------------------------------------

#define LYRA_DC_FIELD(getter, setter, type, field, invalid)                                                            \
    type setter(HDC dc, type value) {                                                                                  \
        DeviceContext* d = dcOf(dc);                                                                                   \
        if (!d)                                                                                                        \
            return invalid;                                                                                            \
        const type old = d->state().field;                                                                             \
        d->state().field = value;                                                                                      \
        return old;                                                                                                    \
    }                                                                                                                  \
    type getter(HDC dc) {                                                                                              \
        DeviceContext* d = dcOf(dc);                                                                                   \
        return d ? d->state().field : invalid;                                                                         \
    }

LYRA_DC_FIELD(GetTextColor, SetTextColor, COLORREF, textColor, CLR_INVALID)
LYRA_DC_FIELD(GetBkColor, SetBkColor, COLORREF, bkColor, CLR_INVALID)
LYRA_DC_FIELD(GetBkMode, SetBkMode, int, bkMode, 0)
LYRA_DC_FIELD(GetROP2, SetROP2, int, rop2, 0)
LYRA_DC_FIELD(GetTextAlign, SetTextAlign, UINT, textAlign, 0xFFFFFFFF)
#undef LYRA_DC_FIELD

COLORREF SetDCPenColor(HDC dc, COLORREF color) {
    DeviceContext* d = dcOf(dc);
    if (!d)
        return CLR_INVALID;
    return std::exchange(d->state().dcPenColor, color);
}

COLORREF SetDCBrushColor(HDC dc, COLORREF color) {
    DeviceContext* d = dcOf(dc);
    if (!d)
        return CLR_INVALID;
    return std::exchange(d->state().dcBrushColor, color);
}

// ---- lines and shapes ------------------------------------------------------------------

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    DeviceContext* d = dcOf(dc);
    if (!d)
        return FALSE;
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
    d->state().position = POINT{x, y};
    const PenInfo pen = selectedPen(d);
    if (!t || pen.none)
        return TRUE;
    raster::line(*t.surface, *t.clip, d->toSurface(from.x, from.y), d->toSurface(x, y), pen.pixel, pen.width,
                 d->state().rop2, false);
    return TRUE;
}

static std::vector<POINT> toSurfacePoints(DeviceContext* d, const POINT* points, int count) {
    std::vector<POINT> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back(d->toSurface(points[i].x, points[i].y));
    return out;
}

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
    std::vector<POINT> all{d->state().position};
    all.insert(all.end(), points, points + count);
    d->state().position = points[count - 1];
    return Polyline(dc, all.data(), static_cast<int>(all.size()));
}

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
        const RECT inner = d->toSurface(RECT{left + inset, top + inset, right - 1, bottom - 1});
        raster::fillRect(*t.surface, *t.clip, inner, paint, d->state().rop2);
    }
    if (!pen.none) {
        if (pen.width == 1) {
            raster::Paint p{pen.pixel, nullptr};
            frame(t, d, RECT{left, top, right, bottom}, p, d->state().rop2);
        } else {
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
    if (!t)
        return CLR_INVALID;
    const POINT p = d->toSurface(x, y);
    if (!t.surface->contains(p.x, p.y) || !t.clip->contains(p.x, p.y))
        return CLR_INVALID;
    t.surface->row(p.y)[p.x] = toPixel(color);
    t.surface->markDirty(RECT{p.x, p.y, p.x + 1, p.y + 1});
    return color & 0xFFFFFF;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    DeviceContext* d = dcOf(dc);
    Target t = targetOf(d);
    if (!t)
        return CLR_INVALID;
    const POINT p = d->toSurface(x, y);
    if (!t.surface->contains(p.x, p.y) || !t.clip->contains(p.x, p.y))
        return CLR_INVALID;
    return lyra::toColorRef(t.surface->pixel(p.x, p.y));
}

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
    if (!hollow)
        frame(t, d, *rect, paint, R2_COPYPEN);
    return 1;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
    DeviceContext* d = dcOf(dc);
    Target t = targetOf(d);
    if (!t || !rect)
        return FALSE;
    raster::fillRect(*t.surface, *t.clip, d->toSurface(*rect), raster::Paint{0, nullptr}, R2_NOT);
    return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    return blit(dc, x, y, width, height, nullptr, 0, 0, width, height, rop);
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
    const int yFrom = std::max(s.top + 1, 0), yTo = std::min(s.bottom - 1, t.surface->height());
    for (int x = xFrom; x < xTo; ++x) {
        if ((x + s.top) % 2 == 0)
            flip(x, s.top);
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
    RECT r = *rect;
    auto line = [&](const RECT& area, int color) {
        raster::fillRect(*t.surface, *t.clip, d->toSurface(area), raster::Paint{toPixel(GetSysColor(color)), nullptr});
    };
    // One ring of the edge: top-left in one colour, bottom-right in another.
    auto ring = [&](int topLeft, int bottomRight) {
        if (r.right <= r.left || r.bottom <= r.top)
            return;
        if (flags & BF_TOP)
            line(RECT{r.left, r.top, r.right, r.top + 1}, topLeft);
        if (flags & BF_LEFT)
            line(RECT{r.left, r.top, r.left + 1, r.bottom}, topLeft);
        if (flags & BF_BOTTOM)
            line(RECT{r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
        if (flags & BF_RIGHT)
            line(RECT{r.right - 1, r.top, r.right, r.bottom}, bottomRight);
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
    if (flags & BF_MONO) {
        if (outer || inner)
            ring(COLOR_WINDOWFRAME, COLOR_WINDOWFRAME);
    } else if (flags & BF_FLAT) {
        if (outer)
            ring(COLOR_3DSHADOW, COLOR_3DSHADOW);
        if (inner)
            ring(COLOR_3DFACE, COLOR_3DFACE);
    } else {
        if (outer == BDR_RAISEDOUTER)
            ring((flags & BF_SOFT) ? COLOR_3DHILIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW);
        else if (outer == BDR_SUNKENOUTER)
            ring((flags & BF_SOFT) ? COLOR_3DDKSHADOW : COLOR_3DSHADOW, COLOR_3DHILIGHT);
        if (inner == BDR_RAISEDINNER)
            ring((flags & BF_SOFT) ? COLOR_3DLIGHT : COLOR_3DHILIGHT, COLOR_3DSHADOW);
        else if (inner == BDR_SUNKENINNER)
            ring((flags & BF_SOFT) ? COLOR_3DSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT);
    }
    if (flags & BF_MIDDLE)
        line(r, (flags & BF_MONO) ? COLOR_WINDOW : COLOR_3DFACE);
    if (flags & BF_ADJUST)
        *rect = r;
    return TRUE;
}

// ---- bitmaps -------------------------------------------------------------------------------

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width < 0 || height < 0 || width > 16384 || height > 16384 || planes != 1)
        return nullptr;
    auto s = std::make_shared<Surface>(width, height, bitsPerPixel == 1 ? 0 : 0);
    s->monochrome = bitsPerPixel == 1;
    const auto* in = static_cast<const BYTE*>(bits);
    if (in && bitsPerPixel == 1) {
        const int stride = ((width + 15) / 16) * 2; // rows are WORD aligned
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                s->row(y)[x] = (in[y * stride + x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFF : 0;
    } else if (in && bitsPerPixel == 24) {
        const int stride = ((width * 3 + 1) / 2) * 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const BYTE* p = in + y * stride + x * 3; // blue, green, red
                s->row(y)[x] = (DWORD{p[2]} << 16) | (DWORD{p[1]} << 8) | p[0];
            }
    } else if (in && bitsPerPixel == 32) {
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
    return CreateBitmap(width, height, 1, mono ? 1 : 32, nullptr);
}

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
    return blit(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh, DWORD rop) {
    if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0)
        return FALSE;
    return blit(dest, x, y, width, height, source, sx, sy, sw, sh, rop);
}

// ---- clipping --------------------------------------------------------------------------------

static int regionType(const lyra::Region& r) {
    return r.empty() ? NULLREGION : (r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

static lyra::Region& userClip(DeviceContext* d) {
    auto& s = d->state();
    if (!s.hasClip) {
        s.hasClip = true;
        s.clip = lyra::Region(d->isMemory() && d->target() ? d->target()->bounds() : d->deviceBounds());
    }
    d->invalidateClip();
    return s.clip;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* d = dcOf(dc);
    if (!d)
        return ERROR;
    const POINT vo = d->state().viewportOrigin;
    lyra::Region& clip = userClip(d);
    clip.intersect(RECT{left + vo.x, top + vo.y, right + vo.x, bottom + vo.y});
    return regionType(clip);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* d = dcOf(dc);
    if (!d)
        return ERROR;
    const POINT vo = d->state().viewportOrigin;
    lyra::Region& clip = userClip(d);
    clip.subtract(RECT{left + vo.x, top + vo.y, right + vo.x, bottom + vo.y});
    return regionType(clip);
}

int GetClipBox(HDC dc, LPRECT rect) {
    DeviceContext* d = dcOf(dc);
    if (!d || !rect)
        return ERROR;
    const lyra::Region& clip = d->clip();
    const POINT o = d->toSurface(0, 0);
    *rect = lyra::offsetBy(clip.bounds(), -o.x, -o.y);
    return regionType(clip);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return static_cast<HRGN>(
        lyra::addGdiObject(GdiObject{lyra::RegionData{lyra::Region(RECT{left, top, right, bottom})}}));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

int SelectClipRgn(HDC dc, HRGN region) {
    DeviceContext* d = dcOf(dc);
    if (!d)
        return ERROR;
    if (!region) {
        d->state().hasClip = false;
        d->state().clip = lyra::Region();
        d->invalidateClip();
        return SIMPLEREGION;
    }
    auto o = lyra::gdiObject(region);
    auto* r = o ? o->as<lyra::RegionData>() : nullptr;
    if (!r)
        return ERROR;
    d->state().hasClip = true;
    d->state().clip = r->region; // a copy: the region may be deleted at once
    d->invalidateClip();
    return regionType(r->region);
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous) {
    DeviceContext* d = dcOf(dc);
    if (!d)
        return FALSE;
    if (previous)
        *previous = d->state().viewportOrigin;
    d->state().viewportOrigin = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC dc, LPPOINT origin) {
    DeviceContext* d = dcOf(dc);
    if (!d || !origin)
        return FALSE;
    *origin = d->state().viewportOrigin;
    return TRUE;
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT previous) {
    DeviceContext* d = dcOf(dc);
    if (!d)
        return FALSE;
    const POINT o = d->state().viewportOrigin;
    return SetViewportOrgEx(dc, o.x + dx, o.y + dy, previous);
}
