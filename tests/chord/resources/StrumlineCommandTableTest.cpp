// The chord palette's shortcut-key commands as its resources give them.

#include <gtest/gtest.h>

#include "chord/StrumlineIds.h"
#include "chord/resources/ChordWindowStrings.h"
#include "chord/resources/StrumlineResources.h"
#include "framework/accel/AccelTestSupport.h"
#include "framework/accel/KeyNames.h"
#include "framework/accel/MenuKeyTexts.h"
#include "framework/accel/PluginLibrarySupport.h"

using namespace accel_test;
using namespace strumline;

namespace {

// Members are built in declaration order, which matters here: the command source takes the
// module's handle, so the module must come first. Japanese is active throughout unless a test
// overrides it, which is why genre and command names are compared in Japanese.
class StrumlineCommandTableTest : public testing::Test {
protected:
    ScratchDataHome home_;
    LanguageOverride japanese_{lyra::Language::Japanese};
    ResourceModule module_{StrumlineResources(lyra::Language::English), StrumlineResources(lyra::Language::Japanese)};
    CommandTableSource source_ = StrumlineCommandSource(module_.handle());
    CAccelTable table_;

    // Loading returns false because the new settings folder has no key file yet, but it still
    // fills the table with the default commands and keys that the tests go on to inspect.
    void firstRun() { EXPECT_FALSE(LoadShortcutKeys(table_, source_, kShortcutKeyFile, home_.moduleFolder())); }

    std::vector<std::string> genreNames() const {
        std::vector<std::string> names;
        // GetNext returns the current entry and moves pos on, so the loop has no step of its own
        // and ends when pos becomes null.
        for (POSITION pos = table_.GetGenres().GetHeadPosition(); pos;)
            names.push_back(table_.GetGenres().GetNext(pos)->GetName().str());
        return names;
    }
};

} // namespace

TEST_F(StrumlineCommandTableTest, MenuGenresComeFirstThenTheStringGenresInCommandListOrder) {
    firstRun();
    // The first five names are the menu's popups, with their ampersands kept; the other seven come
    // from the command strings.
    EXPECT_EQ(genreNames(), (std::vector<std::string>{"ファイル(&F)", "編集(&E)", "表示(&V)", "設定(&S)", "ヘルプ(&H)",
                                                      "コードポジション", "試聴", "ロケーション", "入力",
                                                      "ノートパレット", "選択", "編集対象"}));
}

TEST_F(StrumlineCommandTableTest, EveryStringCommandSitsInItsGenre) {
    firstRun();
    struct Range {
        WORD first, last;
        const char* genre;
    };
    // Both ends are inclusive, and a single command is a range whose ends are equal. Note values,
    // dynamics and tuplets are separate id ranges that share one genre.
    const Range ranges[] = {
        {ID_FIRST_POSITION, ID_LAST_POSITION, "コードポジション"},
        {ID_KEY_MONITOR, ID_KEY_MONITOR, "試聴"},
        {ID_STEP_FORWARD, ID_STEP_BACK, "ロケーション"},
        {ID_FIRST_INPUT, ID_NAME_ONLY_SHARP, "入力"},
        {ID_FIRST_NOTE_VALUE, ID_LAST_NOTE_VALUE, "ノートパレット"},
        {ID_FIRST_DYNAMIC, ID_LAST_DYNAMIC, "ノートパレット"},
        {ID_FIRST_TUPLET, ID_LAST_TUPLET, "ノートパレット"},
        {ID_FOCUS_ROOT, ID_FOCUS_NEXT, "選択"},
        {ID_NEXT_TRACK, ID_NEXT_BLOCK, "編集対象"},
    };
    for (const Range& r : ranges) {
        const CAccelGenre* genre = table_.GetGenres().Find(r.genre);
        ASSERT_NE(genre, nullptr) << r.genre;
        for (WORD id = r.first; id <= r.last; ++id)
            EXPECT_NE(genre->FindById(id), nullptr) << id;
    }
    // The input buttons have no strings of their own.
    for (WORD id = IDC_FIRST_INPUT; id <= IDC_LAST_INPUT_STRING; ++id)
        EXPECT_EQ(findCommand(table_.GetGenres(), id), nullptr) << id;
    // Names are the strings' second lines.
    EXPECT_EQ(findCommand(table_.GetGenres(), ID_FIRST_NOTE_VALUE + 4)->m_strName, "4分音符");
    EXPECT_EQ(findCommand(table_.GetGenres(), ID_FIRST_DYNAMIC + 4)->m_strName, "メゾ・フォルテ");
    EXPECT_EQ(findCommand(table_.GetGenres(), ID_FIRST_TUPLET + 2)->m_strName, "5連符");
    EXPECT_EQ(findCommand(table_.GetGenres(), ID_STEP_DOWN)->m_strName, "アップ");
    EXPECT_EQ(findCommand(table_.GetGenres(), ID_NEXT_TRACK)->m_strName, "トラック");
}

TEST_F(StrumlineCommandTableTest, EveryDefaultKeyLandsOnACommandAndIntoTheAcceleratorTable) {
    firstRun();
    const lyra::AcceleratorResource* defaults = lyra::findAccelerators(module_.handle(), IDR_ACCEL_DEFAULT_KEYS);
    ASSERT_NE(defaults, nullptr);
    const std::vector<ACCEL> built = acceleratorsOf(table_.GetAccelerators());
    for (const lyra::AcceleratorEntry& e : defaults->entries) {
        const CAccelCommand* c = findCommand(table_.GetGenres(), e.cmd);
        ASSERT_NE(c, nullptr) << e.cmd;
        EXPECT_EQ(c->m_key, e.key) << e.cmd;
        // The command carries an extra FEXTKEY flag for extended keys, while the accelerator table
        // must hold the resource's plain flags. The two comparisons therefore differ for such a
        // key.
        EXPECT_EQ(c->m_fVirt, e.flags | (IsExtendedKey(e.key) ? FEXTKEY : 0)) << e.cmd;
        bool inTable = false;
        for (const ACCEL& a : built)
            inTable = inTable || (a.cmd == e.cmd && a.key == e.key && a.fVirt == e.flags);
        EXPECT_TRUE(inTable) << e.cmd;
    }
    // Spot checks of the displayed text, covering plain, modified and named keys. Input offsets
    // count from zero, so offset 7 is the key 8. A command without a key gives an empty text.
    const struct {
        UINT cmd;
        const char* text;
    } keys[] = {{ID_FIRST_INPUT + 7, "8"},    {ID_FIRST_SHARP_INPUT, "Ctrl+1"}, {ID_FIRST_FLAT_INPUT + 7, "Alt+8"},
                {ID_RECORD_CHORD, "Alt+R"},   {ID_STEP_DOWN, "Down"},           {ID_STEP_UP, "Up"},
                {ID_STEP_BACK, "Left"},       {ID_STEP_FORWARD, "Right"},       {ID_FIRST_DYNAMIC, "Shift+F2"},
                {ID_FIRST_TUPLET + 2, "F12"}, {ID_FOCUS_NEXT, "Tab"},           {ID_EDIT_UNDO, "Ctrl+Z"},
                {ID_NAME_ONLY_FLAT, ""}};
    for (const auto& k : keys)
        EXPECT_EQ(table_.GetKeyText(k.cmd), k.text) << k.cmd;
}

TEST_F(StrumlineCommandTableTest, TheMenusShowTheCurrentKeysAfterTheirTabs) {
    firstRun();
    for (const lyra::Language language : {lyra::Language::Japanese, lyra::Language::English}) {
        // The override selects which language's menu LoadMenu returns. The table was built under
        // Japanese, yet its key texts serve both menus.
        LanguageOverride shown(language);
        HMENU menu = LoadMenu(module_.handle(), MAKEINTRESOURCE(IDR_ACCEL_MENU));
        ASSERT_NE(menu, nullptr);
        HMENU edit = GetSubMenu(menu, 1);
        ShowKeyTextsInMenu(edit, table_);
        const bool ja = language == lyra::Language::Japanese;
        EXPECT_EQ(itemText(edit, 0), ja ? "元に戻す（&U）\tCtrl+Z" : "&Undo\tCtrl+Z");
        EXPECT_EQ(itemText(edit, 1), ja ? "やり直し（&R）\tCtrl+Y" : "&Redo\tCtrl+Y");
        // Index 2 is the separator, so this item is at 3. Its resource text already ends in a tab
        // and Alt+R, and the key must replace that part instead of being added a second time.
        EXPECT_EQ(itemText(edit, 3), ja ? "コード録音(&C)\tAlt+R" : "Record Chord\tAlt+R");
        HMENU view = GetSubMenu(menu, 2);
        ShowKeyTextsInMenu(view, table_);
        // With no key assigned the tab is still added, followed by nothing.
        EXPECT_EQ(itemText(view, 0), ja ? "ノートパレット(&P)\t" : "Note &Palette\t");
        // The menu belongs to no window, so nothing else would free it.
        DestroyMenu(menu);
    }
}

// "Popup: item=id | item=id" per popup, one line each; "-" for a separator.
std::string outline(HMENU menu) {
    std::string out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        out += itemText(menu, i) + ":";
        HMENU popup = GetSubMenu(menu, i);
        for (int j = 0; j < GetMenuItemCount(popup); ++j) {
            // GetMenuItemID gives 0 for a separator, which is how one is told from a command.
            const UINT id = GetMenuItemID(popup, j);
            out += " " + (id == 0 ? std::string("-") : itemText(popup, j) + "=" + std::to_string(id));
        }
        out += "\n";
    }
    return out;
}

TEST_F(StrumlineCommandTableTest, TheMenuHoldsThePalettesOwnItemsAroundTheSharedOnes) {
    // These are the texts as loaded, before any key texts are filled in: only the record command
    // has a key written in the resource itself. Ids are the same in both languages; only the texts
    // differ.
    const char* english = "&File: &Open Chord File...=32771 &Save Chord File...=32772\n"
                          "&Edit: &Undo=57643 &Redo=57644 - Record Chord\tAlt+R=32773\n"
                          "&View: Note &Palette=32781\n"
                          "&Setup: &Channel...=32788 &Shortcut Key...=32782\n"
                          "&Help: Online &Manual=57666 &Index=57667 - &About...=57664\n";
    const char* japanese =
        "ファイル(&F): カスタムコードファイルを開く(&O)...=32771 カスタムコードファイルに保存(&S)...=32772\n"
        "編集(&E): 元に戻す（&U）=57643 やり直し（&R）=57644 - コード録音(&C)\tAlt+R=32773\n"
        "表示(&V): ノートパレット(&P)=32781\n"
        "設定(&S): チャンネル設定(&C)...=32788 ショートカットキー(&S)...=32782\n"
        "ヘルプ(&H): オンラインマニュアル(&M)=57666 キーワード(&N)=57667 - バージョン情報(&A)...=57664\n";
    for (const lyra::Language language : {lyra::Language::English, lyra::Language::Japanese}) {
        LanguageOverride shown(language);
        HMENU menu = LoadMenu(module_.handle(), MAKEINTRESOURCE(IDR_ACCEL_MENU));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(outline(menu), language == lyra::Language::Japanese ? japanese : english);
        DestroyMenu(menu);
    }
}

TEST_F(StrumlineCommandTableTest, ChangedKeysSurviveASaveAndALoad) {
    firstRun();
    CAccelGenreList edited;
    table_.CopyGenresTo(edited);
    // This points into the edited list, so the new key reaches the table only through
    // TakeGenresFrom, which must run before the save.
    CAccelCommand* record = findCommand(edited, ID_RECORD_CHORD);
    record->m_fVirt = FVIRTKEY | FNOINVERT | FCONTROL | FSHIFT;
    record->m_key = 'R';
    table_.TakeGenresFrom(edited);
    ASSERT_TRUE(SaveShortcutKeys(table_, kShortcutKeyFile, home_.moduleFolder()));
    ASSERT_TRUE(std::filesystem::exists(home_.settingsFolder() / "Strumline.stg"));

    CAccelTable loaded;
    // The same call that returned false on the first run now returns true, because the key file
    // exists. A fresh table is used so that the changed key can only have come from that file.
    EXPECT_TRUE(LoadShortcutKeys(loaded, source_, kShortcutKeyFile, home_.moduleFolder()));
    EXPECT_EQ(describe(loaded.GetGenres()), describe(table_.GetGenres()));
    EXPECT_EQ(loaded.GetKeyText(ID_RECORD_CHORD), "Ctrl+Shift+R");
    EXPECT_EQ(acceleratorsOf(loaded.GetAccelerators()).size(), acceleratorsOf(table_.GetAccelerators()).size());
}

TEST(StrumlineStrings, TheTableHoldsTheTitleVersionPromptsAndTheChordWindowsStrings) {
    ResourceModule module(StrumlineResources(lyra::Language::English), StrumlineResources(lyra::Language::Japanese));
    // A command string holds the prompt, a newline and then the command's name. The expected texts
    // are the same for both languages, so a Japanese string is right under English too.
    const struct {
        UINT id;
        const char* text;
    } strings[] = {
        {1, "Strumline"},
        {IDS_VERSION, "Strumline V1.0.1J"},
        {ID_RECORD_CHORD, "リアルタイムでコードを録音をします\nコード録音"},
        {57667, "キーワードで検索"},
        {IDS_INSERT_EVENTS, "イベント挿入"},
    };
    for (const lyra::Language language : {lyra::Language::English, lyra::Language::Japanese}) {
        LanguageOverride shown(language);
        for (const auto& s : strings) {
            // Zeroing the buffer makes a string that fails to load compare as empty instead of as
            // leftover bytes.
            char text[256] = {};
            LoadString(module.handle(), s.id, text, sizeof text);
            EXPECT_STREQ(text, s.text) << s.id;
        }
    }
}

TEST(StrumlineLibrary, RegistersItsMenuKeysAndStringsAtLoad) {
    // No ResourceModule is created here: the menu, keys and strings have to come from what the
    // library registers while it is being loaded.
    LoadedPlugin plugin("libStrumline.so");
    ASSERT_NE(plugin.module(), nullptr);
    CAccelTable table;
    BuildCommandTable(table, StrumlineCommandSource(plugin.module()), nullptr, TRUE);
    EXPECT_NE(table.GetGenres().Find("入力"), nullptr);
    EXPECT_EQ(table.GetKeyText(ID_RECORD_CHORD), "Alt+R");
    EXPECT_EQ(table.GetKeyText(4069), "Down");
}
