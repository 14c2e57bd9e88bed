/*
 * Draws images from an image list onto a DC. ImageList_Draw combines the mask and colour bitmaps
 * with raster operations, while drawImageDisabled builds a one-bit picture of the dark pixels and
 * paints it twice with system brushes. Two guard classes hold the memory DCs and the target's text
 * and background colours, and put things back on whichever path the function returns.
 */
#include <algorithm>

#include "platform/win32/WinSystem.h"
#include "platform/win32/controls/imagelist/ImageList.h"
#include "platform/win32/gdi/GdiObject.h"

namespace {

// A memory DC holding one bitmap for the length of a draw.
class BitmapDc {
public:
    // dc_ is declared before old_ and so is initialised first, which the SelectObject call here
    // depends on.
    BitmapDc(HDC like, HBITMAP bitmap) : dc_(CreateCompatibleDC(like)), old_(SelectObject(dc_, bitmap)) {}
    ~BitmapDc() {
        // The bitmap has to leave the DC before others use it: GDI does not delete a bitmap that
        // is still selected, nor select one into two DCs.
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    BitmapDc(const BitmapDc&) = delete;
    BitmapDc& operator=(const BitmapDc&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

// One-bit sources meet a colour destination through its text (0 bits) and
// background (1 bits) colours: black and white keep them as they are.
class MonoColours {
public:
    explicit MonoColours(HDC dc)
        : dc_(dc), text_(SetTextColor(dc, RGB(0, 0, 0))), bk_(SetBkColor(dc, RGB(255, 255, 255))) {}
    ~MonoColours() {
        SetTextColor(dc_, text_);
        SetBkColor(dc_, bk_);
    }
    MonoColours(const MonoColours&) = delete;
    MonoColours& operator=(const MonoColours&) = delete;

private:
    HDC dc_;
    COLORREF text_;
    COLORREF bk_;
};

// Where the one-bit source is white the pattern is painted, elsewhere the
// destination stays: ((P ^ D) & S) ^ D.
constexpr DWORD kPaintWhereSource = 0x00E20746;

} // namespace

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) {
    lyra::ImageList* l = lyra::imageListOf(list);
    if (!l || !dc || index < 0 || index >= static_cast<int>(l->images.size()))
        return FALSE;
    const lyra::ImageList::Image& image = l->images[static_cast<std::size_t>(index)];
    MonoColours colours(dc);
    BitmapDc mask(dc, image.mask);
    // ILD_MASK shows the mask itself in black and white and leaves the picture out.
    if (style & ILD_MASK)
        return BitBlt(dc, x, y, l->cx, l->cy, mask.get(), 0, 0, SRCCOPY);
    BitmapDc color(dc, image.color);
    const bool masked = (l->flags & ILC_MASK) != 0;
    if (!masked)
        return BitBlt(dc, x, y, l->cx, l->cy, color.get(), 0, 0, SRCCOPY);
    // Either the caller's style or a list without a background colour lets the destination show
    // through. Otherwise the cell is filled first and the image is blended over that fill.
    const bool transparent = (style & ILD_TRANSPARENT) || l->background == CLR_NONE;
    if (!transparent) {
        HBRUSH brush = CreateSolidBrush(l->background == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : l->background);
        const RECT r{x, y, x + l->cx, y + l->cy};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
    }
    // White mask bits keep the destination and black ones clear it, then the OR adds the colour.
    // Over 0x00FF00, a transparent pixel gives 0x00FF00 | 0, unchanged, and an opaque 0x0000FF
    // gives 0 | 0x0000FF. Swapping the two calls would wipe out the opaque pixels.
    BitBlt(dc, x, y, l->cx, l->cy, mask.get(), 0, 0, SRCAND);
    return BitBlt(dc, x, y, l->cx, l->cy, color.get(), 0, 0, SRCPAINT);
}

namespace lyra {

BOOL drawImageDisabled(HIMAGELIST list, int index, HDC dc, int x, int y) {
    ImageList* l = imageListOf(list);
    if (!l || !dc || index < 0 || index >= static_cast<int>(l->images.size()))
        return FALSE;
    const ImageList::Image& image = l->images[static_cast<std::size_t>(index)];
    std::shared_ptr<GdiObject> colorObject = gdiObject(image.color);
    std::shared_ptr<GdiObject> maskObject = gdiObject(image.mask);
    if (!colorObject || !maskObject)
        return FALSE;
    const Surface& color = *colorObject->as<BitmapData>()->surface;
    const Surface& mask = *maskObject->as<BitmapData>()->surface;
    // The ink: opaque pixels darker than the light grey of a button face.
    HBITMAP ink = CreateBitmap(l->cx, l->cy, 1, 1, nullptr);
    Surface& inkSurface = *gdiObject(ink)->as<BitmapData>()->surface;
    for (int j = 0; j < l->cy; ++j)
        for (int i = 0; i < l->cx; ++i) {
            const DWORD p = color.pixel(i, j);
            const int sum = static_cast<int>((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF));
            // The limit is 3 * 0xC0 = 576: a pixel of 0x808080 sums to 384 and becomes ink, while
            // 0xC0C0C0 sums to 576 and does not. A mask value of 0 means opaque.
            inkSurface.row(j)[i] = mask.pixel(i, j) == 0 && sum < 3 * 0xC0 ? 0xFFFFFF : 0;
        }
    {
        MonoColours colours(dc);
        BitmapDc source(dc, ink);
        HGDIOBJ old = SelectObject(dc, GetSysColorBrush(COLOR_3DHILIGHT));
        BitBlt(dc, x + 1, y + 1, l->cx, l->cy, source.get(), 0, 0, kPaintWhereSource);
        SelectObject(dc, GetSysColorBrush(COLOR_3DSHADOW));
        // Painted second so that the shadow wins where the two copies overlap and the highlight
        // shows only at the lower right edges.
        BitBlt(dc, x, y, l->cx, l->cy, source.get(), 0, 0, kPaintWhereSource);
        SelectObject(dc, old);
    }
    // The block above has ended, so the ink is no longer selected into a DC and can be deleted.
    DeleteObject(ink);
    return TRUE;
}

} // namespace lyra
