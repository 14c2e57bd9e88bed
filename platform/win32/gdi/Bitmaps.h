#pragma once
// Bitmaps and icons from resource declarations.

#include <memory>

#include "platform/win32/gdi/Surface.h"
#include "platform/win32/resource/Resources.h"

namespace lyra {

// Pixel art through its palette, or the paint function; null for a
// malformed declaration (a row of the wrong length, an unknown symbol).
std::shared_ptr<Surface> renderBitmapResource(const BitmapResource& resource);
// The handle every memory DC starts with selected.
HGDIOBJ defaultBitmapHandle();

} // namespace lyra
