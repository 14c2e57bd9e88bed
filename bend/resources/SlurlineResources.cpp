/*
 * Gathers the palette's menu, keys, strings, dialog, bitmaps and icon into one resource set per
 * language. The accelerators, bitmaps and icon are the same in both sets. A separate list of
 * command ids, whose order matters, goes to the page's shortcut-key table and is independent of
 * the language.
 */
#include "bend/resources/SlurlineResources.h"

#include "bend/SlurlineIds.h"
#include "bend/resources/PbViewResources.h"
#include "bend/resources/SlurlineIcon.h"
#include "bend/resources/SlurlineStrings.h"
#include "framework/resources/PageResources.h"

namespace slurline {
namespace {

// ---- menu 4015: only the items both palettes share ---------------------------------
constexpr lyra::PageMenuParts kMenuEnglish = {{}, {}, {}, {}, "&About..."};
// The bracketed letter gives the Japanese text a mnemonic that can be typed on a Latin keyboard.
constexpr lyra::PageMenuParts kMenuJapanese = {{}, {}, {}, {}, "バージョン情報...(&A)"};

// ---- accelerators 4014 ---------------------------------------------------------------
constexpr BYTE kKey = FVIRTKEY | FNOINVERT;
constexpr lyra::AcceleratorEntry kDefaultKeys[] = {
    {kKey, 'I', IDC_PB_INSERT},         {kKey, 'M', IDC_PB_MONITOR},          {kKey, 'R', IDC_PB_RESET},
    {kKey, VK_TAB, ID_PB_FOCUS_CHANGE}, {kKey | FCONTROL, 'Y', ID_EDIT_REDO}, {kKey | FCONTROL, 'Z', ID_EDIT_UNDO},
};
constexpr lyra::AcceleratorResource kAccelerators[] = {{IDR_ACCEL_DEFAULT_KEYS, kDefaultKeys}};

// ---- strings: "prompt\nname\ngenre" for the commands, prompts for help --------------
constexpr lyra::StringResource kStringsEnglish[] = {
    {IDS_VERSION, "Slurline V1.0.1E"},
    {IDC_PB_RESET, "Reset\nReset\netc."},
    {IDC_PB_MONITOR, "Monitor\nMonitor\netc."},
    {IDC_PB_INSERT, "Insert\nInsert\netc."},
    {ID_PB_TOGGLE_CONNECT, "Connect\nConnect\netc."},
    {ID_PB_FOCUS_CHANGE, "Channge Forcus\nChannge Forcus\nSelect"},
    {ID_PB_TOGGLE_ADD, "Add\nAdd\netc."},
};
// Carries the same ids as the English table, because one list of command ids serves both
// languages.
constexpr lyra::StringResource kStringsJapanese[] = {
    {IDS_VERSION, "Slurline V1.0.1J"},
    {IDC_PB_RESET, "リセット\nリセット\nその他"},
    {IDC_PB_MONITOR, "試聴\n試聴\nその他"},
    {IDC_PB_INSERT, "挿入\n挿入\nその他"},
    {ID_PB_TOGGLE_CONNECT, "結合\n結合\nその他"},
    {ID_PB_FOCUS_CHANGE, "フォーカスをきりかえます。\nフォーカスチェンジ\n選択"},
    {ID_PB_TOGGLE_ADD, "加算\n加算\nその他"},
};

// In the order the shortcut-key table takes them.
constexpr CommandIdRange kStringCommands[] = {
    {IDC_PB_MONITOR, IDC_PB_MONITOR},
    {IDC_PB_INSERT, IDC_PB_INSERT},
    {ID_PB_FOCUS_CHANGE, ID_PB_FOCUS_CHANGE},
    {IDC_PB_RESET, IDC_PB_RESET},
    {ID_PB_TOGGLE_CONNECT, ID_PB_TOGGLE_CONNECT},
    {ID_PB_TOGGLE_ADD, ID_PB_TOGGLE_ADD},
};

} // namespace

// Both sets are built on the first call, whichever language is asked for, and the returned pointer
// stays valid until unload. Local statics matter here: the module object calls this function while
// the library's globals are still being constructed.
const lyra::ResourceSet* SlurlineResources(lyra::Language language) {
    using lyra::Language;
    static const lyra::PageResources english(
        Language::English,
        {SlurlineStrings(Language::English), kStringsEnglish, lyra::HelpPromptStrings(Language::English)},
        lyra::BuildPageMenu(Language::English, kMenuEnglish), kAccelerators, SlurlineIcons(),
        {{.dialogs = PbViewDialogs(Language::English), .bitmaps = PbViewBitmaps()}});
    static const lyra::PageResources japanese(
        Language::Japanese,
        {SlurlineStrings(Language::Japanese), kStringsJapanese, lyra::HelpPromptStrings(Language::Japanese)},
        lyra::BuildPageMenu(Language::Japanese, kMenuJapanese), kAccelerators, SlurlineIcons(),
        {{.dialogs = PbViewDialogs(Language::Japanese), .bitmaps = PbViewBitmaps()}});
    return language == Language::Japanese ? japanese.Set() : english.Set();
}

std::span<const CommandIdRange> SlurlineStringCommands() { return kStringCommands; }

// The caller's handle is paired with the fixed id list, whose static storage outlives the returned
// source.
CommandTableSource SlurlineCommandSource(HINSTANCE resources) { return {resources, kStringCommands}; }

} // namespace slurline
