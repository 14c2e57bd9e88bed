// The current keys written into a popup as it opens.

#include <gtest/gtest.h>

#include <string>

#include "framework/accel/AccelTestSupport.h"
#include "framework/accel/MenuKeyTexts.h"

namespace {

using accel_test::itemText;

constexpr BYTE kKey = FVIRTKEY | FNOINVERT;

class MenuKeyTextsTest : public testing::Test {
protected:
    // The table knows two commands, 32773 with Ctrl+R and 57643 with Ctrl+Z. The tests address the
    // popup by position, so the order of the AppendMenu calls matters: the separator takes
    // position 2 and the sub-menu position 4.
    void SetUp() override {
        CAccelGenreList list;
        CAccelGenre* genre = list.FindOrAdd("&Edit");
        genre->Add(std::make_unique<CAccelCommand>(kKey | FCONTROL, 'R', 32773, "Record Chord"));
        genre->Add(std::make_unique<CAccelCommand>(kKey | FCONTROL, 'Z', 57643, "&Undo"));
        table_.TakeGenresFrom(list);

        popup_ = CreatePopupMenu();
        sub_ = CreatePopupMenu();
        // This id has a key in the table, so an unchanged text here shows that the sub-menu was
        // not entered, and not merely that no key was found.
        AppendMenu(sub_, MF_STRING, 57643, "&Undo");
        AppendMenu(popup_, MF_STRING, 32773, "Record Chord\tAlt+R"); // a stale hint
        AppendMenu(popup_, MF_STRING | MF_CHECKED | MF_GRAYED, 57643, "&Undo");
        AppendMenu(popup_, MF_SEPARATOR, 0, nullptr);
        AppendMenu(popup_, MF_STRING, 40000, "No key\tF9");
        AppendMenu(popup_, MF_POPUP, reinterpret_cast<UINT_PTR>(sub_), "&More");
    }
    // DestroyMenu also destroys the sub-menus attached to a menu, so sub_ must not be destroyed a
    // second time.
    void TearDown() override { DestroyMenu(popup_); }

    CAccelTable table_;
    HMENU popup_ = nullptr;
    HMENU sub_ = nullptr;
};

} // namespace

TEST_F(MenuKeyTextsTest, EveryCommandItemShowsItsCurrentKeyAfterATab) {
    ShowKeyTextsInMenu(popup_, table_);
    EXPECT_EQ(itemText(popup_, 0), "Record Chord\tCtrl+R");
    EXPECT_EQ(itemText(popup_, 1), "&Undo\tCtrl+Z");
    // Id 40000 is not in the table, so the old F9 goes, but the tab before it stays.
    EXPECT_EQ(itemText(popup_, 3), "No key\t");
    // Separators, sub-menus and the sub-menu's own items stay as they were.
    EXPECT_EQ(GetMenuState(popup_, 2, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
    EXPECT_EQ(itemText(popup_, 4), "&More");
    EXPECT_EQ(GetSubMenu(popup_, 4), sub_);
    EXPECT_EQ(itemText(sub_, 0), "&Undo");
}

TEST_F(MenuKeyTextsTest, ItemsKeepTheirIdsAndStates) {
    ShowKeyTextsInMenu(popup_, table_);
    // The second call meets "&Undo\tCtrl+Z" and has to replace what follows the tab; appending
    // would give the key twice.
    ShowKeyTextsInMenu(popup_, table_); // opening again changes nothing more
    EXPECT_EQ(itemText(popup_, 1), "&Undo\tCtrl+Z");
    EXPECT_EQ(GetMenuItemID(popup_, 1), 57643u);
    EXPECT_EQ(GetMenuState(popup_, 1, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED),
              static_cast<UINT>(MF_CHECKED | MF_GRAYED));
    EXPECT_EQ(GetMenuState(popup_, 0, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED), 0u);
}
