// The report list view as its parent and its user see it: columns, items
// and sub-items, one selection with its notifications, keys and scrolling.

#include "platform/win32/CommCtrl.h"
#include "platform/win32/controls/ControlFixture.h"

namespace lyra::test {
namespace {

// One notification, copied into plain values so it outlives the record that lParam points to,
// which is valid only during the call. The defaulted comparison lets a test match a whole log,
// order included, against a literal list. Fields a notification does not carry are stored as 0.
struct Heard {
    UINT code;
    int item;
    UINT newState;
    UINT oldState;
    UINT changed;
    LPARAM param;
    bool operator==(const Heard&) const = default;
};

// The window procedure is a free function with no fixture at hand, so the log is a function-local
// static. It lives as long as the process and carries entries from test to test unless cleared.
std::vector<Heard>& heard() {
    static std::vector<Heard> log;
    return log;
}
// While true, the parent vetoes every LVN_ITEMCHANGING. It also outlives a test, so SetUp() puts
// it back to false.
bool& refuseChanges() {
    static bool refuse = false;
    return refuse;
}

// A parent that keeps a copy of every list-view notification.
LRESULT notifiedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        // Each notification record begins with an NMHDR, so the code can be read first and then
        // decides which larger record the pointer is cast to.
        const auto* h = reinterpret_cast<const NMHDR*>(lParam);
        if (h->code == LVN_ITEMCHANGING || h->code == LVN_ITEMCHANGED || h->code == LVN_INSERTITEM ||
            h->code == LVN_DELETEITEM) {
            const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
            heard().push_back({h->code, nm->iItem, nm->uNewState, nm->uOldState, nm->uChanged, nm->lParam});
            // For LVN_ITEMCHANGING a nonzero answer refuses the change; the other three codes make
            // the expression 0. The entry is logged before the answer, so a refused change still
            // leaves its LVN_ITEMCHANGING in the log.
            return h->code == LVN_ITEMCHANGING && refuseChanges();
        }
        if (h->code == LVN_COLUMNCLICK) {
            const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lParam);
            // The clicked column is stored in the item field, as a header click has no row. A
            // click on the second header therefore reads {LVN_COLUMNCLICK, 1, 0, 0, 0, 0}.
            heard().push_back({h->code, nm->iSubItem, 0, 0, 0, 0});
        }
        // This one comes with a bare NMHDR, so there is no item to read and -1 stands in its
        // place.
        if (h->code == NM_RETURN)
            heard().push_back({h->code, -1, 0, 0, 0, 0});
        if (h->code == NM_CLICK || h->code == NM_DBLCLK) {
            const auto* nm = reinterpret_cast<const NMITEMACTIVATE*>(lParam);
            heard().push_back({h->code, nm->iItem, 0, 0, 0, nm->lParam});
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// A click sets both bits in one step, so one notification carries the pair; comparing with the
// combined value also shows that neither bit was reported apart.
constexpr UINT kSF = LVIS_SELECTED | LVIS_FOCUSED;

class ListViewTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // A class name can be registered only once per process, and SetUp() runs for each test.
        // The static keeps the first result, and the assertion below repeats it for each later
        // test.
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = notifiedProc;
            wc.lpszClassName = "NotifiedParent";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        host_ = CreateWindowEx(0, "NotifiedParent", "", WS_CHILD | WS_VISIBLE, 0, 0, 500, 400, parent(), nullptr,
                               nullptr, nullptr);
        // Both statics may hold what an earlier test left, so they are reset before the test body
        // runs.
        heard().clear();
        refuseChanges() = false;
    }

    // "Command" and "Key" columns over `rows` rows, item i with lParam 100 + i.
    HWND view(int rows = 5, DWORD style = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, int height = 200) {
        HWND h = CreateWindowEx(WS_EX_CLIENTEDGE, WC_LISTVIEW, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10,
                                300, height, host_, reinterpret_cast<HMENU>(13002), nullptr, nullptr);
        // The columns are sized from the client area while the list is still empty, before any
        // scroll bar narrows it. With a client edge of 2 on each side, 300 leaves 296, giving
        // columns of 197 and 98: together 295, just inside the width.
        RECT client{};
        GetClientRect(h, &client);
        LVCOLUMN col{LVCF_TEXT | LVCF_WIDTH,
                     0,
                     static_cast<int>(client.right) * 2 / 3,
                     const_cast<LPSTR>("Command"),
                     0,
                     0,
                     0,
                     0};
        SendMessage(h, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&col));
        col.cx = static_cast<int>(client.right) / 3;
        col.pszText = const_cast<LPSTR>("Key");
        SendMessage(h, LVM_INSERTCOLUMN, 1, reinterpret_cast<LPARAM>(&col));
        for (int i = 0; i < rows; ++i) {
            const std::string name = "Command " + std::to_string(i);
            // The initialisers go by position: mask, item, sub-item, state, state mask, text, text
            // size, image, param, indent. The mask names text and param, so the zeroes in the
            // other fields are not taken as values.
            LVITEM item{LVIF_TEXT | LVIF_PARAM, i, 0, 0, 0, const_cast<LPSTR>(name.c_str()), 0, 0, 100 + i, 0};
            SendMessage(h, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
            const std::string key = "Ctrl+" + std::to_string(i);
            // The same record is used again for the second column. LVM_SETITEMTEXT takes the row
            // from wParam, and only the sub-item and the text from the record.
            item.iSubItem = 1;
            item.pszText = const_cast<LPSTR>(key.c_str());
            SendMessage(h, LVM_SETITEMTEXT, i, reinterpret_cast<LPARAM>(&item));
        }
        // Filling the list reports each insertion to the parent. Pending messages are run first
        // and the log emptied after, so a test sees only what it causes itself.
        drain();
        heard().clear();
        return h;
    }
    // The left field carries the requested rectangle kind in and is overwritten by the answer.
    // Only the vertical middle comes from the row; x is a client coordinate, and its default of 20
    // lies in the first column.
    POINT rowPoint(HWND h, int row, int x = 20) {
        RECT r{LVIR_BOUNDS, 0, 0, 0};
        SendMessage(h, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
        return screenPoint(h, x, (r.top + r.bottom) / 2);
    }
    // The buffer starts zeroed, so a cell without text comes back as an empty string.
    static std::string text(HWND h, int item, int sub) {
        char buffer[64] = {};
        LVITEM it{};
        it.iSubItem = sub;
        it.pszText = buffer;
        it.cchTextMax = sizeof buffer;
        SendMessage(h, LVM_GETITEMTEXT, item, reinterpret_cast<LPARAM>(&it));
        return buffer;
    }
    // Starting at -1 makes the search include item 0; with nothing selected the answer is -1 too.
    static int selected(HWND h) {
        return static_cast<int>(SendMessage(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
    }
    // Keeps only completed changes, dropping the questions before them and the clicks, for tests
    // where just the outcome matters.
    static std::vector<Heard> changes() {
        std::vector<Heard> out;
        for (const Heard& h : heard())
            if (h.code == LVN_ITEMCHANGED)
                out.push_back(h);
        return out;
    }

    HWND host_ = nullptr;
};

TEST_F(ListViewTest, ClickingRowsReportsEachChangeWithItsOldAndNewState) {
    HWND h = view();
    // The clock is moved on before each separate click so that it does not pair with an earlier
    // one into a double click.
    advanceClock(1000);
    injectClick(rowPoint(h, 1));
    drain();
    // The order is part of the check: the parent is asked, then told, and the click itself is
    // reported last. State goes from 0 to both bits, and 101 is the param of item 1.
    EXPECT_EQ(heard(), (std::vector<Heard>{{LVN_ITEMCHANGING, 1, kSF, 0, LVIF_STATE, 101},
                                           {LVN_ITEMCHANGED, 1, kSF, 0, LVIF_STATE, 101},
                                           {NM_CLICK, 1, 0, 0, 0, 101}}));
    heard().clear();
    advanceClock(1000);
    injectClick(rowPoint(h, 3));
    drain();
    // The old row loses both bits before the new one gains them, so no moment is reported with two
    // selected rows.
    EXPECT_EQ(changes(), (std::vector<Heard>{{LVN_ITEMCHANGED, 1, 0, kSF, LVIF_STATE, 101},
                                             {LVN_ITEMCHANGED, 3, kSF, 0, LVIF_STATE, 103}}));
    EXPECT_EQ(selected(h), 3);
    EXPECT_EQ(SendMessage(h, LVM_GETSELECTEDCOUNT, 0, 0), 1);

    // The same row again changes nothing; a double click is reported.
    heard().clear();
    advanceClock(1000);
    // Two clicks with no clock step between them form the double click, which has to be the last
    // entry in the log.
    injectClick(rowPoint(h, 3));
    injectClick(rowPoint(h, 3));
    drain();
    EXPECT_TRUE(changes().empty());
    EXPECT_EQ(heard().back(), (Heard{NM_DBLCLK, 3, 0, 0, 0, 103}));

    // Below the rows: the selection goes, the focus stays.
    heard().clear();
    advanceClock(1000);
    // Five rows do not reach down to 190 in a list 200 high, so this hits empty space. The change
    // reported for item 3 drops the selected bit and leaves the focused one.
    click(h, 20, 190);
    EXPECT_EQ(changes(), (std::vector<Heard>{{LVN_ITEMCHANGED, 3, LVIS_FOCUSED, kSF, LVIF_STATE, 103}}));
    EXPECT_EQ(selected(h), -1);
}

TEST_F(ListViewTest, WithoutFullRowSelectOnlyTheFirstColumnSelects) {
    HWND h = view();
    advanceClock(1000);
    // The first column is about 197 wide, so 250 falls in the second.
    injectClick(rowPoint(h, 2, 250)); // in the "Key" column
    drain();
    EXPECT_EQ(selected(h), -1);
    // The first argument is a mask of the styles to change and the second their new values, so
    // other extended styles stay as they are.
    SendMessage(h, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
    advanceClock(1000);
    injectClick(rowPoint(h, 2, 250));
    drain();
    EXPECT_EQ(selected(h), 2);
}

TEST_F(ListViewTest, AParentMayRefuseAChange) {
    HWND h = view();
    refuseChanges() = true;
    injectClick(rowPoint(h, 1));
    drain();
    EXPECT_EQ(selected(h), -1);
    EXPECT_TRUE(changes().empty());
    LVITEM state{};
    state.state = state.stateMask = LVIS_SELECTED;
    // The veto holds for changes made by the program as well: the message answers FALSE and the
    // state stays 0.
    EXPECT_FALSE(SendMessage(h, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state)));
    EXPECT_EQ(SendMessage(h, LVM_GETITEMSTATE, 2, LVIS_SELECTED), 0);
}

TEST_F(ListViewTest, KeysMoveTheSelectionAndScrollItIntoView) {
    HWND h = view(30);
    const int page = static_cast<int>(SendMessage(h, LVM_GETCOUNTPERPAGE, 0, 0));
    // The table below needs a list that shows more than three rows but not all 30; otherwise its
    // page steps and top indices would not hold.
    ASSERT_GT(page, 3);
    ASSERT_LT(page, 30);
    SetFocus(h);
    drain();
    struct Step {
        UINT key;
        int selected;
        int top;
    };
    // The steps run on from each other. With a page of 10, the first Down picks row 0, since
    // nothing was selected; Page Down moves 9 rows from 1 to 10 and leaves row 1 on top; End gives
    // 29 with 20 on top; Page Up goes from 28 to 19 and puts that on top. A page step thus keeps
    // one row of the old view.
    const Step steps[] = {
        {VK_DOWN, 0, 0},         {VK_DOWN, 1, 0},        {VK_NEXT, page, 1},
        {VK_END, 29, 30 - page}, {VK_UP, 28, 30 - page}, {VK_PRIOR, 29 - page, 29 - page},
        {VK_HOME, 0, 0},         {VK_UP, 0, 0},
    };
    for (const Step& s : steps) {
        // Emptied before each key, so after the loop the log holds only what the last key caused.
        heard().clear();
        press(s.key);
        EXPECT_EQ(selected(h), s.selected) << s.key;
        EXPECT_EQ(SendMessage(h, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), s.selected) << s.key;
        EXPECT_EQ(SendMessage(h, LVM_GETTOPINDEX, 0, 0), s.top) << s.key;
    }
    // The last Up changed nothing and said nothing.
    EXPECT_TRUE(changes().empty());
}

TEST_F(ListViewTest, ItemsAndSubItemsKeepTheirTextAndParam) {
    HWND h = view(4);
    EXPECT_EQ(text(h, 2, 0), "Command 2");
    EXPECT_EQ(text(h, 2, 1), "Ctrl+2");
    // The list has two columns, so sub-item 5 does not exist and reads as empty text.
    EXPECT_EQ(text(h, 2, 5), "");
    EXPECT_EQ(SendMessage(h, LVM_GETCOLUMNWIDTH, 0, 0) + SendMessage(h, LVM_GETCOLUMNWIDTH, 1, 0) >= 290, true);

    struct Find {
        UINT flags;
        const char* text;
        LPARAM param;
        int start;
        int found;
    };
    // The search begins after the start index, so -1 includes item 0 and "Comm" from 1 finds 2.
    // Case is ignored, yet without LVFI_PARTIAL the whole text must match, hence -1 for "Command".
    // Param 101 sits at index 1, so starting from 2 it is found only when wrapping.
    const Find finds[] = {
        {LVFI_STRING, "command 1", 0, -1, 1},
        {LVFI_STRING, "Command", 0, -1, -1},
        {LVFI_STRING | LVFI_PARTIAL, "Comm", 0, 1, 2},
        {LVFI_PARAM, nullptr, 103, -1, 3},
        {LVFI_PARAM, nullptr, 101, 2, -1},
        {LVFI_PARAM | LVFI_WRAP, nullptr, 101, 2, 1},
    };
    for (const Find& f : finds) {
        LVFINDINFO info{f.flags, f.text, f.param, {}, 0};
        EXPECT_EQ(SendMessage(h, LVM_FINDITEM, static_cast<WPARAM>(f.start), reinterpret_cast<LPARAM>(&info)), f.found)
            << f.flags << " " << f.param;
    }

    // LVM_SETITEM takes both row and column from the record, here 1 and 1, unlike LVM_SETITEMTEXT,
    // which gets the row in wParam.
    LVITEM change{LVIF_TEXT, 1, 1, 0, 0, const_cast<LPSTR>("Alt+X"), 0, 0, 0, 0};
    EXPECT_TRUE(SendMessage(h, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&change)));
    EXPECT_EQ(text(h, 1, 1), "Alt+X");

    LVITEM state{};
    state.state = state.stateMask = kSF;
    SendMessage(h, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&state));
    heard().clear();
    EXPECT_TRUE(SendMessage(h, LVM_DELETEITEM, 0, 0));
    EXPECT_EQ(SendMessage(h, LVM_GETITEMCOUNT, 0, 0), 3);
    // The selection belongs to the item and not to the index: removing row 0 moves the selected
    // item from 2 to 1.
    EXPECT_EQ(selected(h), 1); // still "Command 2"
    EXPECT_EQ(text(h, 1, 0), "Command 2");
    LVITEM get{LVIF_PARAM, 1, 0, 0, 0, nullptr, 0, 0, 0, 0};
    SendMessage(h, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&get));
    EXPECT_EQ(get.lParam, 102);
    // Shifting the selected item to another index is no change of its state, so the deletion is
    // the only thing reported, with the param of the removed row.
    EXPECT_EQ(heard(), (std::vector<Heard>{{LVN_DELETEITEM, 0, 0, 0, 0, 100}}));

    heard().clear();
    SendMessage(h, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_EQ(SendMessage(h, LVM_GETITEMCOUNT, 0, 0), 0);
    // Three rows were left and one of them was selected. Exactly three entries means the selection
    // goes without a state change being reported.
    EXPECT_EQ(heard().size(), 3u);
    EXPECT_EQ(selected(h), -1);
}

TEST_F(ListViewTest, SortedViewsPlaceItemsByTextAndTheHeaderReportsClicks) {
    // The list starts empty so that each row is placed by the sort alone. All are inserted at
    // index 0, which without sorting would leave them in reverse order.
    HWND h = view(0, LVS_REPORT | LVS_SINGLESEL | LVS_SORTASCENDING);
    for (const char* t : {"Redo", "about", "Undo", "10", "9"}) {
        LVITEM item{LVIF_TEXT, 0, 0, 0, 0, const_cast<LPSTR>(t), 0, 0, 0, 0};
        SendMessage(h, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item));
    }
    std::vector<std::string> order;
    for (int i = 0; i < 5; ++i)
        order.push_back(text(h, i, 0));
    // The comparison goes by characters, so "10" comes before "9", and ignores case, so "about"
    // comes before "Redo".
    EXPECT_EQ(order, (std::vector<std::string>{"10", "9", "about", "Redo", "Undo"}));

    heard().clear();
    // The first column's width is also where the second header begins, so 10 past it is inside the
    // second and x = 10 inside the first. At y = 5 both clicks land on the header.
    const int keyLeft = static_cast<int>(SendMessage(h, LVM_GETCOLUMNWIDTH, 0, 0));
    click(h, keyLeft + 10, 5);
    click(h, 10, 5);
    SetFocus(h);
    press(VK_RETURN);
    EXPECT_EQ(heard(),
              (std::vector<Heard>{
                  {LVN_COLUMNCLICK, 1, 0, 0, 0, 0}, {LVN_COLUMNCLICK, 0, 0, 0, 0, 0}, {NM_RETURN, -1, 0, 0, 0, 0}}));
}

TEST_F(ListViewTest, SingleSelectionKeepsOneSelectedItemForTheProgramToo) {
    HWND h = view(4);
    LVITEM state{};
    // The mask names only the selected bit, so the focus plays no part and the notifications below
    // carry LVIS_SELECTED alone.
    state.state = state.stateMask = LVIS_SELECTED;
    SendMessage(h, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
    SendMessage(h, LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&state));
    EXPECT_EQ(SendMessage(h, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    EXPECT_EQ(selected(h), 3);
    // Selecting row 3 first takes the bit from row 1, and that is reported as a change of its own
    // before row 3 gains it.
    EXPECT_EQ(changes(), (std::vector<Heard>{{LVN_ITEMCHANGED, 1, LVIS_SELECTED, 0, LVIF_STATE, 101},
                                             {LVN_ITEMCHANGED, 1, 0, LVIS_SELECTED, LVIF_STATE, 101},
                                             {LVN_ITEMCHANGED, 3, LVIS_SELECTED, 0, LVIF_STATE, 103}}));
}

TEST_F(ListViewTest, ManyRowsScrollByTheBarAndEnsureVisible) {
    HWND h = view(40);
    EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
    RECT wr{};
    GetWindowRect(h, &wr);
    // The bar's down arrow, inside the client edge and above the horizontal
    // bar the narrower client area brought.
    const int below = (GetWindowLong(h, GWL_STYLE) & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    // From the window's outer corner, 2 steps over the client edge and 8 more reaches into the
    // arrow button. One click scrolls by one row.
    injectClick(POINT{wr.right - 2 - 8, wr.bottom - 2 - below - 8});
    drain();
    EXPECT_EQ(SendMessage(h, LVM_GETTOPINDEX, 0, 0), 1);
    EXPECT_TRUE(SendMessage(h, LVM_ENSUREVISIBLE, 39, FALSE));
    const int page = static_cast<int>(SendMessage(h, LVM_GETCOUNTPERPAGE, 0, 0));
    // The list scrolls just far enough for row 39 to be the last one fully shown: with a page of
    // 10, rows 30 to 39 and a top index of 30.
    EXPECT_EQ(SendMessage(h, LVM_GETTOPINDEX, 0, 0), 40 - page);
    SendMessage(h, LVM_DELETEALLITEMS, 0, 0);
    EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ListViewTest, TheSelectionShowsAsTheFocusAndTheStyleSay) {
    struct Case {
        DWORD style;
        bool focused;
        int colour; // -1: not shown
    };
    // A selected row is highlighted while the list has the focus, turns to the face colour without
    // it if LVS_SHOWSELALWAYS is set, and otherwise looks like any unselected row.
    const Case cases[] = {
        {LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, true, COLOR_HIGHLIGHT},
        {LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, false, COLOR_3DFACE},
        {LVS_REPORT | LVS_SINGLESEL, false, -1},
    };
    for (const Case& c : cases) {
        HWND h = view(3, c.style);
        LVITEM state{};
        state.state = state.stateMask = kSF;
        SendMessage(h, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
        // The focus decides the colour, so it is settled and the painting it causes is run before
        // the pixels are read.
        SetFocus(c.focused ? h : host_);
        drain();
        RECT r{LVIR_BOUNDS, 0, 0, 0};
        SendMessage(h, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
        HDC dc = GetDC(h);
        // The first sample is just inside the selected row and the second 2 above its top, in row
        // 0. Row 1 is the one selected so that there is a row above to compare with.
        const COLORREF at = GetPixel(dc, r.left + 1, r.top + 2);
        const COLORREF otherRow = GetPixel(dc, r.left + 1, r.top - 2);
        ReleaseDC(h, dc);
        EXPECT_EQ(at, GetSysColor(c.colour < 0 ? COLOR_WINDOW : c.colour)) << c.style << c.focused;
        EXPECT_EQ(otherRow, GetSysColor(COLOR_WINDOW)) << c.style << c.focused;
        // The next case puts its list at the same place, so this one has to go first.
        DestroyWindow(h);
    }
}

} // namespace
} // namespace lyra::test
