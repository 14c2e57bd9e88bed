/*
 * Turns bitmap resources, given as text rows with a palette or as a paint function, into surfaces,
 * and builds icons on top of them. LoadIcon renders the resource, notes its blank pixels in a mask
 * and keeps both in one shared list, where the entry's address is the icon handle. DrawIcon and
 * DestroyIcon search that list first, so a handle not found there is refused without being
 * followed.
 */
#include "platform/win32/gdi/Bitmaps.h"

#include <cstring>

#include "platform/win32/WinGdi.h"
#include "platform/win32/WinUser.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/GdiObject.h"

namespace lyra {

// Text rows take precedence over paint. They must match the stated size exactly, height rows of
// width characters, or the answer is null.
std::shared_ptr<Surface> renderBitmapResource(const BitmapResource& r) {
    if (r.width <= 0 || r.height <= 0 || r.width > 4096 || r.height > 4096)
        return nullptr;
    auto s = std::make_shared<Surface>(r.width, r.height, 0);
    if (r.rows.empty()) {
        if (!r.paint)
            return nullptr;
        r.paint(s->row(0), r.width, r.height);
        return s;
    }
    if (static_cast<int>(r.rows.size()) != r.height)
        return nullptr;
    for (int y = 0; y < r.height; ++y) {
        const char* row = r.rows[static_cast<std::size_t>(y)];
        if (!row || static_cast<int>(std::strlen(row)) != r.width)
            return nullptr;
        for (int x = 0; x < r.width; ++x) {
            const PaletteEntry* e = nullptr;
            for (const PaletteEntry& p : r.palette)
                if (p.symbol == row[x])
                    e = &p;
            // The search does not stop at a match, so the last entry for a repeated symbol wins. A
            // symbol without an entry rejects the whole bitmap, and that includes the blank of an
            // icon.
            if (!e)
                return nullptr;
            s->row(y)[x] = e->rgb & 0xFFFFFF;
        }
    }
    return s;
}

} // namespace lyra

// Icons are kept as a bitmap and a mask of their transparent (' ') pixels.
namespace {

struct IconData {
    std::shared_ptr<lyra::Surface> image;
    std::vector<bool> transparent;
};

// Holding pointers keeps each IconData at its address when the vector grows, which the handles
// rely on.
std::vector<std::unique_ptr<IconData>>& icons() {
    static std::vector<std::unique_ptr<IconData>> list;
    return list;
}

IconData* iconOf(HICON icon) {
    for (auto& i : icons())
        if (reinterpret_cast<HICON>(i.get()) == icon)
            return i.get();
    return nullptr;
}

} // namespace

HICON LoadIcon(HINSTANCE instance, LPCSTR name) {
    // Only integer ids are supported; a real string name gives null.
    if (!IS_INTRESOURCE(name))
        return nullptr;
    const auto id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    if (!instance) {
        // The system's icons are tokens, as the system cursors are.
        return reinterpret_cast<HICON>(0x200000 | static_cast<ULONG_PTR>(id));
    }
    const lyra::IconResource* r = lyra::findIcon(instance, id);
    if (!r)
        return nullptr;
    auto data = std::make_unique<IconData>();
    data->image = lyra::renderBitmapResource(*r);
    if (!data->image)
        return nullptr;
    // One flag per pixel, row after row: in a 16 wide icon, pixel (3, 2) is flag 35. An icon drawn
    // by paint has no rows, so the loop does not run and it stays fully opaque. Where there are
    // rows, rendering has already checked their lengths.
    data->transparent.assign(static_cast<std::size_t>(r->width * r->height), false);
    for (int y = 0; y < static_cast<int>(r->rows.size()); ++y)
        for (int x = 0; x < r->width; ++x)
            data->transparent[static_cast<std::size_t>(y * r->width + x)] =
                r->rows[static_cast<std::size_t>(y)][x] == ' ';
    icons().push_back(std::move(data));
    return reinterpret_cast<HICON>(icons().back().get());
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
    IconData* data = iconOf(icon);
    lyra::DeviceContext* d = lyra::deviceContext(dc);
    if (!data || !d)
        return FALSE;
    lyra::Surface* target = d->target();
    if (!target)
        return FALSE;
    const lyra::Region& clip = d->clip();
    // The origin is converted once; clip and target are both tested in surface coordinates.
    const POINT o = d->toSurface(x, y);
    for (int j = 0; j < data->image->height(); ++j)
        for (int i = 0; i < data->image->width(); ++i) {
            if (data->transparent[static_cast<std::size_t>(j * data->image->width() + i)])
                continue;
            const int px = o.x + i, py = o.y + j;
            if (target->contains(px, py) && clip.contains(px, py))
                target->row(py)[px] = data->image->pixel(i, j);
        }
    // Reports the icon's full rectangle, including pixels that were clipped or transparent.
    target->markDirty(RECT{o.x, o.y, o.x + data->image->width(), o.y + data->image->height()});
    return TRUE;
}

BOOL DestroyIcon(HICON icon) {
    auto& list = icons();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (reinterpret_cast<HICON>(it->get()) == icon) {
            // Erasing frees the image and mask and invalidates the iterator, so the loop must end
            // here.
            list.erase(it);
            return TRUE;
        }
    return FALSE;
}
