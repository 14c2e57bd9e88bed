/*
 * Builds the chord view's form and the setup dialog as templates, once for each language. One
 * pixel list of the form's controls feeds both the template, after conversion to dialog units, and
 * the layout list, so the two always agree in order. The finished lists live in function statics
 * because callers receive only views and pointers into them.
 */
#include "chord/resources/ChordWindowResources.h"

#include <vector>

#include "chord/StrumlineIds.h"
#include "chord/resources/FretboardBitmaps.h"
#include "chord/vocab/ChordVocabulary.h"
#include "chord/voicing/VoicingTables.h"
#include "platform/win32/CommCtrl.h"
#include "platform/win32/WinControls.h"
#include "platform/win32/WinDialogs.h"
#include "platform/win32/WinUser.h"

namespace strumline {
namespace {

using lyra::DialogControlResource;
using lyra::DialogResource;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kGroupBox = kChild | BS_GROUPBOX;
// Radio buttons that look like push buttons: Windows keeps one of a group pressed. A group runs
// from one WS_GROUP control to the next, so the first button of each block below carries that
// style.
constexpr DWORD kChoice = kChild | BS_AUTORADIOBUTTON | BS_PUSHLIKE;
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;

struct ViewTexts {
    const char* root;
    const char* type;
    const char* position;
    const char* input;
    const char* fontFace;
    WORD fontPointSize;
};
constexpr ViewTexts kViewEnglish{"Root", "Type", "Chord Position", "Input", "MS Sans Serif", 8};
constexpr ViewTexts kViewJapanese{"ルート", "タイプ", "コードポジション", "入力", "ＭＳ Ｐゴシック", 9};

// A button's id is IDC_FIRST_INPUT plus its index here, so the order is tied to the ids.
constexpr const char* kInputCaptions[] = {"1", "2", "3", "4", "5", "6", "4-6", "All"};

// One control of the form: what the template holds and where the view puts it.
struct FormControl {
    const char* className;
    const char* text; // null: the group box's text of the language
    // 0 for a group box; the template turns it into -1, while the layout list keeps the 0.
    UINT id;
    RECT rect; // pixels
    DWORD style;
    int group = -1; // 0..3: the text is that group box's caption
};

// Buttons are 21 pixels high and rows 22 apart, which leaves one pixel between them: 27 to 48,
// then 49 to 70.
constexpr int kRowTop = 27;
constexpr int kRowBottom = 48;
constexpr int kRowStep = 22;

// The whole form in the template's order.
std::vector<FormControl> formControls() {
    std::vector<FormControl> c;
    c.push_back({"BUTTON", nullptr, 0, {8, 10, 70, 163}, kGroupBox, 0});
    for (BYTE root = 0; root < kRootCount; ++root) {
        // Roots run down a column of six before the next one starts: root 7 is column 1, row 1, so
        // its left is 40 and its top 49.
        const int column = root / 6;
        const int row = root % 6;
        const LONG left = column == 0 ? 14 : 40;
        const DWORD first = root == 0 ? WS_GROUP | WS_TABSTOP : 0;
        c.push_back({"BUTTON",
                     RootCaption(root).data(),
                     IDC_FIRST_ROOT + root,
                     {left, kRowTop + kRowStep * row, left + 24, kRowBottom + kRowStep * row},
                     kChoice | first});
    }
    c.push_back({"BUTTON", nullptr, 0, {74, 10, 429, 163}, kGroupBox, 1});
    for (BYTE type = 0; type < kTypeCount; ++type) {
        // Columns are 58 pixels apart and buttons 53 wide: type 13 is column 2, row 1, with left
        // 196 and top 49.
        const int column = type / 6;
        const int row = type % 6;
        const DWORD first = type == 0 ? WS_GROUP | WS_TABSTOP : 0;
        c.push_back({"BUTTON",
                     TypeCaption(type).data(),
                     IDC_FIRST_TYPE + type,
                     {80 + 58 * column, kRowTop + kRowStep * row, 133 + 58 * column, kRowBottom + kRowStep * row},
                     kChoice | first});
    }
    // WS_GROUP ends the radio group of the types. The text is empty because the owner draws the
    // label.
    c.push_back({"STATIC", "", IDC_CHORD_LABEL, {8, 179, 152, 211}, kChild | WS_GROUP | SS_OWNERDRAW});
    c.push_back({"BUTTON", nullptr, 0, {158, 165, 358, 214}, kGroupBox, 2});
    // One entry for each position, so kPositionCount must not exceed three without more entries
    // here.
    constexpr LONG kPositionLeft[] = {164, 229, 294};
    constexpr LONG kPositionRight[] = {224, 289, 353};
    for (BYTE p = 0; p < kPositionCount; ++p) {
        const DWORD first = p == 0 ? WS_GROUP | WS_TABSTOP : 0;
        c.push_back({"BUTTON",
                     PositionCaption(p).data(),
                     IDC_FIRST_POSITION + p,
                     {kPositionLeft[p], 185, kPositionRight[p], 207},
                     kChoice | first});
    }
    // WS_GROUP keeps this button out of the positions' radio group.
    c.push_back({"BUTTON", "Monitor", ID_KEY_MONITOR, {367, 181, 430, 211}, kPush | WS_GROUP});
    // A button rather than a static control, so that it can take the focus and clicks while its
    // owner draws it.
    c.push_back({"BUTTON", "", IDC_FRETBOARD, {10, 224, 430, 287}, kChild | WS_TABSTOP | BS_OWNERDRAW});
    c.push_back({"BUTTON", nullptr, 0, {10, 290, 429, 340}, kGroupBox, 3});
    // Buttons are 49 pixels wide in steps of 51, so the last runs from 373 to 422 and stays inside
    // the group box, which ends at 429.
    for (int k = 0; k < 8; ++k)
        c.push_back({"BUTTON",
                     kInputCaptions[k],
                     IDC_FIRST_INPUT + static_cast<UINT>(k),
                     {16 + 51 * k, 305, 65 + 51 * k, 335},
                     kPush});
    return c;
}

// Built on the first call and then shared by both languages and the layout list.
const std::vector<FormControl>& form() {
    static const std::vector<FormControl> controls = formControls();
    return controls;
}

// Pixels to dialog units of the template's font (about 6 x 13 pixels a
// character); the view moves every control to its pixels anyway.
short unitsX(LONG pixels) { return static_cast<short>(pixels * 4 / 6); }
// The division drops the remainder: a button 21 pixels high becomes 168 / 13 = 12 units.
short unitsY(LONG pixels) { return static_cast<short>(pixels * 8 / 13); }

std::vector<DialogControlResource> templateControls(const ViewTexts& t) {
    // Must follow the group numbers given in formControls: 0 root, 1 type, 2 position, 3 input.
    const char* groups[] = {t.root, t.type, t.position, t.input};
    std::vector<DialogControlResource> out;
    for (const FormControl& f : form()) {
        const char* text = f.group >= 0 ? groups[f.group] : f.text;
        // -1 is the usual id for a control that is never looked up by id.
        const UINT id = f.id == 0 ? static_cast<UINT>(-1) : f.id;
        out.push_back({f.className, text, id, unitsX(f.rect.left), unitsY(f.rect.top),
                       unitsX(f.rect.right - f.rect.left), unitsY(f.rect.bottom - f.rect.top), f.style});
    }
    return out;
}

DialogResource chordViewTemplate(const ViewTexts& t, std::span<const DialogControlResource> controls) {
    return DialogResource{
        .id = IDD_CHORD_VIEW,
        .style = WS_CHILD | DS_SETFONT | DS_CONTROL,
        .exStyle = 0,
        .x = 0,
        .y = 0,
        .cx = unitsX(kChordViewSize.cx),
        .cy = unitsY(kChordViewSize.cy),
        .caption = nullptr,
        .fontFace = t.fontFace,
        .fontPointSize = t.fontPointSize,
        .controls = controls,
    };
}

// ---- the setup dialog -------------------------------------------------------------------
struct SetupTexts {
    const char* title;
    const char* channel;
    const char* tuning;
    const char* variation;
    const char* strings[kStringCount];
    const char* ok;
    const char* cancel;
    const char* fontFace;
    WORD fontPointSize;
};
constexpr SetupTexts kSetupEnglish{
    "Setup",  "Channel",       "Tuning", "Tuning Variation", {"1", "2", "3", "4", "5", "6"}, "OK",
    "Cancel", "MS Sans Serif", 8};
constexpr SetupTexts kSetupJapanese{"チャンネル設定",
                                    "チャンネル",
                                    "チューニング",
                                    "チューニングの種類",
                                    {"１弦", "２弦", "３弦", "４弦", "５弦", "６弦"},
                                    "OK",
                                    "キャンセル",
                                    "ＭＳ Ｐゴシック",
                                    9};

constexpr DWORD kLabel = kChild | SS_LEFT;

// Coordinates here are dialog units already, unlike the form's pixels. Each string gets a label, a
// channel edit with its up-down and a tuning edit with its up-down.
std::vector<DialogControlResource> setupControls(const SetupTexts& t) {
    std::vector<DialogControlResource> c;
    c.push_back({"STATIC", t.channel, static_cast<UINT>(-1), 36, 7, 44, 8, kLabel});
    c.push_back({"STATIC", t.tuning, static_cast<UINT>(-1), 86, 7, 60, 8, kLabel});
    for (int s = 0; s < kStringCount; ++s) {
        // Rows are 17 units apart: the sixth string's starts at 19 + 85 = 104 and ends at 116,
        // above the variation label at 124.
        const short y = static_cast<short>(19 + 17 * s);
        // Edit ids go in steps of two because the id after each edit belongs to its up-down:
        // string index 2 has its channel edit at first + 4 and the up-down at first + 5.
        const UINT channel = IDC_FIRST_CHANNEL_EDIT + 2 * static_cast<UINT>(s);
        const UINT tuning = IDC_FIRST_TUNING_EDIT + 2 * static_cast<UINT>(s);
        c.push_back({"STATIC", t.strings[s], static_cast<UINT>(-1), 7, static_cast<short>(y + 2), 26, 8, kLabel});
        c.push_back({"EDIT", "", channel, 36, y, 32, 12, kChild | WS_BORDER | WS_TABSTOP | ES_NUMBER | WS_GROUP});
        // UDS_AUTOBUDDY picks the control just before this one as its buddy, so the up-down must
        // directly follow its edit. UDS_SETBUDDYINT then writes the position into that edit as a
        // number.
        c.push_back({UPDOWN_CLASS, "", channel + 1, 68, y, 10, 12,
                     kChild | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS});
        c.push_back({"EDIT", "", tuning, 86, y, 50, 12, kChild | WS_BORDER | WS_TABSTOP});
        // Without the buddy flags Windows writes no number into the tuning edit, so its text has
        // to be set by code.
        c.push_back({UPDOWN_CLASS, "", tuning + 1, 136, y, 10, 12, kChild | UDS_ARROWKEYS});
    }
    c.push_back({"STATIC", t.variation, static_cast<UINT>(-1), 7, 124, 100, 8, kLabel});
    // For a drop-down list the height of 120 includes the opened list, not just the closed box.
    c.push_back(
        {"COMBOBOX", "", IDC_TUNING_VARIATION, 7, 134, 100, 120, kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST});
    c.push_back({"BUTTON", t.ok, IDOK, 156, 7, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON | WS_GROUP});
    c.push_back({"BUTTON", t.cancel, IDCANCEL, 156, 25, 50, 14, kChild | WS_TABSTOP | BS_PUSHBUTTON});
    return c;
}

DialogResource setupTemplate(const SetupTexts& t, std::span<const DialogControlResource> controls) {
    return DialogResource{
        .id = IDD_SETUP,
        .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT,
        .exStyle = 0,
        .x = 0,
        .y = 0,
        .cx = 213,
        .cy = 156,
        .caption = t.title,
        .fontFace = t.fontFace,
        .fontPointSize = t.fontPointSize,
        .controls = controls,
    };
}

// Owns one language's control lists together with the templates that refer to them. A copy's
// templates would still point at the original's lists, so a set should stay where it was built.
struct LanguageSet {
    std::vector<DialogControlResource> view;
    std::vector<DialogControlResource> setup;
    std::vector<DialogResource> dialogs;

    LanguageSet(const ViewTexts& v, const SetupTexts& s) : view(templateControls(v)), setup(setupControls(s)) {
        // Runs after both lists are complete; adding to one later could move its elements and
        // leave its template dangling.
        dialogs = {chordViewTemplate(v, view), setupTemplate(s, setup)};
    }
};

// Keeps every entry, group boxes included, so that index i here is control i of the template.
std::vector<ChordViewPlace> places() {
    std::vector<ChordViewPlace> out;
    for (const FormControl& f : form())
        out.push_back({f.id, f.rect});
    return out;
}

// Keeps pointers to the names, which must therefore be null-terminated and outlive the list.
std::vector<const char*> variationNames() {
    std::vector<const char*> out;
    for (const TuningVariation& v : TuningVariations())
        out.push_back(v.name.data());
    return out;
}

} // namespace

// The first call builds both languages whichever is asked for, and a language other than Japanese
// gets the English set. The bitmaps are the same for both.
lyra::PageOwnResources ChordWindowResources(lyra::Language language) {
    static const LanguageSet english(kViewEnglish, kSetupEnglish);
    static const LanguageSet japanese(kViewJapanese, kSetupJapanese);
    const LanguageSet& set = language == lyra::Language::Japanese ? japanese : english;
    return {.dialogs = set.dialogs, .toolbars = {}, .bitmaps = FretboardBitmaps()};
}

std::span<const ChordViewPlace> ChordViewLayout() {
    static const std::vector<ChordViewPlace> layout = places();
    return layout;
}

// The vector is static because the returned span refers to its elements.
std::span<const char* const> TuningVariationNames() {
    static const std::vector<const char*> names = variationNames();
    return names;
}

} // namespace strumline
