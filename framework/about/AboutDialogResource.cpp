/*
 * Builds the About box's template as constant data, once in English and once in Japanese. Each
 * language's texts feed one shared control layout, and the resulting array feeds one shared dialog
 * description, so both versions keep the same geometry. The lookup at the end hands out one of the
 * two finished templates.
 */
#include "framework/about/AboutDialogResource.h"

#include <array>

#include "framework/FrameworkIds.h"
#include "framework/about/AboutIds.h"
#include "platform/win32/WinDialogs.h"
#include "platform/win32/WinUser.h"

namespace lyra {
namespace {

struct Texts {
    const char* title;
    const char* description;
    const char* copyright;
    const char* fontFace;
};

constexpr Texts kEnglish{"About", "A palette plug-in for the LYRA sequencer", "Copyright (C) MERIDIAN",
                         "MS Sans Serif"};
constexpr Texts kJapanese{"バージョン情報", "LYRA シーケンサ用パレットプラグイン", "Copyright (C) MERIDIAN",
                          "ＭＳ Ｐゴシック"};

constexpr std::array<DialogControlResource, 5> controls(const Texts& t) {
    // The icon's "#1000" is the Win32 notation for a resource named by number and has to match
    // IDI_PLUGIN.
    return {{
        {"STATIC", "#1000", static_cast<UINT>(-1), 11, 14, 20, 20, WS_CHILD | WS_VISIBLE | SS_ICON},
        {"STATIC", "", IDC_ABOUT_VERSION, 42, 12, 150, 8, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX},
        {"STATIC", t.description, static_cast<UINT>(-1), 42, 24, 150, 8, WS_CHILD | WS_VISIBLE | SS_LEFT},
        {"STATIC", t.copyright, static_cast<UINT>(-1), 42, 36, 150, 8, WS_CHILD | WS_VISIBLE | SS_LEFT},
        {"BUTTON", "OK", IDOK, 198, 10, 50, 14, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON},
    }};
}

// These arrays stay at namespace scope because the templates below hold only a span over them, so
// they must live as long.
constexpr auto kEnglishControls = controls(kEnglish);
constexpr auto kJapaneseControls = controls(kJapanese);

constexpr DialogResource dialog(const Texts& t, std::span<const DialogControlResource> items) {
    return DialogResource{
        .id = IDD_ABOUT,
        .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
        .exStyle = 0,
        .x = 0,
        .y = 0,
        .cx = 256,
        .cy = 56,
        .caption = t.title,
        .fontFace = t.fontFace,
        .fontPointSize = 9,
        .controls = items,
    };
}

constexpr DialogResource kEnglishDialog = dialog(kEnglish, kEnglishControls);
constexpr DialogResource kJapaneseDialog = dialog(kJapanese, kJapaneseControls);

} // namespace

// Any language other than Japanese gets the English template.
const DialogResource& AboutDialogResource(Language language) {
    return language == Language::Japanese ? kJapaneseDialog : kEnglishDialog;
}

} // namespace lyra
