// Gathering commands from menus, strings and default keys, and building the
// accelerator table and key texts from them.

#include <gtest/gtest.h>

#include "AccelTestSupport.h"
#include "FixtureResources.h"
#include "framework/accel/CAccelTable.h"
#include "platform/win32/WinInput.h"

using accel_test::acceleratorsOf;
using accel_test::describe;
using accel_test::findCommand;
using accel_test::ResourceModule;
using namespace accel_fixture;

namespace {

// The modules are given the addresses of the resource sets, so the sets are declared first and
// destroyed last.
class AccelTableTest : public testing::Test {
protected:
    Resources first_{kMenu};
    Resources later_{kMenuLater};
    ResourceModule module_{&first_.set};
    ResourceModule laterModule_{&later_.set};
    CAccelTable table_;

    void addMenu(HMODULE module) {
        HMENU menu = LoadMenu(module, MAKEINTRESOURCE(4015));
        ASSERT_NE(menu, nullptr);
        // The menu is destroyed right after this call, so the genres checked later cannot depend
        // on it.
        table_.AddMenuCommands(menu);
        DestroyMenu(menu);
    }
    // A null list means the table's own genres. Of the six ids, 205 adds no command, as the
    // expected listings show.
    void addStrings() {
        for (UINT id = 200; id <= 205; ++id)
            table_.AddStringCommand(id, nullptr, module_.handle());
    }
};

} // namespace

TEST_F(AccelTableTest, MenuGivesOneGenrePerTopLevelItemWithPopupPrefixesAndNoKeyHints) {
    addMenu(module_.handle());
    // Each entry reads name=id/flags/key, with the flags in hex and the key in decimal. A command
    // in a submenu has the submenu's text in front of its name, as in "&Transpose-&Up".
    EXPECT_EQ(describe(table_.GetGenres()),
              "&Edit: &Undo=57643/00/0 &Transpose-&Up=501/00/0 &Transpose-&Down=502/00/0\n"
              "&Help: &About...=57664/00/0\n");
}

TEST_F(AccelTableTest, AMenuTextChangePrunesTheOldCommandWhileAnIdChangeKeepsTheKey) {
    addMenu(module_.handle());
    // The keys are assigned between the two menus so that the second merge has something to keep
    // or lose. In the result, 57643/0B/90 is flags 1 + 2 + 8 with key 90, the letter Z, so Ctrl+Z.
    table_.ApplyDefaultKeys(4014, nullptr, module_.handle());
    addMenu(laterModule_.handle());
    // "&Up" lost its key with its text; "&Down" kept its key D under the new
    // id; "&HELP" matched "&Help" regardless of case, and its renamed item
    // replaced the old one.
    EXPECT_EQ(describe(table_.GetGenres()),
              "&Edit: &Undo=57643/0B/90 &Transpose-&Down=512/03/68 &Transpose-Octave &Up=501/00/0\n"
              "&Help: &About Fixture...=57664/00/0\n");
}

TEST_F(AccelTableTest, StringCommandsTakeNameAndGenreFromTheStringParts) {
    addStrings();
    // Genres appear in the order their first command arrives, so "Others" from id 200 precedes
    // "Select" from id 202. Commands 201 and 203 are listed with their own numbers as names.
    EXPECT_EQ(describe(table_.GetGenres()), "Others: Add=200/00/0 201=201/00/0 Up key=204/00/0\n"
                                            "Select: Focus change=202/00/0 203=203/00/0\n");
}

TEST_F(AccelTableTest, AStringCommandMergedAgainKeepsItsKeyAndTakesTheNewName) {
    addStrings();
    CAccelGenre* select = table_.GetGenres().Find("Select");
    ASSERT_NE(select, nullptr);
    // Both fields are altered by hand before the second merge, to tell apart what the merge
    // refreshes from what it leaves alone: the name comes from the string again, the key belongs
    // to the user.
    select->FindById(202)->m_strName = "stale";
    select->FindById(202)->m_key = 'F';
    addStrings();
    // Strings are matched to existing commands by id, so merging them again adds nothing. The
    // genre pointer taken before the merge is still the one in use.
    EXPECT_EQ(select->GetCount(), 2);
    EXPECT_EQ(select->FindById(202)->m_strName, "Focus change");
    EXPECT_EQ(select->FindById(202)->m_key, 'F');
}

TEST_F(AccelTableTest, DefaultKeysReachTheFirstMatchOfEveryGenreAndMarkGrayKeys) {
    addMenu(module_.handle());
    addStrings();
    // 501 also sits in a second genre, twice.
    CAccelGenre* extra = table_.GetGenres().FindOrAdd("Extra");
    extra->Add(std::make_unique<CAccelCommand>(0, 0, 501, "first"));
    extra->Add(std::make_unique<CAccelCommand>(0, 0, 501, "second"));
    table_.ApplyDefaultKeys(4014, nullptr, module_.handle());

    EXPECT_EQ(table_.GetGenres().Find("&Edit")->FindById(501)->m_fVirt, kKey | FEXTKEY);
    EXPECT_EQ(extra->GetAt(0)->m_key, VK_UP);
    EXPECT_EQ(extra->GetAt(0)->m_fVirt, kKey | FEXTKEY);
    // Within one genre only the first command with the id gets the key; its second entry stays
    // without one.
    EXPECT_EQ(extra->GetAt(1)->m_key, 0);
    EXPECT_EQ(findCommand(table_.GetGenres(), 202)->m_fVirt, kKey); // Tab is no gray key
    EXPECT_EQ(findCommand(table_.GetGenres(), 200)->m_key, 0);      // not in the table
    // On the table's own genres the accelerator table follows at once.
    EXPECT_NE(table_.GetAccelerators(), nullptr);
}

TEST_F(AccelTableTest, DefaultKeysOnAnotherListLeaveTheTableAlone) {
    CAccelGenreList other;
    // Passing a list sends both the command and its key there. The table's own genres stay empty
    // and no accelerator table is built.
    table_.AddStringCommand(202, &other, module_.handle());
    table_.ApplyDefaultKeys(4014, &other, module_.handle());
    EXPECT_EQ(findCommand(other, 202)->m_key, VK_TAB);
    EXPECT_TRUE(table_.GetGenres().IsEmpty());
    EXPECT_EQ(table_.GetAccelerators(), nullptr);
}

TEST_F(AccelTableTest, AcceleratorsHoldEveryKeyedCommandInGenreOrderWithoutTheGrayBit) {
    CAccelGenreList list;
    CAccelGenre* a = list.FindOrAdd("A");
    a->Add(std::make_unique<CAccelCommand>(kKey, 'K', 10, "ten"));
    a->Add(std::make_unique<CAccelCommand>(0, 0, 11, "no key"));
    CAccelGenre* b = list.FindOrAdd("B");
    b->Add(std::make_unique<CAccelCommand>(kKey | FEXTKEY, VK_DOWN, 12, "down"));
    b->Add(std::make_unique<CAccelCommand>(kKey, 'K', 13, "ten again"));
    // Taking the genres empties the source list and builds the accelerator table in the same step,
    // so no separate call is needed before reading it.
    table_.TakeGenresFrom(list);
    EXPECT_TRUE(list.IsEmpty());

    // Both commands of K are in the table, the earlier genre's first, which
    // is the one translation finds.
    const std::vector<ACCEL> entries = acceleratorsOf(table_.GetAccelerators());
    // Four commands give three entries, because the one without a key is left out.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, 'K');
    EXPECT_EQ(entries[0].cmd, 10);
    // The gray-key flag is an addition of this code that only the commands carry; the entry for
    // the Down key has it removed.
    EXPECT_EQ(entries[1].fVirt, kKey);
    EXPECT_EQ(entries[1].key, VK_DOWN);
    EXPECT_EQ(entries[2].key, 'K');
    EXPECT_EQ(entries[2].cmd, 13);
}

TEST_F(AccelTableTest, WithoutKeysNoAcceleratorTableExists) {
    addStrings();
    // Having no keys counts as success: the call returns true while the table handle stays null,
    // so a null handle alone is no sign of failure.
    EXPECT_TRUE(table_.BuildAccelerators());
    EXPECT_EQ(table_.GetAccelerators(), nullptr);
}

TEST_F(AccelTableTest, CopiesAreDeepAndTakingThemBackRebuildsTheAccelerators) {
    addMenu(module_.handle());
    CAccelGenreList copy;
    table_.CopyGenresTo(copy);
    // The key is set in the copy only. The table's empty key text and null handle afterwards show
    // that nothing is shared until the copy is handed back.
    findCommand(copy, 57643)->m_key = 'U';
    findCommand(copy, 57643)->m_fVirt = kKey | FALT;
    EXPECT_EQ(table_.GetKeyText(57643), "");
    EXPECT_EQ(table_.GetAccelerators(), nullptr);

    table_.TakeGenresFrom(copy);
    EXPECT_EQ(table_.GetKeyText(57643), "Alt+U");
    // The menu commands had no keys of their own, so the one given in the copy makes the only
    // entry.
    ASSERT_EQ(acceleratorsOf(table_.GetAccelerators()).size(), 1u);
}

TEST_F(AccelTableTest, KeyTextComesFromTheFirstCommandWithTheId) {
    CAccelGenreList list;
    list.FindOrAdd("A")->Add(std::make_unique<CAccelCommand>(kKey | FSHIFT, VK_F5, 30, "first"));
    list.FindOrAdd("B")->Add(std::make_unique<CAccelCommand>(kKey, 'Q', 30, "second"));
    // FindOrAdd returns the existing "B" here, so both commands share that genre. This one has
    // modifier flags but key 0, and its key text is empty, not a bare "Ctrl+".
    list.FindOrAdd("B")->Add(std::make_unique<CAccelCommand>(kKey | FCONTROL, 0, 31, "lost its key"));
    table_.TakeGenresFrom(list);
    EXPECT_EQ(table_.GetKeyText(30), "Shift+F5");
    EXPECT_EQ(table_.GetKeyText(31), "");
    // An id that no command has gives an empty text, the same as a command without a key.
    EXPECT_EQ(table_.GetKeyText(32), "");
}
