#pragma once
// The chord frame's own resources: toolbar 4013 (open and save a user chord
// file, a separator, record chord) and its bitmap, drawn by code: a folder,
// a disk and a red record mark on the toolbar face colour.

#include "framework/resources/PageResources.h"

namespace strumline {

// The buttons' image size.
inline constexpr int kToolbarImageWidth = 16;
inline constexpr int kToolbarImageHeight = 15;

// The same in both languages.
lyra::PageOwnResources ChordFrameResources();

} // namespace strumline
