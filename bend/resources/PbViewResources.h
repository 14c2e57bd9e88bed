#pragma once
// The curve view's resources: dialog 1501 in English and Japanese, and the
// curve area's background bitmaps 1530 (without the focus) and 1531 (with
// it), drawn by code.

#include <span>

#include "platform/win32/resource/Resources.h"

namespace slurline {

// Dialog 1501 of the language.
std::span<const lyra::DialogResource> PbViewDialogs(lyra::Language language);
// Bitmaps 1530 and 1531, the same in both languages.
std::span<const lyra::BitmapResource> PbViewBitmaps();

// What the bitmaps show: black, a light-grey centre row, and for 1531 a
// cyan frame along the four edges.
inline constexpr DWORD kCurveBackground = 0x000000;
inline constexpr DWORD kCurveCentreRow = 0xC0C0C0;
inline constexpr DWORD kCurveFocusFrame = 0x00FFFF;

} // namespace slurline
