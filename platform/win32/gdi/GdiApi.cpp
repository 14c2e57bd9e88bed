// The GDI functions' shared parts: the stock objects and the reading of a
// DC's brush, pen and target.

#include "platform/win32/gdi/GdiApi.h"

#include <algorithm>

#include "platform/win32/WinSystem.h"
#include "platform/win32/WinUser.h"
#include "platform/win32/gdi/Bitmaps.h"
#include "platform/win32/gdi/GdiObject.h"

namespace lyra::gdiapi {

namespace {

// The message font of the system's non-client metrics. cbSize has to be set before the call, as
// the system uses it to tell which layout the caller has.
LOGFONT guiFont() {
    NONCLIENTMETRICS m{};
    m.cbSize = sizeof m;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
    return m.lfMessageFont;
}

} // namespace

// Built once, by the initialiser of a local static, so concurrent first callers wait for the same
// array. Nothing inside the lambda may call stockObjects() again, since re-entering that
// initialisation is undefined. Entries are indexed by the stock constants, and an index not filled
// below stays null.
const std::array<HGDIOBJ, kStockCount>& stockObjects() {
    static const std::array<HGDIOBJ, kStockCount> s = [] {
        std::array<HGDIOBJ, kStockCount> objects{};
        auto brush = [](COLORREF c, UINT style = BS_SOLID) {
            return lyra::addGdiObject(GdiObject{lyra::BrushData{style, c, -1, nullptr}, true});
        };
        auto pen = [](int style, COLORREF c) {
            return lyra::addGdiObject(GdiObject{lyra::PenData{style, 1, c}, true});
        };
        objects[WHITE_BRUSH] = brush(RGB(255, 255, 255));
        objects[LTGRAY_BRUSH] = brush(RGB(192, 192, 192));
        objects[GRAY_BRUSH] = brush(RGB(128, 128, 128));
        objects[DKGRAY_BRUSH] = brush(RGB(64, 64, 64));
        objects[BLACK_BRUSH] = brush(RGB(0, 0, 0));
        objects[NULL_BRUSH] = brush(0, BS_NULL);
        objects[WHITE_PEN] = pen(PS_SOLID, RGB(255, 255, 255));
        objects[BLACK_PEN] = pen(PS_SOLID, RGB(0, 0, 0));
        objects[NULL_PEN] = pen(PS_NULL, 0);
        const LOGFONT lf = guiFont();
        objects[SYSTEM_FONT] = lyra::addGdiObject(GdiObject{lyra::FontData{lf, nullptr}, true});
        objects[DEFAULT_GUI_FONT] = lyra::addGdiObject(GdiObject{lyra::FontData{lf, nullptr}, true});
        // These colours are just starting values: brushPaint and selectedPen recognise the two DC
        // handles and read the colour from the DC's state instead.
        objects[DC_BRUSH] = brush(RGB(255, 255, 255));
        objects[DC_PEN] = pen(PS_SOLID, 0);
        auto bitmap = std::make_shared<Surface>(1, 1, 0xFFFFFF);
        bitmap->monochrome = true;
        objects[kDefaultBitmapStock] = lyra::addGdiObject(GdiObject{lyra::BitmapData{bitmap}, true});
        return objects;
    }();
    return s;
}

// Returns false, with paint untouched, when the handle is no brush. A null-style brush succeeds
// with hollow set and paint also untouched, so callers need to look at both results.
bool brushPaint(DeviceContext* dc, HBRUSH brush, raster::Paint& paint, bool& hollow) {
    hollow = false;
    const auto value = reinterpret_cast<UINT_PTR>(brush);
    // A value of 6 means system colour 5. This test must come before the object lookup, because
    // such small values are not object handles.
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
    // Borrowed from the brush object, so the brush has to outlive the use of paint.
    paint.pattern = b->pattern.get();
    return true;
}

bool selectedBrush(DeviceContext* dc, raster::Paint& paint, bool& hollow) {
    // Goes by the handle and not by state().brush, because brushPaint compares handles to
    // recognise DC_BRUSH.
    return brushPaint(dc, static_cast<HBRUSH>(dc->state().brushHandle), paint, hollow);
}

PenInfo selectedPen(DeviceContext* dc) {
    PenInfo info;
    auto* p = dc->state().pen ? dc->state().pen->as<lyra::PenData>() : nullptr;
    // The default PenInfo has none set, so a missing pen and a PS_NULL pen look the same to the
    // caller.
    if (!p || p->style == PS_NULL)
        return info;
    info.none = false;
    info.pixel = toPixel(dc->state().penHandle == GetStockObject(DC_PEN) ? dc->state().dcPenColor : p->color);
    // A pen of width 0 still draws one pixel wide.
    info.width = std::max(p->width, 1);
    return info;
}

Target targetOf(DeviceContext* dc) {
    if (!dc)
        return {};
    Surface* s = dc->target();
    if (!s)
        return {};
    // The clip pointer refers to the DC's own cached region: it lasts as long as the DC, and its
    // contents change when the clip is recomputed.
    return Target{s, &dc->clip()};
}

void frame(Target& t, DeviceContext* dc, const RECT& r, const raster::Paint& paint, int mode) {
    const RECT s = dc->toSurface(r);
    if (lyra::isEmpty(s))
        return;
    // The top and bottom rows take the corners and the side columns run between them, so no pixel
    // is painted twice, which an inverting mode would undo. For (10, 20)-(14, 23) the rows are y
    // 20 and 22, and the sides are x 10 and 13 at y 21. A height or width of 1 skips the opposite
    // edge for the same reason.
    raster::fillRect(*t.surface, *t.clip, RECT{s.left, s.top, s.right, s.top + 1}, paint, mode);
    if (s.bottom - s.top > 1)
        raster::fillRect(*t.surface, *t.clip, RECT{s.left, s.bottom - 1, s.right, s.bottom}, paint, mode);
    raster::fillRect(*t.surface, *t.clip, RECT{s.left, s.top + 1, s.left + 1, s.bottom - 1}, paint, mode);
    if (s.right - s.left > 1)
        raster::fillRect(*t.surface, *t.clip, RECT{s.right - 1, s.top + 1, s.right, s.bottom - 1}, paint, mode);
}

} // namespace lyra::gdiapi

namespace lyra {
HGDIOBJ defaultBitmapHandle() { return gdiapi::stockObjects()[gdiapi::kDefaultBitmapStock]; }
} // namespace lyra
