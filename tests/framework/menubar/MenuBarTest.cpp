// The menu bar driven as a user drives it: injected mouse and keys through
// the real queues, checked by the bar's and drop-downs' state, the commands
// and prompts the page gets, the sounds played and the pixels.

#include "MenuBarFixture.h"

#include "framework/menubar/CMenuCmdUI.h"
#include "framework/menubar/MenuMetrics.h"
#include "platform/win32/display/Desktop.h"

namespace menubar_test {

BEGIN_MESSAGE_MAP(TestPage, CWnd)
ON_WM_SIZE()
ON_WM_INITMENUPOPUP()
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_NOTIFY(RBN_HEIGHTCHANGE, ID_REBAR, OnHeightChange)
ON_COMMAND(ID_OPEN, OnOpen)
ON_COMMAND(ID_PRINT, OnPrint)
ON_UPDATE_COMMAND_UI(ID_PRINT, OnUpdatePrint)
ON_COMMAND(ID_PROPERTIES, OnProperties)
ON_UPDATE_COMMAND_UI(ID_PROPERTIES, OnUpdateProperties)
ON_COMMAND(ID_DEEP, OnDeep)
ON_COMMAND(ID_TOOLBAR, OnToolbar)
ON_UPDATE_COMMAND_UI(ID_TOOLBAR, OnUpdateToolbar)
END_MESSAGE_MAP()

namespace {

// Menu positions: File 0, Edit 1, View 2, Setup 3, Help 4. File's items:
// Open 0, Print 1, Properties 2, More 3, separator 4, Nothing 5.
constexpr int kFile = 0, kEdit = 1, kView = 2, kHelp = 4;
constexpr int kOpen = 0, kPrint = 1, kProperties = 2, kMore = 3, kSeparator = 4, kNothing = 5;

int rebarHeight(HWND rebar) {
    RECT r{};
    GetWindowRect(rebar, &r);
    return r.bottom - r.top;
}

// ---- layout ---------------------------------------------------------------------------

TEST_F(MenuBarTest, ANarrowPageWrapsTheItemsIntoTwoRowsAndTheBandGrows) {
    TestPage& page = makePage();
    const int row = GetSystemMetrics(SM_CYMENU) + 2;
    ASSERT_EQ(page.bar.GetItemCount(), 5);
    EXPECT_EQ(page.bar.GetRowCount(500), 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(page.bar.GetItemRect(i).top, 0) << i;
    const int oneRow = rebarHeight(page.rebar);
    const int changesBefore = page.log.heightChanges;

    // The bar just wide enough for File, Edit and View (the band's gripper
    // takes the rest of the page's width): Setup and Help go below.
    CRect barWindow;
    page.bar.GetWindowRect(&barWindow);
    const int header = 500 - barWindow.Width();
    const int width = header + page.bar.GetItemRect(kView).right + 4;
    page.MoveWindow(0, 0, width, 300);
    pump();
    EXPECT_EQ(page.bar.GetRowCount(width), 2);
    EXPECT_EQ(page.bar.GetItemRect(kView).top, 0);
    EXPECT_EQ(page.bar.GetItemRect(3).top, row);
    EXPECT_EQ(page.bar.GetItemRect(3).left, 0);
    EXPECT_EQ(page.bar.GetItemRect(kHelp).top, row);
    EXPECT_EQ(rebarHeight(page.rebar), oneRow + row);
    EXPECT_GT(page.log.heightChanges, changesBefore);
    CRect bar;
    page.bar.GetWindowRect(&bar);
    EXPECT_EQ(bar.Height(), 2 * row);

    // The row rule: an item that makes the row reach the width starts a new
    // row, even the first one alone.
    const int fileWidth = page.bar.GetItemRect(kFile).Width();
    EXPECT_EQ(page.bar.GetRowCount(fileWidth), 6);
    EXPECT_EQ(page.bar.GetRowCount(fileWidth + 1), 5);

    page.MoveWindow(0, 0, 500, 300);
    pump();
    EXPECT_EQ(rebarHeight(page.rebar), oneRow);
}

TEST_F(MenuBarTest, ASettingChangeReadsTheMenuFontAndTheMenuAgain) {
    TestPage& page = makePage();
    ASSERT_EQ(page.bar.GetItemText(kFile).str(), "&File");
    const int englishWidth = page.bar.GetItemRect(kFile).Width();
    // The user's language decides the menu font and the menu's resources.
    lyra::Language japanese = lyra::Language::Japanese;
    lyra::setUserLanguageOverride(&japanese);
    page.bar.SendMessage(WM_SETTINGCHANGE);
    pump();
    EXPECT_EQ(page.bar.GetItemText(kFile).str(), "ファイル(&F)");
    EXPECT_GT(page.bar.GetItemRect(kFile).Width(), englishWidth);
    EXPECT_EQ(page.bar.GetItemRect(kEdit).left, page.bar.GetItemRect(kFile).right);
    // Measured with the Japanese menu font: the item is its text plus 16.
    CFont font;
    lyra::CreateMenuFont(font);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font.m_hObject);
    RECT r{};
    DrawText(dc, "ファイル(&F)", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    EXPECT_EQ(page.bar.GetItemRect(kFile).Width(), r.right - r.left + 16);
}

// ---- the mouse --------------------------------------------------------------------------

TEST_F(MenuBarTest, HoverRaisesClickPressesAndOpensWithNothingSelected) {
    TestPage& page = makePage();
    hover(barItem(kFile));
    EXPECT_EQ(page.bar.GetHotItem(), kFile);
    EXPECT_EQ(page.bar.GetHotState(), CMenuBar::kRaised);
    EXPECT_EQ(GetCapture(), page.bar.m_hWnd);
    EXPECT_FALSE(page.bar.IsMenuOpen());

    hover(barItem(kEdit));
    EXPECT_EQ(page.bar.GetHotItem(), kEdit);
    EXPECT_EQ(page.bar.GetHotState(), CMenuBar::kRaised);

    // Off the bar: normal again, and the capture is given back.
    hover({barItem(kEdit).x, barItem(kEdit).y + 200});
    EXPECT_EQ(page.bar.GetHotState(), CMenuBar::kNormal);
    EXPECT_EQ(GetCapture(), nullptr);

    click(barItem(kFile));
    ASSERT_TRUE(page.bar.IsMenuOpen());
    EXPECT_EQ(page.bar.GetHotState(), CMenuBar::kPressed);
    EXPECT_EQ(dropDown()->GetSelection(), -1);
    EXPECT_EQ(GetCapture(), page.bar.m_hWnd);
    EXPECT_EQ(GetFocus(), page.m_hWnd);
    EXPECT_EQ(GetActiveWindow(), host_) << "the drop-down never takes the activation";

    // With a menu open, moving to another item opens its menu at once.
    hover(barItem(kView));
    ASSERT_TRUE(page.bar.IsMenuOpen());
    EXPECT_EQ(page.bar.GetHotItem(), kView);
    EXPECT_EQ(itemText(dropDown(), 0), "&Toolbar\t");

    // A click on the bar outside the items closes everything.
    CRect bar;
    page.bar.GetWindowRect(&bar);
    click({bar.right - 5, bar.top + 5});
    EXPECT_FALSE(page.bar.IsMenuOpen());
    EXPECT_EQ(page.bar.GetHotState(), CMenuBar::kNormal);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuBarTest, ACommandChosenByTheMouseReachesThePageOnceAndClosesTheMenus) {
    TestPage& page = makePage();
    click(barItem(kFile));
    ASSERT_TRUE(page.bar.IsMenuOpen());
    hover(dropItem(dropDown(), kOpen));
    EXPECT_EQ(dropDown()->GetSelection(), kOpen);
    click(dropItem(dropDown(), kOpen));
    EXPECT_EQ(page.log.commands, std::vector<UINT>{ID_OPEN});
    EXPECT_FALSE(page.bar.IsMenuOpen());
    EXPECT_EQ(page.bar.GetHotState(), CMenuBar::kNormal);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(MenuBarTest, DisabledItemsAreDrawnDisabledAndOnlyTheUnhandledOneIsCarriedOut) {
    TestPage& page = makePage();
    click(barItem(kFile));
    CMenuWnd* menu = dropDown();
    ASSERT_TRUE(menu);
    // Print: its update handler disables it; Nothing: nobody handles it.
    EXPECT_FALSE(menu->IsItemDrawnDisabled(kOpen));
    EXPECT_TRUE(menu->IsItemDrawnDisabled(kPrint));
    EXPECT_TRUE(menu->IsItemDrawnDisabled(kNothing));
    EXPECT_TRUE(GetMenuState(menu->GetPopup(), kPrint, MF_BYPOSITION) & MF_GRAYED) << "the page's update greyed it";

    // The embossed look: no pixel of the menu text colour in Print's row,
    // and some in Open's.
    auto hasTextPixels = [&](int index) {
        CRect r = menu->GetItemRect(index);
        menu->ClientToScreen(&r);
        lyra::Desktop::instance().compose();
        const auto& screen = lyra::Desktop::instance().screen();
        const COLORREF text = GetSysColor(COLOR_MENUTEXT);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left + 20; x < r.right; ++x)
                if (screen.pixel(x, y) ==
                    static_cast<std::uint32_t>((GetRValue(text) << 16) | (GetGValue(text) << 8) | GetBValue(text)))
                    return true;
        return false;
    };
    EXPECT_TRUE(hasTextPixels(kOpen));
    EXPECT_FALSE(hasTextPixels(kPrint));

    // Clicking Print, or Enter on it, does nothing: the menu stays open.
    hover(dropItem(menu, kPrint));
    click(dropItem(menu, kPrint));
    EXPECT_TRUE(page.bar.IsMenuOpen());
    press(VK_RETURN);
    EXPECT_TRUE(page.bar.IsMenuOpen());
    EXPECT_TRUE(page.log.commands.empty());

    // Nothing is drawn disabled but still posts its command.
    hover(dropItem(menu, kNothing));
    click(dropItem(menu, kNothing));
    EXPECT_FALSE(page.bar.IsMenuOpen());
    EXPECT_EQ(page.log.commands, std::vector<UINT>{ID_NOTHING});

    // Once the handler enables Print, the same click carries it out.
    page.printEnabled = TRUE;
    click(barItem(kFile));
    EXPECT_FALSE(dropDown()->IsItemDrawnDisabled(kPrint));
    hover(dropItem(dropDown(), kPrint));
    click(dropItem(dropDown(), kPrint));
    EXPECT_EQ(page.log.commands, (std::vector<UINT>{ID_NOTHING, ID_PRINT}));
}

TEST_F(MenuBarTest, AClickOnAnotherWindowClosesTheMenusAndReachesThatWindow) {
    TestPage& page = makePage(CRect(100, 100, 500, 300));
    HWND other = CreateWindowEx(0, kHostClass, "other", WS_POPUP | WS_VISIBLE, 700, 100, 200, 200, nullptr, nullptr,
                                nullptr, nullptr);
    click(barItem(kFile));
    ASSERT_TRUE(page.bar.IsMenuOpen());
    hostClicks().clear();
    click({800, 200});
    EXPECT_FALSE(page.bar.IsMenuOpen());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(hostClicks(), std::vector<UINT>{WM_LBUTTONDOWN});
    EXPECT_TRUE(page.log.commands.empty());
    DestroyWindow(other);
}

TEST_F(MenuBarTest, TheFirstMoveAfterADropDownOpensIsIgnored) {
    TestPage& page = makePage();
    click(barItem(kFile));
    lyra::injectMouseMove(dropItem(dropDown(), kPrint));
    pump();
    EXPECT_EQ(dropDown()->GetSelection(), -1);
    lyra::injectMouseMove(dropItem(dropDown(), kOpen));
    pump();
    EXPECT_EQ(dropDown()->GetSelection(), kOpen);
    // Over no item of the drop-down (its edge) the selection stays.
    CRect menu;
    dropDown()->GetWindowRect(&menu);
    lyra::injectMouseMove({menu.left + 1, menu.top + 1});
    pump();
    EXPECT_EQ(dropDown()->GetSelection(), kOpen);
    (void)page;
}

TEST_F(MenuBarTest, AnotherWindowTakingTheCaptureClosesTheMenus) {
    TestPage& page = makePage();
    click(barItem(kFile));
    ASSERT_TRUE(page.bar.IsMenuOpen());
    SetCapture(host_);
    pump();
    EXPECT_FALSE(page.bar.IsMenuOpen());
    EXPECT_EQ(page.bar.GetHotState(), CMenuBar::kNormal);
    EXPECT_EQ(GetCapture(), host_);
    ReleaseCapture();
}

TEST_F(MenuBarTest, HoveringASubMenuItemOpensItAfter200Milliseconds) {
    TestPage& page = makePage();
    click(barItem(kFile));
    hover(dropItem(dropDown(), kMore));
    EXPECT_EQ(dropDown()->GetSelection(), kMore);
    lyra::advanceClock(150);
    pump();
    EXPECT_EQ(dropDown()->GetChild(), nullptr);
    lyra::advanceClock(60);
    pump();
    CMenuWnd* child = dropDown()->GetChild();
    ASSERT_TRUE(child);
    EXPECT_EQ(child->GetSelection(), -1);
    CRect parentRect, childRect;
    dropDown()->GetWindowRect(&parentRect);
    child->GetWindowRect(&childRect);
    CRect anchor = dropDown()->GetItemRect(kMore);
    dropDown()->ClientToScreen(&anchor);
    EXPECT_EQ(childRect.left, anchor.right);
    EXPECT_EQ(childRect.top, anchor.top);

    // Into the child and up on its item: the command, once.
    hover(dropItem(child, 0));
    EXPECT_EQ(child->GetSelection(), 0);
    click(dropItem(child, 0));
    EXPECT_EQ(page.log.commands, std::vector<UINT>{ID_DEEP});
    EXPECT_FALSE(page.bar.IsMenuOpen());
}

TEST_F(MenuBarTest, DestroyingThePageWithAMenuOpenTakesTheDropDownsWithIt) {
    TestPage& page = makePage();
    press('F', {VK_MENU});
    press('M');
    HWND outer = dropDown()->m_hWnd;
    HWND child = dropDown()->GetChild()->m_hWnd;
    page.DestroyWindow();
    pump();
    EXPECT_FALSE(IsWindow(outer));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(GetCapture(), nullptr);
    page_.reset();
}

// ---- the keyboard -------------------------------------------------------------------------------

TEST_F(MenuBarTest, AltThenALetterOpensThatMenuWithItsFirstItemSelected) {
    TestPage& page = makePage();
    press(VK_MENU);
    EXPECT_TRUE(page.bar.InMenuMode());
    EXPECT_FALSE(page.bar.IsMenuOpen());
    press('V');
    ASSERT_TRUE(page.bar.IsMenuOpen());
    EXPECT_FALSE(page.bar.InMenuMode());
    EXPECT_EQ(page.bar.GetHotItem(), kView);
    EXPECT_EQ(page.bar.GetHotState(), CMenuBar::kPressed);
    EXPECT_EQ(dropDown()->GetSelection(), 0);

    // Alt while a menu is open closes it.
    press(VK_MENU);
    EXPECT_FALSE(page.bar.IsMenuOpen());

    // Alt held with the letter (WM_SYSCHAR) opens it too.
    press('H', {VK_MENU});
    ASSERT_TRUE(page.bar.IsMenuOpen());
    EXPECT_EQ(page.bar.GetHotItem(), kHelp);
}

TEST_F(MenuBarTest, AltTabCancelsTheMenuMode) {
    TestPage& page = makePage();
    lyra::injectKey(VK_MENU, true);
    pump();
    EXPECT_TRUE(page.bar.InMenuMode());
    press(VK_TAB);
    lyra::injectKey(VK_MENU, false);
    pump();
    EXPECT_FALSE(page.bar.InMenuMode());
    press('F');
    EXPECT_FALSE(page.bar.IsMenuOpen());
}

TEST_F(MenuBarTest, DuplicateMnemonicsCycleWithoutCarryingOutEither) {
    TestPage& page = makePage();
    page.printEnabled = TRUE;
    press('F', {VK_MENU});
    ASSERT_TRUE(page.bar.IsMenuOpen());
    EXPECT_EQ(dropDown()->GetSelection(), kOpen);
    for (int expected : {kPrint, kProperties, kPrint, kProperties}) {
        press('P');
        ASSERT_TRUE(page.bar.IsMenuOpen());
        EXPECT_EQ(dropDown()->GetSelection(), expected);
    }
    EXPECT_TRUE(page.log.commands.empty());
    // Enter carries out the selection once.
    press(VK_RETURN);
    EXPECT_FALSE(page.bar.IsMenuOpen());
    EXPECT_EQ(page.log.commands, std::vector<UINT>{ID_PROPERTIES});
}

TEST_F(MenuBarTest, AUniqueMnemonicCarriesOutItsCommandOnce) {
    TestPage& page = makePage();
    press('F', {VK_MENU});
    press('O');
    EXPECT_FALSE(page.bar.IsMenuOpen());
    EXPECT_EQ(page.bar.GetHotState(), CMenuBar::kNormal);
    EXPECT_EQ(page.log.commands, std::vector<UINT>{ID_OPEN});
    EXPECT_EQ(GetCapture(), nullptr);

    // A disabled one closes the menus and does nothing.
    press('F', {VK_MENU});
    press('N'); // Nothing: no handler, so carried out
    press('F', {VK_MENU});
    press('M'); // More: a sub-menu opens with its first item selected
    ASSERT_TRUE(dropDown()->GetChild());
    EXPECT_EQ(dropDown()->GetChild()->GetSelection(), 0);
    press('D');
    EXPECT_EQ(page.log.commands, (std::vector<UINT>{ID_OPEN, ID_NOTHING, ID_DEEP}));
}

TEST_F(MenuBarTest, LettersWithAltHeldInAnOpenMenuAreMnemonicsOfTheBarsDropDown) {
    TestPage& page = makePage();
    // Alt stays down: F opens File, M (WM_SYSKEYDOWN) opens More.
    lyra::injectKey(VK_MENU, true);
    pump();
    press('F');
    press('M');
    ASSERT_TRUE(page.bar.IsMenuOpen());
    ASSERT_TRUE(dropDown()->GetChild());
    // O is Open of File, though the sub-menu is the deepest drop-down.
    press('O');
    lyra::injectKey(VK_MENU, false);
    pump();
    EXPECT_FALSE(page.bar.IsMenuOpen());
    EXPECT_EQ(page.log.commands, std::vector<UINT>{ID_OPEN});

    // Alt pressed again while a menu is open closes it.
    press('F', {VK_MENU});
    ASSERT_TRUE(page.bar.IsMenuOpen());
    press('O', {VK_MENU});
    EXPECT_FALSE(page.bar.IsMenuOpen());
    EXPECT_EQ(page.log.commands, std::vector<UINT>{ID_OPEN});
}

TEST_F(MenuBarTest, ArrowsMoveOverTheItemsAndBetweenTheMenus) {
    TestPage& page = makePage();
    press('F', {VK_MENU});
    CMenuWnd* menu = dropDown();
    struct Step {
        UINT key;
        int selection;
    };
    // Down skips the separator and wraps; Up wraps back and skips it too.
    for (const Step s : {Step{VK_DOWN, kPrint}, Step{VK_DOWN, kProperties}, Step{VK_DOWN, kMore},
                         Step{VK_DOWN, kNothing}, Step{VK_DOWN, kOpen}, Step{VK_UP, kNothing}, Step{VK_UP, kMore}}) {
        press(s.key);
        EXPECT_EQ(menu->GetSelection(), s.selection) << s.key;
    }
    EXPECT_NE(kSeparator, kMore);
    // Right on the sub-menu item opens it with its first item selected;
    // Left closes it again.
    press(VK_RIGHT);
    ASSERT_TRUE(menu->GetChild());
    EXPECT_EQ(menu->GetChild()->GetSelection(), 0);
    press(VK_LEFT);
    EXPECT_EQ(menu->GetChild(), nullptr);
    EXPECT_TRUE(page.bar.IsMenuOpen());

    // Left in a drop-down of the bar: the previous menu, wrapping round.
    press(VK_LEFT);
    EXPECT_EQ(page.bar.GetHotItem(), kHelp);
    EXPECT_EQ(dropDown()->GetSelection(), 0);
    press(VK_RIGHT);
    EXPECT_EQ(page.bar.GetHotItem(), kFile);
    press(VK_RIGHT);
    EXPECT_EQ(page.bar.GetHotItem(), kEdit);
    EXPECT_EQ(page.bar.GetHotState(), CMenuBar::kPressed);

    // Esc closes it and gives the capture back.
    press(VK_ESCAPE);
    EXPECT_FALSE(page.bar.IsMenuOpen());
    EXPECT_EQ(page.bar.GetHotState(), CMenuBar::kNormal);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(page.log.commands.empty());
}

TEST_F(MenuBarTest, EscInAChildClosesOnlyTheChild) {
    TestPage& page = makePage();
    press('F', {VK_MENU});
    press('M');
    ASSERT_TRUE(dropDown()->GetChild());
    press(VK_ESCAPE);
    EXPECT_TRUE(page.bar.IsMenuOpen());
    EXPECT_EQ(dropDown()->GetChild(), nullptr);
    EXPECT_EQ(page.bar.GetHotState(), CMenuBar::kPressed);
}

// ---- what the page's update puts into a drop-down -----------------------------------------------

TEST_F(MenuBarTest, TheDropDownIsRebuiltWithThePagesUpdateAndCurrentKeysEachTime) {
    TestPage& page = makePage();
    press('F', {VK_MENU});
    ASSERT_EQ(page.log.initMenu.size(), 1u);
    // The static hint Ctrl+K gives way to the current key Ctrl+O; items
    // without a key get only the tab.
    EXPECT_EQ(page.log.initMenu[0], "&Open...\tCtrl+O|&Print\t|&Properties\t|&More||&Nothing\t");
    EXPECT_EQ(itemText(dropDown(), kOpen), "&Open...\tCtrl+O");
    press(VK_ESCAPE);

    // Another key for Open: the next opening shows it, since the copy is
    // made afresh from the resource.
    CAccelCommand* open = nullptr;
    for (POSITION pos = page.keys.GetGenres().GetHeadPosition(); pos && !open;)
        open = page.keys.GetGenres().GetNext(pos)->FindById(ID_OPEN);
    ASSERT_TRUE(open);
    open->m_key = VK_F5;
    open->m_fVirt = FVIRTKEY;
    press('F', {VK_MENU});
    EXPECT_EQ(itemText(dropDown(), kOpen), "&Open...\tF5");

    // The check mark the update handler sets arrives too.
    press(VK_RIGHT);
    press(VK_RIGHT);
    ASSERT_EQ(page.bar.GetHotItem(), kView);
    EXPECT_TRUE(GetMenuState(dropDown()->GetPopup(), 0, MF_BYPOSITION) & MF_CHECKED);
}

// The page may change the popup it is handed: the drop-down shows and
// handles what the popup holds after the update, not what it held before.
TEST_F(MenuBarTest, ItemsThePageAddsOrRemovesOnTheUpdateAreThoseShown) {
    TestPage& page = makePage();
    page.onInitMenu = [](CMenu* popup) {
        if (popup->GetMenuItemCount() == 6) // File
            popup->AppendMenu(MF_STRING, ID_DEEP, "E&xtra");
    };
    press('F', {VK_MENU});
    ASSERT_EQ(dropDown()->GetItemCount(), 7);
    EXPECT_FALSE(dropDown()->GetItemRect(6).IsRectEmpty());
    press('X');
    EXPECT_EQ(page.log.commands, std::vector<UINT>{ID_DEEP});
    EXPECT_FALSE(page.bar.IsMenuOpen());

    page.log.commands.clear();
    page.onInitMenu = [](CMenu* popup) {
        if (popup->GetMenuItemCount() == 6)
            popup->DeleteMenu(5, MF_BYPOSITION); // Nothing
    };
    press('F', {VK_MENU});
    ASSERT_EQ(dropDown()->GetItemCount(), 5);
    press(VK_UP); // from none to the last item, now More
    EXPECT_EQ(dropDown()->GetSelection(), kMore);
    press('N');
    EXPECT_TRUE(page.log.commands.empty());
}

// The update may close the menus or take the page away: the opening then
// stops there, leaving no drop-down and no capture behind.
TEST_F(MenuBarTest, AnUpdateThatClosesTheMenusOrDestroysThePageEndsTheOpening) {
    for (const bool destroy : {false, true}) {
        TestPage& page = makePage();
        page.onInitMenu = [&page, destroy](CMenu* popup) {
            if (popup->GetMenuItemCount() != 1) // only More's child
                return;
            if (destroy)
                page.DestroyWindow();
            else
                page.bar.CloseMenus();
        };
        press('F', {VK_MENU});
        ASSERT_TRUE(page.bar.IsMenuOpen());
        press('M');
        pump();
        EXPECT_EQ(GetCapture(), nullptr) << destroy;
        if (!destroy) {
            EXPECT_FALSE(page.bar.IsMenuOpen());
        }
        // No drop-down is left on the screen.
        for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
            EXPECT_FALSE(IsWindowVisible(w) && w != host_) << destroy;
        page_.reset();
        DestroyWindow(host_);
        pump();
    }
}

TEST_F(MenuBarTest, MovingOverTheItemsShowsTheirPrompts) {
    TestPage& page = makePage();
    click(barItem(kFile));
    page.log.prompts.clear();
    for (int i : {kOpen, kPrint, kMore, kProperties})
        hover(dropItem(dropDown(), i));
    EXPECT_EQ(page.log.prompts, (std::vector<std::string>{"Open a file", "Print the page", "", "Show the properties"}));
    // Keys select too, with the same prompts; a command without a string
    // shows nothing.
    page.log.prompts.clear();
    press(VK_DOWN);
    press(VK_DOWN);
    EXPECT_EQ(page.log.prompts, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(dropDown()->GetSelection(), kNothing);
}

// ---- placement --------------------------------------------------------------------------------------

TEST_F(MenuBarTest, NearTheBottomADropDownOpensAboveTheBarItem) {
    TestPage& page = makePage(CRect(100, work_.bottom - 60, 600, work_.bottom));
    click(barItem(kFile));
    ASSERT_TRUE(page.bar.IsMenuOpen());
    CRect item = page.bar.GetItemRect(kFile);
    page.bar.ClientToScreen(&item);
    CRect menu;
    dropDown()->GetWindowRect(&menu);
    EXPECT_LE(menu.bottom, item.top);
    EXPECT_EQ(menu.left, item.left);
    EXPECT_GE(menu.top, work_.top);
}

TEST_F(MenuBarTest, NearTheRightEdgeAChildOpensLeftOfItsParent) {
    TestPage& page = makePage(CRect(work_.right - 180, 100, work_.right, 400));
    press('F', {VK_MENU});
    press('M');
    CMenuWnd* child = dropDown()->GetChild();
    ASSERT_TRUE(child);
    CRect parent, childRect;
    dropDown()->GetWindowRect(&parent);
    child->GetWindowRect(&childRect);
    EXPECT_LE(childRect.right, parent.left + 4);
    EXPECT_GE(childRect.left, work_.left);
    EXPECT_LE(childRect.right, work_.right);
    (void)page;
}

TEST(MenuPlacement, FollowsTheRulesOfTheWorkArea) {
    const CRect work(0, 0, 1000, 700);
    struct Case {
        const char* what;
        lyra::MenuPlacement in;
        CRect expected;
    };
    const Case cases[] = {
        {"below the bar item", {CRect(10, 20, 50, 40), false, 0, CSize(100, 200), work}, CRect(10, 41, 115, 246)},
        {"above it at the bottom",
         {CRect(10, 600, 50, 620), false, 0, CSize(100, 200), work},
         CRect(10, 395, 115, 600)},
        {"too tall for either: top 0, moved right by the item",
         {CRect(10, 100, 50, 120), false, 0, CSize(100, 650), work},
         CRect(50, 0, 155, 655)},
        {"left at the right edge",
         {CRect(950, 20, 990, 40), false, 0, CSize(100, 200), work},
         CRect(845, 41, 950, 246)},
        {"a child beside its parent item",
         {CRect(100, 50, 200, 70), true, 110, CSize(80, 100), work},
         CRect(200, 50, 285, 155)},
        {"a child up from its parent item",
         {CRect(100, 650, 200, 670), true, 110, CSize(80, 100), work},
         CRect(200, 570, 285, 675)},
        {"a child on its parent's left",
         {CRect(850, 50, 960, 70), true, 115, CSize(80, 100), work},
         CRect(760, 50, 845, 155)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lyra::PlaceDropDown(c.in), c.expected) << c.what;
}

TEST(MenuText, MnemonicsAndKeyNames) {
    EXPECT_EQ(lyra::MnemonicOf("&File"), unsigned('F'));
    EXPECT_EQ(lyra::MnemonicOf("Note &Palette"), unsigned('P'));
    EXPECT_EQ(lyra::MnemonicOf("編集(&E)"), unsigned('E'));
    EXPECT_EQ(lyra::MnemonicOf("&編集"), 0x7DE8u);
    EXPECT_EQ(lyra::MnemonicOf("End&"), 0u);
    EXPECT_EQ(lyra::MnemonicOf("None"), 0u);
    EXPECT_EQ(lyra::SingleCharacter("F"), unsigned('F'));
    EXPECT_EQ(lyra::SingleCharacter("F1"), 0u);
    EXPECT_EQ(lyra::SingleCharacter(""), 0u);
    EXPECT_EQ(lyra::FoldMnemonic('p'), unsigned('P'));
}

// ---- sounds -------------------------------------------------------------------------------------------

TEST_F(MenuBarTest, TheSchemesSoundsPlayOnOpeningAndOnACommand) {
    TestPage& page = makePage();
    // No scheme: nothing plays, nothing fails.
    press('F', {VK_MENU});
    press(VK_ESCAPE);
    EXPECT_TRUE(played_.empty());

    writeWave(dir_ / "popup.wav", 100);
    writeWave(dir_ / "command.wav", 300);
    setScheme("MenuPopup", (dir_ / "popup.wav").string());
    setScheme("MenuCommand", (dir_ / "command.wav").string());
    press('F', {VK_MENU});
    EXPECT_EQ(played_, std::vector<std::size_t>{100});
    press('M'); // the child drop-down sounds too
    EXPECT_EQ(played_, (std::vector<std::size_t>{100, 100}));
    press('D');
    EXPECT_EQ(played_, (std::vector<std::size_t>{100, 100, 300}));

    // An empty value plays nothing.
    setScheme("MenuPopup", "");
    played_.clear();
    press('F', {VK_MENU});
    EXPECT_TRUE(played_.empty());
    (void)page;
}

// A device that keeps playing until it is stopped.
class BusyOutput : public lyra::SoundOutput {
public:
    BusyOutput(int& starts, int& stops) : starts_(starts), stops_(stops) {}
    bool start(const lyra::Wave&, bool) override {
        ++starts_;
        playing_ = true;
        return true;
    }
    void stop() override {
        ++stops_;
        playing_ = false;
    }
    bool playing() const override { return playing_; }

private:
    int& starts_;
    int& stops_;
    bool playing_ = false;
};

TEST_F(MenuBarTest, ASoundStillPlayingIsStoppedForTheNextOne) {
    TestPage& page = makePage();
    int starts = 0, stops = 0;
    lyra::setSoundOutput(std::make_unique<BusyOutput>(starts, stops));
    writeWave(dir_ / "popup.wav", 100);
    setScheme("MenuPopup", (dir_ / "popup.wav").string());
    press('F', {VK_MENU});
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(stops, 0);
    press('M');
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(stops, 1);
    (void)page;
}

// ---- the look ---------------------------------------------------------------------------------------------

} // namespace

class MenuBarLook : public MenuBarTest {
protected:
    static std::uint32_t pixelOf(int colour) {
        const COLORREF c = GetSysColor(colour);
        return static_cast<std::uint32_t>((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }

    // Opens File with Properties checked, selects More and opens it with
    // the keys, and saves the screen around the page.
    void shoot(lyra::Language language, const char* file) {
        lyra::Language lang = language;
        lyra::setUserLanguageOverride(&lang);
        TestPage& page = makePage(CRect(40, 40, 460, 300));
        page.propertiesChecked = TRUE;
        press('F', {VK_MENU});
        ASSERT_TRUE(page.bar.IsMenuOpen());
        for (int i = 0; i < 3; ++i)
            press(VK_DOWN);
        press(VK_RIGHT);
        CMenuWnd* menu = dropDown();
        ASSERT_EQ(menu->GetSelection(), kMore);
        ASSERT_TRUE(menu->GetChild());
        lyra::Desktop::instance().compose();
        const auto& screen = lyra::Desktop::instance().screen();

        // The selection in the highlight colour, with its arrow in white.
        CRect more = menu->GetItemRect(kMore);
        menu->ClientToScreen(&more);
        EXPECT_EQ(screen.pixel(more.left + 2, more.top + 1), pixelOf(COLOR_HIGHLIGHT));
        bool white = false;
        for (int x = more.right - 20; x < more.right; ++x)
            white = white || screen.pixel(x, more.CenterPoint().y) == 0xFFFFFFu;
        EXPECT_TRUE(white);
        // The check mark: the strokes' corner in a sunken box.
        CRect checked = menu->GetItemRect(kProperties);
        menu->ClientToScreen(&checked);
        const int boxLeft = checked.left + 2, boxTop = checked.top + (checked.Height() - 16) / 2;
        EXPECT_TRUE(GetMenuState(menu->GetPopup(), kProperties, MF_BYPOSITION) & MF_CHECKED);
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(screen.pixel(boxLeft + 6, boxTop + 8 + d), pixelOf(COLOR_MENUTEXT)) << d;
        EXPECT_EQ(screen.pixel(boxLeft - 1, boxTop - 1), pixelOf(COLOR_3DSHADOW));
        EXPECT_EQ(screen.pixel(boxLeft + 6, boxTop + 12), pixelOf(COLOR_MENU));

        const char* out = std::getenv("LYRA_MENUBAR_SCREENSHOTS");
        const std::string path = out ? std::string(out) + "/" + file : (dir_ / file).string();
        EXPECT_TRUE(lyra::Desktop::instance().saveScreenshot(path.c_str(), host_));
        lyra::setUserLanguageOverride(nullptr);
    }
};

TEST_F(MenuBarLook, EnglishAndJapanese) {
    shoot(lyra::Language::English, "menubar-en.png");
    TearDown();
    SetUp();
    shoot(lyra::Language::Japanese, "menubar-ja.png");
}

} // namespace menubar_test
