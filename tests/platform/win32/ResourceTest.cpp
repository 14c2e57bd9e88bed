// Resources: the user's language picks the set; bitmaps from pixel art;
// dialog units.

#include "WindowFixture.h"

using namespace lyra::test;

namespace {

// Checks how resources registered for a module are found and turned into objects: strings by the
// user's language, bitmaps and icons from character art with a palette, toolbars by id. The
// constant tables form an English and a Japanese set, which the fixture registers under a made-up
// module handle before each test and unregisters after it. The dialog unit test needs none of the
// tables; it compares MapDialogRect with the base units and checks MulDiv's rounding.
constexpr lyra::StringResource kEnglish[] = {{1, "Undo"}, {2, "only in English"}};
constexpr lyra::StringResource kJapanese[] = {{1, "元に戻す"}};
constexpr const char* kArt[] = {"ab", "ba", ".."};
// The second row has one character where the bitmap is declared two wide, so loading id 11 must
// fail.
constexpr const char* kBadArt[] = {"ab", "b", ".."};
// Colours are written 0xRRGGBB, while a COLORREF keeps red in its low byte: 'a' is 0xFF0000 here
// and reads back as RGB(255, 0, 0).
constexpr lyra::PaletteEntry kPalette[] = {{'a', 0xFF0000}, {'b', 0x0000FF}, {'.', 0x000000}};
void paintGreen(DWORD* pixels, int width, int height) {
    for (int i = 0; i < width * height; ++i)
        pixels[i] = 0x00FF00;
}
// Id, width, height, rows and palette. Entry 12 has no art or palette; its 4 x 4 = 16 pixels come
// from the paint function.
constexpr lyra::BitmapResource kBitmaps[] = {
    {10, 2, 3, kArt, kPalette},
    {11, 2, 3, kBadArt, kPalette},
    {12, 4, 4, {}, {}, paintGreen},
};
constexpr const char* kIconArt[] = {" x ", "xxx", " x "};
// The space's colour does not show: the icon test expects pixels under a space to keep the
// background.
constexpr lyra::PaletteEntry kIconPalette[] = {{' ', 0}, {'x', 0x00FF00}};
constexpr lyra::IconResource kIcons[] = {{20, 3, 3, kIconArt, kIconPalette}};
// The 0 between the two ids counts as an entry, so the toolbar reports three commands.
constexpr UINT kButtons[] = {1521, 0, 1522};
constexpr lyra::ToolbarResource kToolbars[] = {{30, 16, 15, kButtons}};
const lyra::ResourceSet kEnglishSet{.strings = kEnglish, .toolbars = kToolbars, .bitmaps = kBitmaps, .icons = kIcons};
const lyra::ResourceSet kJapaneseSet{.strings = kJapanese};

class Resources : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        lyra::registerResources(module, lyra::Language::English, &kEnglishSet);
        lyra::registerResources(module, lyra::Language::Japanese, &kJapaneseSet);
    }
    // Drops the override so that the language chosen by one test does not carry over into the
    // next.
    void TearDown() override {
        lyra::setUserLanguageOverride(nullptr);
        lyra::unregisterResources(module);
        WindowTest::TearDown();
    }
    std::string load(UINT id) {
        char buffer[64];
        LoadString(module, id, buffer, sizeof buffer);
        return buffer;
    }
    // Serves only as a key for registering and looking up; the tests read nothing through it.
    HMODULE module = reinterpret_cast<HMODULE>(0x7170);
};

} // namespace

TEST_F(Resources, TheUsersLanguagePicksTheSetAndLanguageIds) {
    const lyra::Language japanese = lyra::Language::Japanese, english = lyra::Language::English;
    lyra::setUserLanguageOverride(&japanese);
    EXPECT_EQ(load(1), "元に戻す");
    EXPECT_EQ(load(2), ""); // a set is whole: no mixing of languages
    EXPECT_EQ(GetUserDefaultLangID(), 0x0411);
    lyra::setUserLanguageOverride(&english);
    EXPECT_EQ(load(1), "Undo");
    EXPECT_EQ(GetUserDefaultLangID(), 0x0409);
}

TEST_F(Resources, BitmapsComeFromPixelArtOrPaintFunctions) {
    HBITMAP art = LoadBitmap(module, MAKEINTRESOURCE(10));
    ASSERT_TRUE(art);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, art);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 255));
    // GetPixel takes column, then row, and the first art row is the top one: (0, 1) is the 'b'
    // that starts "ba".
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 1, 2), RGB(0, 0, 0));
    BITMAP bm{};
    ASSERT_TRUE(GetObject(art, sizeof bm, &bm));
    EXPECT_EQ(bm.bmWidth, 2);
    EXPECT_EQ(bm.bmHeight, 3);
    HBITMAP painted = LoadBitmap(module, MAKEINTRESOURCE(12));
    // This also takes art out of the context, so it can be deleted later. The return value is not
    // needed, as old still holds the original bitmap.
    SelectObject(dc, painted);
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0, 255, 0));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(art);
    DeleteObject(painted);
    EXPECT_EQ(LoadBitmap(module, MAKEINTRESOURCE(11)), nullptr); // a row too short
    EXPECT_EQ(LoadBitmap(module, MAKEINTRESOURCE(99)), nullptr);
}

TEST_F(Resources, DialogUnitsFollowTheFont) {
    HWND w = topLevel("dlg", WS_POPUP);
    const LONG units = GetDialogBaseUnits();
    ASSERT_GT(LOWORD(units), 3);
    ASSERT_GT(HIWORD(units), 8);
    // Horizontal units are scaled by the low word over 4 and vertical ones by the high word over
    // 8, so a right edge of 8 becomes two average widths.
    RECT r{4, 8, 8, 16};
    ASSERT_TRUE(MapDialogRect(w, &r));
    EXPECT_EQ(r.left, LOWORD(units)); // 4 dialog units across are one average character
    EXPECT_EQ(r.top, HIWORD(units));  // 8 down are one character height
    EXPECT_EQ(r.right, 2 * LOWORD(units));
    EXPECT_EQ(MulDiv(7, 3, 2), 11); // 10.5 rounds away from zero
    EXPECT_EQ(MulDiv(-7, 3, 2), -11);
    // A zero divisor gives -1 instead of a division fault.
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
}

TEST_F(Resources, IconsDrawOnlyTheirOpaquePixelsAndToolbarsAreFound) {
    HICON icon = LoadIcon(module, MAKEINTRESOURCE(20));
    ASSERT_TRUE(icon);
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(3, 3, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 3, 3};
    // The bitmap was made without initial pixels; a known white ground lets the check tell
    // untouched pixels from drawn ones.
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ASSERT_TRUE(DrawIcon(dc, 0, 0, icon));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)); // transparent corner
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(LoadIcon(module, MAKEINTRESOURCE(21)), nullptr);
    const lyra::ToolbarResource* bar = lyra::findToolbar(module, 30);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->commands.size(), 3u);
    EXPECT_EQ(lyra::findToolbar(module, 31), nullptr);
}
