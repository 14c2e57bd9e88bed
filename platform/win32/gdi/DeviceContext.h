#pragma once
// A device context: where drawing goes (a window's part of its top-level
// surface, or a memory DC's bitmap), the selected objects, the colours and
// modes, and the clip area. Drawing happens in surface coordinates; the DC
// maps logical points by its origin.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32/WinGdi.h"
#include "platform/win32/gdi/GdiObject.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/gdi/Surface.h"

namespace lyra {

struct DcState {
    std::shared_ptr<GdiObject> pen;
    std::shared_ptr<GdiObject> brush;
    std::shared_ptr<GdiObject> font;
    std::shared_ptr<GdiObject> bitmap; // memory DCs
    HGDIOBJ penHandle = nullptr;
    HGDIOBJ brushHandle = nullptr;
    HGDIOBJ fontHandle = nullptr;
    HGDIOBJ bitmapHandle = nullptr;
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    COLORREF dcPenColor = 0x000000;
    COLORREF dcBrushColor = 0xFFFFFF;
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT position{};
    POINT viewportOrigin{};
    bool hasClip = false;
    Region clip; // the application's clip, device coordinates
};

class DeviceContext {
public:
    // hwnd null with memory: a memory DC.
    DeviceContext(HWND hwnd, bool wholeWindow, bool memory);

    HWND window() const { return hwnd_; }
    bool isMemory() const { return memory_; }
    DcState& state() { return state_; }
    const DcState& state() const { return state_; }

    // The surface drawn into; null when the window has gone.
    Surface* target();
    // Logical to surface coordinates, held within +-2^27 as GDI's are, so that
    // what the painter computes from them (sizes, pen pads) cannot overflow.
    POINT toSurface(int x, int y) const {
        return POINT{clampCoordinate(std::int64_t{x} + origin_.x + state_.viewportOrigin.x),
                     clampCoordinate(std::int64_t{y} + origin_.y + state_.viewportOrigin.y)};
    }
    static LONG clampCoordinate(std::int64_t v) {
        constexpr std::int64_t kLimit = std::int64_t{1} << 27;
        return static_cast<LONG>(std::clamp(v, -kLimit, kLimit));
    }
    RECT toSurface(const RECT& r) const;
    // Where drawing may land, surface coordinates.
    const Region& clip();
    void invalidateClip() { clipValid_ = false; }
    // The area in device coordinates (what GetClipBox and SelectClipRgn see).
    RECT deviceBounds() const { return deviceBounds_; }
    // BeginPaint limits a DC to the update area.
    void limitTo(const Region& surfaceArea);

    int save();
    bool restore(int level);

    void select(std::shared_ptr<GdiObject> object, HGDIOBJ handle, HGDIOBJ* previous);

private:
    HWND hwnd_;
    bool memory_;
    bool wholeWindow_;
    POINT origin_{};
    RECT deviceBounds_{};
    Region base_;
    bool limited_ = false;
    Region limit_;
    bool clipValid_ = false;
    Region clip_;
    DcState state_;
    std::vector<DcState> saved_;
};

DeviceContext* deviceContext(HDC dc);
HDC addDeviceContext(std::unique_ptr<DeviceContext> dc);
void removeDeviceContext(HDC dc);

} // namespace lyra
