/*
 * Builds the demo's strings, menus, shortcut table and dot bitmaps as constant tables and
 * registers them under a module handle. The tables go from the bottom up: entries form arrays,
 * arrays get a resource ID, and one set per language refers to the results. Strings and menus
 * differ by language, while shortcuts and bitmaps are shared by both sets.
 */
#include "DemoResources.h"

namespace demo {

namespace {

using lyra::AcceleratorEntry;
using lyra::MenuItemResource;
using lyra::StringResource;

constexpr StringResource kStringsEnglish[] = {
    {IDS_CAPTION, "Window system demo"},
    {IDS_STATUS_READY, "Arrows move the marker, D toggles the dots, clicks place dots; Demo opens the menu."},
};
constexpr StringResource kStringsJapanese[] = {
    {IDS_CAPTION, "ウィンドウシステムのデモ"},
    {IDS_STATUS_READY, "矢印キーでマーカー、D で点の表示、クリックで点を置きます。"},
};

// The first number is the depth: 0 is an entry of the menu bar, 1 an item in the popup of the
// nearest 0 entry above. ID_DOTS starts checked because the window starts with its dots shown;
// change both together.
constexpr MenuItemResource kMenuEnglish[] = {
    {0, "&Demo", 0, MF_POPUP},        {1, "&Dots\tD", ID_DOTS, MF_CHECKED}, {1, "&Clear dots\tCtrl+L", ID_CLEAR},
    {1, nullptr, 0, MF_SEPARATOR},    {1, "日本語の項目(&J)", ID_JAPANESE}, {1, "&Grayed item", ID_GRAYED, MF_GRAYED},
    {1, nullptr, 0, MF_SEPARATOR},    {1, "E&xit\tAlt+F4", ID_EXIT},        {0, "&Help", 0, MF_POPUP},
    {1, "&About the demo", ID_ABOUT},
};
constexpr MenuItemResource kMenuJapanese[] = {
    {0, "デモ(&D)", 0, MF_POPUP},          {1, "点を表示(&D)\tD", ID_DOTS, MF_CHECKED},
    {1, "点を消去(&C)\tCtrl+L", ID_CLEAR}, {1, nullptr, 0, MF_SEPARATOR},
    {1, "日本語の項目(&J)", ID_JAPANESE},  {1, "使えない項目(&G)", ID_GRAYED, MF_GRAYED},
    {1, nullptr, 0, MF_SEPARATOR},         {1, "終了(&X)\tAlt+F4", ID_EXIT},
    {0, "ヘルプ(&H)", 0, MF_POPUP},        {1, "デモについて(&A)", ID_ABOUT},
};

constexpr AcceleratorEntry kAccelerators[] = {
    // flags                         key  command
    {FVIRTKEY | FNOINVERT, 'D', static_cast<WORD>(ID_DOTS)},
    {FVIRTKEY | FNOINVERT | FCONTROL, 'L', static_cast<WORD>(ID_CLEAR)},
};

// The dot and its mask: 'x' red, 'o' dark red, '.' the transparent part
// (black in the image, white in the mask).
constexpr const char* kDotRows[] = {
    "....xxxxx....", "..xxxxxxxxx..", ".xxxxxxxxxxx.", ".xxxxxxxxxxo.", "xxxxxxxxxxxoo",
    "xxxxxxxxxxxoo", "xxxxxxxxxxooo", "xxxxxxxxxxooo", "xxxxxxxxxoooo", ".xxxxxxxoooo.",
    ".xxxxxooooo..", "..xoooooooo..", "....ooooo....",
};
// Image and mask read the same rows through different colours, so their outlines cannot drift
// apart: 'x' is 0xE02020 in the image and 0x000000 in the mask.
constexpr lyra::PaletteEntry kDotColours[] = {{'.', 0x000000}, {'x', 0xE02020}, {'o', 0x901010}};
constexpr lyra::PaletteEntry kMaskColours[] = {{'.', 0xFFFFFF}, {'x', 0x000000}, {'o', 0x000000}};

constexpr lyra::BitmapResource kBitmaps[] = {
    {IDB_DOT, 13, 13, kDotRows, kDotColours},
    {IDB_DOT_MASK, 13, 13, kDotRows, kMaskColours},
};

constexpr lyra::MenuResource kMenusEnglish[] = {{IDM_MAIN, kMenuEnglish}};
constexpr lyra::MenuResource kMenusJapanese[] = {{IDM_MAIN, kMenuJapanese}};
constexpr lyra::AcceleratorResource kAcceleratorTables[] = {{IDA_MAIN, kAccelerators}};

const lyra::ResourceSet kEnglish{
    .strings = kStringsEnglish, .menus = kMenusEnglish, .accelerators = kAcceleratorTables, .bitmaps = kBitmaps};
const lyra::ResourceSet kJapanese{
    .strings = kStringsJapanese, .menus = kMenusJapanese, .accelerators = kAcceleratorTables, .bitmaps = kBitmaps};

} // namespace

// The sets are passed by address, so they have static storage and outlive the call.
void registerDemoResources(HMODULE module) {
    lyra::registerResources(module, lyra::Language::English, &kEnglish);
    lyra::registerResources(module, lyra::Language::Japanese, &kJapanese);
}

} // namespace demo
