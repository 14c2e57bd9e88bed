// The pitch-bend palette's shortcut-key commands and strings as its
// resources give them, in both languages.

#include <gtest/gtest.h>

#include "bend/SlurlineIds.h"
#include "bend/resources/SlurlineResources.h"
#include "bend/resources/SlurlineStrings.h"
#include "framework/accel/AccelTestSupport.h"
#include "framework/accel/MenuKeyTexts.h"
#include "framework/accel/PluginLibrarySupport.h"

using namespace accel_test;
using namespace slurline;

namespace {

// Checks that the shortcut-key table built from the Slurline resources holds the expected
// commands, names and keys, both for a module made here and for the plug-in library as loaded. The
// parameterised tests run once per language: the fixture sets the language, makes a module from
// both languages' resources, takes the command source from its handle and leaves table_ unfilled.
// Each of these tests therefore calls LoadShortcutKeys before it reads the table. Loading and
// saving both go through the folder of the fixture's own home_.
class SlurlineCommandTableTest : public testing::TestWithParam<lyra::Language> {
protected:
    ScratchDataHome home_;
    LanguageOverride language_{GetParam()};
    ResourceModule module_{SlurlineResources(lyra::Language::English), SlurlineResources(lyra::Language::Japanese)};
    // Declared after module_ because members are built in order and this one needs the module's
    // handle.
    CommandTableSource source_ = SlurlineCommandSource(module_.handle());
    CAccelTable table_;

    bool inJapanese() const { return GetParam() == lyra::Language::Japanese; }
};

} // namespace

TEST_P(SlurlineCommandTableTest, AFirstRunGathersTheMenuAndStringCommandsWithTheDefaultKeys) {
    // False here means that no saved keys were read, as nothing has been saved yet; the table is
    // filled all the same, from the resources. The save test below gets true from the same call
    // once the file exists.
    EXPECT_FALSE(LoadShortcutKeys(table_, source_, kShortcutKeyFile, home_.moduleFolder()));
    // Each entry reads id/flags/key, the flags in hexadecimal and the key in decimal: 0B is
    // FVIRTKEY, FNOINVERT and FCONTROL together and 90 is Z, so Undo is Ctrl+Z. An entry of 00/0
    // is a command with no key.
    const char* english = "&Edit: &Undo=57643/0B/90 &Redo=57644/0B/89\n"
                          "&Setup: &Shortcut Key...=32782/00/0\n"
                          "&Help: Online &Manual=57666/00/0 &Index=57667/00/0 &About...=57664/00/0\n"
                          "etc.: Monitor=1521/03/77 Insert=1522/03/73 Reset=1520/03/82 Connect=1525/00/0 "
                          "Add=57668/00/0\n"
                          "Select: Channge Forcus=32784/03/9\n";
    const char* japanese = "編集(&E): 元に戻す（&U）=57643/0B/90 やり直し（&R）=57644/0B/89\n"
                           "設定(&S): ショートカットキー(&S)...=32782/00/0\n"
                           "ヘルプ(&H): オンラインマニュアル(&M)=57666/00/0 キーワード(&N)=57667/00/0 "
                           "バージョン情報...(&A)=57664/00/0\n"
                           "その他: 試聴=1521/03/77 挿入=1522/03/73 リセット=1520/03/82 結合=1525/00/0 "
                           "加算=57668/00/0\n"
                           "選択: フォーカスチェンジ=32784/03/9\n";
    EXPECT_EQ(describe(table_.GetGenres()), inJapanese() ? japanese : english);
    // Only a command with a key gives an accelerator: Undo, Redo, Monitor, Insert, Reset and the
    // focus change, six of the twelve listed.
    EXPECT_EQ(acceleratorsOf(table_.GetAccelerators()).size(), 6u);
    EXPECT_EQ(table_.GetKeyText(ID_PB_FOCUS_CHANGE), "Tab");
}

TEST_P(SlurlineCommandTableTest, TheEditMenuShowsUndoAndRedoKeys) {
    LoadShortcutKeys(table_, source_, kShortcutKeyFile, home_.moduleFolder());
    HMENU menu = LoadMenu(module_.handle(), MAKEINTRESOURCE(IDR_ACCEL_MENU));
    ASSERT_NE(menu, nullptr);
    HMENU edit = GetSubMenu(menu, 0);
    ShowKeyTextsInMenu(edit, table_);
    EXPECT_EQ(itemText(edit, 0), inJapanese() ? "元に戻す（&U）\tCtrl+Z" : "&Undo\tCtrl+Z");
    EXPECT_EQ(itemText(edit, 1), inJapanese() ? "やり直し（&R）\tCtrl+Y" : "&Redo\tCtrl+Y");
    HMENU help = GetSubMenu(menu, 2);
    ShowKeyTextsInMenu(help, table_);
    // About has no key, yet its text still gets the tab, with nothing after it. Its position is 3
    // although it is the third command of its group, since positions also count menu entries that
    // are no command.
    EXPECT_EQ(itemText(help, 3), inJapanese() ? "バージョン情報...(&A)\t" : "&About...\t");
    // A loaded menu that belongs to no window has to be destroyed by whoever loaded it; its
    // submenus go with it.
    DestroyMenu(menu);
}

TEST_P(SlurlineCommandTableTest, ChangedKeysSurviveASaveAndALoad) {
    LoadShortcutKeys(table_, source_, kShortcutKeyFile, home_.moduleFolder());
    // The edits go to a copy. table_ keeps its old keys until TakeGenresFrom, which therefore has
    // to come before the save.
    CAccelGenreList edited;
    table_.CopyGenresTo(edited);
    findCommand(edited, ID_PB_TOGGLE_ADD)->m_fVirt = FVIRTKEY | FNOINVERT;
    findCommand(edited, ID_PB_TOGGLE_ADD)->m_key = 'A';
    findCommand(edited, IDC_PB_RESET)->m_key = 0; // key removed
    table_.TakeGenresFrom(edited);
    ASSERT_TRUE(SaveShortcutKeys(table_, kShortcutKeyFile, home_.moduleFolder()));
    ASSERT_TRUE(std::filesystem::exists(home_.settingsFolder() / "Slurline.stg"));
    EXPECT_NE(olefileStreams(home_.settingsFolder() / "Slurline.stg").find("Accel/4\t"), std::string::npos);

    // A new table, so nothing it holds after the load can be left over from the edits above.
    CAccelTable loaded;
    EXPECT_TRUE(LoadShortcutKeys(loaded, source_, kShortcutKeyFile, home_.moduleFolder()));
    EXPECT_EQ(describe(loaded.GetGenres()), describe(table_.GetGenres()));
    EXPECT_EQ(loaded.GetKeyText(ID_PB_TOGGLE_ADD), "A");
    // Reset has R by default (key 82). The empty text shows that a removed key is stored as
    // removed and that loading doesn't bring the default back.
    EXPECT_EQ(loaded.GetKeyText(IDC_PB_RESET), "");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, SlurlineCommandTableTest,
                         testing::Values(lyra::Language::English, lyra::Language::Japanese), [](const auto& info) {
                             return info.param == lyra::Language::Japanese ? "Japanese" : "English";
                         });

TEST(SlurlineStrings, TheTableHoldsTheMessagesBesideTheCommandStrings) {
    ResourceModule module(SlurlineResources(lyra::Language::English), SlurlineResources(lyra::Language::Japanese));
    // Line feeds split a command's string: in the last row the second part is the command's name
    // and the third its group, as in the "Select" line of the first test.
    const struct {
        UINT id;
        const char* english;
        const char* japanese;
    } strings[] = {
        {1, "Slurline", "Slurline"},
        {IDS_VERSION, "Slurline V1.0.1E", "Slurline V1.0.1J"},
        {IDS_PB_TOO_LARGE_DIFFERENCE, "Too large difference", "音程差が大きすぎます。"},
        {IDS_PB_INSERT_STEP, "Insert Pitch Bend", "ピッチベンド挿入"},
        {57666, "Show Help topics\nOnline Manual", "ヘルプトピックの一覧を表示します。"},
        {ID_PB_FOCUS_CHANGE, "Channge Forcus\nChannge Forcus\nSelect",
         "フォーカスをきりかえます。\nフォーカスチェンジ\n選択"},
    };
    for (const lyra::Language language : {lyra::Language::English, lyra::Language::Japanese}) {
        // The module is made once, before any override, so its strings have to follow the language
        // in force at each LoadString call.
        LanguageOverride shown(language);
        for (const auto& s : strings) {
            char text[256] = {};
            LoadString(module.handle(), s.id, text, sizeof text);
            EXPECT_STREQ(text, language == lyra::Language::Japanese ? s.japanese : s.english) << s.id;
        }
    }
}

TEST(SlurlineLibrary, RegistersItsMenuKeysAndStringsAtLoad) {
    // Set before the library loads, as the group is looked up below by its English name.
    LanguageOverride english(lyra::Language::English);
    LoadedPlugin plugin("libSlurline.so");
    ASSERT_NE(plugin.module(), nullptr);
    CAccelTable table;
    BuildCommandTable(table, SlurlineCommandSource(plugin.module()), nullptr, TRUE);
    EXPECT_NE(table.GetGenres().Find("&Help"), nullptr);
    EXPECT_EQ(table.GetKeyText(IDC_PB_INSERT), "I");
    EXPECT_EQ(table.GetKeyText(57643), "Ctrl+Z");
}
