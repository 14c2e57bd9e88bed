// Text: fonts resolved through substitution and fontconfig, glyph fallback,
// DrawText's layout and measuring.

#include <cstring>

#include "WindowFixture.h"
#include "platform/win32/text/FontInstance.h"

using namespace lyra::test;

namespace {

// Checks text calls by drawing on a white memory bitmap and reading the pixels back. Page owns the
// device context, the bitmap and the current font: use() selects a font, ink() finds the box
// around everything drawn, and pixels() copies the whole picture for comparison. Layout tests hold
// the ink against the rectangle that was measured or asked for; others compare two pictures, or
// two measurements with different flags. The glyph cache test goes to FontInstance directly. The
// expected face names need Liberation Sans and IPAPGothic to be available.
class Page {
public:
    Page(int w, int h) : width(w), height(h) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(w, h, 1, 32, nullptr);
        old = SelectObject(dc, bitmap);
        clear();
        // Text then paints only its glyphs, without a box of background colour behind them.
        SetBkMode(dc, TRANSPARENT);
    }
    ~Page() {
        // The context gets its original font and bitmap back first, because a GDI object must not
        // be deleted while it is selected.
        SelectObject(dc, oldFont);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        if (font)
            DeleteObject(font);
    }
    void clear() {
        RECT r{0, 0, width, height};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    void use(const char* face, int height, LONG weight = FW_NORMAL, BYTE charSet = DEFAULT_CHARSET) {
        HFONT next = CreateFont(height, 0, 0, 0, weight, 0, 0, 0, charSet, 0, 0, 0, 0, face);
        HGDIOBJ prev = SelectObject(dc, next);
        // Only the first call sees the context's own font. On later calls prev is a font made by
        // this page, which is deleted below once the new one has taken its place.
        if (!oldFont)
            oldFont = prev;
        if (font)
            DeleteObject(font);
        font = next;
    }
    // The bounding box of everything not white.
    RECT ink() const {
        // Starts inside out so that the first dark pixel sets all four edges: a lone pixel at (5,
        // 7) gives 5, 7, 6, 8. On a blank page it comes back unchanged, with right less than left.
        RECT box{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (GetPixel(dc, x, y) != RGB(255, 255, 255)) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
    // Row by row from the top, so two pages of the same size compare pixel for pixel.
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
    HGDIOBJ oldFont = nullptr;
    HFONT font = nullptr;
    int width, height;
};

class Text : public WindowTest {};

std::string faceOf(HDC dc) {
    char name[96];
    // Gives the face in use after substitution, not the name that was asked for.
    GetTextFace(dc, sizeof name, name);
    return name;
}

} // namespace

TEST_F(Text, FaceNamesGoThroughTheSubstitutionTableAndFontconfig) {
    Page p(10, 10);
    struct Case {
        const char* asked;
        const char* used;
    };
    const Case cases[] = {
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"MS Sans Serif", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
    };
    for (const Case& c : cases) {
        p.use(c.asked, -12);
        EXPECT_EQ(faceOf(p.dc), c.used) << c.asked;
    }
}

TEST_F(Text, JapaneseTextInAnArialFontShowsWithTheFallbackFacesGlyphs) {
    Page arial(120, 30), gothic(120, 30);
    arial.use("Arial", -14);
    gothic.use("IPAPGothic", -14);
    const char* text = "元に戻す";
    TextOut(arial.dc, 2, 2, text, -1);
    TextOut(gothic.dc, 2, 2, text, -1);
    const RECT ink = arial.ink();
    // Two blank pages would pass the comparison below as well; their ink width would be 0 - 120 =
    // -120 and fails here.
    EXPECT_GT(ink.right - ink.left, 40);
    // Not boxes of a missing glyph: the very glyphs of the Japanese face.
    EXPECT_EQ(arial.pixels(), gothic.pixels());
}

TEST_F(Text, CalcRectAgreesWithWhatDrawTextPaints) {
    Page p(300, 100);
    // Between them these cover plain Latin text, a mnemonic with a tab, Japanese text, and tall,
    // wide and descending letters.
    const char* texts[] = {"Shortcut Key", "&Undo\tCtrl+Z", "ショートカットキー", "Wg|"};
    for (const char* face : {"MS Sans Serif", "ＭＳ Ｐゴシック"}) {
        p.use(face, -12);
        for (const char* t : texts) {
            // An empty rectangle away from the page's edges: measuring sets its right and bottom,
            // and ink that strays left or above can still be seen.
            RECT calc{10, 10, 10, 10};
            const int h = DrawText(p.dc, t, -1, &calc, DT_CALCRECT | DT_SINGLELINE);
            EXPECT_EQ(h, calc.bottom - calc.top);
            p.clear();
            RECT draw = calc;
            DrawText(p.dc, t, -1, &draw, DT_SINGLELINE);
            const RECT ink = p.ink();
            EXPECT_GE(ink.left, calc.left - 1) << t;
            EXPECT_LE(ink.right, calc.right + 1) << t;
            EXPECT_GE(ink.top, calc.top) << t;
            EXPECT_LE(ink.bottom, calc.bottom) << t;
            // The checks above would also pass for a rectangle that is far too wide; this one
            // bounds the measurement from the other side.
            EXPECT_GT(ink.right, calc.right - 4) << t << ": the measured width is used";
            SIZE extent{};
            GetTextExtentPoint32(p.dc, t, -1, &extent);
            // Only the height is compared, since GetTextExtentPoint32 does not treat '&' as a
            // prefix the way DrawText does.
            EXPECT_EQ(extent.cy, h);
        }
    }
}

TEST_F(Text, CentredTextSitsInTheMiddleOfItsRectangle) {
    Page p(200, 60);
    p.use("MS Sans Serif", -11);
    RECT r{0, 0, 200, 60};
    DrawText(p.dc, "Menu", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    const RECT ink = p.ink();
    EXPECT_LE(std::abs((ink.left + ink.right) / 2 - 100), 2);
    // More slack than across: the whole line height is centred, and "Menu" has no descender to
    // fill its lower part.
    EXPECT_LE(std::abs((ink.top + ink.bottom) / 2 - 30), 4);
    p.clear();
    RECT right{0, 0, 200, 60};
    DrawText(p.dc, "Menu", -1, &right, DT_RIGHT | DT_SINGLELINE);
    EXPECT_GE(p.ink().right, 197);
}

TEST_F(Text, MnemonicsAreUnderlinedAndNoPrefixShowsTheAmpersand) {
    Page p(100, 30);
    p.use("MS Sans Serif", -11);
    // One rectangle for each call, because DT_CALCRECT overwrites the one it is given.
    RECT a{0, 0, 100, 30}, b{0, 0, 100, 30}, c{0, 0, 100, 30};
    DrawText(p.dc, "&File", -1, &a, DT_CALCRECT | DT_SINGLELINE);
    DrawText(p.dc, "File", -1, &b, DT_CALCRECT | DT_SINGLELINE);
    DrawText(p.dc, "&File", -1, &c, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // The '&' takes no width when it marks a mnemonic; with DT_NOPREFIX it is drawn and widens the
    // text.
    EXPECT_EQ(a.right, b.right);
    EXPECT_GT(c.right, b.right);
    RECT r{0, 0, 100, 30};
    TEXTMETRIC tm{};
    GetTextMetrics(p.dc, &tm);
    DrawText(p.dc, "&File", -1, &r, DT_SINGLELINE | DT_TOP);
    const std::vector<COLORREF> withPrefix = p.pixels();
    int underline = 0;
    // With DT_TOP at y = 0 the baseline lies tmAscent rows down. No letter of "File" descends
    // below it, so black pixels in this row belong to the underline.
    for (int x = 0; x < 100; ++x)
        underline += GetPixel(p.dc, x, tm.tmAscent + 1) == RGB(0, 0, 0);
    EXPECT_GE(underline, 4); // a line under the F
    p.clear();
    // DT_HIDEPREFIX still swallows the '&' but leaves out the underline, so the picture must
    // differ from the one before.
    DrawText(p.dc, "&File", -1, &r, DT_SINGLELINE | DT_TOP | DT_HIDEPREFIX);
    EXPECT_NE(p.pixels(), withPrefix);
}

TEST_F(Text, MetricsFollowTheRequestedHeight) {
    Page p(10, 10);
    p.use("Arial", -20);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(p.dc, &tm));
    // The character height is the cell height without its internal leading, so -20 fixes this
    // difference, while +20 below fixes tmHeight itself.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20); // negative: the character height
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    p.use("Arial", 20);
    ASSERT_TRUE(GetTextMetrics(p.dc, &tm));
    EXPECT_LE(std::abs(tm.tmHeight - 20), 1); // positive: the cell height
    EXPECT_GT(tm.tmAveCharWidth, 3);
}

TEST_F(Text, BoldIsHeavierAndTheGlyphCacheRendersEachGlyphOnce) {
    LOGFONT lf{};
    lf.lfHeight = -16;
    std::strcpy(lf.lfFaceName, "ＭＳ Ｐゴシック");
    auto regular = lyra::FontInstance::get(lf);
    lf.lfWeight = FW_BOLD;
    auto bold = lyra::FontInstance::get(lf);
    // Adds up the coverage of every pixel in five glyphs, Japanese and Latin, as a measure of how
    // heavy the face is.
    auto inkOf = [](lyra::FontInstance& f) {
        long sum = 0;
        for (char32_t c : std::u32string(U"設定ABC"))
            for (BYTE a : f.glyph(c).coverage)
                sum += a;
        return sum;
    };
    // Bold must carry over a tenth more ink: if regular sums to 1000, bold needs more than 1100.
    EXPECT_GT(inkOf(*bold), inkOf(*regular) * 11 / 10);
    // Read after the first pass has rendered the five glyphs; a second pass over the same ones
    // must not raise it.
    const std::size_t rendered = bold->renderedCount();
    inkOf(*bold);
    EXPECT_EQ(bold->renderedCount(), rendered);
    EXPECT_EQ(lyra::FontInstance::get(lf), bold); // one instance per LOGFONT
}

TEST_F(Text, DisabledTextIsEmbossedInHighlightAndShadow) {
    Page p(80, 30);
    RECT all{0, 0, 80, 30};
    // The page starts white, which would count as lighter than the face colour, so the whole of it
    // is refilled first.
    FillRect(p.dc, &all, GetSysColorBrush(COLOR_3DFACE));
    p.use("MS Sans Serif", -11);
    const char* t = "Item";
    DrawState(p.dc, nullptr, nullptr, reinterpret_cast<LPARAM>(t), 0, 2, 2, 0, 0, DST_TEXT | DSS_DISABLED);
    // Anti-aliased: count what is lighter than the face (the highlight) and
    // darker (the shadow); nothing is darker than the shadow colour.
    const int face = GetRValue(GetSysColor(COLOR_3DFACE));
    const int shadowRed = GetRValue(GetSysColor(COLOR_3DSHADOW));
    int lighter = 0, darker = 0, tooDark = 0;
    for (COLORREF c : p.pixels()) {
        lighter += GetRValue(c) > face;
        // The margin of 40 leaves out faint anti-aliased edges, so only clear shadow pixels count.
        darker += GetRValue(c) < face - 40;
        // Text drawn in plain black, as if enabled, would show up here.
        tooDark += GetRValue(c) < shadowRed;
    }
    EXPECT_GT(lighter, 5);
    EXPECT_GT(darker, 5);
    EXPECT_EQ(tooDark, 0);
}

// Word breaks: at spaces for Latin text, between any two characters of
// Japanese text, never before closing punctuation, and nothing is lost.
TEST_F(Text, WordBreakWrapsJapaneseBetweenCharacters) {
    Page p(200, 200);
    p.use("ＭＳ Ｐゴシック", -12);
    struct Case {
        const char* text;
        int width;
        int lines;
    };
    const Case cases[] = {
        {"二行に折り返すほど長いラベルの例です。", 120, 2},
        {"A label long enough to wrap onto a second line.", 120, 3},
        {"短い", 120, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RECT one{0, 0, 0, 0};
        // The height of one line in this font is the unit for the expected heights: three lines
        // must measure exactly three times as much.
        const int lineHeight = DrawText(p.dc, "X", -1, &one, DT_CALCRECT | DT_SINGLELINE);
        // The right edge sets the wrapping width. Measuring fills in the bottom and sets the right
        // edge to the widest line.
        RECT r{0, 0, c.width, 0};
        const int h = DrawText(p.dc, c.text, -1, &r, DT_CALCRECT | DT_WORDBREAK);
        EXPECT_EQ(h, c.lines * lineHeight);
        EXPECT_LE(r.right, c.width) << "every line fits";
    }
    // "。" stays with the character before it: a width that would leave it
    // alone at the start of the next line takes the character along.
    RECT whole{0, 0, 0, 0};
    DrawText(p.dc, "あいう。", -1, &whole, DT_CALCRECT | DT_SINGLELINE);
    SIZE three{};
    GetTextExtentPoint32(p.dc, "あいう", -1, &three);
    // Exactly wide enough for "あいう" but not for the "。" after it. Breaking there would start a
    // line with punctuation, so the lines become "あい" and "う。".
    RECT r{0, 0, three.cx, 0};
    DrawText(p.dc, "あいう。", -1, &r, DT_CALCRECT | DT_WORDBREAK);
    SIZE two{};
    GetTextExtentPoint32(p.dc, "あい", -1, &two);
    EXPECT_EQ(r.right, two.cx) << "the first line ends before う, which goes on with 。";
}
