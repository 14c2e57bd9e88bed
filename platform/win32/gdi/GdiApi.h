#pragma once
// What the GDI functions share: the stock objects and how a DC's selected
// brush and pen and its drawing target are read. Only gdi/GdiApi*.cpp use it.

#include <array>

#include "platform/win32/WinGdi.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Raster.h"

namespace lyra::gdiapi {

constexpr int kDefaultBitmapStock = 21; // the 1 x 1 bitmap memory DCs start with
constexpr int kStockCount = 22;

// The stock objects, made on first use.
const std::array<HGDIOBJ, kStockCount>& stockObjects();

inline DeviceContext* dcOf(HDC dc) { return deviceContext(dc); }

// A brush handle, or a system colour index + 1 in its place.
bool brushPaint(DeviceContext* dc, HBRUSH brush, raster::Paint& paint, bool& hollow);
bool selectedBrush(DeviceContext* dc, raster::Paint& paint, bool& hollow);

struct PenInfo {
    bool none = true;
    DWORD pixel = 0;
    int width = 1;
};
PenInfo selectedPen(DeviceContext* dc);

// Which drawing goes where: the DC's surface and its clip, or nothing.
struct Target {
    Surface* surface = nullptr;
    const Region* clip = nullptr;
    explicit operator bool() const { return surface && clip; }
};
Target targetOf(DeviceContext* dc);

// A one-pixel frame just inside r (logical coordinates).
void frame(Target& t, DeviceContext* dc, const RECT& r, const raster::Paint& paint, int mode);

// BitBlt and StretchBlt in one: the source rectangle sw x sh onto width x height.
BOOL blit(HDC destDc, int x, int y, int width, int height, HDC sourceDc, int sx, int sy, int sw, int sh, DWORD rop);

} // namespace lyra::gdiapi
