/*
 * Resolves an HDC to its drawing state and works out which surface and which clip area a drawing
 * call gets. addDeviceContext stores a context in a mutex-guarded table that owns it,
 * deviceContext lends out a plain pointer, and removeDeviceContext ends it. A state that takes an
 * object raises that object's `selected` count, and release lowers it, so copying or dropping a
 * state must go through these helpers. The clip is computed when asked for and kept until a change
 * marks it invalid.
 */
#include "platform/win32/gdi/DeviceContext.h"

#include <map>
#include <mutex>

#include "platform/win32/window/Window.h"

namespace lyra {

namespace {

std::mutex g_mutex;
std::map<HDC, std::unique_ptr<DeviceContext>>& table() {
    static std::map<HDC, std::unique_ptr<DeviceContext>> map;
    return map;
}
// The next handle value, guarded by g_mutex. It grows by 4 (0x800010, 0x800014 and so on), so a
// removed handle is not given out again.
UINT_PTR g_next = 0x800010;

void release(std::shared_ptr<GdiObject>& o) {
    if (o)
        --o->selected;
    o.reset();
}

void retainAll(DcState& s) {
    for (auto* o : {&s.pen, &s.brush, &s.font, &s.bitmap})
        if (*o)
            ++(*o)->selected;
}

void releaseAll(DcState& s) {
    for (auto* o : {&s.pen, &s.brush, &s.font, &s.bitmap})
        release(*o);
}

} // namespace

DeviceContext::DeviceContext(HWND hwnd, bool wholeWindow, bool memory)
    : hwnd_(hwnd), memory_(memory), wholeWindow_(wholeWindow) {
    state_.pen = gdiObject(GetStockObject(BLACK_PEN));
    state_.penHandle = GetStockObject(BLACK_PEN);
    state_.brush = gdiObject(GetStockObject(WHITE_BRUSH));
    state_.brushHandle = GetStockObject(WHITE_BRUSH);
    state_.font = gdiObject(GetStockObject(SYSTEM_FONT));
    state_.fontHandle = GetStockObject(SYSTEM_FONT);
    if (memory_) {
        // A memory DC starts with a one-pixel monochrome bitmap.
        GdiObject stockBitmap{BitmapData{std::make_shared<Surface>(1, 1, 0xFFFFFF)}};
        std::get<BitmapData>(stockBitmap.data).surface->monochrome = true;
        state_.bitmap = std::make_shared<GdiObject>(std::move(stockBitmap));
    }
    // Must follow the bitmap setup above, so that the bitmap is counted along with the pen, brush
    // and font.
    retainAll(state_);
    if (!memory_) {
        if (Window* w = findWindow(hwnd_ ? hwnd_ : desktopWindow())) {
            const POINT so = surfaceOrigin(*w);
            // With the surface origin at (100, 50) and the client area at (4, 24) in the window, a
            // client DC gets origin (104, 74). A memory DC keeps (0, 0).
            origin_ = wholeWindow_ ? so : POINT{so.x + w->client.left, so.y + w->client.top};
            if (w->handle == desktopWindow())
                origin_ = POINT{0, 0};
            const RECT area = wholeWindow_ ? RECT{0, 0, w->width(), w->height()} : w->clientArea();
            deviceBounds_ = area;
        }
    }
}

Surface* DeviceContext::target() {
    if (memory_) {
        auto* b = state_.bitmap ? state_.bitmap->as<BitmapData>() : nullptr;
        return b ? b->surface.get() : nullptr;
    }
    // Looked up on every call rather than stored, so a destroyed window gives null and not a stale
    // pointer.
    Window* w = findWindow(hwnd_ ? hwnd_ : desktopWindow());
    if (!w)
        return nullptr;
    Window* top = topLevelOf(w);
    return top && top->surface ? top->surface.get() : nullptr;
}

RECT DeviceContext::toSurface(const RECT& r) const {
    const POINT a = toSurface(r.left, r.top);
    const POINT b = toSurface(r.right, r.bottom);
    return RECT{a.x, a.y, b.x, b.y};
}

const Region& DeviceContext::clip() {
    if (clipValid_)
        return clip_;
    if (memory_) {
        Surface* s = target();
        clip_ = Region(s ? s->bounds() : RECT{});
    } else {
        Window* w = findWindow(hwnd_ ? hwnd_ : desktopWindow());
        clip_ = w ? visibleRegion(*w, wholeWindow_) : Region();
        if (limited_)
            clip_.intersect(limit_);
    }
    // The user clip is in device coordinates and the rest in surface coordinates. With origin (10,
    // 30), a clip of (0, 0)-(50, 20) becomes (10, 30)-(60, 50).
    if (state_.hasClip) {
        Region user = state_.clip;
        user.offset(origin_.x, origin_.y);
        clip_.intersect(user);
    }
    clipValid_ = true;
    return clip_;
}

void DeviceContext::limitTo(const Region& surfaceArea) {
    limited_ = true;
    limit_ = surfaceArea;
    clipValid_ = false;
}

int DeviceContext::save() {
    saved_.push_back(state_);
    retainAll(saved_.back());
    return static_cast<int>(saved_.size());
}

bool DeviceContext::restore(int level) {
    const int count = static_cast<int>(saved_.size());
    // Negative levels count back from the newest: with three saved states, -1 becomes 3 and -3
    // becomes 1. Zero is refused below.
    if (level < 0)
        level = count + 1 + level;
    if (level < 1 || level > count)
        return false;
    releaseAll(state_);
    state_ = saved_[static_cast<std::size_t>(level - 1)];
    // The restored state's references were counted when it was saved.
    while (static_cast<int>(saved_.size()) >= level) {
        if (static_cast<int>(saved_.size()) > level)
            releaseAll(saved_.back());
        saved_.pop_back();
    }
    clipValid_ = false;
    return true;
}

void DeviceContext::select(std::shared_ptr<GdiObject> object, HGDIOBJ handle, HGDIOBJ* previous) {
    std::shared_ptr<GdiObject>* slot = nullptr;
    HGDIOBJ* handleSlot = nullptr;
    if (object->as<PenData>()) {
        slot = &state_.pen;
        handleSlot = &state_.penHandle;
    } else if (object->as<BrushData>()) {
        slot = &state_.brush;
        handleSlot = &state_.brushHandle;
    } else if (object->as<FontData>()) {
        slot = &state_.font;
        handleSlot = &state_.fontHandle;
    } else if (object->as<BitmapData>()) {
        slot = &state_.bitmap;
        handleSlot = &state_.bitmapHandle;
        clipValid_ = false;
    }
    if (!slot)
        return;
    *previous = *handleSlot;
    // `object` still holds a reference, so selecting the object already in the slot cannot destroy
    // it here, and its count ends up unchanged.
    release(*slot);
    ++object->selected;
    *slot = std::move(object);
    *handleSlot = handle;
}

DeviceContext* deviceContext(HDC dc) {
    std::lock_guard lock(g_mutex);
    auto it = table().find(dc);
    return it == table().end() ? nullptr : it->second.get();
}

HDC addDeviceContext(std::unique_ptr<DeviceContext> dc) {
    std::lock_guard lock(g_mutex);
    const auto handle = reinterpret_cast<HDC>(g_next);
    g_next += 4;
    table()[handle] = std::move(dc);
    return handle;
}

void removeDeviceContext(HDC dc) {
    std::unique_ptr<DeviceContext> gone;
    {
        std::lock_guard lock(g_mutex);
        auto it = table().find(dc);
        if (it == table().end())
            return;
        // Taken out under the lock but destroyed after it is dropped, so the DC's teardown does
        // not run while the table is locked.
        gone = std::move(it->second);
        table().erase(it);
    }
    releaseAll(gone->state());
}

} // namespace lyra
