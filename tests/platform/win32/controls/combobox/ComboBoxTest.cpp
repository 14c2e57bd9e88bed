// The drop-down list combo box chosen by mouse and by keys, and its list.

#include "platform/win32/controls/ControlFixture.h"

namespace lyra::test {
namespace {

// Drives a drop-down list combo box with injected mouse and key input and checks three things
// after it: the selected index, whether the list is down, and the exact run of notifications the
// parent got. combo() builds the box under test, droppedList() then finds the list window it pops
// up, and listItemPoint() turns a row of that list into a place to click. The parent's record of
// messages is shared state, so the tests empty it just before the action they measure; an expected
// vector would otherwise also hold what came earlier.
class ComboBoxTest : public ControlTest {
protected:
    // The height covers the field and its dropped list together. Nine strings go in and the first
    // is selected before the record is emptied, so a test starts at index 0 with nothing heard.
    // With CBS_SORT in the style the strings are put in order as they are added, and index 0 is no
    // longer "Standard".
    HWND combo(DWORD style = CBS_DROPDOWNLIST, int height = 200) {
        HWND h = control("ComboBox", 300, RECT{10, 10, 170, 10 + height}, WS_TABSTOP | WS_VSCROLL | style);
        for (const char* t :
             {"Standard", "Open D", "Open E", "Open G", "Open A", "Open B", "Drop D", "DADGAD", "User Setting"})
            SendMessage(h, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
        SendMessage(h, CB_SETCURSEL, 0, 0);
        drainAndForget();
        return h;
    }
    // The pop-up list the combo box shows (the only visible "ComboLBox").
    static HWND droppedList() {
        // The list is not a child of the combo box, so the search walks the top-level windows.
        // Hidden lists of other combo boxes are passed over, and the result is null while no list
        // is down.
        HWND found = nullptr;
        for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
            char name[32] = {};
            GetClassName(w, name, sizeof name);
            if (std::string(name) == "ComboLBox" && IsWindowVisible(w))
                found = w;
        }
        return found;
    }
    // LB_GETITEMRECT answers in the list's client coordinates, while injected input needs a screen
    // point. Aiming at the middle of the row's height keeps the click off the border between two
    // rows.
    POINT listItemPoint(HWND list, int index) {
        RECT r{};
        SendMessage(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
        return screenPoint(list, 20, (r.top + r.bottom) / 2);
    }
    static int cur(HWND h) { return static_cast<int>(SendMessage(h, CB_GETCURSEL, 0, 0)); }
};

TEST_F(ComboBoxTest, AChoiceByMouseSendsOneSelChangeAfterTheListCloses) {
    HWND h = combo();
    click(h, 20, 8);
    EXPECT_TRUE(SendMessage(h, CB_GETDROPPEDSTATE, 0, 0));
    HWND list = droppedList();
    ASSERT_NE(list, nullptr);
    RECT field{}, popup{};
    GetWindowRect(h, &field);
    GetWindowRect(list, &popup);
    EXPECT_EQ(popup.top, field.bottom);
    EXPECT_EQ(popup.left, field.left);
    EXPECT_EQ(notifications(h), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN}));

    received().clear();
    // Hovering shows an item without choosing it.
    injectMouseMove(listItemPoint(list, 4));
    drain();
    EXPECT_EQ(cur(h), 0);
    // A second passes between the two clicks, more than the usual half-second double-click time,
    // so the second one counts as a click of its own.
    advanceClock(1000);
    injectClick(listItemPoint(list, 2));
    drain();
    EXPECT_EQ(cur(h), 2);
    EXPECT_FALSE(SendMessage(h, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_FALSE(IsWindowVisible(list));
    // The order matters as much as the content: the list is already closed when CBN_SELCHANGE
    // arrives, so a parent that opens a window in answer to it does not do so under a dropped
    // list.
    EXPECT_EQ(notifications(h), (std::vector<WORD>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    EXPECT_EQ(textOf(h), "Open E");
    // The list holds the mouse capture while it is down; were it kept after closing, later clicks
    // anywhere would still go to the hidden list.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ComboBoxTest, ChoosingTheSameItemAgainIsNoChange) {
    HWND h = combo();
    click(h, 20, 8);
    received().clear();
    advanceClock(1000);
    // Row 0 is what combo() selected, so the click accepts the list (CBN_SELENDOK) but moves
    // nothing, and CBN_SELCHANGE must be missing.
    injectClick(listItemPoint(droppedList(), 0));
    drain();
    EXPECT_EQ(notifications(h), (std::vector<WORD>{CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, KeysChangeTheSelectionOnceEachWithTheListUpOrDown) {
    HWND h = combo();
    SetFocus(h);
    // Taking the focus sends CBN_SETFOCUS; it is dropped here so that the first step hears its own
    // key alone.
    drainAndForget();
    // The steps run in order on one combo box, so each starts from the index and list state the
    // row before it left. A row put in the middle changes what the later ones must expect.
    struct Step {
        UINT key;
        std::initializer_list<UINT> modifiers;
        int selected;
        bool dropped;
        std::vector<WORD> heard;
    };
    // Type-ahead searches on from the item after the selected one and wraps: from 8 the first 'D'
    // finds 6, and from 6 the second finds 7. VK_UP at index 0 moves nothing and so must stay
    // silent.
    const Step steps[] = {
        {VK_DOWN, {}, 1, false, {CBN_SELCHANGE}},
        {VK_DOWN, {}, 2, false, {CBN_SELCHANGE}},
        {VK_UP, {}, 1, false, {CBN_SELCHANGE}},
        {VK_HOME, {}, 0, false, {CBN_SELCHANGE}},
        {VK_UP, {}, 0, false, {}},
        {VK_END, {}, 8, false, {CBN_SELCHANGE}},
        {'D', {}, 6, false, {CBN_SELCHANGE}}, // type-ahead: "Drop D"
        {'D', {}, 7, false, {CBN_SELCHANGE}}, // then "DADGAD"
        {VK_F4, {}, 7, true, {CBN_DROPDOWN}},
        {VK_UP, {}, 6, true, {CBN_SELCHANGE}},
        {VK_NEXT, {}, 8, true, {CBN_SELCHANGE}},  // a page of nine rows, held at the end
        {VK_PRIOR, {}, 0, true, {CBN_SELCHANGE}}, // eight back
        {VK_DOWN, {}, 1, true, {CBN_SELCHANGE}},
        {VK_RETURN, {}, 1, false, {CBN_SELENDOK, CBN_CLOSEUP}},
        {VK_DOWN, {VK_MENU}, 1, true, {CBN_DROPDOWN}},
        {VK_ESCAPE, {}, 1, false, {CBN_SELENDCANCEL, CBN_CLOSEUP}},
    };
    for (const Step& s : steps) {
        received().clear();
        press(s.key, s.modifiers);
        EXPECT_EQ(cur(h), s.selected) << s.key;
        EXPECT_EQ(SendMessage(h, CB_GETDROPPEDSTATE, 0, 0) != 0, s.dropped) << s.key;
        EXPECT_EQ(notifications(h), s.heard) << s.key;
    }
}

TEST_F(ComboBoxTest, AClickOutsideTheListClosesItWithoutAChoice) {
    HWND h = combo();
    click(h, 20, 8);
    HWND list = droppedList();
    ASSERT_NE(list, nullptr);
    // An item is hovered first, so that the click outside has a highlighted row it could wrongly
    // take as the choice.
    injectMouseMove(listItemPoint(list, 3));
    drain();
    received().clear();
    advanceClock(1000);
    injectClick(screenPoint(parent(), 400, 300));
    drain();
    EXPECT_FALSE(SendMessage(h, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ(cur(h), 0);
    EXPECT_EQ(notifications(h), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    // The click that closed the list does not reach the window under it.
    EXPECT_TRUE(messages(parent(), {WM_LBUTTONDOWN}).empty());
}

TEST_F(ComboBoxTest, TheFieldKeepsItsHeightAndTheRestSizesTheList) {
    HWND h = combo(CBS_DROPDOWNLIST, 400);
    RECT field{};
    GetWindowRect(h, &field);
    // Of the 400 pixels asked for, the window itself keeps just the field; the remainder is the
    // room the list may use.
    const int fieldHeight = field.bottom - field.top;
    EXPECT_LT(fieldHeight, 40);
    // WS_VSCROLL is the list's: the box itself has no bar.
    EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
    RECT client{};
    GetClientRect(h, &client);
    // The box was made from 10 to 170, so a client width of 160 means neither a border nor a
    // scroll bar takes any of it.
    EXPECT_EQ(client.right, 160);
    // An index of -1 asks for the height of the field instead of a list row.
    EXPECT_EQ(SendMessage(h, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), fieldHeight);
    EXPECT_EQ(SendMessage(h, CB_SETDROPPEDWIDTH, 250, 0), 250);
    SendMessage(h, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = droppedList();
    ASSERT_NE(list, nullptr);
    RECT popup{};
    GetWindowRect(list, &popup);
    EXPECT_EQ(popup.right - popup.left, 250);
    // Nine items fit in 400 pixels: no scroll bar, exactly their rows.
    const int item = static_cast<int>(SendMessage(h, CB_GETITEMHEIGHT, 0, 0));
    // The list shrinks to its content instead of filling its room: with rows of 13 pixels it would
    // be 9 * 13 + 2 = 119 high.
    EXPECT_EQ(popup.bottom - popup.top, 9 * item + 2);
    EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
    SendMessage(h, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(IsWindowVisible(list));

    // A short list scrolls.
    HWND small = control("ComboBox", 301, RECT{200, 10, 360, 10 + fieldHeight + 3 * item}, CBS_DROPDOWNLIST);
    // Ten items against room for about three rows force the list to scroll. The first list was
    // hidden above, so droppedList() can find just this one.
    for (int i = 0; i < 10; ++i)
        SendMessage(small, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
    SendMessage(small, CB_SHOWDROPDOWN, TRUE, 0);
    HWND shortList = droppedList();
    ASSERT_NE(shortList, nullptr);
    EXPECT_TRUE(GetWindowLong(shortList, GWL_STYLE) & WS_VSCROLL);
    // Its bar's down arrow scrolls the list and leaves it down.
    RECT lr{};
    GetWindowRect(shortList, &lr);
    advanceClock(1000);
    // The window rectangle is in screen coordinates already. The point lies nine pixels in from
    // the right and bottom edges, on the bar's down arrow.
    injectClick(POINT{lr.right - 1 - 8, lr.bottom - 1 - 8});
    drain();
    EXPECT_EQ(SendMessage(small, CB_GETTOPINDEX, 0, 0), 1);
    EXPECT_TRUE(SendMessage(small, CB_GETDROPPEDSTATE, 0, 0));
    // The bar takes the mouse during the press, and the list must have the capture back
    // afterwards, or a click outside could no longer close it.
    EXPECT_EQ(GetCapture(), shortList);
}

TEST_F(ComboBoxTest, ItemMessagesGoToTheListAndProgramChangesAreNotReported) {
    HWND h = combo(CBS_DROPDOWNLIST | CBS_SORT);
    EXPECT_EQ(SendMessage(h, CB_GETCOUNT, 0, 0), 9);
    // The string is sized to the text without its terminator. CB_GETLBTEXT writes that too, and it
    // lands on the zero std::string already keeps at its end.
    std::string first(static_cast<std::size_t>(SendMessage(h, CB_GETLBTEXTLEN, 0, 0)), '\0');
    SendMessage(h, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first.data()));
    EXPECT_EQ(first, "DADGAD");
    // A start of -1 searches from the first item. The match ignores case but needs the whole text,
    // which is why "Open" alone fails below.
    const LRESULT g = SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("open g"));
    ASSERT_NE(g, CB_ERR);
    SendMessage(h, CB_SETITEMDATA, g, 0x1234);
    EXPECT_EQ(SendMessage(h, CB_GETITEMDATA, g, 0), 0x1234);
    EXPECT_EQ(SendMessage(h, CB_SETCURSEL, g, 0), g);
    EXPECT_EQ(textOf(h), "Open G");
    EXPECT_EQ(SendMessage(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Open")), CB_ERR);
    // An index past the end is an error and also clears the selection, so cur() gives -1 and not
    // the earlier item.
    EXPECT_EQ(SendMessage(h, CB_SETCURSEL, 99, 0), CB_ERR);
    EXPECT_EQ(cur(h), -1);
    // The answer is the number of items left, 9 - 1.
    EXPECT_EQ(SendMessage(h, CB_DELETESTRING, 0, 0), 8);
    SendMessage(h, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(h, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(textOf(h), "");
    EXPECT_TRUE(notifications(h).empty());
}

TEST_F(ComboBoxTest, LosingTheFocusClosesTheList) {
    HWND h = combo();
    HWND other = control("Edit", 302, RECT{200, 10, 300, 30}, WS_BORDER);
    click(h, 20, 8);
    ASSERT_TRUE(SendMessage(h, CB_GETDROPPEDSTATE, 0, 0));
    received().clear();
    SetFocus(other);
    drain();
    EXPECT_FALSE(SendMessage(h, CB_GETDROPPEDSTATE, 0, 0));
    // The list is cancelled and closed before the loss of focus is reported, so a parent handling
    // CBN_KILLFOCUS finds the box already shut.
    EXPECT_EQ(notifications(h), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
}

} // namespace
} // namespace lyra::test
