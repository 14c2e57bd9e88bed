/*
 * Drives a rebar through its window messages and checks how it arranges bands in rows, sizes
 * itself and the bands' children, and what it tells its parent. A frame window logs the
 * notification codes and passes each message on to a general recorder; the tests put a rebar into
 * it, add bands with minimum sizes, then change widths, band data or a gripper's position and read
 * the rectangles back in the rebar's own coordinates. The helpers send to the rebar made last, so
 * makeRebar() must come first. The code log is shared by the tests and is emptied when height
 * changes are counted, so other counts have to be taken before that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/WindowFixture.h"
#include "platform/win32/controls/rebar/Rebar.h"
#include "platform/win32/input/Input.h"

namespace {

using lyra::test::received;

// The notification codes the frame got, taken as they come (the records
// live only for the call).
std::vector<UINT>& codes() {
    static std::vector<UINT> list;
    return list;
}
LRESULT CALLBACK frameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY)
        codes().push_back(reinterpret_cast<NMHDR*>(lParam)->code);
    return lyra::test::recordingProc(hwnd, message, wParam, lParam);
}

class RebarTest : public lyra::test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The class can be registered only once per process, so later tests reuse the first
        // result.
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = frameProc;
            wc.lpszClassName = "RebarFrame";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        codes().clear();
        frame_ = topLevel("frame", WS_POPUP | WS_VISIBLE, {0, 0, 700, 400}, "RebarFrame");
    }

    HWND makeRebar(int width, DWORD style = RBS_BANDBORDERS) {
        // The height of 10 is only a start; the rebar sets its own height from its rows once it
        // has bands.
        rebar_ = CreateWindowEx(0, REBARCLASSNAME, nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0, width, 10, frame_,
                                reinterpret_cast<HMENU>(0xE804), nullptr, nullptr);
        return rebar_;
    }
    // A band with a child of its own; answers the child.
    HWND addBand(UINT id, UINT cxMin, UINT cyMin, UINT style = 0, UINT cx = 0) {
        // The child is made in the frame, and inserting the band moves it into the rebar.
        HWND c = child(frame_, static_cast<int>(id), {0, 0, 10, 10});
        REBARBANDINFO info{};
        info.cbSize = sizeof info;
        // Only the fields named in the mask are read, so a flag missing here would leave its value
        // unused.
        info.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_ID | RBBIM_SIZE;
        info.fStyle = style;
        info.hwndChild = c;
        info.cxMinChild = cxMin;
        info.cyMinChild = cyMin;
        info.wID = id;
        info.cx = cx;
        // An index of -1 appends the band, so the indices follow the order of the calls.
        EXPECT_TRUE(SendMessage(rebar_, RB_INSERTBAND, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&info)));
        return c;
    }
    RECT bandRect(int index) {
        RECT r{};
        EXPECT_TRUE(SendMessage(rebar_, RB_GETRECT, index, reinterpret_cast<LPARAM>(&r)));
        return r;
    }
    RECT childRect(HWND c) {
        RECT r{};
        GetWindowRect(c, &r);
        // A RECT is two POINTs side by side, so both corners are converted in one call; the null
        // source means screen coordinates.
        MapWindowPoints(nullptr, rebar_, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    int windowHeight() {
        RECT r{};
        GetWindowRect(rebar_, &r);
        return r.bottom - r.top;
    }
    int heightChanges() {
        const auto n = std::count(codes().begin(), codes().end(), RBN_HEIGHTCHANGE);
        // Counting empties the whole log, child size codes included, so childSizes() has to be
        // called before this.
        codes().clear();
        return static_cast<int>(n);
    }
    int childSizes() {
        const auto n = std::count(codes().begin(), codes().end(), RBN_CHILDSIZE);
        return static_cast<int>(n);
    }
    int rows() { return static_cast<int>(SendMessage(rebar_, RB_GETROWCOUNT, 0, 0)); }
    int barHeight() { return static_cast<int>(SendMessage(rebar_, RB_GETBARHEIGHT, 0, 0)); }

    HWND frame_ = nullptr;
    HWND rebar_ = nullptr;
};

TEST_F(RebarTest, ANarrowBarPutsBandsOnMoreRowsAndGrowsTaller) {
    makeRebar(600);
    addBand(1, 150, 20);
    addBand(2, 150, 20);
    addBand(3, 150, 20);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(barHeight(), 20);
    EXPECT_EQ(windowHeight(), 20);

    struct Case {
        int width;
        int rows;
        int height; // rows of 20 and etched borders of 2 between them
    };
    // A band needs 10 for the gripper, 150 for the child and 2 at the end, 162 in all, with 2
    // between neighbours. Two need 326 and three 490: so 330 holds two in a row, 310 only one, and
    // 650 all three. Three rows are 3 * 20 + 2 * 2 = 64 high.
    for (const Case& c :
         {Case{650, 1, 20}, Case{400, 2, 42}, Case{300, 3, 64}, Case{310, 3, 64}, Case{330, 2, 42}, Case{700, 1, 20}}) {
        codes().clear();
        // Taken before the resize, as going from 300 to 310 keeps three rows and must report no
        // change of height.
        const int before = barHeight();
        SetWindowPos(rebar_, nullptr, 0, 0, c.width, windowHeight(), SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_EQ(rows(), c.rows) << c.width;
        EXPECT_EQ(barHeight(), c.height) << c.width;
        EXPECT_EQ(windowHeight(), c.height) << c.width;
        // Each child is placed again; the frame hears of each change of
        // height, once, and only of those.
        EXPECT_EQ(childSizes(), 3) << c.width;
        EXPECT_EQ(heightChanges(), before != c.height ? 1 : 0) << c.width;
    }
    // At 300 each band is alone in its row and as wide as the bar.
    SetWindowPos(rebar_, nullptr, 0, 0, 300, 10, SWP_NOMOVE | SWP_NOZORDER);
    const RECT third = bandRect(2);
    EXPECT_EQ(third.left, 0);
    EXPECT_EQ(third.right, 300);
    // Two rows of 20 lie above, each followed by a border of 2.
    EXPECT_EQ(third.top, 44);
}

TEST_F(RebarTest, BreaksEdgesAndVariableHeightsShapeTheRows) {
    makeRebar(600, 0);
    addBand(1, 50, 20);
    // The break starts a second row, and the third band, having none, joins it. The taller band
    // sets the height of that row.
    addBand(2, 50, 24, RBBS_BREAK | RBBS_CHILDEDGE);
    addBand(3, 50, 10, RBBS_VARIABLEHEIGHT);
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(SendMessage(rebar_, RB_GETROWHEIGHT, 0, 0), 20);
    EXPECT_EQ(SendMessage(rebar_, RB_GETROWHEIGHT, 1, 0), 28); // 24 and the child edges
    EXPECT_EQ(barHeight(), 48);                                // no band borders
    REBARBANDINFO info{};
    info.cbSize = sizeof info;
    info.fMask = RBBIM_CHILDSIZE;
    info.cxMinChild = 50;
    info.cyMinChild = 10;
    // With RBBS_VARIABLEHEIGHT the child's current height counts, here 40, between its minimum of
    // 10 and maximum of 60. It exceeds the 28 of its neighbour, so the row grows to 40.
    info.cyChild = 40;
    info.cyMaxChild = 60;
    SendMessage(rebar_, RB_SETBANDINFO, 2, reinterpret_cast<LPARAM>(&info));
    // The argument is a band index, not a row: band 2 is in the second of only two rows.
    EXPECT_EQ(SendMessage(rebar_, RB_GETROWHEIGHT, 2, 0), 40);
}

TEST_F(RebarTest, ChildrenSitAfterTheGripperAndFillTheirBand) {
    makeRebar(600);
    HWND a = addBand(1, 100, 20);
    HWND b = addBand(2, 100, 20, RBBS_NOGRIPPER, 200);
    EXPECT_EQ(GetParent(a), rebar_); // the rebar takes its children
    const RECT ra = bandRect(0), rb = bandRect(1);
    EXPECT_EQ(ra.left, 0);
    // The first band keeps its minimum (nothing asked more); the last takes the rest.
    EXPECT_EQ(ra.right, 10 + 100 + 2);
    // The first band ends at 112 and the border takes 2, so the second starts at 114 and its
    // child, after the margin, at 118.
    EXPECT_EQ(rb.left, ra.right + 2);
    EXPECT_EQ(rb.right, 600);
    const RECT ca = childRect(a), cb = childRect(b);
    EXPECT_EQ(ca.left, 10); // past the gripper
    EXPECT_EQ(ca.right, ra.right - 2);
    EXPECT_EQ(ca.bottom - ca.top, 20);
    EXPECT_EQ(cb.left, rb.left + 4); // no gripper: only a margin
    EXPECT_EQ(cb.right, 598);

    // A band alone has no gripper unless it asks for one.
    SendMessage(rebar_, RB_DELETEBAND, 1, 0);
    EXPECT_FALSE(IsWindowVisible(b));
    // With the other band gone the gripper goes as well, and the child moves left from 10 to 4.
    EXPECT_EQ(childRect(a).left, 4);
    REBARBANDINFO info{};
    info.cbSize = sizeof info;
    info.fMask = RBBIM_STYLE;
    info.fStyle = RBBS_GRIPPERALWAYS;
    SendMessage(rebar_, RB_SETBANDINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(childRect(a).left, 10);
}

TEST_F(RebarTest, BandInfoIdsAndSizing) {
    makeRebar(600);
    addBand(100, 100, 20);
    addBand(200, 100, 20);
    addBand(300, 100, 20);
    EXPECT_EQ(SendMessage(rebar_, RB_GETBANDCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(rebar_, RB_IDTOINDEX, 200, 0), 1);
    EXPECT_EQ(SendMessage(rebar_, RB_IDTOINDEX, 999, 0), -1);

    char title[] = "Track";
    REBARBANDINFO set{};
    set.cbSize = REBARBANDINFO_V3_SIZE; // the older record
    set.fMask = RBBIM_TEXT | RBBIM_STYLE;
    set.lpText = title;
    set.fStyle = RBBS_CHILDEDGE;
    ASSERT_TRUE(SendMessage(rebar_, RB_SETBANDINFO, 1, reinterpret_cast<LPARAM>(&set)));
    char back[16] = {};
    REBARBANDINFO get{};
    get.cbSize = sizeof get;
    get.fMask = RBBIM_TEXT | RBBIM_STYLE | RBBIM_ID | RBBIM_CHILDSIZE;
    get.lpText = back;
    get.cch = sizeof back;
    ASSERT_TRUE(SendMessage(rebar_, RB_GETBANDINFO, 1, reinterpret_cast<LPARAM>(&get)));
    EXPECT_STREQ(back, "Track");
    EXPECT_EQ(get.fStyle, RBBS_CHILDEDGE);
    EXPECT_EQ(get.wID, 200u);
    EXPECT_EQ(get.cxMinChild, 100u);
    // The indices are 0 to 2, so 3 is one past the last band and is refused.
    EXPECT_FALSE(SendMessage(rebar_, RB_GETBANDINFO, 3, reinterpret_cast<LPARAM>(&get)));
    // Index 0 is valid, so here it is the size, which matches no known layout of the record, that
    // makes the call fail.
    get.cbSize = 8;
    EXPECT_FALSE(SendMessage(rebar_, RB_GETBANDINFO, 0, reinterpret_cast<LPARAM>(&get)));

    // Maximising one band leaves the others of its row at their minimum.
    SendMessage(rebar_, RB_MAXIMIZEBAND, 0, FALSE);
    const RECT r1 = bandRect(1), r2 = bandRect(2);
    RECT borders{};
    // The header width is asked for because it now depends on how wide the title is drawn, unlike
    // the fixed 10 of a bare gripper.
    SendMessage(rebar_, RB_GETBANDBORDERS, 1, reinterpret_cast<LPARAM>(&borders));
    EXPECT_EQ(r1.right - r1.left, borders.left + 100 + 2); // the title widened its header
    EXPECT_EQ(r2.right, 600);
    EXPECT_GT(bandRect(0).right - bandRect(0).left, 300);
    SendMessage(rebar_, RB_MINIMIZEBAND, 0, 0);
    EXPECT_EQ(bandRect(0).right, 10 + 100 + 2);

    SendMessage(rebar_, RB_SHOWBAND, 0, FALSE);
    EXPECT_EQ(bandRect(1).left, 0);
    SendMessage(rebar_, RB_SHOWBAND, 0, TRUE);
    EXPECT_EQ(bandRect(0).left, 0);
}

TEST_F(RebarTest, DraggingAGripperMovesTheBandsEdgeOrGivesItARow) {
    makeRebar(600);
    addBand(1, 100, 20, 0, 200);
    addBand(2, 100, 20);
    drain();
    const RECT before = bandRect(1);
    // 4 across is inside the 10 wide gripper and 10 down is the middle of the 20 high row.
    // Injected input needs screen coordinates.
    POINT grip{before.left + 4, before.top + 10};
    ClientToScreen(rebar_, &grip);
    lyra::injectMouseMove(grip);
    lyra::injectMouseButton(lyra::MouseButton::Left, true);
    drain();
    // Each move is given from the point where the button went down, not from the last position, so
    // the three moves do not add up.
    lyra::injectMouseMove({grip.x + 50, grip.y});
    drain();
    EXPECT_EQ(bandRect(1).left, before.left + 50);
    // The first band asked for 200 and gains the 50 that the second one loses; the right end of
    // the row stays at 600.
    EXPECT_EQ(bandRect(0).right - bandRect(0).left, 250);
    EXPECT_EQ(bandRect(1).right, 600);
    // Never past the band's minimum.
    lyra::injectMouseMove({grip.x + 500, grip.y});
    drain();
    EXPECT_EQ(bandRect(1).right - bandRect(1).left, 10 + 100 + 2);

    // Below the bar: a row of its own, and the bar grows.
    codes().clear();
    // This is 50 down in a bar 20 high. The new row appears while the button is still held, and
    // the height becomes 20 + 2 + 20 = 42.
    lyra::injectMouseMove({grip.x, grip.y + 40});
    drain();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(windowHeight(), 42);
    EXPECT_EQ(heightChanges(), 1);
    lyra::injectMouseButton(lyra::MouseButton::Left, false);
    drain();
    // Letting go ends the mouse capture and keeps the layout reached by the drag.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(bandRect(1).top, 22);
}

TEST_F(RebarTest, TheRebarOrItsFrameCannotBecomeABandsChild) {
    makeRebar(600);
    for (HWND wrong : {rebar_, frame_}) {
        REBARBANDINFO info{};
        info.cbSize = sizeof info;
        info.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE;
        info.hwndChild = wrong;
        info.cyMinChild = 20;
        // The band itself is accepted and only its child is dropped. Each one goes in at index 0,
        // so the query below reads the band just inserted.
        EXPECT_TRUE(SendMessage(rebar_, RB_INSERTBAND, 0, reinterpret_cast<LPARAM>(&info)));
        info.fMask = RBBIM_CHILD;
        SendMessage(rebar_, RB_GETBANDINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(info.hwndChild, nullptr);
    }
    EXPECT_EQ(GetParent(rebar_), frame_);
    // Both childless bands still count with their minimum height, and they share one row.
    EXPECT_EQ(barHeight(), 20);
}

TEST_F(RebarTest, ChildrensCommandsGoOnToTheFrame) {
    makeRebar(600);
    HWND c = addBand(13010, 100, 20);
    // Creating the windows has already filled the record, so it is emptied before the one message
    // that counts.
    received().clear();
    // Sent to the rebar as a child would notify its parent; the frame has to get it exactly once.
    SendMessage(rebar_, WM_COMMAND, MAKEWPARAM(13010, 1), reinterpret_cast<LPARAM>(c));
    const auto got = messages(frame_, {WM_COMMAND});
    ASSERT_EQ(got.size(), 1u);
}

} // namespace
