// GDI: raster operations, edges, masks, clipping and drawing state.

#include <climits>

#include "WindowFixture.h"
#include "platform/win32/display/Desktop.h"

using namespace lyra::test;

namespace {

// A memory DC over a fresh 32-bit bitmap, filled with one colour.
class Canvas {
public:
    // The bitmap is selected before the fill, because a new memory DC holds only a 1 x 1
    // monochrome bitmap. The one it replaces is kept in old for the destructor.
    Canvas(int w, int h, COLORREF fill) : width(w), height(h) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(w, h, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
        HBRUSH b = CreateSolidBrush(fill);
        RECT r{0, 0, w, h};
        FillRect(dc, &r, b);
        DeleteObject(b);
    }
    // The order is fixed: a bitmap cannot be deleted while it is selected, so the old one goes
    // back in first.
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Goes row by row, so pixel (x, y) stands at index y * width + x. The tests with a 20 x 20
    // canvas count on this when they read y * 20 + x.
    std::vector<COLORREF> pixels() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.push_back(GetPixel(dc, x, y));
        return out;
    }
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    int width, height;
};

class Gdi : public WindowTest {};

} // namespace

TEST_F(Gdi, AnXorPenDrawnTwiceLeavesThePixelsAsTheyWere) {
    Canvas c(60, 40, RGB(30, 60, 90));
    SetPixel(c.dc, 10, 10, RGB(200, 0, 0));
    const auto before = c.pixels();
    // XOR with the same value twice gives the first value back, provided that both passes touch
    // the same pixels equally often. Lines that cross or share a corner must therefore be drawn
    // alike each time.
    SetROP2(c.dc, R2_XORPEN);
    for (int width : {1, 2, 5}) {
        HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 255, 0));
        HGDIOBJ old = SelectObject(c.dc, pen);
        // The outline closes at (5, 5) and then runs on to (40, 35), across its own bottom edge,
        // so shared corners and crossings are part of the test.
        const POINT outline[] = {{5, 5}, {50, 5}, {50, 30}, {5, 30}, {5, 5}, {40, 35}};
        for (int pass = 0; pass < 2; ++pass) {
            Polyline(c.dc, outline, 6);
            MoveToEx(c.dc, 0, 39, nullptr);
            LineTo(c.dc, 59, 0);
            // Without this check a pen that draws nothing would pass, since the final comparison
            // would hold as well.
            if (pass == 0) {
                EXPECT_NE(c.pixels(), before) << "width " << width << " drew nothing";
            }
        }
        EXPECT_EQ(c.pixels(), before) << "width " << width;
        SelectObject(c.dc, old);
        DeleteObject(pen);
    }
}

TEST_F(Gdi, LinesLeaveOutTheirEndPointAndRopsCombineAsDefined) {
    Canvas c(10, 3, RGB(0x0F, 0xF0, 0x55));
    // The line from x = 0 to x = 5 covers 0 to 4. No pen has been selected yet, so it is drawn
    // with the default black one.
    MoveToEx(c.dc, 0, 1, nullptr);
    LineTo(c.dc, 5, 1);
    EXPECT_EQ(GetPixel(c.dc, 4, 1), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(c.dc, 5, 1), RGB(0x0F, 0xF0, 0x55));
    struct Case {
        int rop;
        COLORREF expected; // pen white over the fill
    };
    // A white pen is all ones, so the results follow bit by bit: XOR gives the inverse of the fill
    // (0x0F to 0xF0, 0xF0 to 0x0F, 0x55 to 0xAA), AND keeps the fill and OR gives white.
    const Case cases[] = {
        {R2_COPYPEN, RGB(255, 255, 255)},  {R2_XORPEN, RGB(0xF0, 0x0F, 0xAA)},
        {R2_NOT, RGB(0xF0, 0x0F, 0xAA)},   {R2_MASKPEN, RGB(0x0F, 0xF0, 0x55)},
        {R2_MERGEPEN, RGB(255, 255, 255)}, {R2_NOP, RGB(0x0F, 0xF0, 0x55)},
        {R2_BLACK, RGB(0, 0, 0)},          {R2_NOTCOPYPEN, RGB(0, 0, 0)},
    };
    SelectObject(c.dc, GetStockObject(WHITE_PEN));
    for (const Case& k : cases) {
        // Puts the fill back, since the case before left its own result in this pixel. The
        // operation of that case is still set here, and SetPixel must write its colour regardless.
        SetPixel(c.dc, 0, 0, RGB(0x0F, 0xF0, 0x55));
        SetROP2(c.dc, k.rop);
        MoveToEx(c.dc, 0, 0, nullptr);
        // Covers just the pixel (0, 0), because the end point (1, 0) is left out.
        LineTo(c.dc, 1, 0);
        EXPECT_EQ(GetPixel(c.dc, 0, 0), k.expected) << "rop " << k.rop;
    }
}

TEST_F(Gdi, DrawEdgeUsesTheClassicColoursRingByRing) {
    Canvas c(10, 10, RGB(1, 2, 3));
    struct Case {
        UINT edge;
        int outerTopLeft, outerBottomRight, innerTopLeft, innerBottomRight;
    };
    // Each row gives the colours of the outer ring, at pixels 0 and 9, and of the inner ring, at 1
    // and 8. The cases are drawn over one another without a new fill, which works because each
    // covers both rings completely.
    const Case cases[] = {
        {EDGE_RAISED, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DHILIGHT, COLOR_3DSHADOW},
        {EDGE_SUNKEN, COLOR_3DSHADOW, COLOR_3DHILIGHT, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
        {EDGE_ETCHED, COLOR_3DSHADOW, COLOR_3DHILIGHT, COLOR_3DHILIGHT, COLOR_3DSHADOW},
        {EDGE_BUMP, COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW, COLOR_3DLIGHT},
    };
    for (const Case& k : cases) {
        RECT r{0, 0, 10, 10};
        DrawEdge(c.dc, &r, k.edge, BF_RECT | BF_ADJUST);
        EXPECT_EQ(GetPixel(c.dc, 5, 0), GetSysColor(k.outerTopLeft)) << k.edge;
        EXPECT_EQ(GetPixel(c.dc, 0, 5), GetSysColor(k.outerTopLeft)) << k.edge;
        EXPECT_EQ(GetPixel(c.dc, 5, 9), GetSysColor(k.outerBottomRight)) << k.edge;
        EXPECT_EQ(GetPixel(c.dc, 9, 5), GetSysColor(k.outerBottomRight)) << k.edge;
        EXPECT_EQ(GetPixel(c.dc, 5, 1), GetSysColor(k.innerTopLeft)) << k.edge;
        EXPECT_EQ(GetPixel(c.dc, 8, 5), GetSysColor(k.innerBottomRight)) << k.edge;
        EXPECT_EQ(GetPixel(c.dc, 5, 5), RGB(1, 2, 3)) << "the middle stays";
        // BF_ADJUST shrinks the rectangle by the two rings: left goes from 0 to 2 and bottom from
        // 10 to 8.
        EXPECT_EQ(r.left, 2);
        EXPECT_EQ(r.bottom, 8);
    }
    RECT r{0, 0, 10, 10};
    // With only the inner edge asked for there is a single ring, so its highlight lies on row 0
    // and not on row 1. BF_MIDDLE also fills the inside, which the cases above left alone.
    DrawEdge(c.dc, &r, BDR_RAISEDINNER, BF_TOP | BF_MIDDLE);
    EXPECT_EQ(GetPixel(c.dc, 0, 0), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(GetPixel(c.dc, 5, 5), GetSysColor(COLOR_3DFACE));
}

TEST_F(Gdi, AMaskedBlitLeavesTheBackgroundAroundTheDot) {
    // The dot: a red disc on black; its mask: black on the dot, white around.
    Canvas dot(9, 9, RGB(0, 0, 0));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dot.dc, red);
    // The default pen would draw a black rim, the colour of the background, and the disc would
    // come out smaller.
    SelectObject(dot.dc, GetStockObject(NULL_PEN));
    Ellipse(dot.dc, 0, 0, 9, 9);
    HDC maskDc = CreateCompatibleDC(nullptr);
    HBITMAP mask = CreateBitmap(9, 9, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    SetBkColor(dot.dc, RGB(0, 0, 0)); // the dot's background becomes the mask's white
    // In a blit from colour to monochrome, pixels in the source's background colour become 1 and
    // the others 0. The mask is thus made from the dot itself and fits it exactly.
    BitBlt(maskDc, 0, 0, 9, 9, dot.dc, 0, 0, SRCCOPY);

    Canvas scene(20, 20, RGB(0, 128, 255));
    for (int x = 0; x < 20; ++x)
        SetPixel(scene.dc, x, 10, RGB(255, 255, 0)); // something to keep around the dot
    const auto before = scene.pixels();
    // The AND must come first. It blackens the scene where the dot will be and keeps it where the
    // mask is white; the OR then puts red into the black, while the dot's black surround adds
    // nothing. Without the AND the colours would mix: RGB(0, 128, 255) with red would give
    // RGB(255, 128, 255).
    BitBlt(scene.dc, 5, 5, 9, 9, maskDc, 0, 0, SRCAND);
    BitBlt(scene.dc, 5, 5, 9, 9, dot.dc, 0, 0, SRCPAINT);
    const auto after = scene.pixels();
    int changed = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            // Scene pixel (x, y) belongs to mask pixel (x - 5, y - 5), because the blits went to
            // (5, 5). Outside the mask GetPixel answers CLR_INVALID, which is not black.
            const bool onDot = GetPixel(maskDc, x - 5, y - 5) == RGB(0, 0, 0);
            const COLORREF now = after[static_cast<std::size_t>(y * 20 + x)];
            if (onDot && x >= 5 && y >= 5 && x < 14 && y < 14) {
                EXPECT_EQ(now, RGB(255, 0, 0)) << x << "," << y;
                ++changed;
            } else {
                EXPECT_EQ(now, before[static_cast<std::size_t>(y * 20 + x)]) << x << "," << y;
            }
        }
    // A disc 9 across has an area of about 64 out of 81 pixels. The limits leave room for how the
    // edge is rounded, but rule out a nearly empty dot and a full square.
    EXPECT_GT(changed, 40);
    EXPECT_LT(changed, 81); // the corners stayed background
    SelectObject(maskDc, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDc);
    DeleteObject(red);
}

TEST_F(Gdi, MonochromeSourcesTakeTheTextAndBackgroundColours) {
    HDC maskDc = CreateCompatibleDC(nullptr);
    const BYTE bits[] = {0xA0, 0x00}; // 1 0 1 0 (one WORD-aligned row)
    HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
    HGDIOBJ old = SelectObject(maskDc, mono);
    Canvas c(4, 1, RGB(9, 9, 9));
    // Here the two colours come from the destination DC; in the masked blit above, from colour to
    // monochrome, it was the source's background colour that counted.
    SetTextColor(c.dc, RGB(10, 20, 30)); // for 0 bits
    SetBkColor(c.dc, RGB(200, 100, 50)); // for 1 bits
    BitBlt(c.dc, 0, 0, 4, 1, maskDc, 0, 0, SRCCOPY);
    EXPECT_EQ(c.pixels(),
              (std::vector<COLORREF>{RGB(200, 100, 50), RGB(10, 20, 30), RGB(200, 100, 50), RGB(10, 20, 30)}));
    SelectObject(maskDc, old);
    DeleteObject(mono);
    DeleteDC(maskDc);
}

TEST_F(Gdi, ObjectsCannotBeDeletedWhileSelectedAndSaveRestoreScopesState) {
    Canvas c(4, 4, RGB(0, 0, 0));
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(c.dc, pen);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(pen));
    // Both changes below come after the save, so the restore must undo them: the text colour
    // returns to the default black, and the pen to the one of width 3, not to the stock pen.
    const int level = SaveDC(c.dc);
    SetTextColor(c.dc, RGB(5, 5, 5));
    SelectObject(c.dc, GetStockObject(WHITE_PEN));
    EXPECT_TRUE(RestoreDC(c.dc, level));
    EXPECT_EQ(GetTextColor(c.dc), RGB(0, 0, 0));
    EXPECT_EQ(GetCurrentObject(c.dc, OBJ_PEN), pen);
    EXPECT_FALSE(RestoreDC(c.dc, level)); // that level is gone
    SelectObject(c.dc, old);
    // Works now that the pen is out of the DC. The second call fails because the handle no longer
    // names an object.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH))); // stock objects ignore it
}

TEST_F(Gdi, WindowDrawingIsClippedToTheWindowAndClippedChildren) {
    HWND top = topLevel("clip", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 100});
    HWND c = child(top, 1, {20, 20, 40, 40});
    drain();
    HDC dc = GetDC(c);
    // Reaches beyond the child and the parent on all sides, so that only the clipping of the DC
    // can keep the fill inside.
    RECT all{-50, -50, 200, 200};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(c, dc);
    dc = GetDC(top);
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    // The parent is filled after the child, so without WS_CLIPCHILDREN the green would cover the
    // child's black.
    FillRect(dc, &all, green);
    DeleteObject(green);
    ReleaseDC(top, dc);
    lyra::Desktop::instance().compose();
    const lyra::Surface& screen = lyra::Desktop::instance().screen();
    EXPECT_EQ(screen.pixel(30, 30), 0x000000u);                                      // the child kept its pixels
    EXPECT_EQ(screen.pixel(10, 10), 0x00FF00u);                                      // the parent around it
    EXPECT_EQ(screen.pixel(150, 150), lyra::toPixel(GetSysColor(COLOR_BACKGROUND))); // nothing outside
}

TEST_F(Gdi, SystemColourBrushesAndIndexBrushesFill) {
    Canvas c(2, 1, RGB(0, 0, 0));
    RECT a{0, 0, 1, 1}, b{1, 0, 2, 1};
    // A system colour index plus one may stand in for a brush handle; the one is added so that
    // index 0 does not look like a null handle.
    FillRect(c.dc, &a, reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1));
    FillRect(c.dc, &b, GetSysColorBrush(COLOR_3DSHADOW));
    EXPECT_EQ(GetPixel(c.dc, 0, 0), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(c.dc, 1, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(GetDeviceCaps(c.dc, LOGPIXELSY), 96);
}

TEST_F(Gdi, AFocusRectDrawnTwiceDisappears) {
    Canvas c(12, 12, RGB(50, 60, 70));
    const auto before = c.pixels();
    RECT r{1, 1, 11, 11};
    DrawFocusRect(c.dc, &r);
    EXPECT_NE(c.pixels(), before);
    EXPECT_EQ(GetPixel(c.dc, 5, 5), RGB(50, 60, 70));
    // The frame is combined with the pixels by XOR, so only the very same rectangle takes it away
    // again.
    DrawFocusRect(c.dc, &r);
    EXPECT_EQ(c.pixels(), before);
}

TEST_F(Gdi, TheCaretInvertsBlinksAndStaysOutOfPaint) {
    HWND w = topLevel("caret", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    drain();
    lyra::Desktop::instance().compose();
    // Composes before each read, so that a change made since the last one shows in the pixel.
    auto pixelAt = [](int x, int y) {
        lyra::Desktop::instance().compose();
        return lyra::Desktop::instance().screen().pixel(x, y);
    };
    const DWORD background = pixelAt(11, 11);
    ASSERT_TRUE(CreateCaret(w, nullptr, 2, 12));
    // The caret is 2 wide and 12 high, so at (10, 10) it covers (11, 11). The popup has no frame
    // and sits at the screen's origin, so client and screen coordinates agree.
    SetCaretPos(10, 10);
    EXPECT_EQ(pixelAt(11, 11), background); // hidden until shown
    ShowCaret(w);
    EXPECT_EQ(pixelAt(11, 11), background ^ 0xFFFFFFu);
    // One blink time makes the timer due, and the drain delivers it; each such pair flips the
    // caret once.
    lyra::advanceClock(GetCaretBlinkTime());
    drain(); // the blink timer
    EXPECT_EQ(pixelAt(11, 11), background);
    lyra::advanceClock(GetCaretBlinkTime());
    drain();
    EXPECT_EQ(pixelAt(11, 11), background ^ 0xFFFFFFu);
    // Painting under the caret leaves it whole: paint takes it off first.
    InvalidateRect(w, nullptr, TRUE);
    drain();
    EXPECT_EQ(pixelAt(11, 11), background ^ 0xFFFFFFu);
    HideCaret(w);
    EXPECT_EQ(pixelAt(11, 11), background);
    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(DestroyCaret());
}

TEST_F(Gdi, DisabledBitmapsAreEmbossedFromTheirShape) {
    // White around a black 3 x 3 block: the block is the shape.
    HBITMAP image = CreateBitmap(5, 5, 1, 32, nullptr);
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, image);
        RECT all{0, 0, 5, 5}, block{1, 1, 4, 4};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        FillRect(dc, &block, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        // Taken out of this DC before DrawState uses it, because a bitmap can be selected into
        // only one DC at a time.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    Canvas c(8, 8, GetSysColor(COLOR_3DFACE));
    DrawState(c.dc, nullptr, nullptr, reinterpret_cast<LPARAM>(image), 0, 1, 1, 0, 0, DST_BITMAP | DSS_DISABLED);
    // Drawn at (1, 1), the block of pixels 1 to 3 lands on 2 to 4, and its highlight one further,
    // on 3 to 5. So (2, 2) shows only the shadow and (5, 5) only the highlight.
    EXPECT_EQ(GetPixel(c.dc, 2, 2), GetSysColor(COLOR_3DSHADOW));  // the shape in shadow
    EXPECT_EQ(GetPixel(c.dc, 5, 5), GetSysColor(COLOR_3DHILIGHT)); // its highlight, one down and right
    EXPECT_EQ(GetPixel(c.dc, 1, 1), GetSysColor(COLOR_3DFACE));    // the background stays
    DrawState(c.dc, nullptr, nullptr, reinterpret_cast<LPARAM>(image), 0, 1, 1, 0, 0, DST_BITMAP);
    EXPECT_EQ(GetPixel(c.dc, 2, 2), RGB(0, 0, 0)); // normal: the bitmap as it is
    EXPECT_EQ(GetPixel(c.dc, 1, 1), RGB(255, 255, 255));
    DeleteObject(image);
}

namespace {

// Drawing with coordinates, sizes and pens far beyond the surface, through a
// clip rectangle inside it: the sanitizers catch writes outside the surface,
// the pixels around the clip catch writes outside the clip.
struct FarDrawing {
    const char* what;
    void (*draw)(HDC dc);
};

// Each value fits an int, but the distance kHuge - kTiny is 2^32 - 5 and does not. A width
// computed in int would overflow, which the sanitizers would report.
constexpr int kHuge = INT_MAX - 2;
constexpr int kTiny = INT_MIN + 2;

// The old pen goes back before the delete, which a selected pen would refuse. draw is a plain
// function pointer, so only lambdas without captures fit, and the DC is passed as an argument.
void withPen(HDC dc, int width, void (*draw)(HDC)) {
    HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    draw(dc);
    SelectObject(dc, old);
    DeleteObject(pen);
}

const FarDrawing kFarDrawings[] = {
    {"FillRect over every coordinate",
     [](HDC dc) {
         RECT r{kTiny, kTiny, kHuge, kHuge};
         FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
     }},
    {"Rectangle over every coordinate", [](HDC dc) { Rectangle(dc, kTiny, kTiny, kHuge, kHuge); }},
    {"FrameRect, DrawEdge, DrawFocusRect, InvertRect",
     [](HDC dc) {
         RECT r{kTiny, kTiny, kHuge, kHuge};
         FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
         DrawFocusRect(dc, &r);
         InvertRect(dc, &r);
     }},
    {"Ellipse far larger than the surface", [](HDC dc) { Ellipse(dc, -100000, -100000, 100000, 100000); }},
    {"lines from far outside",
     [](HDC dc) {
         MoveToEx(dc, -1000000, 3, nullptr);
         LineTo(dc, 1000000, 12);
         POINT p[] = {{-1000000, 0}, {1000000, 3}, {4, 1000000}};
         // Each corner lies outside the canvas in at least one direction, so edges have to be cut
         // and not merely skipped.
         Polygon(dc, p, 3);
     }},
    {"a pen wider than the surface",
     [](HDC dc) {
         withPen(dc, 5000, [](HDC d) {
             MoveToEx(d, 0, 0, nullptr);
             LineTo(d, 10, 10);
         });
     }},
    {"a wide pen from far outside",
     [](HDC dc) {
         withPen(dc, 50, [](HDC d) {
             MoveToEx(d, -30000, -30000, nullptr);
             LineTo(d, 30000, 30000);
         });
     }},
    {"BitBlt of sizes far beyond both surfaces",
     [](HDC dc) {
         // Source and destination are the same DC, so the areas overlap as well as running off the
         // surface, to the left and above in one call and to the right and below in another.
         BitBlt(dc, -10, -10, 100000, 100000, dc, 5, 5, SRCCOPY);
         BitBlt(dc, 5, 5, 100000, 100000, dc, -50, -50, SRCINVERT);
         // Here the destination starts at kTiny and is kHuge wide, so it ends at -1, before the
         // canvas begins.
         BitBlt(dc, kTiny, kTiny, kHuge, kHuge, dc, 0, 0, SRCCOPY);
         // Shrinks 100000 rows to 3 while stretching 3 columns to 100000, so the scale is extreme
         // in both directions.
         StretchBlt(dc, 0, 0, 100000, 3, dc, 0, 0, 3, 100000, SRCCOPY);
     }},
    {"text at the edges and beyond",
     [](HDC dc) {
         // The length counts bytes: three letters and one character of three bytes in UTF-8 make
         // 6.
         TextOut(dc, 12, 12, "WWW\xe6\x97\xa5", 6);
         TextOut(dc, -5, -5, "gjy", 3);
         TextOut(dc, kHuge, kHuge, "A", 1);
         TextOut(dc, kTiny, kTiny, "A", 1);
         RECT r{kTiny, kTiny, kHuge, kHuge};
         DrawText(dc, "Hello &world", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
         RECT small{8, 8, 12, 12};
         // DT_NOCLIP lets the text run out of its small rectangle, so only the clip of the DC
         // holds it back.
         DrawText(dc, "Hello", -1, &small, DT_NOCLIP);
     }},
};

} // namespace

TEST_F(Gdi, DrawingFarOutsideStaysInTheSurfaceAndTheClip) {
    for (const FarDrawing& c : kFarDrawings) {
        SCOPED_TRACE(c.what);
        // A new canvas for each drawing, so that a stray pixel belongs to the drawing named in the
        // trace.
        Canvas canvas(20, 20, RGB(255, 255, 255));
        IntersectClipRect(canvas.dc, 5, 5, 15, 15);
        c.draw(canvas.dc);
        SelectClipRgn(canvas.dc, nullptr); // GetPixel reads only inside the clip
        const std::vector<COLORREF> pixels = canvas.pixels();
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                if (x < 5 || y < 5 || x >= 15 || y >= 15) {
                    // ASSERT ends the test at the first stray pixel instead of reporting up to
                    // 300, the 400 of the canvas less the 100 inside the clip.
                    ASSERT_EQ(pixels[static_cast<std::size_t>(y * 20 + x)], RGB(255, 255, 255)) << x << "," << y;
                }
            }
        }
    }
}
