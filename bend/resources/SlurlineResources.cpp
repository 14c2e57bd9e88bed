#include "bend/resources/SlurlineResources.h"

#include <vector>

#include "bend/SlurlineIds.h"
#include "bend/resources/SlurlineStrings.h"

namespace slurline {
namespace {

// ---- menu 4015 ---------------------------------------------------------------------
constexpr lyra::MenuItemResource kMenuEnglish[] = {
    {0, "&Edit", 0, MF_POPUP},
    {1, "&Undo", ID_EDIT_UNDO},
    {1, "&Redo", ID_EDIT_REDO},
    {0, "&Setup", 0, MF_POPUP},
    {1, "&Shortcut Key...", ID_SHORTCUT_KEY},
    {0, "&Help", 0, MF_POPUP},
    {1, "Online &Manual", ID_HELP_MANUAL},
    {1, "&Index", ID_HELP_INDEX},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "&About...", ID_APP_ABOUT},
};
constexpr lyra::MenuItemResource kMenuJapanese[] = {
    {0, "編集(&E)", 0, MF_POPUP},
    {1, "元に戻す（&U）", ID_EDIT_UNDO},
    {1, "やり直し（&R）", ID_EDIT_REDO},
    {0, "設定(&S)", 0, MF_POPUP},
    {1, "ショートカットキー(&S)...", ID_SHORTCUT_KEY},
    {0, "ヘルプ(&H)", 0, MF_POPUP},
    {1, "オンラインマニュアル(&M)", ID_HELP_MANUAL},
    {1, "キーワード(&N)", ID_HELP_INDEX},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "バージョン情報...(&A)", ID_APP_ABOUT},
};
constexpr lyra::MenuResource kMenusEnglish[] = {{IDR_ACCEL_MENU, kMenuEnglish}};
constexpr lyra::MenuResource kMenusJapanese[] = {{IDR_ACCEL_MENU, kMenuJapanese}};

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
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_HELP_MANUAL, "Show Help topics\nOnline Manual"},
    {ID_HELP_INDEX, "Keyword"},
};
constexpr lyra::StringResource kStringsJapanese[] = {
    {IDS_VERSION, "Slurline V1.0.1J"},
    {IDC_PB_RESET, "リセット\nリセット\nその他"},
    {IDC_PB_MONITOR, "試聴\n試聴\nその他"},
    {IDC_PB_INSERT, "挿入\n挿入\nその他"},
    {ID_PB_TOGGLE_CONNECT, "結合\n結合\nその他"},
    {ID_PB_FOCUS_CHANGE, "フォーカスをきりかえます。\nフォーカスチェンジ\n選択"},
    {ID_PB_TOGGLE_ADD, "加算\n加算\nその他"},
    {ID_APP_ABOUT, "プログラム情報、バージョンおよび著作権を表示します。"},
    {ID_HELP_MANUAL, "ヘルプトピックの一覧を表示します。"},
    {ID_HELP_INDEX, "キーワードで検索"},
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

std::vector<lyra::StringResource> joined(lyra::Language language) {
    const auto messages = SlurlineStrings(language);
    std::vector<lyra::StringResource> all(messages.begin(), messages.end());
    if (language == lyra::Language::Japanese)
        all.insert(all.end(), std::begin(kStringsJapanese), std::end(kStringsJapanese));
    else
        all.insert(all.end(), std::begin(kStringsEnglish), std::end(kStringsEnglish));
    return all;
}

} // namespace

std::span<const lyra::StringResource> SlurlineStringTable(lyra::Language language) {
    static const std::vector<lyra::StringResource> english = joined(lyra::Language::English);
    static const std::vector<lyra::StringResource> japanese = joined(lyra::Language::Japanese);
    return language == lyra::Language::Japanese ? japanese : english;
}

const lyra::ResourceSet* SlurlineResources(lyra::Language language) {
    static const lyra::ResourceSet english = [] {
        lyra::ResourceSet set{};
        set.strings = SlurlineStringTable(lyra::Language::English);
        set.menus = kMenusEnglish;
        set.accelerators = kAccelerators;
        return set;
    }();
    static const lyra::ResourceSet japanese = [] {
        lyra::ResourceSet set{};
        set.strings = SlurlineStringTable(lyra::Language::Japanese);
        set.menus = kMenusJapanese;
        set.accelerators = kAccelerators;
        return set;
    }();
    return language == lyra::Language::Japanese ? &japanese : &english;
}

std::span<const CommandIdRange> SlurlineStringCommands() { return kStringCommands; }

CommandTableSource SlurlineCommandSource(HINSTANCE resources) { return {resources, kStringCommands}; }

} // namespace slurline
