// Menus from resource tables and the menu calls.

#include "WindowFixture.h"

using namespace lyra::test;

namespace {

// The menu tree as a flat list, parents before children. The first number is the depth: a row
// belongs to the nearest MF_POPUP row above it that is one level up, so "One" and "Two" at depth 2
// are in "&Recent" at depth 1. The third value is the command id, left 0 for pop-ups and
// separators.
constexpr lyra::MenuItemResource kMenuRows[] = {
    {0, "&File", 0, MF_POPUP},     {1, "&Open\tCtrl+O", 100}, {1, nullptr, 0, MF_SEPARATOR},
    {1, "&Recent", 0, MF_POPUP},   {2, "One", 110},           {2, "Two", 111, MF_GRAYED},
    {1, "E&xit", 102, MF_CHECKED}, {0, "&Edit", 0, MF_POPUP}, {1, "&Undo", 57643},
};
// The depth jumps from 0 to 2 with no pop-up at depth 1 to hold the item, so the table forms no
// tree.
constexpr lyra::MenuItemResource kBadRows[] = {
    {0, "&File", 0, MF_POPUP},
    {2, "Too deep", 1},
};
constexpr lyra::MenuResource kMenus[] = {{4015, kMenuRows}, {4016, kBadRows}};
// Registered by address in SetUp, so it must live at least until TearDown unregisters it. At file
// scope it does.
const lyra::ResourceSet kSet{.menus = kMenus};

class Menus : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        lyra::registerResources(module, lyra::Language::English, &kSet);
    }
    void TearDown() override {
        lyra::unregisterResources(module);
        WindowTest::TearDown();
    }
    // An arbitrary value used as a key: the tables are registered under it and LoadMenu finds them
    // by it.
    HMODULE module = reinterpret_cast<HMODULE>(0x5150);
};

// The flags say how item is read: as a position from 0 or as a command id.
std::string text(HMENU m, UINT item, UINT flags) {
    char buffer[64];
    GetMenuString(m, item, buffer, sizeof buffer, flags);
    return buffer;
}

} // namespace

TEST_F(Menus, LoadMenuBuildsTheTreeFromTheTable) {
    HMENU menu = LoadMenu(module, MAKEINTRESOURCE(4015));
    ASSERT_TRUE(menu);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    EXPECT_EQ(text(menu, 0, MF_BYPOSITION), "&File");
    // A pop-up has no command id, so the answer is -1 as an unsigned number.
    EXPECT_EQ(GetMenuItemID(menu, 0), 0xFFFFFFFFu);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(file), 4);
    EXPECT_EQ(text(file, 100, MF_BYCOMMAND), "&Open\tCtrl+O");
    EXPECT_NE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR, 0u);
    // For a pop-up the bits above the low byte hold the number of its items, here "One" and "Two".
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION) >> 8, 2u);         // a sub-menu's item count
    EXPECT_NE(GetMenuState(menu, 111, MF_BYCOMMAND) & MF_GRAYED, 0u); // by command reaches sub-menus
    EXPECT_NE(GetMenuState(file, 102, MF_BYCOMMAND) & MF_CHECKED, 0u);
    // Every load is a fresh copy.
    HMENU again = LoadMenu(module, MAKEINTRESOURCE(4015));
    // Changes the second copy only. The first must keep its text, which shows that the two share
    // no items.
    ModifyMenu(again, 100, MF_BYCOMMAND | MF_STRING, 100, "Changed");
    EXPECT_EQ(text(menu, 100, MF_BYCOMMAND), "&Open\tCtrl+O");
    DestroyMenu(again);
    EXPECT_TRUE(DestroyMenu(menu));
    EXPECT_FALSE(IsMenu(file)); // sub-menus go with their menu
}

TEST_F(Menus, MalformedOrMissingResourcesLoadNothing) {
    struct Case {
        HMODULE module;
        UINT id;
        DWORD error;
    };
    const Case cases[] = {
        {module, 4016, ERROR_INVALID_DATA},                                     // malformed
        {module, 9999, ERROR_RESOURCE_NAME_NOT_FOUND},                          // no such menu
        {reinterpret_cast<HMODULE>(0x77), 4015, ERROR_RESOURCE_NAME_NOT_FOUND}, // no such module
    };
    for (const Case& c : cases) {
        // Reset for each case, so that an error left by the previous one cannot pass for this
        // one's.
        SetLastError(0);
        EXPECT_EQ(LoadMenu(c.module, MAKEINTRESOURCE(c.id)), nullptr) << c.id;
        EXPECT_EQ(GetLastError(), c.error) << c.id;
    }
}

TEST_F(Menus, StatesChangeAndAnswerTheirOldValue) {
    HMENU menu = LoadMenu(module, MAKEINTRESOURCE(4015));
    // The answer is the state before the call, so checking an unchecked item gives MF_UNCHECKED
    // and the next call gives MF_CHECKED.
    EXPECT_EQ(CheckMenuItem(menu, 100, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
    EXPECT_EQ(CheckMenuItem(menu, 100, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    EXPECT_EQ(EnableMenuItem(menu, 111, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(GetMenuState(menu, 111, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // An id that is not in the menu gives -1, which cannot be mistaken for MF_UNCHECKED, that is
    // 0.
    EXPECT_EQ(CheckMenuItem(menu, 4242, MF_BYCOMMAND | MF_CHECKED), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuState(menu, 4242, MF_BYCOMMAND), 0xFFFFFFFFu);
    DestroyMenu(menu);
}

TEST_F(Menus, OwnerDrawnItemsKeepTheirItemDataAndState) {
    HMENU menu = LoadMenu(module, MAKEINTRESOURCE(4015));
    HMENU edit = GetSubMenu(menu, 1);
    static int itemData = 7;
    // ModifyMenu replaces all of an item's flags, so the old state is read first and passed along.
    // Otherwise a grayed or checked item would lose its mark.
    const UINT state = GetMenuState(edit, 0, MF_BYPOSITION);
    // With MF_OWNERDRAW the last argument is the item's data and not a text, hence the cast of a
    // plain address.
    ASSERT_TRUE(ModifyMenu(edit, 0, MF_BYPOSITION | MF_OWNERDRAW | state, 57643, reinterpret_cast<LPCSTR>(&itemData)));
    MENUITEMINFO info{};
    // The call needs the structure's size, and fMask picks the fields it fills in. TRUE below
    // means the 0 is a position.
    info.cbSize = sizeof info;
    info.fMask = MIIM_DATA | MIIM_FTYPE | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfo(edit, 0, TRUE, &info));
    EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>(&itemData));
    EXPECT_NE(info.fType & MFT_OWNERDRAW, 0u);
    EXPECT_EQ(info.wID, 57643u);
    DestroyMenu(menu);
}

TEST_F(Menus, ItemsInsertRemoveAndDelete) {
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, 1, "one");
    AppendMenu(m, MF_STRING, 3, "three");
    // Goes in before the item now at position 1, giving one, two, three. The sub-menu added next
    // is therefore at position 3.
    InsertMenu(m, 1, MF_BYPOSITION | MF_STRING, 2, "two");
    HMENU sub = CreatePopupMenu();
    AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "sub");
    EXPECT_EQ(GetMenuItemID(m, 1), 2u);
    EXPECT_TRUE(RemoveMenu(m, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(sub)); // removed, not destroyed
    // The removed menu is still usable and is attached again, so DeleteMenu can be tried on the
    // same handle. Unlike RemoveMenu, it destroys the sub-menu with the item.
    AppendMenu(m, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "sub");
    EXPECT_TRUE(DeleteMenu(m, 3, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(sub));
    EXPECT_EQ(GetMenuItemCount(m), 3);
    EXPECT_FALSE(DeleteMenu(m, 99, MF_BYCOMMAND));
    DestroyMenu(m);
    // A destroyed menu answers -1, which differs from the 0 of an empty one.
    EXPECT_EQ(GetMenuItemCount(m), -1);
}
