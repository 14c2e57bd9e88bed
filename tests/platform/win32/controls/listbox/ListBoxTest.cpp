// The list box as its parent and its user see it: order, messages, scroll
// bars, keys, the mouse and its notifications.

#include "platform/win32/controls/ControlFixture.h"

namespace lyra::test {
namespace {

// Makes list boxes whose height is an exact number of rows, and reads them back through messages
// as a parent would. The tests count on that exact height when they work out pages, top indexes
// and the moment the scroll bar appears.
class ListBoxTest : public ControlTest {
protected:
    // 150 x 10 rows of items (the height is set once the item height is known).
    HWND list(DWORD style = LBS_NOTIFY | WS_VSCROLL, int rows = 10) {
        HWND h = control("ListBox", 200, RECT{10, 10, 160, 110}, WS_BORDER | style);
        const int item = static_cast<int>(SendMessage(h, LB_GETITEMHEIGHT, 0, 0));
        // The 2 is the one-pixel border above and below: with items 13 high, ten rows need 132.
        // SWP_NOMOVE makes the zero position ignored. The drain that follows keeps creation and
        // sizing out of the log.
        SetWindowPos(h, nullptr, 0, 0, 150, item * rows + 2, SWP_NOMOVE | SWP_NOZORDER);
        drainAndForget();
        return h;
    }
    // Adds to what the list already holds. The temporary string lives until SendMessage has
    // returned, which is long enough for the list to take the text.
    static void fill(HWND h, int count, const char* prefix = "item ") {
        for (int i = 0; i < count; ++i)
            SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>((prefix + std::to_string(i)).c_str()));
    }
    static std::vector<std::string> texts(HWND h) {
        std::vector<std::string> out;
        const int n = static_cast<int>(SendMessage(h, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) {
            // The length excludes the terminating null. LB_GETTEXT writes that null as well, and
            // it falls on the one the string already keeps past its end.
            std::string t(static_cast<std::size_t>(SendMessage(h, LB_GETTEXTLEN, i, 0)), '\0');
            SendMessage(h, LB_GETTEXT, i, reinterpret_cast<LPARAM>(t.data()));
            out.push_back(t);
        }
        return out;
    }
    // Gives -1, the value of LB_ERR, when nothing is selected.
    static int cur(HWND h) { return static_cast<int>(SendMessage(h, LB_GETCURSEL, 0, 0)); }
    // The item's rectangle moves as the list scrolls, so the point is good only until the next
    // scroll. It is in screen coordinates, as the injected mouse input needs.
    POINT itemPoint(HWND h, int index) {
        RECT r{};
        SendMessage(h, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r));
        return screenPoint(h, 20, (r.top + r.bottom) / 2);
    }
};

TEST_F(ListBoxTest, SortedListsFoldCaseAndPutDigitsBeforeLettersAndJapaneseLast) {
    HWND h = list(LBS_NOTIFY | LBS_SORT | WS_VSCROLL);
    const char* added[] = {"banana", "漢字",   "Cherry", "カタカナ", "10", "apple",      "ｶﾅ", "Apple",
                           "9",      "さくら", "_under", "2b",       "b",  "space here", "Ｚ"};
    for (const char* t : added)
        SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    // Equal strings keep the order they came in ("apple" before "Apple").
    const std::vector<std::string> expected = {"10",     "2b",       "9",      "_under", "apple",
                                               "Apple",  "b",        "banana", "Cherry", "space here",
                                               "さくら", "カタカナ", "漢字",   "Ｚ",     "ｶﾅ"};
    // Digits compare character by character and not as numbers, which puts "10" before "2b" and
    // "9". The "BANANA" added next equals "banana" at index 7 once case is folded, so it goes
    // right behind it, at 8.
    EXPECT_EQ(texts(h), expected);
    // LB_ADDSTRING answers where the string went; LB_INSERTSTRING never sorts.
    EXPECT_EQ(SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("BANANA")), 8);
    EXPECT_EQ(SendMessage(h, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zzz")), 0);
    EXPECT_EQ(texts(h).front(), "zzz");
}

TEST_F(ListBoxTest, ItemMessagesKeepTextDataAndSelectionTogether) {
    HWND h = list();
    for (const char* t : {"alpha", "beta", "gamma", "delta"})
        SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    // Each item gets a number of its own, so it can be recognised after its index changes: "gamma"
    // carries 102 from index 2 to index 1.
    for (int i = 0; i < 4; ++i)
        SendMessage(h, LB_SETITEMDATA, i, 100 + i);
    EXPECT_EQ(SendMessage(h, LB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessage(h, LB_DELETESTRING, 0, 0), 3); // the count left
    EXPECT_EQ(cur(h), 1);                                // still "gamma"
    EXPECT_EQ(SendMessage(h, LB_GETITEMDATA, 1, 0), 102);
    // Index -1 appends. Three items were left, so the new one is at 3, and its data starts as 0.
    EXPECT_EQ(SendMessage(h, LB_INSERTSTRING, -1, reinterpret_cast<LPARAM>("omega")), 3);
    EXPECT_EQ(SendMessage(h, LB_GETITEMDATA, 3, 0), 0);

    struct Find {
        UINT message;
        int after;
        const char* text;
        LRESULT found;
    };
    // The list is now beta, gamma, delta, omega. A search begins behind the given index and wraps
    // round: "be" after 2 tries omega, then finds beta at 0. An empty prefix matches the very next
    // item, and case is ignored in both messages. Only LB_FINDSTRINGEXACT wants the whole text, so
    // "del" fails.
    const Find finds[] = {
        {LB_FINDSTRING, -1, "GA", 1},         {LB_FINDSTRING, 1, "", 2},
        {LB_FINDSTRING, 2, "be", 0},          {LB_FINDSTRING, -1, "x", LB_ERR},
        {LB_FINDSTRINGEXACT, -1, "Delta", 2}, {LB_FINDSTRINGEXACT, -1, "del", LB_ERR},
    };
    for (const Find& f : finds)
        EXPECT_EQ(SendMessage(h, f.message, f.after, reinterpret_cast<LPARAM>(f.text)), f.found) << f.text;
    EXPECT_EQ(SendMessage(h, LB_SELECTSTRING, -1, reinterpret_cast<LPARAM>("om")), 3);
    EXPECT_EQ(cur(h), 3);

    // Out of range: errors, and a selection asked beyond the list clears it.
    EXPECT_EQ(SendMessage(h, LB_GETTEXTLEN, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessage(h, LB_GETITEMDATA, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessage(h, LB_DELETESTRING, 9, 0), LB_ERR);
    EXPECT_EQ(SendMessage(h, LB_SETCURSEL, 9, 0), LB_ERR);
    EXPECT_EQ(cur(h), -1);
    // The program's own changes are not reported as the user's.
    EXPECT_EQ(count(h, LBN_SELCHANGE), 0);
    SendMessage(h, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(h, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, AHorizontalExtentWiderThanTheListGivesAScrollBarThatScrolls) {
    HWND h = list(LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL);
    fill(h, 3);
    RECT before{};
    GetClientRect(h, &before);
    // The style bit follows whether the bar is there now, so it is off although the list was
    // created with WS_HSCROLL.
    EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & WS_HSCROLL);
    SendMessage(h, LB_SETHORIZONTALEXTENT, 100, 0); // narrower than the list
    EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & WS_HSCROLL);
    SendMessage(h, LB_SETHORIZONTALEXTENT, 600, 0);
    EXPECT_EQ(SendMessage(h, LB_GETHORIZONTALEXTENT, 0, 0), 600);
    ASSERT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_HSCROLL);
    RECT after{};
    GetClientRect(h, &after);
    EXPECT_EQ(after.bottom, before.bottom - GetSystemMetrics(SM_CYHSCROLL));

    // A click on the bar's right arrow scrolls the items to the left.
    RECT wr{};
    GetWindowRect(h, &wr);
    // Starting from the window's corner, the 1 crosses the top border and after.bottom reaches the
    // upper edge of the bar; the last 8 goes into it. Eight pixels in from the right end is on the
    // arrow.
    injectClick(POINT{wr.left + after.right - 8, wr.top + 1 + after.bottom + 8});
    drain();
    EXPECT_GT(GetScrollPos(h, SB_HORZ), 0);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(h, SB_HORZ, &si);
    // The range counts pixels from 0, so an extent of 600 ends at 599, and one page is the width
    // of the client area.
    EXPECT_EQ(si.nMax, 599);
    EXPECT_EQ(si.nPage, static_cast<UINT>(after.right));
}

TEST_F(ListBoxTest, TheVerticalBarShowsOnlyWhileItemsOverflow) {
    HWND h = list(LBS_NOTIFY | WS_VSCROLL, 10);
    // Ten items fill the ten rows exactly, which needs no bar; the eleventh does.
    fill(h, 10);
    EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
    fill(h, 1, "more ");
    EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
    // With 11 items and 10 rows the highest top index is 11 - 10 = 1, so the 5 asked for is cut to
    // 1. Deleting an item makes everything fit again, and the top returns to 0 by itself.
    SendMessage(h, LB_SETTOPINDEX, 5, 0);
    EXPECT_EQ(SendMessage(h, LB_GETTOPINDEX, 0, 0), 1); // the last page stays full
    SendMessage(h, LB_DELETESTRING, 0, 0);
    EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(SendMessage(h, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndEachMoveIsReportedOnce) {
    HWND h = list(LBS_NOTIFY | WS_VSCROLL, 10);
    for (const char* t : {"apple", "banana", "cherry", "cabbage", "date"})
        SendMessage(h, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    // Five words and 25 numbered items make 30, at indexes 0 to 29.
    fill(h, 25);
    SetFocus(h);
    drainAndForget();
    struct Step {
        UINT key;
        int selected;
        int top;
        bool reported;
    };
    // Each step starts where the one before it ended, so the order matters. The first Down selects
    // item 0 because nothing was selected. A page moves by 9, one less than the rows shown: 0, 9,
    // 18. End puts the top at 30 - 10 = 20. Typing C goes from cherry at 2 to cabbage at 3 and
    // wraps back to 2. Keys that leave the selection where it was report nothing, such as Up on
    // the first item or Z without a match.
    const Step steps[] = {
        {VK_DOWN, 0, 0, true},   {VK_DOWN, 1, 0, true},  {VK_UP, 0, 0, true},    {VK_UP, 0, 0, false},
        {VK_NEXT, 9, 0, true},   {VK_NEXT, 18, 9, true}, {VK_PRIOR, 9, 9, true}, {VK_END, 29, 20, true},
        {VK_END, 29, 20, false}, {VK_HOME, 0, 0, true},  {'C', 2, 0, true},      {'C', 3, 0, true},
        {'C', 2, 0, true},       {'Z', 2, 0, false},     {VK_RIGHT, 3, 0, true}, {VK_LEFT, 2, 0, true},
    };
    for (const Step& s : steps) {
        received().clear();
        press(s.key);
        EXPECT_EQ(cur(h), s.selected) << s.key;
        EXPECT_EQ(SendMessage(h, LB_GETTOPINDEX, 0, 0), s.top) << s.key;
        EXPECT_EQ(count(h, LBN_SELCHANGE), s.reported ? 1 : 0) << s.key;
    }
}

TEST_F(ListBoxTest, TheMouseSelectsReportsOncePerPressAndDoubleClicks) {
    HWND h = list();
    fill(h, 8);
    // Gives the list the focus and a first selection; what this reports is dropped, so the lists
    // compared below are exact.
    click(h, 0, 0);
    received().clear();
    // Moves the clock on so that the next press does not pair with the last one as a double click.
    advanceClock(1000);
    injectClick(itemPoint(h, 2));
    drain();
    EXPECT_EQ(cur(h), 2);
    EXPECT_EQ(notifications(h), (std::vector<WORD>{LBN_SELCHANGE}));

    // Dragging over three items reports only where it ended.
    received().clear();
    advanceClock(1000);
    injectMouseMove(itemPoint(h, 3));
    injectMouseButton(MouseButton::Left, true);
    drain();
    injectMouseMove(itemPoint(h, 4));
    drain();
    injectMouseMove(itemPoint(h, 5));
    injectMouseButton(MouseButton::Left, false);
    drain();
    EXPECT_EQ(cur(h), 5);
    EXPECT_EQ(notifications(h), (std::vector<WORD>{LBN_SELCHANGE}));

    received().clear();
    advanceClock(1000);
    injectClick(itemPoint(h, 5));
    // No clock step between these two clicks, so they make a double click. Item 5 was already
    // selected, which is why the first click reports no change.
    injectClick(itemPoint(h, 5));
    drain();
    EXPECT_EQ(notifications(h), (std::vector<WORD>{LBN_DBLCLK}));

    // Clicking below the last item changes nothing.
    received().clear();
    advanceClock(1000);
    // Eight items end at 8 heights, so 9 heights down is inside the ten-row list but on no item.
    click(h, 20, static_cast<int>(SendMessage(h, LB_GETITEMHEIGHT, 0, 0)) * 9);
    EXPECT_EQ(cur(h), 5);
    EXPECT_TRUE(notifications(h).empty());
}

TEST_F(ListBoxTest, DraggingPastTheBottomScrollsOneItemPerMove) {
    HWND h = list(LBS_NOTIFY | WS_VSCROLL, 10);
    fill(h, 30);
    injectMouseMove(itemPoint(h, 8));
    injectMouseButton(MouseButton::Left, true);
    drain();
    received().clear();
    RECT wr{};
    GetWindowRect(h, &wr);
    // Each move below the list scrolls by one and selects the last visible row, so three moves
    // give top 3 and selection 3 + 9 = 12. The added i makes each move a real change of position.
    for (int i = 0; i < 3; ++i) {
        injectMouseMove(POINT{wr.left + 20, wr.bottom + 10 + i});
        drain();
    }
    EXPECT_EQ(SendMessage(h, LB_GETTOPINDEX, 0, 0), 3);
    EXPECT_EQ(cur(h), 12);
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 3);
    injectMouseButton(MouseButton::Left, false);
    drain();
    // The three moves and the release together give a single report.
    EXPECT_EQ(notifications(h), (std::vector<WORD>{LBN_SELCHANGE}));
}

TEST_F(ListBoxTest, WithoutNotifyOnlyFocusChangesAreReported) {
    HWND h = list(WS_VSCROLL);
    fill(h, 4);
    // The click selects item 0 and brings the focus, and Down goes on to item 1. Neither change of
    // selection may appear among the notifications.
    click(h, 20, 5);
    press(VK_DOWN);
    SetFocus(parent());
    drain();
    EXPECT_EQ(cur(h), 1);
    EXPECT_EQ(notifications(h), (std::vector<WORD>{LBN_SETFOCUS, LBN_KILLFOCUS}));
}

TEST_F(ListBoxTest, WantKeyboardInputLetsTheParentTakeOrRedirectKeys) {
    HWND h = list(LBS_NOTIFY | LBS_WANTKEYBOARDINPUT | WS_VSCROLL);
    fill(h, 6);
    SetFocus(h);
    drainAndForget();
    // The parent's answer decides what the list does with the key: -2 means the parent has dealt
    // with it, an index selects that item, and -1 asks for the usual action. The later steps
    // change this same answer in place.
    answers().push_back(Answer{parent(), WM_VKEYTOITEM, -2});
    press(VK_DOWN);
    EXPECT_EQ(cur(h), -1);
    const auto asked = messages(parent(), {WM_VKEYTOITEM});
    ASSERT_FALSE(asked.empty());
    answers().back().result = 4;
    press(VK_DOWN);
    EXPECT_EQ(cur(h), 4);
    answers().back().result = -1;
    press(VK_DOWN);
    EXPECT_EQ(cur(h), 5);
    // The key and the caret travel in wParam, the list in lParam.
    const Received& last = [&]() -> const Received& {
        // Looks from the newest entry backwards. The result refers into the log itself, so the log
        // must not be changed before the checks below.
        for (auto it = received().rbegin(); it != received().rend(); ++it)
            if (it->message == WM_VKEYTOITEM)
                return *it;
        return received().front();
    }();
    EXPECT_EQ(LOWORD(last.wParam), VK_DOWN);
    // The parent was asked while the caret was still on item 4; the move to 5 came after its
    // answer.
    EXPECT_EQ(HIWORD(last.wParam), 4);
    EXPECT_EQ(reinterpret_cast<HWND>(last.lParam), h);
}

TEST_F(ListBoxTest, ASelectionChangeRepaintsOnlyTheTwoItemsAndDrawsTheHighlight) {
    HWND h = list();
    fill(h, 8);
    SendMessage(h, LB_SETCURSEL, 1, 0);
    // Paints the first selection so that nothing is left to update. The second change is
    // deliberately not drained, or its update region would be gone before it could be read.
    drain();
    SendMessage(h, LB_SETCURSEL, 3, 0);
    RECT update{}, one{}, three{}, six{};
    ASSERT_TRUE(GetUpdateRect(h, &update, FALSE));
    SendMessage(h, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&one));
    SendMessage(h, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&three));
    SendMessage(h, LB_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&six));
    // The update rectangle is the box around both items, so it runs from the top of item 1 to the
    // bottom of item 3 and cannot tell whether item 2 is included.
    EXPECT_EQ(update.top, one.top);
    EXPECT_EQ(update.bottom, three.bottom);
    EXPECT_LE(update.bottom, six.top);
    drain();
    HDC dc = GetDC(h);
    // Two pixels in from the right edge lies beyond these short texts, so the pixel shows the
    // item's background: the highlight on item 3, the window colour on item 1 again.
    EXPECT_EQ(GetPixel(dc, three.right - 2, three.top + 1), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(GetPixel(dc, one.right - 2, one.top + 1), GetSysColor(COLOR_WINDOW));
    ReleaseDC(h, dc);
}

} // namespace
} // namespace lyra::test
