// The GDI functions of device contexts: getting and releasing them,
// painting's BeginPaint/EndPaint, their colours and modes, clipping and the
// viewport origin.

#include <set>
#include <utility>

#include "platform/win32/WinGdi.h"
#include "platform/win32/WinSystem.h"
#include "platform/win32/WinUser.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/gdi/Bitmaps.h"
#include "platform/win32/gdi/GdiApi.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/input/Caret.h"
#include "platform/win32/window/Window.h"

using lyra::DeviceContext;
using lyra::GdiObject;
using lyra::Surface;
using lyra::toPixel;
using namespace lyra::gdiapi;
namespace raster = lyra::raster;

// ---- device contexts ------------------------------------------------------------------

static HDC makeWindowDc(HWND hwnd, bool whole) {
    // A null window is let through and stands for the desktop, which the DeviceContext constructor
    // looks up itself.
    if (hwnd && !IsWindow(hwnd))
        return nullptr;
    // Has the stock objects ready before the constructor asks for its default pen, brush and font.
    stockObjects();
    return lyra::addDeviceContext(std::make_unique<DeviceContext>(hwnd, whole, false));
}

HDC GetDC(HWND hwnd) { return makeWindowDc(hwnd, false); }
HDC GetWindowDC(HWND hwnd) { return makeWindowDc(hwnd, true); }

namespace {
// The screen-overlay DCs GetDCEx handed out; they are memory DCs over the
// desktop's overlay that ReleaseDC ends.
std::set<HDC>& overlayDcs() {
    static std::set<HDC> dcs;
    return dcs;
}
} // namespace

// Lock-window-update requests on the desktop get a memory DC that draws straight into the overlay
// surface. Other requests become an ordinary window or client DC. The region argument is ignored.
HDC GetDCEx(HWND hwnd, HRGN, DWORD flags) {
    if (!(flags & DCX_LOCKWINDOWUPDATE) || (hwnd && hwnd != GetDesktopWindow()))
        return (flags & DCX_WINDOW) ? GetWindowDC(hwnd) : GetDC(hwnd);
    stockObjects();
    auto dc = std::make_unique<DeviceContext>(nullptr, false, true);
    dc->state().bitmap = std::make_shared<GdiObject>(GdiObject{lyra::BitmapData{lyra::Desktop::instance().overlay()}});
    // Assigning to the state bypasses select, so the count is raised by hand to balance the
    // release in removeDeviceContext. The constructor's own bitmap vanishes together with its
    // count.
    ++dc->state().bitmap->selected;
    // The overlay object has no handle of its own, so the default bitmap's handle stands in, and
    // select reports that one as the previous object.
    dc->state().bitmapHandle = lyra::defaultBitmapHandle();
    HDC handle = lyra::addDeviceContext(std::move(dc));
    overlayDcs().insert(handle);
    return handle;
}

int ReleaseDC(HWND, HDC dc) {
    // Has to come first: overlay DCs are memory DCs, which the check below refuses. Those from
    // CreateCompatibleDC return 0 here and live on until DeleteDC.
    if (overlayDcs().erase(dc)) {
        lyra::removeDeviceContext(dc);
        return 1;
    }
    DeviceContext* d = dcOf(dc);
    if (!d || d->isMemory())
        return 0;
    lyra::removeDeviceContext(dc);
    return 1;
}

HWND WindowFromDC(HDC dc) {
    DeviceContext* d = dcOf(dc);
    // Also null for memory DCs and for a DC obtained with a null window.
    return d ? d->window() : nullptr;
}

HDC CreateCompatibleDC(HDC) {
    stockObjects();
    auto dc = std::make_unique<DeviceContext>(nullptr, false, true);
    // Replaces the constructor's private bitmap with the shared stock one, so that the object and
    // bitmapHandle agree. The lookup result is used unchecked, which relies on stockObjects()
    // having run above.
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
    // 0 can signal failure because saved levels start at 1.
    return d ? d->save() : 0;
}

BOOL RestoreDC(HDC dc, int level) {
    DeviceContext* d = dcOf(dc);
    return d && d->restore(level) ? TRUE : FALSE;
}

// Paints the frame if due, takes over the window's update area, and returns a client DC confined
// to it. An empty update area therefore gives a DC in which nothing shows.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    lyra::Window* w = lyra::findWindow(hwnd);
    if (!w || !paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    if (w->frameNeeded) {
        // Cleared before sending, so that painting started from within the handler does not send
        // it again.
        w->frameNeeded = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        // The WM_NCPAINT handler may have destroyed the window, so the pointer is fetched again
        // before further use.
        if (!(w = lyra::findWindow(hwnd)))
            return nullptr;
    }
    lyra::hideCaretForPaint(hwnd);
    lyra::Region update = w->update;
    const bool erase = w->eraseNeeded;
    // Emptied before WM_ERASEBKGND goes out, so an area invalidated by that handler or during
    // painting stays pending for the next paint.
    w->update = lyra::Region();
    w->eraseNeeded = false;
    w->internalPaint = false;
    // Taken before the offset below, while the area is still in client coordinates.
    paint->rcPaint = update.bounds();
    HDC dc = GetDC(hwnd);
    DeviceContext* d = dcOf(dc);
    const POINT so = lyra::surfaceOrigin(*w);
    // limitTo expects surface coordinates. With the surface origin at (100, 50) and the client
    // area at (4, 24), an update of (10, 10)-(30, 20) becomes (114, 84)-(134, 94).
    update.offset(so.x + w->client.left, so.y + w->client.top);
    d->limitTo(update);
    paint->hdc = dc;
    // fErase tells the caller whether erasing is still to be done: TRUE when the handler returned
    // 0, FALSE when it erased or no erase was due.
    if (erase)
        paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    if (!paint)
        return FALSE;
    // The DC comes from the structure, so `paint` must be the one BeginPaint filled.
    ReleaseDC(hwnd, paint->hdc);
    lyra::showCaretAfterPaint(hwnd);
    return TRUE;
}

// The DC is not consulted: size comes from the screen metrics and the remaining values are fixed.
// An index not listed gives 0.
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
        // -1 is the Win32 answer for devices deeper than 8 bits a pixel.
        return -1;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    default:
        return 0;
    }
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

// Each line makes a setter that returns the old value and a getter; the last argument is what both
// return for an unknown DC. 0 serves for the background mode and ROP2 because their real values
// start at 1. None of these fields affects the clip, so it is not invalidated.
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
    // Shows up just while the stock DC_PEN is selected; the color is kept in the state, so SaveDC
    // and RestoreDC cover it.
    return std::exchange(d->state().dcPenColor, color);
}

COLORREF SetDCBrushColor(HDC dc, COLORREF color) {
    DeviceContext* d = dcOf(dc);
    if (!d)
        return CLR_INVALID;
    return std::exchange(d->state().dcBrushColor, color);
}

// ---- clipping --------------------------------------------------------------------------------

static int regionType(const lyra::Region& r) {
    return r.empty() ? NULLREGION : (r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

// Gives the application clip for editing in place. On first use it is seeded with the whole
// drawing area, because intersecting or subtracting needs something to start from. The cached clip
// is invalidated before the caller's edit, so d->clip() must not be called until the edit is done.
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
    // The viewport origin turns logical into device coordinates: with an origin of x 10, a left
    // edge of 5 becomes 15. The window's own origin is added later, in DeviceContext::clip().
    const POINT vo = d->state().viewportOrigin;
    lyra::Region& clip = userClip(d);
    clip.intersect(RECT{left + vo.x, top + vo.y, right + vo.x, bottom + vo.y});
    // Describes the application's clip alone, not its overlap with the visible part of the window.
    return regionType(clip);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
    DeviceContext* d = dcOf(dc);
    if (!d)
        return ERROR;
    const POINT vo = d->state().viewportOrigin;
    lyra::Region& clip = userClip(d);
    // Cutting a hole out of the middle of a rectangle leaves several pieces, so the result is then
    // COMPLEXREGION.
    clip.subtract(RECT{left + vo.x, top + vo.y, right + vo.x, bottom + vo.y});
    return regionType(clip);
}

int GetClipBox(HDC dc, LPRECT rect) {
    DeviceContext* d = dcOf(dc);
    if (!d || !rect)
        return ERROR;
    const lyra::Region& clip = d->clip();
    // The point where logical (0, 0) lands includes both the DC's origin and the viewport's. If it
    // is (110, 50), a clip from x 100 to 300 is reported as -10 to 190.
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
    // A null region removes the application's clip, leaving the visible area and any BeginPaint
    // limit in force.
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
    // Replaces the old clip instead of intersecting with it. The region is taken as device
    // coordinates, so unlike in IntersectClipRect the viewport origin is not added.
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
    // The clip needs no invalidation, since it is stored in device coordinates and does not move
    // with the viewport.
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
    // SetViewportOrgEx writes `previous` before it changes the origin, so the caller receives the
    // unshifted one.
    return SetViewportOrgEx(dc, o.x + dx, o.y + dy, previous);
}
