#pragma once
// GDI objects behind their handles: pens, brushes, fonts, bitmaps, regions.
// Handles index a table, so a deleted handle is detected, not followed.

#include <memory>
#include <variant>

#include "platform/win32/WinGdi.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/gdi/Surface.h"

namespace lyra {

class FontInstance;

struct PenData {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

struct BrushData {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    int sysColor = -1; // a system-colour brush follows its colour
    std::shared_ptr<const Surface> pattern;
    COLORREF colorNow() const;
};

struct FontData {
    LOGFONT logFont{};
    std::shared_ptr<FontInstance> instance; // resolved when first used
};

struct BitmapData {
    std::shared_ptr<Surface> surface;
};

struct RegionData {
    Region region;
};

struct GdiObject {
    std::variant<PenData, BrushData, FontData, BitmapData, RegionData> data;
    bool stock = false;
    int selected = 0; // in how many DCs

    template <class T>
    T* as() {
        return std::get_if<T>(&data);
    }
};

HGDIOBJ addGdiObject(GdiObject object);
std::shared_ptr<GdiObject> gdiObject(HGDIOBJ handle);
// Ends the object's handle; the object lives on while a DC holds it.
bool removeGdiObject(HGDIOBJ handle);

// The font of a font handle, resolved.
std::shared_ptr<FontInstance> fontOf(GdiObject& font);

} // namespace lyra
