#pragma once
// Image lists: images of one size, each a colour bitmap with a one-bit mask
// (white where the image is transparent), behind HIMAGELIST handles that a
// table resolves, so a destroyed list is detected rather than followed.

#include <memory>
#include <vector>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/gdi/Surface.h"

namespace lyra {

struct ImageList {
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    COLORREF background = CLR_NONE;
    // One bitmap per image; the colour pixels under the mask are black, so
    // that a masked draw is an AND of the mask and an OR of the image.
    struct Image {
        HBITMAP color = nullptr;
        HBITMAP mask = nullptr;
    };
    std::vector<Image> images;

    ImageList(int width, int height, UINT createFlags) : cx(width), cy(height), flags(createFlags) {}
    ~ImageList();
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;
};

// The list behind a handle, or null.
ImageList* imageListOf(HIMAGELIST list);

// Draws an image in the disabled look: its dark pixels embossed in
// COLOR_3DHILIGHT one pixel down-right and COLOR_3DSHADOW over them.
BOOL drawImageDisabled(HIMAGELIST list, int index, HDC dc, int x, int y);

} // namespace lyra
