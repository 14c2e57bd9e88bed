/*
 * Keeps image lists behind their handles and edits their contents. A process-wide table owns the
 * lists, and its mutex guards the table alone: imageListOf returns a bare pointer that is used
 * after the lock is gone, so a list must stay alive while a call works on it. Both ways of adding,
 * and replacing too, go through addImages, which cuts a source bitmap into separate colour and
 * mask bitmaps. The list owns these and deletes them when an image is replaced or removed, or when
 * the list itself ends.
 */
#include "platform/win32/controls/imagelist/ImageList.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "platform/win32/WinSystem.h"
#include "platform/win32/gdi/GdiObject.h"

namespace lyra {

namespace {

struct Table {
    std::mutex lock;
    std::map<HIMAGELIST, std::unique_ptr<ImageList>> lists;
    UINT_PTR next = 0x10;
};

Table& table() {
    static Table t;
    return t;
}

// The shared pointer is released on return, so the surface lasts only as long as the bitmap does.
// The answer is null when the handle has no bitmap with a surface behind it.
Surface* surfaceOf(HBITMAP bitmap) {
    std::shared_ptr<GdiObject> object = gdiObject(bitmap);
    if (!object)
        return nullptr;
    BitmapData* data = object->as<BitmapData>();
    return data ? data->surface.get() : nullptr;
}

// Cuts images of the list's size out of a source bitmap, left to right,
// with the mask the predicate gives (true: transparent).
template <class Transparent>
int addImages(ImageList& list, Surface& source, Transparent transparent) {
    if (list.cx <= 0 || list.cy <= 0 || source.width() < list.cx)
        return -1;
    // Columns left over at the right are ignored: a source 70 pixels wide with cx 16 gives 4
    // images and drops the last 6 columns.
    const int count = source.width() / list.cx;
    const int first = static_cast<int>(list.images.size());
    for (int n = 0; n < count; ++n) {
        ImageList::Image image;
        image.color = CreateBitmap(list.cx, list.cy, 1, 32, nullptr);
        image.mask = CreateBitmap(list.cx, list.cy, 1, 1, nullptr);
        Surface* color = surfaceOf(image.color);
        Surface* mask = surfaceOf(image.mask);
        if (!color || !mask) {
            DeleteObject(image.color);
            DeleteObject(image.mask);
            return -1;
        }
        const bool masked = (list.flags & ILC_MASK) != 0;
        for (int y = 0; y < list.cy; ++y)
            for (int x = 0; x < list.cx; ++x) {
                const int sx = n * list.cx + x;
                // A source lower than the list's images runs out of rows. The missing rows become
                // transparent in a masked list and black in one without ILC_MASK, and the
                // predicate is not asked about them.
                const bool inside = y < source.height();
                const DWORD pixel = inside ? source.pixel(sx, y) : 0;
                const bool clear = masked && (!inside || transparent(sx, y, pixel));
                mask->row(y)[x] = clear ? 0xFFFFFF : 0;
                color->row(y)[x] = clear ? 0 : pixel;
            }
        list.images.push_back(image);
    }
    return first;
}

} // namespace

ImageList::~ImageList() {
    for (Image& image : images) {
        DeleteObject(image.color);
        DeleteObject(image.mask);
    }
}

ImageList* imageListOf(HIMAGELIST list) {
    Table& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.lists.find(list);
    return it == t.lists.end() ? nullptr : it->second.get();
}

} // namespace lyra

using lyra::ImageList;
using lyra::imageListOf;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int /*initial*/, int /*grow*/) {
    if (cx <= 0 || cy <= 0 || cx > 4096 || cy > 4096)
        return nullptr;
    lyra::Table& t = lyra::table();
    std::lock_guard guard(t.lock);
    // Handles are running numbers, not addresses, and a number is not handed out again after its
    // list is destroyed. A stale handle therefore finds nothing instead of a newer list.
    auto handle = reinterpret_cast<HIMAGELIST>(t.next++);
    t.lists.emplace(handle, std::make_unique<ImageList>(cx, cy, flags));
    return handle;
}

BOOL ImageList_Destroy(HIMAGELIST list) {
    // Declared outside the locked block so that the list's destructor, which deletes its bitmaps,
    // runs after the mutex has been released.
    std::unique_ptr<ImageList> doomed;
    {
        lyra::Table& t = lyra::table();
        std::lock_guard guard(t.lock);
        auto it = t.lists.find(list);
        if (it == t.lists.end())
            return FALSE;
        doomed = std::move(it->second);
        t.lists.erase(it);
    }
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST list) {
    ImageList* l = imageListOf(list);
    return l ? static_cast<int>(l->images.size()) : 0;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    ImageList* l = imageListOf(list);
    if (!l || !cx || !cy)
        return FALSE;
    *cx = l->cx;
    *cy = l->cy;
    return TRUE;
}

int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    ImageList* l = imageListOf(list);
    lyra::Surface* source = lyra::surfaceOf(image);
    if (!l || !source)
        return -1;
    lyra::Surface* maskSource = mask ? lyra::surfaceOf(mask) : nullptr;
    return lyra::addImages(*l, *source, [&](int x, int y, DWORD) {
        // Without a mask bitmap, or beyond its edges, a pixel counts as opaque.
        if (!maskSource || !maskSource->contains(x, y))
            return false;
        const DWORD m = maskSource->pixel(x, y);
        // The mask may be a colour bitmap, so the sum of its channels decides, split at a mean of
        // 128: 0x808080 sums to 384 and is transparent, 0x7F7F7F sums to 381 and is opaque.
        return ((m >> 16 & 0xFF) + (m >> 8 & 0xFF) + (m & 0xFF)) >= 384;
    });
}

int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF maskColor) {
    ImageList* l = imageListOf(list);
    lyra::Surface* source = lyra::surfaceOf(image);
    if (!l || !source || source->width() <= 0 || source->height() <= 0)
        return -1;
    // CLR_DEFAULT takes the top-left pixel of the source as the transparent colour. In a list
    // without ILC_MASK the key has no effect.
    const DWORD key = maskColor == CLR_DEFAULT ? source->pixel(0, 0) : lyra::toPixel(maskColor);
    return lyra::addImages(*l, *source, [&](int, int, DWORD pixel) { return pixel == key; });
}

BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP mask) {
    ImageList* l = imageListOf(list);
    if (!l || index < 0 || index >= static_cast<int>(l->images.size()))
        return FALSE;
    // Add the new picture at the end, then move it into the slot.
    const int added = ImageList_Add(list, image, mask);
    if (added < 0)
        return FALSE;
    // This copies the two handles, not the bitmaps, so for a moment both the new entry and the
    // slot refer to them.
    ImageList::Image fresh = l->images[static_cast<std::size_t>(added)];
    // This reference must be taken after the add, since adding can move the vector's storage.
    ImageList::Image& old = l->images[static_cast<std::size_t>(index)];
    DeleteObject(old.color);
    DeleteObject(old.mask);
    old = fresh;
    // Images beyond the first of a wide bitmap are not wanted here.
    for (std::size_t i = static_cast<std::size_t>(added) + 1; i < l->images.size(); ++i) {
        DeleteObject(l->images[i].color);
        DeleteObject(l->images[i].mask);
    }
    // Image has no destructor, so cutting the entry at added off leaves its bitmaps alive for the
    // slot that now owns them. In a list of 3, a bitmap two images wide adds entries 3 and 4; the
    // handles of 3 go to the slot, those of 4 are deleted, and the size is 3 again.
    l->images.resize(static_cast<std::size_t>(added));
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
    ImageList* l = imageListOf(list);
    if (!l || index < -1 || index >= static_cast<int>(l->images.size()))
        return FALSE;
    auto drop = [](ImageList::Image& i) {
        DeleteObject(i.color);
        DeleteObject(i.mask);
    };
    // An index of -1 empties the list. Removing a single image moves the later ones down, so after
    // index 1 is removed the old image 2 answers to 1.
    if (index == -1) {
        std::for_each(l->images.begin(), l->images.end(), drop);
        l->images.clear();
    } else {
        drop(l->images[static_cast<std::size_t>(index)]);
        l->images.erase(l->images.begin() + index);
    }
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
    ImageList* l = imageListOf(list);
    if (!l)
        return CLR_NONE;
    // Answers the previous colour. CLR_NONE can mean either that the list had no background or
    // that the handle is unknown.
    return std::exchange(l->background, color);
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) {
    ImageList* l = imageListOf(list);
    return l ? l->background : CLR_NONE;
}
