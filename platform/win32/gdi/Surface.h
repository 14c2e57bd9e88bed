#pragma once
// A 32-bit pixel surface (0x00RRGGBB, top row first): a top-level window's
// backing store, the composed desktop, or a bitmap. It remembers the area
// drawn since the desktop last composed it.

#include <cstdint>
#include <vector>

#include "platform/win32/WinTypes.h"

namespace lyra {

// COLORREF is 0x00BBGGRR; surfaces hold 0x00RRGGBB, the order X11 and the PNG
// writer want.
constexpr DWORD toPixel(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
constexpr COLORREF toColorRef(DWORD p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, DWORD fill = 0);

    int width() const { return width_; }
    int height() const { return height_; }
    DWORD* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
    const DWORD* row(int y) const {
        return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
    }
    DWORD pixel(int x, int y) const { return row(y)[x]; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    RECT bounds() const { return RECT{0, 0, width_, height_}; }

    // Keeps the top-left contents, fills what is new.
    void resize(int width, int height, DWORD fill = 0);
    void fill(const RECT& r, DWORD pixel);

    void markDirty(const RECT& r);
    RECT dirty() const { return dirty_; }
    void clearDirty() { dirty_ = RECT{}; }

    // Bitmaps asked for with one bit per pixel keep only black and white and
    // are translated through the text and background colours when blitted.
    bool monochrome = false;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<DWORD> pixels_;
    RECT dirty_{};
};

} // namespace lyra
