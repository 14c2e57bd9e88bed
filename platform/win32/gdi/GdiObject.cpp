/*
 * Keeps GDI objects in one map from handle to shared_ptr, with a single mutex guarding both the
 * map and the handle counter. Lookups hand out shared ownership, so an object found before its
 * handle is removed stays alive for the caller.
 */
#include "platform/win32/gdi/GdiObject.h"

#include <map>
#include <mutex>

#include "platform/win32/WinSystem.h"
#include "platform/win32/text/FontInstance.h"

namespace lyra {

namespace {

std::mutex g_mutex;
std::map<HGDIOBJ, std::shared_ptr<GdiObject>>& table() {
    static std::map<HGDIOBJ, std::shared_ptr<GdiObject>> map;
    return map;
}
UINT_PTR g_next = 0x400010;

} // namespace

COLORREF BrushData::colorNow() const { return sysColor >= 0 ? GetSysColor(sysColor) : color; }

HGDIOBJ addGdiObject(GdiObject object) {
    std::lock_guard lock(g_mutex);
    const auto handle = reinterpret_cast<HGDIOBJ>(g_next);
    // The counter only moves on and removal never gives a value back, so a deleted handle does not
    // soon name another object.
    g_next += 4;
    table()[handle] = std::make_shared<GdiObject>(std::move(object));
    return handle;
}

std::shared_ptr<GdiObject> gdiObject(HGDIOBJ handle) {
    if (!handle)
        return nullptr;
    std::lock_guard lock(g_mutex);
    auto it = table().find(handle);
    return it == table().end() ? nullptr : it->second;
}

bool removeGdiObject(HGDIOBJ handle) {
    std::lock_guard lock(g_mutex);
    return table().erase(handle) > 0;
}

std::shared_ptr<FontInstance> fontOf(GdiObject& font) {
    auto* f = font.as<FontData>();
    if (!f)
        return nullptr;
    if (!f->instance)
        f->instance = FontInstance::get(f->logFont);
    return f->instance;
}

} // namespace lyra
