/*
 * Runs the image list calls on tiny pictures with known pixels and reads the results back one
 * pixel at a time. Canvas serves as both source and destination: makeStrip() paints two images
 * side by side, the list cuts them apart, and ImageList_Draw puts one on a canvas filled with
 * another colour, so a pixel that still has the fill was transparent. Return values are checked as
 * well, for indexes out of range and a destroyed handle. Each test makes and destroys its own
 * lists, so the tests do not depend on each other.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/Windows.h"

namespace {

// Stands for the holes in the strip and is not used for a visible pixel, so finding it on a
// destination would mean that masking had failed.
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

// A memory DC over a bitmap of its own, for reading drawn pixels back.
class Canvas {
public:
    // The whole bitmap is filled at once, so a test knows the colour of each pixel before it
    // draws. The bitmap that came with the DC is kept for the destructor.
    Canvas(int w, int h, COLORREF fill)
        : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateBitmap(w, h, 1, 32, nullptr)) {
        old_ = SelectObject(dc_, bitmap_);
        HBRUSH b = CreateSolidBrush(fill);
        const RECT r{0, 0, w, h};
        FillRect(dc_, &r, b);
        DeleteObject(b);
    }
    // The first bitmap is selected back so that bitmap_ is no longer in use by a DC when it is
    // deleted.
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(bitmap_);
    }
    HDC dc() const { return dc_; }
    // The handle is only lent: the canvas still owns it and deletes it, so it must not be used
    // after the canvas is gone.
    HBITMAP bitmap() const { return bitmap_; }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// A strip of two 4 x 2 images: the first a red frame around key-coloured
// holes, the second all green with one key pixel.
//   image 0: R K K R    image 1: G G G K
//            R R R R             G G G G
HBITMAP makeStrip(Canvas& c) {
    // Columns 0 to 3 are image 0 and columns 4 to 7 are image 1.
    const COLORREF rows[2][8] = {{kRed, kKey, kKey, kRed, kGreen, kGreen, kGreen, kKey},
                                 {kRed, kRed, kRed, kRed, kGreen, kGreen, kGreen, kGreen}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 8; ++x)
            SetPixel(c.dc(), x, y, rows[y][x]);
    return c.bitmap();
}

TEST(ImageList, CutsABitmapIntoImagesOfItsSize) {
    // Room for two images at first, growing by two, so the second strip added below makes the list
    // grow.
    HIMAGELIST list = ImageList_Create(4, 2, ILC_COLOR24 | ILC_MASK, 2, 2);
    ASSERT_NE(list, nullptr);
    Canvas strip(8, 2, 0);
    // A strip 8 wide holds 8 / 4 = 2 images, and the answer is the index of the first one: 0 here,
    // then 2 for the next strip.
    EXPECT_EQ(ImageList_AddMasked(list, makeStrip(strip), kKey), 0);
    EXPECT_EQ(ImageList_AddMasked(list, strip.bitmap(), kKey), 2); // the next index
    EXPECT_EQ(ImageList_GetImageCount(list), 4);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 4);
    EXPECT_EQ(cy, 2);
    EXPECT_TRUE(ImageList_Remove(list, 1));
    EXPECT_EQ(ImageList_GetImageCount(list), 3);
    EXPECT_TRUE(ImageList_RemoveAll(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_TRUE(ImageList_Destroy(list));
    // A destroyed handle is refused, not followed.
    EXPECT_FALSE(ImageList_Destroy(list));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    // Failure is -1 because 0 is a valid index.
    EXPECT_EQ(ImageList_AddMasked(list, strip.bitmap(), kKey), -1);
}

TEST(ImageList, MaskedDrawingLetsTheDestinationShowThroughTheKeyPixels) {
    HIMAGELIST list = ImageList_Create(4, 2, ILC_COLOR24 | ILC_MASK, 2, 2);
    Canvas strip(8, 2, 0);
    ImageList_AddMasked(list, makeStrip(strip), kKey);

    struct Case {
        const char* name;
        int index;
        UINT style;
        COLORREF listBackground;
        std::vector<COLORREF> row0; // x = 1 .. 4 of the canvas, drawn at x = 1
    };
    // The top row of image 0 is R K K R. Over blue, the two key pixels come out blue when
    // transparent, yellow when filled from the list's background, and white when the mask itself
    // is drawn.
    const Case cases[] = {
        {"transparent", 0, ILD_TRANSPARENT, CLR_NONE, {kRed, kBlue, kBlue, kRed}},
        {"normal without background is transparent", 0, ILD_NORMAL, CLR_NONE, {kRed, kBlue, kBlue, kRed}},
        {"normal fills the holes with the background", 0, ILD_NORMAL, kYellow, {kRed, kYellow, kYellow, kRed}},
        {"transparent ignores the background", 0, ILD_TRANSPARENT, kYellow, {kRed, kBlue, kBlue, kRed}},
        {"second image", 1, ILD_TRANSPARENT, CLR_NONE, {kGreen, kGreen, kGreen, kBlue}},
        {"the mask alone", 0, ILD_MASK, CLR_NONE, {RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The background belongs to the list, which all the cases share, so each case sets it
        // again; otherwise the yellow would carry over.
        ImageList_SetBkColor(list, c.listBackground);
        Canvas canvas(6, 3, kBlue);
        ASSERT_TRUE(ImageList_Draw(list, c.index, canvas.dc(), 1, 1, c.style));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(canvas.at(1 + i, 1), c.row0[static_cast<std::size_t>(i)]) << "x " << 1 + i;
        // Nothing outside the image is touched.
        EXPECT_EQ(canvas.at(0, 1), kBlue);
        // The image covers x 1 to 4, so 0 and 5 are the columns just beside it.
        EXPECT_EQ(canvas.at(5, 1), kBlue);
        EXPECT_EQ(canvas.at(1, 0), kBlue);
    }
    EXPECT_FALSE(ImageList_Draw(list, 2, nullptr, 0, 0, ILD_NORMAL));
    Canvas canvas(6, 3, kBlue);
    // The list holds images 0 and 1, which makes 2 the first index past the end.
    EXPECT_FALSE(ImageList_Draw(list, 2, canvas.dc(), 0, 0, ILD_NORMAL));
    EXPECT_FALSE(ImageList_Draw(list, -1, canvas.dc(), 0, 0, ILD_NORMAL));
    ImageList_Destroy(list);
}

TEST(ImageList, AnExplicitMaskDecidesWhichPixelsAreTransparent) {
    HIMAGELIST list = ImageList_Create(2, 1, ILC_COLOR24 | ILC_MASK, 1, 1);
    Canvas image(2, 1, kRed);
    // White mask bits are transparent.
    const BYTE maskBits[2] = {0x40, 0x00}; // 0 1: the second pixel is transparent
    // In a one-bit bitmap the highest bit is the leftmost pixel and rows are padded to two bytes.
    // 0x40 is 01000000, so pixel 0 gets 0 and pixel 1 gets 1.
    HBITMAP mask = CreateBitmap(2, 1, 1, 1, maskBits);
    ASSERT_EQ(ImageList_Add(list, image.bitmap(), mask), 0);
    Canvas canvas(2, 1, kGreen);
    ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.at(0, 0), kRed);
    EXPECT_EQ(canvas.at(1, 0), kGreen);

    // Without ILC_MASK the mask is ignored and the image is drawn whole.
    HIMAGELIST plain = ImageList_Create(2, 1, ILC_COLOR24, 1, 1);
    ImageList_Add(plain, image.bitmap(), mask);
    Canvas canvas2(2, 1, kGreen);
    ImageList_Draw(plain, 0, canvas2.dc(), 0, 0, ILD_TRANSPARENT);
    // The same pixel stayed green when drawn from the masked list.
    EXPECT_EQ(canvas2.at(1, 0), kRed);
    DeleteObject(mask);
    ImageList_Destroy(list);
    ImageList_Destroy(plain);
}

TEST(ImageList, ReplacingAnImageKeepsTheOthersAndTheCount) {
    HIMAGELIST list = ImageList_Create(4, 2, ILC_COLOR24 | ILC_MASK, 2, 2);
    Canvas strip(8, 2, 0);
    ImageList_AddMasked(list, makeStrip(strip), kKey);
    Canvas yellow(4, 2, kYellow);
    ASSERT_TRUE(ImageList_Replace(list, 0, yellow.bitmap(), nullptr));
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    Canvas canvas(4, 2, kBlue);
    ImageList_Draw(list, 0, canvas.dc(), 0, 0, ILD_TRANSPARENT);
    // This pixel was a key hole in the old image, so yellow here shows that the old mask was
    // replaced too.
    EXPECT_EQ(canvas.at(1, 0), kYellow); // no mask given: all of it opaque
    ImageList_Draw(list, 1, canvas.dc(), 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(canvas.at(0, 0), kGreen);
    // Index 2 equals the count; replacing does not append.
    EXPECT_FALSE(ImageList_Replace(list, 2, yellow.bitmap(), nullptr));
    ImageList_Destroy(list);
}

TEST(ImageList, DrawingIsClippedToTheDestination) {
    HIMAGELIST list = ImageList_Create(4, 2, ILC_COLOR24 | ILC_MASK, 2, 2);
    Canvas strip(8, 2, 0);
    ImageList_AddMasked(list, makeStrip(strip), kKey);
    Canvas canvas(2, 2, kBlue);
    // Drawn at x = -2, image columns 2 and 3 land on canvas columns 0 and 1. The top row of image
    // 1 ends in G K, hence green and then the blue of the canvas; the bottom row ends in G G.
    // Losing half the image still counts as success.
    EXPECT_TRUE(ImageList_Draw(list, 1, canvas.dc(), -2, 0, ILD_TRANSPARENT));
    EXPECT_EQ(canvas.at(0, 0), kGreen);
    EXPECT_EQ(canvas.at(1, 0), kBlue);
    EXPECT_EQ(canvas.at(1, 1), kGreen);
    ImageList_Destroy(list);
}

} // namespace
