#pragma once
// PNG files of surfaces, through libpng.

#include "platform/win32/gdi/Surface.h"

namespace lyra {

// Writes the area of the surface as an 8-bit RGB PNG; the file is written
// under a temporary name and renamed into place.
bool writePng(const char* path, const Surface& surface, const RECT& area);
// Reads an 8-bit RGB or RGBA PNG (alpha dropped); false for anything else.
bool readPng(const char* path, Surface& out);

} // namespace lyra
