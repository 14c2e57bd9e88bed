#include "chord/resources/StrumlineResources.h"

#include <vector>

#include "chord/resources/ChordWindowStrings.h"
#include "core/module/PluginRegistration.h"

namespace strumline {
namespace {

// ---- menu 4015 ---------------------------------------------------------------------
// The menu resource keeps the static hint "\tAlt+R"; the page replaces every
// hint by the current key when a popup opens.
constexpr lyra::MenuItemResource kMenuEnglish[] = {
    {0, "&File", 0, MF_POPUP},
    {1, "&Open Chord File...", ID_OPEN_USER_CHORDS},
    {1, "&Save Chord File...", ID_SAVE_USER_CHORDS},
    {0, "&Edit", 0, MF_POPUP},
    {1, "&Undo", ID_EDIT_UNDO},
    {1, "&Redo", ID_EDIT_REDO},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "Record Chord\tAlt+R", ID_RECORD_CHORD},
    {0, "&View", 0, MF_POPUP},
    {1, "Note &Palette", ID_NOTE_PALETTE},
    {0, "&Setup", 0, MF_POPUP},
    {1, "&Channel...", ID_CHANNEL_SETUP},
    {1, "&Shortcut Key...", ID_SHORTCUT_KEY},
    {0, "&Help", 0, MF_POPUP},
    {1, "Online &Manual", ID_HELP_MANUAL},
    {1, "&Index", ID_HELP_INDEX},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "&About...", ID_APP_ABOUT},
};
constexpr lyra::MenuItemResource kMenuJapanese[] = {
    {0, "ファイル(&F)", 0, MF_POPUP},
    {1, "カスタムコードファイルを開く(&O)...", ID_OPEN_USER_CHORDS},
    {1, "カスタムコードファイルに保存(&S)...", ID_SAVE_USER_CHORDS},
    {0, "編集(&E)", 0, MF_POPUP},
    {1, "元に戻す（&U）", ID_EDIT_UNDO},
    {1, "やり直し（&R）", ID_EDIT_REDO},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "コード録音(&C)\tAlt+R", ID_RECORD_CHORD},
    {0, "表示(&V)", 0, MF_POPUP},
    {1, "ノートパレット(&P)", ID_NOTE_PALETTE},
    {0, "設定(&S)", 0, MF_POPUP},
    {1, "チャンネル設定(&C)...", ID_CHANNEL_SETUP},
    {1, "ショートカットキー(&S)...", ID_SHORTCUT_KEY},
    {0, "ヘルプ(&H)", 0, MF_POPUP},
    {1, "オンラインマニュアル(&M)", ID_HELP_MANUAL},
    {1, "キーワード(&N)", ID_HELP_INDEX},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "バージョン情報(&A)...", ID_APP_ABOUT},
};
constexpr lyra::MenuResource kMenusEnglish[] = {{IDR_ACCEL_MENU, kMenuEnglish}};
constexpr lyra::MenuResource kMenusJapanese[] = {{IDR_ACCEL_MENU, kMenuJapanese}};

// ---- accelerators 4014 ---------------------------------------------------------------
constexpr BYTE kKey = FVIRTKEY | FNOINVERT;
constexpr BYTE kCtrl = kKey | FCONTROL;
constexpr BYTE kAlt = kKey | FALT;
constexpr BYTE kShift = kKey | FSHIFT;
constexpr lyra::AcceleratorEntry kDefaultKeys[] = {
    // Input: string 1 .. 6, strings 4-6, all strings; with Ctrl the chord
    // name in sharps, with Alt in flats.
    {kKey, '1', 32800},
    {kKey, '2', 32801},
    {kKey, '3', 32802},
    {kKey, '4', 32803},
    {kKey, '5', 32804},
    {kKey, '6', 32805},
    {kKey, '7', 32806},
    {kKey, '8', 32807},
    {kCtrl, '1', 32816},
    {kCtrl, '2', 32817},
    {kCtrl, '3', 32818},
    {kCtrl, '4', 32819},
    {kCtrl, '5', 32820},
    {kCtrl, '6', 32821},
    {kCtrl, '7', 32822},
    {kCtrl, '8', 32823},
    {kAlt, '1', 32808},
    {kAlt, '2', 32809},
    {kAlt, '3', 32810},
    {kAlt, '4', 32811},
    {kAlt, '5', 32812},
    {kAlt, '6', 32813},
    {kAlt, '7', 32814},
    {kAlt, '8', 32815},
    // Chord position Custom, Hi, Lo; monitor.
    {kKey, 'C', 4082},
    {kKey, 'H', 4080},
    {kKey, 'L', 4081},
    {kKey, 'M', 4065},
    // Focus on the chord position, root and type buttons; record chord.
    {kKey, 'O', 4068},
    {kKey, 'R', 4066},
    {kKey, 'T', 4067},
    {kAlt, 'R', ID_RECORD_CHORD},
    // Step within the focused button group.
    {kKey, VK_DOWN, 4069},
    {kKey, VK_UP, 4070},
    // Note values: whole note .. dotted sixteenth, then the dynamics ppp .. fff.
    {kKey, VK_F2, 40250},
    {kKey, VK_F3, 40251},
    {kKey, VK_F4, 40252},
    {kKey, VK_F5, 40253},
    {kKey, VK_F6, 40254},
    {kKey, VK_F7, 40255},
    {kKey, VK_F8, 40256},
    {kKey, VK_F9, 40257},
    {kShift, VK_F2, 40270},
    {kShift, VK_F3, 40271},
    {kShift, VK_F4, 40272},
    {kShift, VK_F5, 40273},
    {kShift, VK_F6, 40274},
    {kShift, VK_F7, 40275},
    {kShift, VK_F8, 40276},
    {kShift, VK_F9, 40277},
    // Sixteenth note, triplet, quintuplet.
    {kKey, VK_F10, 40258},
    {kKey, VK_F11, 40278},
    {kKey, VK_F12, 40280},
    // Song position back and forward; focus change.
    {kKey, VK_LEFT, 40301},
    {kKey, VK_RIGHT, 40300},
    {kKey, VK_TAB, 4071},
    {kCtrl, 'Y', ID_EDIT_REDO},
    {kCtrl, 'Z', ID_EDIT_UNDO},
};
constexpr lyra::AcceleratorResource kAccelerators[] = {{IDR_ACCEL_DEFAULT_KEYS, kDefaultKeys}};

// ---- strings ----------------------------------------------------------------------
// A command's string is "prompt\nname\ngenre".
constexpr lyra::StringResource kStrings[] = {
    {IDS_PLUGIN_TITLE, "Strumline"},
    {IDS_VERSION, "Strumline V1.0.1J"},
    {ID_OPEN_USER_CHORDS, "カスタムコードファイルを開きます"},
    {ID_SAVE_USER_CHORDS, "カスタムコードファイルに保存します"},
    {ID_RECORD_CHORD, "リアルタイムでコードを録音をします\nコード録音"},
    {ID_APP_ABOUT, "プログラム情報、バージョンおよび著作権を表示します。"},
    {ID_HELP_MANUAL, "ヘルプトピックの一覧を表示します。"},
    {ID_HELP_INDEX, "キーワードで検索"},
    {4080, "コードポジションをHiにします\nHi\nコードポジション"},
    {4081, "コードポジションをLoにします\nLo\nコードポジション"},
    {4082, "コードポジションをCustomにします\nCustom\nコードポジション"},
    {4065, "コードを試聴します\n試聴\n試聴"},
    {40300, "ソングポジションを1音符分進めます\n進む\nロケーション"},
    {40301, "ソングポジションを1音符分戻します\n戻る\nロケーション"},
    {32800, "1弦を入力します\n1弦\n入力"},
    {32801, "2弦を入力します\n2弦\n入力"},
    {32802, "3弦を入力します\n3弦\n入力"},
    {32803, "4弦を入力します\n4弦\n入力"},
    {32804, "5弦を入力します\n5弦\n入力"},
    {32805, "6弦を入力します\n6弦\n入力"},
    {32806, "4-6弦を入力します\n4-6弦\n入力"},
    {32807, "全弦を入力します\n全弦\n入力"},
    {32808, "1弦をコード名(フラット)付きで入力します\n1弦+コード名(フラット)\n入力"},
    {32809, "2弦をコード名(フラット)付きで入力します\n2弦+コード名(フラット)\n入力"},
    {32810, "3弦をコード名(フラット)付きで入力します\n3弦+コード名(フラット)\n入力"},
    {32811, "4弦をコード名(フラット)付きで入力します\n4弦+コード名(フラット)\n入力"},
    {32812, "5弦をコード名(フラット)付きで入力します\n5弦+コード名(フラット)\n入力"},
    {32813, "6弦をコード名(フラット)付きで入力します\n6弦+コード名(フラット)\n入力"},
    {32814, "4-6弦をコード名(フラット)付きで入力します\n4-6弦+コード名(フラット)\n入力"},
    {32815, "全弦をコード名(フラット)付きで入力します\n全弦+コード名(フラット)\n入力"},
    {32816, "1弦をコード名(シャープ)付きで入力します\n1弦+コード名(シャープ)\n入力"},
    {32817, "2弦をコード名(シャープ)付きで入力します\n2弦+コード名(シャープ)\n入力"},
    {32818, "3弦をコード名(シャープ)付きで入力します\n3弦+コード名(シャープ)\n入力"},
    {32819, "4弦をコード名(シャープ)付きで入力します\n4弦+コード名(シャープ)\n入力"},
    {32820, "5弦をコード名(シャープ)付きで入力します\n5弦+コード名(シャープ)\n入力"},
    {32821, "6弦をコード名(シャープ)付きで入力します\n6弦+コード名(シャープ)\n入力"},
    {32822, "4-6弦をコード名(シャープ)付きで入力します\n4-6弦+コード名(シャープ)\n入力"},
    {32823, "全弦をコード名(シャープ)付きで入力します\n全弦+コード名(シャープ)\n入力"},
    {32824, "コード名(フラット)だけを入力します\nコード名のみ(フラット)\n入力"},
    {32825, "コード名(シャープ)だけを入力します\nコード名のみ(シャープ)\n入力"},
    {40250, "全音符を選択します\n全音符\nノートパレット"},
    {40251, "付点2分音符を選択します\n付点2分音符\nノートパレット"},
    {40252, "2分音符を選択します\n2分音符\nノートパレット"},
    {40253, "付点4分音符を選択します\n付点4分音符\nノートパレット"},
    {40254, "4分音符を選択します\n4分音符\nノートパレット"},
    {40255, "付点8分音符を選択します\n付点8分音符\nノートパレット"},
    {40256, "8分音符を選択します\n8分音符\nノートパレット"},
    {40257, "付点16分音符を選択します\n付点16分音符\nノートパレット"},
    {40258, "16分音符を選択します\n16分音符\nノートパレット"},
    {40259, "付点32分音符を選択します\n付点32分音符\nノートパレット"},
    {40260, "32分音符を選択します\n32分音符\nノートパレット"},
    {40261, "付点64分音符を選択します\n付点64分音符\nノートパレット"},
    {40262, "64分音符を選択します\n64分音符\nノートパレット"},
    {40270, "ピアニッシシモを選択します\nピアニッシシモ\nノートパレット"},
    {40271, "ピアニッシモを選択します\nピアニッシモ\nノートパレット"},
    {40272, "ピアノを選択します\nピアノ\nノートパレット"},
    {40273, "メゾ・ピアノを選択します\nメゾ・ピアノ\nノートパレット"},
    {40274, "メゾ・フォルテを選択します\nメゾ・フォルテ\nノートパレット"},
    {40275, "フォルテを選択します\nフォルテ\nノートパレット"},
    {40276, "フォルティッシモを選択します\nフォルティッシモ\nノートパレット"},
    {40277, "フォルティッシシモを選択します\nフォルティッシシモ\nノートパレット"},
    {40278, "3連符を選択します\n3連符\nノートパレット"},
    {40279, "4連符を選択します\n4連符\nノートパレット"},
    {40280, "5連符を選択します\n5連符\nノートパレット"},
    {40281, "6連符を選択します\n6連符\nノートパレット"},
    {40282, "7連符を選択します\n7連符\nノートパレット"},
    {40283, "8連符を選択します\n8連符\nノートパレット"},
    {40284, "9連符を選択します\n9連符\nノートパレット"},
    {40285, "10連符を選択します\n10連符\nノートパレット"},
    {40286, "11連符を選択します\n11連符\nノートパレット"},
    {40287, "12連符を選択します\n12連符\nノートパレット"},
    {40288, "13連符を選択します\n13連符\nノートパレット"},
    {40289, "14連符を選択します\n14連符\nノートパレット"},
    {40290, "15連符を選択します\n15連符\nノートパレット"},
    {4066, "ルートのボタンにフォーカスを移します\nルート\n選択"},
    {4067, "タイプのボタンにフォーカスを移します\nタイプ\n選択"},
    {4068, "コードポジションのボタンにフォーカスを移します\nコードポジション\n選択"},
    {4069, "次のボタンを選択します\nアップ\n選択"},
    {4070, "前のボタンを選択します\nダウン\n選択"},
    {4071, "フォーカスをきりかえます。\nフォーカスチェンジ\n選択"},
    {4083, "入力するトラックを切り替えます\nトラック\n編集対象"},
    {4084, "入力するブロックを切り替えます\nブロック\n編集対象"},
};

// The input buttons 4057-4064 have no strings of their own (their commands
// are 32800-32807); the table skips them.
constexpr CommandIdRange kStringCommands[] = {
    {4080, 4082},   {4057, 4064},   {4065, 4065},   {40300, 40301}, {32800, 32825},
    {40250, 40262}, {40270, 40277}, {40278, 40290}, {4066, 4071},   {4083, 4084},
};

} // namespace

std::span<const lyra::StringResource> StrumlineStringTable() {
    static const std::vector<lyra::StringResource> table = [] {
        std::vector<lyra::StringResource> all(std::begin(kStrings), std::end(kStrings));
        const auto chordWindow = ChordWindowStrings();
        all.insert(all.end(), chordWindow.begin(), chordWindow.end());
        return all;
    }();
    return table;
}

const lyra::ResourceSet* StrumlineResources(lyra::Language language) {
    static const lyra::ResourceSet english = [] {
        lyra::ResourceSet set{};
        set.strings = StrumlineStringTable();
        set.menus = kMenusEnglish;
        set.accelerators = kAccelerators;
        return set;
    }();
    static const lyra::ResourceSet japanese = [] {
        lyra::ResourceSet set{};
        set.strings = StrumlineStringTable();
        set.menus = kMenusJapanese;
        set.accelerators = kAccelerators;
        return set;
    }();
    return language == lyra::Language::Japanese ? &japanese : &english;
}

std::span<const CommandIdRange> StrumlineStringCommands() { return kStringCommands; }

CommandTableSource StrumlineCommandSource(HINSTANCE resources) { return {resources, kStringCommands}; }

} // namespace strumline
