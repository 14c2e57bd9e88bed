#pragma once
// The "Static" class: text (left, centred, right, simple), icons, bitmaps,
// filled and etched rectangles and frames, sunken edges and owner drawing.

#include "platform/win32/WinGdi.h"
#include "platform/win32/WinUser.h"

namespace lyra {

struct StaticState {
    HFONT font = nullptr; // WM_SETFONT; null: the system font
    HICON icon = nullptr;
    HBITMAP bitmap = nullptr;
    bool ownsImage = false; // loaded from the template's "#id"
};

StaticState* staticState(HWND hwnd);
void paintStatic(HWND hwnd, HDC dc, const StaticState& state);

ATOM registerStaticClass();

} // namespace lyra
