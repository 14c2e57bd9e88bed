/*
 * Builds the dialog's template at compile time, once per language. A language's strings go through
 * controls() into a control array, and dialog() joins that array with the caption, font and frame.
 * Both languages share one layout, so a position or style is changed in one place.
 */
#include "framework/shortcut/ShortcutKeyDialogResource.h"

#include <array>

#include "framework/FrameworkIds.h"
#include "framework/shortcut/ShortcutKeyIds.h"
#include "platform/win32/CommCtrl.h"
#include "platform/win32/WinControls.h"
#include "platform/win32/WinDialogs.h"
#include "platform/win32/WinUser.h"

namespace lyra {
namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The conflict label doesn't use this: it leaves out WS_VISIBLE, so it starts hidden.
constexpr DWORD kLabel = kChild | SS_LEFT;

// The tables below fill this by position, so a field added or moved here must be added or moved in
// both.
struct Texts {
    const char* title;
    const char* ok;
    const char* cancel;
    const char* genre;
    const char* commands;
    const char* shortcutKey;
    const char* conflict;
    const char* clear;
    const char* defaults;
    const char* fontFace;
};

constexpr Texts kEnglish{"Shortcut Key dialog",      "OK",    "Cancel",  "Genre",        "Commands", "Shortcut Key",
                         "Already assigned command", "Clear", "Default", "MS Sans Serif"};
constexpr Texts kJapanese{"ショートカットキー",
                          "OK",
                          "キャンセル",
                          "ジャンル",
                          "コマンド",
                          "ショートカットキー",
                          "既に割り当てられているコマンド",
                          "クリア",
                          "デフォルト",
                          "ＭＳ Ｐゴシック"};

// The genre list comes first so that it, not the key field, has the focus
// when the dialog opens: the key field takes every key while it has it.
constexpr std::array<DialogControlResource, 13> controls(const Texts& t) {
    // Positions are dialog units: x, y, width, height. The right column runs from 104 to 294 (104
    // + 190, or 254 + 40 for the Default button), which leaves a margin of 7 in the width of 301.
    // The order of entries is also the tab order. Labels with id -1 are never looked up.
    return {{
        {"STATIC", t.genre, static_cast<UINT>(-1), 7, 7, 90, 8, kLabel},
        {"LISTBOX", "", IDC_SK_GENRES, 7, 17, 90, 126,
         kChild | WS_BORDER | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT},
        {"STATIC", t.commands, static_cast<UINT>(-1), 104, 7, 190, 8, kLabel},
        {WC_LISTVIEW, "", IDC_SK_COMMANDS, 104, 17, 190, 96,
         kChild | WS_BORDER | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS},
        {"STATIC", t.shortcutKey, static_cast<UINT>(-1), 104, 118, 100, 8, kLabel},
        {HOTKEY_CLASS, "", IDC_SK_HOTKEY, 104, 128, 100, 13, kChild | WS_BORDER | WS_TABSTOP},
        {"BUTTON", t.clear, IDC_SK_CLEAR, 210, 127, 40, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON},
        {"BUTTON", t.defaults, IDC_SK_DEFAULT, 254, 127, 40, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON},
        {"STATIC", t.conflict, IDC_SK_CONFLICT_LABEL, 104, 147, 190, 8, WS_CHILD | SS_LEFT},
        {"STATIC", "", IDC_SK_CONFLICT, 104, 157, 190, 8, kLabel},
        {"STATIC", "", IDC_SK_PROMPT, 7, 172, 287, 12, kLabel | SS_SUNKEN},
        {"BUTTON", t.ok, IDOK, 190, 191, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {"BUTTON", t.cancel, IDCANCEL, 244, 191, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON},
    }};
}

// These arrays need static storage, because the templates keep only a span of them.
constexpr auto kEnglishControls = controls(kEnglish);
constexpr auto kJapaneseControls = controls(kJapanese);

constexpr DialogResource dialog(const Texts& t, std::span<const DialogControlResource> items) {
    // DS_CENTER places the window, so x and y stay 0.
    return DialogResource{
        .id = IDD_SHORTCUT_KEY,
        .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
        .exStyle = 0,
        .x = 0,
        .y = 0,
        .cx = 301,
        .cy = 212,
        .caption = t.title,
        .fontFace = t.fontFace,
        .fontPointSize = 9,
        .controls = items,
    };
}

constexpr DialogResource kEnglishDialog = dialog(kEnglish, kEnglishControls);
constexpr DialogResource kJapaneseDialog = dialog(kJapanese, kJapaneseControls);

} // namespace

// Every language but Japanese gets the English template. The reference is to a constant that lives
// as long as the program.
const DialogResource& ShortcutKeyDialogResource(Language language) {
    return language == Language::Japanese ? kJapaneseDialog : kEnglishDialog;
}

} // namespace lyra
