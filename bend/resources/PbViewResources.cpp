/*
 * Describes the curve view's dialog once and builds it at compile time for each language, with
 * only the captions and font differing. The control tables feed the dialog tables, and the
 * accessors hand out spans of these constants, which stay valid as long as the library is loaded.
 * The bitmaps hold no pixel data; their entries carry a function that fills a pixel buffer
 * instead.
 */
#include "bend/resources/PbViewResources.h"

#include <array>

#include "bend/SlurlineIds.h"
#include "platform/win32/CommCtrl.h"
#include "platform/win32/WinControls.h"
#include "platform/win32/WinDialogs.h"
#include "platform/win32/WinUser.h"

namespace slurline {
namespace {

// The texts that differ between the languages. The offset and rate captions each serve two group
// boxes, the horizontal control's and the vertical control's.
struct Captions {
    const char* file;
    const char* display;
    const char* offset;
    const char* rate;
    const char* connect;
    const char* add;
    const char* reset;
    const char* monitor;
    const char* insert;
    const char* fontFace;
    WORD pointSize;
};

constexpr Captions kEnglish{"File",  "Display", "Offset", "Rate",          "Connect", "Add",
                            "Reset", "Monitor", "Insert", "MS Sans Serif", 8};
constexpr Captions kJapanese{"ﾌｧｲﾙ", "表示", "ｵﾌｾｯﾄ",           "倍率", "結合", "加算", "ﾘｾｯﾄ",
                             "試聴", "挿入", "ＭＳ Ｐゴシック", 9};

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kGroup = kChild | BS_GROUPBOX;
// LBS_SORT orders added strings alphabetically, so an item's index need not match the order of
// adding. LBS_NOTIFY sends selection changes to the parent.
constexpr DWORD kList = kChild | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY;
constexpr DWORD kSlider = kChild | WS_TABSTOP | TBS_NOTICKS | TBS_BOTH;
// ES_NUMBER refuses typed characters other than digits, the minus sign included; text set by code
// is not filtered.
constexpr DWORD kEdit = kChild | WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL;
// Without UDS_SETBUDDYINT the spin does not write a number into an edit box itself;
// ValueControl::Spin works out the new value from the click.
constexpr DWORD kSpin = kChild | UDS_ARROWKEYS;
// BS_PUSHLIKE makes a check box look like a button that stays down while checked, and the
// automatic style toggles it on each click.
constexpr DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE;
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
// Shared by the group boxes, which therefore cannot be told apart by id.
constexpr UINT kNoId = static_cast<UINT>(-1);

// In the order the view lays them out again in pixels; the dialog units here
// only matter until then.
constexpr std::array<lyra::DialogControlResource, 29> controls(const Captions& c) {
    // The order is also the creation order of the child windows, and so their tab order. The array
    // length in the return type has to follow the rows: too many fail to compile, too few leave
    // zeroed entries at the end.
    return {{
        {"BUTTON", c.file, kNoId, 218, 6, 104, 196, kGroup},
        {"LISTBOX", "", IDC_PB_FOLDERS, 221, 18, 48, 182, kList},
        {"LISTBOX", "", IDC_PB_FILES, 270, 18, 48, 182, kList},
        {"BUTTON", "", IDC_PB_CURVE, 5, 6, 164, 131, kChild | WS_TABSTOP | BS_OWNERDRAW},
        {"BUTTON", c.display, kNoId, 5, 146, 169, 26, kGroup},
        {"msctls_trackbar32", "", IDC_PB_DISPLAY, 11, 155, 161, 14, kSlider},
        {"BUTTON", c.offset, kNoId, 5, 175, 169, 26, kGroup},
        {"msctls_trackbar32", "", IDC_PB_OFFSET_SLIDER, 11, 184, 117, 14, kSlider},
        {"EDIT", "", IDC_PB_OFFSET_EDIT, 131, 184, 27, 14, kEdit},
        {"msctls_updown32", "", IDC_PB_OFFSET_SPIN, 161, 184, 8, 14, kSpin},
        {"BUTTON", c.rate, kNoId, 5, 205, 169, 26, kGroup},
        {"msctls_trackbar32", "", IDC_PB_RATE_SLIDER, 11, 214, 117, 14, kSlider},
        {"EDIT", "", IDC_PB_RATE_EDIT, 131, 214, 27, 14, kEdit},
        {"msctls_updown32", "", IDC_PB_RATE_SPIN, 161, 214, 8, 14, kSpin},
        {"BUTTON", c.rate, kNoId, 178, 6, 37, 63, kGroup},
        {"msctls_trackbar32", "", IDC_PB_VRATE_SLIDER, 186, 17, 16, 34, kSlider | TBS_VERT},
        {"EDIT", "", IDC_PB_VRATE_EDIT, 180, 52, 23, 14, kEdit},
        {"msctls_updown32", "", IDC_PB_VRATE_SPIN, 205, 52, 7, 14, kSpin},
        {"BUTTON", c.offset, kNoId, 178, 76, 37, 63, kGroup},
        {"msctls_trackbar32", "", IDC_PB_VOFFSET_SLIDER, 186, 86, 16, 34, kSlider | TBS_VERT},
        {"EDIT", "", IDC_PB_VOFFSET_EDIT, 180, 121, 23, 14, kEdit},
        {"msctls_updown32", "", IDC_PB_VOFFSET_SPIN, 205, 121, 7, 14, kSpin},
        {"BUTTON", c.connect, IDC_PB_CONNECT, 178, 150, 37, 21, kCheck},
        {"BUTTON", c.add, IDC_PB_ADD, 178, 180, 37, 21, kCheck},
        {"BUTTON", c.reset, IDC_PB_RESET, 178, 210, 37, 21, kPush},
        {"BUTTON", c.monitor, IDC_PB_MONITOR, 220, 210, 46, 21, kPush},
        {"BUTTON", c.insert, IDC_PB_INSERT, 275, 210, 46, 21, kPush},
        {"BUTTON", "-", IDC_PB_ZOOMOUT, 153, 138, 8, 10, kPush},
        {"BUTTON", "+", IDC_PB_ZOOMIN, 161, 138, 8, 10, kPush},
    }};
}

// Named objects with static storage, because the dialogs below are given a span of these controls
// and not the array itself.
constexpr auto kEnglishControls = controls(kEnglish);
constexpr auto kJapaneseControls = controls(kJapanese);

// WS_CHILD with DS_CONTROL lets the dialog sit inside a parent window and its controls take part
// in the parent's keyboard navigation, hence no caption.
constexpr lyra::DialogResource dialog(const Captions& c, std::span<const lyra::DialogControlResource> items) {
    return lyra::DialogResource{
        .id = IDD_PBVIEW,
        .style = WS_CHILD | DS_CONTROL,
        .exStyle = 0,
        .x = 0,
        .y = 0,
        .cx = 327,
        .cy = 261,
        .caption = nullptr,
        .fontFace = c.fontFace,
        .fontPointSize = c.pointSize,
        .controls = items,
    };
}

constexpr lyra::DialogResource kEnglishDialog[] = {dialog(kEnglish, kEnglishControls)};
constexpr lyra::DialogResource kJapaneseDialog[] = {dialog(kJapanese, kJapaneseControls)};

// Pixels are stored row by row. At 300 × 200 the centre is row 100, which covers indexes 30000 to
// 30299. The comparison with the height keeps an empty bitmap from being written to.
void paintBackground(DWORD* pixels, int width, int height) {
    for (int i = 0; i < width * height; ++i)
        pixels[i] = kCurveBackground;
    const int centre = height / 2;
    for (int x = 0; x < width && centre < height; ++x)
        pixels[centre * width + x] = kCurveCentreRow;
}

// The frame goes on after the background, so it replaces the two end pixels of the centre row.
// Width and height must be at least 1, since the last row and column are found by subtracting 1.
void paintFocusedBackground(DWORD* pixels, int width, int height) {
    paintBackground(pixels, width, height);
    for (int x = 0; x < width; ++x)
        pixels[x] = pixels[(height - 1) * width + x] = kCurveFocusFrame;
    for (int y = 0; y < height; ++y)
        pixels[y * width] = pixels[y * width + width - 1] = kCurveFocusFrame;
}

constexpr lyra::BitmapResource kBitmaps[] = {
    {.id = IDB_PB_BACKGROUND, .width = 300, .height = 200, .rows = {}, .palette = {}, .paint = paintBackground},
    {.id = IDB_PB_BACKGROUND_FOCUS,
     .width = 300,
     .height = 200,
     .rows = {},
     .palette = {},
     .paint = paintFocusedBackground},
};

} // namespace

std::span<const lyra::DialogResource> PbViewDialogs(lyra::Language language) {
    // Any language other than Japanese gets the English dialog.
    if (language == lyra::Language::Japanese)
        return kJapaneseDialog;
    return kEnglishDialog;
}

std::span<const lyra::BitmapResource> PbViewBitmaps() { return kBitmaps; }

} // namespace slurline
