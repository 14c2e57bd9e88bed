/*
 * Gathers the menu, default keys, strings and icon as constant tables and joins them with the
 * chord window's and chord frame's resources into one set per language. Menus and window resources
 * differ by language, while keys, strings, icon and frame resources are shared. Command ids tie
 * the tables together: a menu entry, a key and a string with the same id belong to one command, so
 * an id changed in one table must change in the others. StrumlineCommandSource separately names
 * the id ranges whose strings describe shortcut-key commands.
 */
#include "chord/resources/StrumlineResources.h"

#include "chord/resources/ChordFrameResources.h"
#include "chord/resources/ChordWindowResources.h"
#include "chord/resources/ChordWindowStrings.h"
#include "chord/resources/StrumlineIcon.h"
#include "core/module/PluginRegistration.h"
#include "framework/resources/PageResources.h"

namespace strumline {
namespace {

// ---- menu 4015 ---------------------------------------------------------------------
// The menu resource keeps the static hint "\tAlt+R"; the page replaces every
// hint by the current key when a popup opens.
constexpr lyra::MenuItemResource kFileEnglish[] = {
    {0, "&File", 0, MF_POPUP},
    {1, "&Open Chord File...", ID_OPEN_USER_CHORDS},
    {1, "&Save Chord File...", ID_SAVE_USER_CHORDS},
};
// No level 0 popup line heads this list, unlike File and View: it holds only entries, opened by a
// separator that sets them apart from whatever precedes them. A separator needs neither text nor
// id, hence nullptr and 0. The hint after the tab matches the Alt and R entry in kDefaultKeys.
constexpr lyra::MenuItemResource kEditEnglish[] = {
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "Record Chord\tAlt+R", ID_RECORD_CHORD},
};
// The first number is the level: 0 for the popup itself, 1 for an entry inside it, and the popup
// line comes before its entries.
constexpr lyra::MenuItemResource kViewEnglish[] = {
    {0, "&View", 0, MF_POPUP},
    {1, "Note &Palette", ID_NOTE_PALETTE},
};
constexpr lyra::MenuItemResource kSetupEnglish[] = {
    {1, "&Channel...", ID_CHANNEL_SETUP},
};
// The Japanese lists repeat the English ones entry for entry, with the same levels, ids and order.
// An entry added to one language needs its twin in the other, or the command is missing from that
// menu. The mnemonic stands in brackets after the text, since a Japanese character can't serve as
// an Alt key letter.
constexpr lyra::MenuItemResource kFileJapanese[] = {
    {0, "ファイル(&F)", 0, MF_POPUP},
    {1, "カスタムコードファイルを開く(&O)...", ID_OPEN_USER_CHORDS},
    {1, "カスタムコードファイルに保存(&S)...", ID_SAVE_USER_CHORDS},
};
constexpr lyra::MenuItemResource kEditJapanese[] = {
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "コード録音(&C)\tAlt+R", ID_RECORD_CHORD},
};
constexpr lyra::MenuItemResource kViewJapanese[] = {
    {0, "表示(&V)", 0, MF_POPUP},
    {1, "ノートパレット(&P)", ID_NOTE_PALETTE},
};
constexpr lyra::MenuItemResource kSetupJapanese[] = {
    {1, "チャンネル設定(&C)...", ID_CHANNEL_SETUP},
};
// The parts are matched by position: File, Edit, View, Setup, then the text of the About entry.
// The four lists share one element type, so two of them swapped here are easy to miss.
constexpr lyra::PageMenuParts kMenuEnglish = {kFileEnglish, kEditEnglish, kViewEnglish, kSetupEnglish, "&About..."};
constexpr lyra::PageMenuParts kMenuJapanese = {kFileJapanese, kEditJapanese, kViewJapanese, kSetupJapanese,
                                               "バージョン情報(&A)..."};

// ---- accelerators 4014 ---------------------------------------------------------------
constexpr BYTE kKey = FVIRTKEY | FNOINVERT;
// The base flags read the key as a virtual-key code, for which letters must be written in upper
// case: 'C' is the C key, while 'c' has the value of VK_NUMPAD3. Windows matches the modifier
// flags exactly, so F2 and Shift+F2 can carry different commands.
constexpr BYTE kCtrl = kKey | FCONTROL;
constexpr BYTE kAlt = kKey | FALT;
constexpr BYTE kShift = kKey | FSHIFT;
// In the three digit blocks the offset is the digit minus 1 and picks the same strings under each
// modifier: Ctrl+7 gives ID_FIRST_SHARP_INPUT + 6, strings 4-6 with a sharp chord name. F2 to F9
// likewise stand for offsets 0 to 7, plain for note values and shifted for dynamics. F10 then
// takes note value 8, and F12 skips to tuplet offset 2, since offset 1 is the quadruplet. Note
// values 9 to 12 and the other tuplets have a string but no default key.
constexpr lyra::AcceleratorEntry kDefaultKeys[] = {
    // Input: string 1 .. 6, strings 4-6, all strings; with Ctrl the chord
    // name in sharps, with Alt in flats.
    {kKey, '1', ID_FIRST_INPUT + 0},
    {kKey, '2', ID_FIRST_INPUT + 1},
    {kKey, '3', ID_FIRST_INPUT + 2},
    {kKey, '4', ID_FIRST_INPUT + 3},
    {kKey, '5', ID_FIRST_INPUT + 4},
    {kKey, '6', ID_FIRST_INPUT + 5},
    {kKey, '7', ID_FIRST_INPUT + 6},
    {kKey, '8', ID_FIRST_INPUT + 7},
    {kCtrl, '1', ID_FIRST_SHARP_INPUT + 0},
    {kCtrl, '2', ID_FIRST_SHARP_INPUT + 1},
    {kCtrl, '3', ID_FIRST_SHARP_INPUT + 2},
    {kCtrl, '4', ID_FIRST_SHARP_INPUT + 3},
    {kCtrl, '5', ID_FIRST_SHARP_INPUT + 4},
    {kCtrl, '6', ID_FIRST_SHARP_INPUT + 5},
    {kCtrl, '7', ID_FIRST_SHARP_INPUT + 6},
    {kCtrl, '8', ID_FIRST_SHARP_INPUT + 7},
    {kAlt, '1', ID_FIRST_FLAT_INPUT + 0},
    {kAlt, '2', ID_FIRST_FLAT_INPUT + 1},
    {kAlt, '3', ID_FIRST_FLAT_INPUT + 2},
    {kAlt, '4', ID_FIRST_FLAT_INPUT + 3},
    {kAlt, '5', ID_FIRST_FLAT_INPUT + 4},
    {kAlt, '6', ID_FIRST_FLAT_INPUT + 5},
    {kAlt, '7', ID_FIRST_FLAT_INPUT + 6},
    {kAlt, '8', ID_FIRST_FLAT_INPUT + 7},
    // Chord position Custom, Hi, Lo; monitor.
    {kKey, 'C', ID_POSITION_CUSTOM},
    {kKey, 'H', ID_POSITION_HI},
    {kKey, 'L', ID_POSITION_LO},
    {kKey, 'M', ID_KEY_MONITOR},
    // Focus on the chord position, root and type buttons; record chord.
    {kKey, 'O', ID_FOCUS_POSITION},
    {kKey, 'R', ID_FOCUS_ROOT},
    {kKey, 'T', ID_FOCUS_TYPE},
    {kAlt, 'R', ID_RECORD_CHORD},
    // Step within the focused button group.
    {kKey, VK_DOWN, ID_STEP_DOWN},
    {kKey, VK_UP, ID_STEP_UP},
    // Note values: whole note .. dotted sixteenth, then the dynamics ppp .. fff.
    {kKey, VK_F2, ID_FIRST_NOTE_VALUE + 0},
    {kKey, VK_F3, ID_FIRST_NOTE_VALUE + 1},
    {kKey, VK_F4, ID_FIRST_NOTE_VALUE + 2},
    {kKey, VK_F5, ID_FIRST_NOTE_VALUE + 3},
    {kKey, VK_F6, ID_FIRST_NOTE_VALUE + 4},
    {kKey, VK_F7, ID_FIRST_NOTE_VALUE + 5},
    {kKey, VK_F8, ID_FIRST_NOTE_VALUE + 6},
    {kKey, VK_F9, ID_FIRST_NOTE_VALUE + 7},
    {kShift, VK_F2, ID_FIRST_DYNAMIC + 0},
    {kShift, VK_F3, ID_FIRST_DYNAMIC + 1},
    {kShift, VK_F4, ID_FIRST_DYNAMIC + 2},
    {kShift, VK_F5, ID_FIRST_DYNAMIC + 3},
    {kShift, VK_F6, ID_FIRST_DYNAMIC + 4},
    {kShift, VK_F7, ID_FIRST_DYNAMIC + 5},
    {kShift, VK_F8, ID_FIRST_DYNAMIC + 6},
    {kShift, VK_F9, ID_FIRST_DYNAMIC + 7},
    // Sixteenth note, triplet, quintuplet.
    {kKey, VK_F10, ID_FIRST_NOTE_VALUE + 8},
    {kKey, VK_F11, ID_FIRST_TUPLET + 0},
    {kKey, VK_F12, ID_FIRST_TUPLET + 2},
    // Song position back and forward; focus change.
    {kKey, VK_LEFT, ID_STEP_BACK},
    {kKey, VK_RIGHT, ID_STEP_FORWARD},
    {kKey, VK_TAB, ID_FOCUS_NEXT},
    {kCtrl, 'Y', ID_EDIT_REDO},
    {kCtrl, 'Z', ID_EDIT_UNDO},
};
// One table under one id serves both languages, so a key changed above changes for English and
// Japanese alike.
constexpr lyra::AcceleratorResource kAccelerators[] = {{IDR_ACCEL_DEFAULT_KEYS, kDefaultKeys}};

// ---- strings ----------------------------------------------------------------------
// A command's string is "prompt\nname\ngenre".
constexpr lyra::StringResource kStrings[] = {
    {IDS_PLUGIN_TITLE, "Strumline"},
    {IDS_VERSION, "Strumline V1.0.1J"},
    {ID_OPEN_USER_CHORDS, "カスタムコードファイルを開きます"},
    {ID_SAVE_USER_CHORDS, "カスタムコードファイルに保存します"},
    {ID_RECORD_CHORD, "リアルタイムでコードを録音をします\nコード録音"},
    {ID_POSITION_HI, "コードポジションをHiにします\nHi\nコードポジション"},
    {ID_POSITION_LO, "コードポジションをLoにします\nLo\nコードポジション"},
    {ID_POSITION_CUSTOM, "コードポジションをCustomにします\nCustom\nコードポジション"},
    {ID_KEY_MONITOR, "コードを試聴します\n試聴\n試聴"},
    {ID_STEP_FORWARD, "ソングポジションを1音符分進めます\n進む\nロケーション"},
    {ID_STEP_BACK, "ソングポジションを1音符分戻します\n戻る\nロケーション"},
    {ID_FIRST_INPUT + 0, "1弦を入力します\n1弦\n入力"},
    {ID_FIRST_INPUT + 1, "2弦を入力します\n2弦\n入力"},
    {ID_FIRST_INPUT + 2, "3弦を入力します\n3弦\n入力"},
    {ID_FIRST_INPUT + 3, "4弦を入力します\n4弦\n入力"},
    {ID_FIRST_INPUT + 4, "5弦を入力します\n5弦\n入力"},
    {ID_FIRST_INPUT + 5, "6弦を入力します\n6弦\n入力"},
    {ID_FIRST_INPUT + 6, "4-6弦を入力します\n4-6弦\n入力"},
    {ID_FIRST_INPUT + 7, "全弦を入力します\n全弦\n入力"},
    {ID_FIRST_FLAT_INPUT + 0, "1弦をコード名(フラット)付きで入力します\n1弦+コード名(フラット)\n入力"},
    {ID_FIRST_FLAT_INPUT + 1, "2弦をコード名(フラット)付きで入力します\n2弦+コード名(フラット)\n入力"},
    {ID_FIRST_FLAT_INPUT + 2, "3弦をコード名(フラット)付きで入力します\n3弦+コード名(フラット)\n入力"},
    {ID_FIRST_FLAT_INPUT + 3, "4弦をコード名(フラット)付きで入力します\n4弦+コード名(フラット)\n入力"},
    {ID_FIRST_FLAT_INPUT + 4, "5弦をコード名(フラット)付きで入力します\n5弦+コード名(フラット)\n入力"},
    {ID_FIRST_FLAT_INPUT + 5, "6弦をコード名(フラット)付きで入力します\n6弦+コード名(フラット)\n入力"},
    {ID_FIRST_FLAT_INPUT + 6, "4-6弦をコード名(フラット)付きで入力します\n4-6弦+コード名(フラット)\n入力"},
    {ID_FIRST_FLAT_INPUT + 7, "全弦をコード名(フラット)付きで入力します\n全弦+コード名(フラット)\n入力"},
    {ID_FIRST_SHARP_INPUT + 0, "1弦をコード名(シャープ)付きで入力します\n1弦+コード名(シャープ)\n入力"},
    {ID_FIRST_SHARP_INPUT + 1, "2弦をコード名(シャープ)付きで入力します\n2弦+コード名(シャープ)\n入力"},
    {ID_FIRST_SHARP_INPUT + 2, "3弦をコード名(シャープ)付きで入力します\n3弦+コード名(シャープ)\n入力"},
    {ID_FIRST_SHARP_INPUT + 3, "4弦をコード名(シャープ)付きで入力します\n4弦+コード名(シャープ)\n入力"},
    {ID_FIRST_SHARP_INPUT + 4, "5弦をコード名(シャープ)付きで入力します\n5弦+コード名(シャープ)\n入力"},
    {ID_FIRST_SHARP_INPUT + 5, "6弦をコード名(シャープ)付きで入力します\n6弦+コード名(シャープ)\n入力"},
    {ID_FIRST_SHARP_INPUT + 6, "4-6弦をコード名(シャープ)付きで入力します\n4-6弦+コード名(シャープ)\n入力"},
    {ID_FIRST_SHARP_INPUT + 7, "全弦をコード名(シャープ)付きで入力します\n全弦+コード名(シャープ)\n入力"},
    {ID_NAME_ONLY_FLAT, "コード名(フラット)だけを入力します\nコード名のみ(フラット)\n入力"},
    {ID_NAME_ONLY_SHARP, "コード名(シャープ)だけを入力します\nコード名のみ(シャープ)\n入力"},
    {ID_FIRST_NOTE_VALUE + 0, "全音符を選択します\n全音符\nノートパレット"},
    {ID_FIRST_NOTE_VALUE + 1, "付点2分音符を選択します\n付点2分音符\nノートパレット"},
    {ID_FIRST_NOTE_VALUE + 2, "2分音符を選択します\n2分音符\nノートパレット"},
    {ID_FIRST_NOTE_VALUE + 3, "付点4分音符を選択します\n付点4分音符\nノートパレット"},
    {ID_FIRST_NOTE_VALUE + 4, "4分音符を選択します\n4分音符\nノートパレット"},
    {ID_FIRST_NOTE_VALUE + 5, "付点8分音符を選択します\n付点8分音符\nノートパレット"},
    {ID_FIRST_NOTE_VALUE + 6, "8分音符を選択します\n8分音符\nノートパレット"},
    {ID_FIRST_NOTE_VALUE + 7, "付点16分音符を選択します\n付点16分音符\nノートパレット"},
    {ID_FIRST_NOTE_VALUE + 8, "16分音符を選択します\n16分音符\nノートパレット"},
    {ID_FIRST_NOTE_VALUE + 9, "付点32分音符を選択します\n付点32分音符\nノートパレット"},
    {ID_FIRST_NOTE_VALUE + 10, "32分音符を選択します\n32分音符\nノートパレット"},
    {ID_FIRST_NOTE_VALUE + 11, "付点64分音符を選択します\n付点64分音符\nノートパレット"},
    {ID_FIRST_NOTE_VALUE + 12, "64分音符を選択します\n64分音符\nノートパレット"},
    {ID_FIRST_DYNAMIC + 0, "ピアニッシシモを選択します\nピアニッシシモ\nノートパレット"},
    {ID_FIRST_DYNAMIC + 1, "ピアニッシモを選択します\nピアニッシモ\nノートパレット"},
    {ID_FIRST_DYNAMIC + 2, "ピアノを選択します\nピアノ\nノートパレット"},
    {ID_FIRST_DYNAMIC + 3, "メゾ・ピアノを選択します\nメゾ・ピアノ\nノートパレット"},
    {ID_FIRST_DYNAMIC + 4, "メゾ・フォルテを選択します\nメゾ・フォルテ\nノートパレット"},
    {ID_FIRST_DYNAMIC + 5, "フォルテを選択します\nフォルテ\nノートパレット"},
    {ID_FIRST_DYNAMIC + 6, "フォルティッシモを選択します\nフォルティッシモ\nノートパレット"},
    {ID_FIRST_DYNAMIC + 7, "フォルティッシシモを選択します\nフォルティッシシモ\nノートパレット"},
    {ID_FIRST_TUPLET + 0, "3連符を選択します\n3連符\nノートパレット"},
    {ID_FIRST_TUPLET + 1, "4連符を選択します\n4連符\nノートパレット"},
    {ID_FIRST_TUPLET + 2, "5連符を選択します\n5連符\nノートパレット"},
    {ID_FIRST_TUPLET + 3, "6連符を選択します\n6連符\nノートパレット"},
    {ID_FIRST_TUPLET + 4, "7連符を選択します\n7連符\nノートパレット"},
    {ID_FIRST_TUPLET + 5, "8連符を選択します\n8連符\nノートパレット"},
    {ID_FIRST_TUPLET + 6, "9連符を選択します\n9連符\nノートパレット"},
    {ID_FIRST_TUPLET + 7, "10連符を選択します\n10連符\nノートパレット"},
    {ID_FIRST_TUPLET + 8, "11連符を選択します\n11連符\nノートパレット"},
    {ID_FIRST_TUPLET + 9, "12連符を選択します\n12連符\nノートパレット"},
    {ID_FIRST_TUPLET + 10, "13連符を選択します\n13連符\nノートパレット"},
    {ID_FIRST_TUPLET + 11, "14連符を選択します\n14連符\nノートパレット"},
    {ID_FIRST_TUPLET + 12, "15連符を選択します\n15連符\nノートパレット"},
    {ID_FOCUS_ROOT, "ルートのボタンにフォーカスを移します\nルート\n選択"},
    {ID_FOCUS_TYPE, "タイプのボタンにフォーカスを移します\nタイプ\n選択"},
    {ID_FOCUS_POSITION, "コードポジションのボタンにフォーカスを移します\nコードポジション\n選択"},
    {ID_STEP_DOWN, "次のボタンを選択します\nアップ\n選択"},
    {ID_STEP_UP, "前のボタンを選択します\nダウン\n選択"},
    {ID_FOCUS_NEXT, "フォーカスをきりかえます。\nフォーカスチェンジ\n選択"},
    {ID_NEXT_TRACK, "入力するトラックを切り替えます\nトラック\n編集対象"},
    {ID_NEXT_BLOCK, "入力するブロックを切り替えます\nブロック\n編集対象"},
};

// The input buttons 4057-4064 have no strings of their own (their commands
// are 32800-32807); the table skips them.
constexpr CommandIdRange kStringCommands[] = {
    {ID_FIRST_POSITION, ID_LAST_POSITION}, {IDC_FIRST_INPUT, IDC_LAST_INPUT_STRING},
    {ID_KEY_MONITOR, ID_KEY_MONITOR},      {ID_STEP_FORWARD, ID_STEP_BACK},
    {ID_FIRST_INPUT, ID_NAME_ONLY_SHARP},  {ID_FIRST_NOTE_VALUE, ID_LAST_NOTE_VALUE},
    {ID_FIRST_DYNAMIC, ID_LAST_DYNAMIC},   {ID_FIRST_TUPLET, ID_LAST_TUPLET},
    {ID_FOCUS_ROOT, ID_FOCUS_NEXT},        {ID_NEXT_TRACK, ID_NEXT_BLOCK},
};

} // namespace

// Both sets are built on the first call, whichever language is asked for, and kept in
// function-local statics; C++ runs that construction once even when several threads arrive
// together. The string list is put together on each call but read only by that first construction.
// Its first element is spelled out as a span because auto needs one element type for the whole
// braced list, and a bare array beside the spans would not compile.
const lyra::ResourceSet* StrumlineResources(lyra::Language language) {
    // One string table, in Japanese, for both languages.
    const auto strings = {std::span<const lyra::StringResource>(kStrings),
                          lyra::HelpPromptStrings(lyra::Language::Japanese), ChordWindowStrings()};
    // English affects only the menu and the chord window here; ChordFrameResources takes no
    // language, and the help prompts are asked for in Japanese as well.
    static const lyra::PageResources english(
        lyra::Language::English, strings, lyra::BuildPageMenu(lyra::Language::English, kMenuEnglish), kAccelerators,
        StrumlineIcons(), {ChordWindowResources(lyra::Language::English), ChordFrameResources()});
    static const lyra::PageResources japanese(
        lyra::Language::Japanese, strings, lyra::BuildPageMenu(lyra::Language::Japanese, kMenuJapanese), kAccelerators,
        StrumlineIcons(), {ChordWindowResources(lyra::Language::Japanese), ChordFrameResources()});
    // Any language other than Japanese falls back to the English set.
    return language == lyra::Language::Japanese ? japanese.Set() : english.Set();
}

// The ranges include both ends, as the one-id range of ID_KEY_MONITOR shows. The span refers to a
// static table and stays valid for the life of the process.
std::span<const CommandIdRange> StrumlineStringCommands() { return kStringCommands; }

// Pairs the caller's module handle with the same ranges StrumlineStringCommands returns, so both
// functions describe one command list in one order.
CommandTableSource StrumlineCommandSource(HINSTANCE resources) { return {resources, kStringCommands}; }

} // namespace strumline
