#pragma once
// The fretboard's pictures, drawn by code: the 420 x 63 neck with a dark
// border (4007, while the control has the focus) and with a light one
// (4008), six strings, twenty frets and the nut; the 9 x 9 dot (4009) and
// its mask (4010).

#include <span>

#include "platform/win32/resource/Resources.h"

namespace strumline {

// The colours the pictures are drawn in (0x00RRGGBB), for whoever checks
// them on the screen.
inline constexpr DWORD kNeckWood = 0x800000;
inline constexpr DWORD kNeckHead = 0x808080; // left of the nut, where open strings sound
inline constexpr DWORD kNeckNut = 0xFFFFFF;
inline constexpr DWORD kNeckFret = 0xC0C0C0;
inline constexpr DWORD kNeckString = 0xFFFFFF;
inline constexpr DWORD kNeckDarkBorder = 0x000000;
inline constexpr DWORD kNeckLightBorder = 0xFFFFFF;
inline constexpr DWORD kDotFill = 0xFFFF00;
inline constexpr DWORD kDotRing = 0x000000;

std::span<const lyra::BitmapResource> FretboardBitmaps();

} // namespace strumline
