/*
 * Keeps pixels in one buffer, row after row without padding, and treats negative sizes as zero.
 * Areas are clipped to the surface before a row pointer is formed from them, and changes merge
 * into a single bounding rectangle that grows until it is cleared.
 */
#include "platform/win32/gdi/Surface.h"

#include <algorithm>

#include "platform/win32/gdi/Region.h"

namespace lyra {

Surface::Surface(int width, int height, DWORD fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

void Surface::resize(int width, int height, DWORD fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    std::vector<DWORD> next(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    const int w = std::min(width, width_);
    for (int y = 0; y < std::min(height, height_); ++y)
        std::copy_n(row(y), w, next.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
    pixels_ = std::move(next);
    width_ = width;
    height_ = height;
    // Replaces the old dirty area instead of adding to it, since that area may reach beyond the
    // new size.
    dirty_ = bounds();
}

void Surface::fill(const RECT& area, DWORD pixel) {
    const RECT r = intersection(area, bounds());
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(row(y) + r.left, row(y) + r.right, pixel);
    markDirty(r);
}

void Surface::markDirty(const RECT& r) { dirty_ = unionOf(dirty_, intersection(r, bounds())); }

} // namespace lyra
