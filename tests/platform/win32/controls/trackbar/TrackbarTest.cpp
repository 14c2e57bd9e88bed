/*
 * Drives a trackbar with messages, injected keys and mouse input and a hand-advanced clock, then
 * checks its position, thumb rectangle, pixels and the scroll messages its parent receives. Tests
 * create the control through make, which leaves the range at 0 to 100, then inject input, drain it
 * and compare. The message log is shared by the windows of a test, so it is cleared before the
 * action of interest and filtered by scrolls. Pixel targets are measured by setting a position and
 * asking for the thumb's rectangle, then putting the position back.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/WindowFixture.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"

namespace {

using lyra::test::received;

// One notification as the parent saw it: message, code, position word.
using Scroll = std::tuple<UINT, WORD, WORD>;

class TrackbarTest : public lyra::test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        parent_ = topLevel("dialog", WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
    }
    // The rectangle gives edges in the parent's client area. With the range of 0 to 100 a line
    // step is 1 and a page 20 unless a test changes them.
    HWND make(DWORD style, RECT r) {
        HWND tb = CreateWindowEx(0, TRACKBAR_CLASS, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, parent_, reinterpret_cast<HMENU>(1505), nullptr,
                                 nullptr);
        SendMessage(tb, TBM_SETRANGE, FALSE, MAKELONG(0, 100));
        // Creation and range setup produce messages of their own; they must be out of the way
        // before a test starts looking at the log.
        drainAndForget();
        return tb;
    }
    // Filters by parent, message and the control's handle in lParam. Reading does not empty the
    // log, so clear received() between two actions that are to be told apart.
    std::vector<Scroll> scrolls(HWND tb) {
        std::vector<Scroll> out;
        for (const auto& r : received())
            if (r.hwnd == parent_ && (r.message == WM_HSCROLL || r.message == WM_VSCROLL) &&
                reinterpret_cast<HWND>(r.lParam) == tb)
                out.emplace_back(r.message, LOWORD(r.wParam), HIWORD(r.wParam));
        return out;
    }
    int pos(HWND tb) { return static_cast<int>(SendMessage(tb, TBM_GETPOS, 0, 0)); }
    // In the trackbar's client coordinates; thumbCentre converts to the screen coordinates that
    // mouse injection needs.
    RECT thumb(HWND tb) {
        RECT r{};
        SendMessage(tb, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
        return r;
    }
    POINT screenOf(HWND hwnd, POINT p) {
        ClientToScreen(hwnd, &p);
        return p;
    }
    POINT thumbCentre(HWND tb) {
        const RECT r = thumb(tb);
        return screenOf(tb, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }

    HWND parent_ = nullptr;
};

TEST_F(TrackbarTest, KeysStepThePositionAndSayHowToTheParent) {
    HWND tb = make(TBS_NOTICKS | TBS_BOTH, {20, 238, 316, 260});
    SetFocus(tb);
    struct Case {
        UINT vk;
        int start;
        WORD code;
        int expected;
    };
    // Lines move by 1 and pages by 20, so 50 becomes 70 or 30. The last two cases hit the ends: 10
    // - 20 stops at 0 and 100 + 1 stays at 100, and the parent is still told about the key.
    const Case cases[] = {
        {VK_RIGHT, 50, TB_LINEDOWN, 51},   {VK_DOWN, 50, TB_LINEDOWN, 51}, {VK_LEFT, 50, TB_LINEUP, 49},
        {VK_UP, 50, TB_LINEUP, 49},        {VK_NEXT, 50, TB_PAGEDOWN, 70}, {VK_PRIOR, 50, TB_PAGEUP, 30},
        {VK_HOME, 50, TB_TOP, 0},          {VK_END, 50, TB_BOTTOM, 100},   {VK_PRIOR, 10, TB_PAGEUP, 0},
        {VK_RIGHT, 100, TB_LINEDOWN, 100},
    };
    for (const Case& c : cases) {
        SendMessage(tb, TBM_SETPOS, TRUE, c.start);
        // Cleared after the start position is set, so the comparison sees nothing but the effects
        // of the key.
        received().clear();
        lyra::injectKeyPress(c.vk);
        drain();
        EXPECT_EQ(pos(tb), c.expected) << c.vk;
        // The step while the key is down, the end when it is released.
        EXPECT_EQ(scrolls(tb), (std::vector<Scroll>{{WM_HSCROLL, c.code, 0}, {WM_HSCROLL, TB_ENDTRACK, 0}})) << c.vk;
    }
    // Without this bit a dialog would use the arrow keys to move between its controls.
    EXPECT_EQ(SendMessage(tb, WM_GETDLGCODE, 0, 0) & 0x0001, 0x0001); // wants the arrow keys
}

TEST_F(TrackbarTest, DraggingTheThumbTracksAndEndsWithThePosition) {
    HWND tb = make(TBS_NOTICKS | TBS_BOTH, {20, 238, 316, 260});
    RECT channel{};
    SendMessage(tb, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    // A new trackbar stands at 0, so this is the thumb's centre at the minimum.
    const POINT start = thumbCentre(tb);
    lyra::injectMouseMove(start);
    lyra::injectMouseButton(lyra::MouseButton::Left, true);
    drain();
    EXPECT_EQ(GetFocus(), tb);
    EXPECT_EQ(GetCapture(), tb);
    // The channel runs from the thumb's centre at 0 to its centre at 100.
    const RECT at0 = thumb(tb);
    // Moved to the maximum just to be measured, then put back to 0, where the drag was begun.
    SendMessage(tb, TBM_SETPOS, FALSE, 100);
    const RECT at100 = thumb(tb);
    SendMessage(tb, TBM_SETPOS, FALSE, 0);
    const int span = at100.left - at0.left;
    // More than two pixels per position, so the fraction lost in span / 4 is under half a
    // position. With a span of 270, for example, 67 pixels are 24.8 positions, which round to 25.
    ASSERT_GT(span, 200);
    received().clear();
    lyra::injectMouseMove({start.x + span / 4, start.y + 15}); // off the channel sideways does not matter
    drain();
    EXPECT_EQ(pos(tb), 25);
    // Far past the end of the channel: the position stops at the maximum.
    lyra::injectMouseMove({start.x + span * 3, start.y});
    drain();
    EXPECT_EQ(pos(tb), 100);
    lyra::injectMouseButton(lyra::MouseButton::Left, false);
    drain();
    // Tracking and the final thumb position carry the value in the high word; the closing
    // TB_ENDTRACK carries 0.
    EXPECT_EQ(scrolls(tb), (std::vector<Scroll>{{WM_HSCROLL, TB_THUMBTRACK, 25},
                                                {WM_HSCROLL, TB_THUMBTRACK, 100},
                                                {WM_HSCROLL, TB_THUMBPOSITION, 100},
                                                {WM_HSCROLL, TB_ENDTRACK, 0}}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TrackbarTest, AnUprightTrackbarHasItsMinimumAtTheTop) {
    HWND tb = make(TBS_VERT | TBS_NOTICKS | TBS_BOTH, {342, 26, 372, 78});
    const RECT top = thumb(tb);
    SendMessage(tb, TBM_SETPOS, TRUE, 100);
    const RECT bottom = thumb(tb);
    EXPECT_LT(top.top, bottom.top);
    EXPECT_EQ(top.right - top.left, bottom.right - bottom.left);
    EXPECT_GT(top.bottom - top.top, 0);
    EXPECT_LT(top.bottom - top.top, top.right - top.left); // lying across the channel

    SendMessage(tb, TBM_SETPOS, TRUE, 50);
    SetFocus(tb);
    received().clear();
    lyra::injectKeyPress(VK_DOWN);
    drain();
    EXPECT_EQ(pos(tb), 51);
    // The same codes as for a level trackbar, but sent as WM_VSCROLL.
    EXPECT_EQ(scrolls(tb), (std::vector<Scroll>{{WM_VSCROLL, TB_LINEDOWN, 0}, {WM_VSCROLL, TB_ENDTRACK, 0}}));

    // Dragging downward raises the position.
    const POINT start = thumbCentre(tb);
    lyra::injectMouseMove(start);
    lyra::injectMouseButton(lyra::MouseButton::Left, true);
    drain();
    lyra::injectMouseMove({start.x, start.y + 10});
    drain();
    lyra::injectMouseButton(lyra::MouseButton::Left, false);
    drain();
    // The control is 52 pixels high for 100 positions, so ten pixels are several positions. The
    // exact number depends on the thumb's size, hence no fixed value.
    EXPECT_GT(pos(tb), 51);
}

TEST_F(TrackbarTest, AHeldClickOnTheChannelPagesTowardItOnTheClock) {
    HWND tb = make(TBS_NOTICKS | TBS_BOTH, {20, 238, 316, 260});
    SendMessage(tb, TBM_SETPAGESIZE, 0, 10);
    const RECT t = thumb(tb);
    // Past the middle of the channel: pages until the thumb is under the mouse.
    SendMessage(tb, TBM_SETPOS, FALSE, 50);
    // The thumb is put at 50 to learn where the mouse must wait; the position returns to 0 before
    // the press.
    const RECT mid = thumb(tb);
    SendMessage(tb, TBM_SETPOS, TRUE, 0);
    // One pixel right of the thumb's centre at 50, so paging must go on through 40 and stop at 50.
    const POINT target = screenOf(tb, {(mid.left + mid.right) / 2 + 1, (t.top + t.bottom) / 2});
    lyra::injectMouseMove(target);
    lyra::injectMouseButton(lyra::MouseButton::Left, true);
    drain();
    EXPECT_EQ(pos(tb), 10); // at once
    // The first repeat is due 500 ms after the press: nothing at 499, a page at 500.
    lyra::advanceClock(499);
    drain();
    EXPECT_EQ(pos(tb), 10);
    lyra::advanceClock(1);
    drain();
    EXPECT_EQ(pos(tb), 20); // after the first delay
    for (int expected : {30, 40, 50, 50, 50}) {
        lyra::advanceClock(100);
        drain();
        EXPECT_EQ(pos(tb), expected); // then faster, stopping under the mouse
    }
    lyra::injectMouseButton(lyra::MouseButton::Left, false);
    drain();
    const auto got = scrolls(tb);
    // Five pages, from 10 up to 50, and the end. The ticks that find the thumb under the mouse
    // send nothing.
    ASSERT_EQ(got.size(), 6u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(std::get<1>(got[i]), TB_PAGEDOWN);
    EXPECT_EQ(std::get<1>(got[5]), TB_ENDTRACK);

    // Before the thumb: pages up.
    received().clear();
    // This spot lies where the thumb stood at 0, so it is left of the thumb at 50, and one page of
    // 10 leads to 40.
    lyra::injectClick(screenOf(tb, {t.left + 1, (t.top + t.bottom) / 2}));
    drain();
    EXPECT_EQ(pos(tb), 40);
    EXPECT_EQ(std::get<1>(scrolls(tb).front()), TB_PAGEUP);
}

TEST_F(TrackbarTest, RangesAndSizesHoldThePositionInside) {
    HWND tb = make(TBS_AUTOTICKS, {0, 0, 200, 40});
    SendMessage(tb, TBM_SETPOS, TRUE, 80);
    SendMessage(tb, TBM_SETRANGEMAX, TRUE, 50);
    // Narrowing the range pulls the position along: 80 drops to the new maximum 50, and below, 50
    // rises to the new minimum 60.
    EXPECT_EQ(pos(tb), 50);
    SendMessage(tb, TBM_SETRANGE, TRUE, MAKELONG(60, 90));
    EXPECT_EQ(pos(tb), 60);
    EXPECT_EQ(SendMessage(tb, TBM_GETRANGEMIN, 0, 0), 60);
    EXPECT_EQ(SendMessage(tb, TBM_GETRANGEMAX, 0, 0), 90);
    SendMessage(tb, TBM_SETPOS, TRUE, 1000);
    EXPECT_EQ(pos(tb), 90);
    // The setters return the previous value, here the defaults of 20 for a page and 1 for a line.
    EXPECT_EQ(SendMessage(tb, TBM_SETPAGESIZE, 0, 5), 20);
    EXPECT_EQ(SendMessage(tb, TBM_GETPAGESIZE, 0, 0), 5);
    EXPECT_EQ(SendMessage(tb, TBM_SETLINESIZE, 0, 3), 1);
    SendMessage(tb, TBM_SETTICFREQ, 10, 0);
    EXPECT_EQ(SendMessage(tb, TBM_GETNUMTICS, 0, 0), 4); // 60, 70, 80, 90
    EXPECT_TRUE(SendMessage(tb, TBM_SETTIC, 0, 65));
    // 95 is beyond the maximum 90, so the tick is refused and the count grows by the one at 65
    // alone.
    EXPECT_FALSE(SendMessage(tb, TBM_SETTIC, 0, 95));
    EXPECT_EQ(SendMessage(tb, TBM_GETNUMTICS, 0, 0), 5);
}

TEST_F(TrackbarTest, TicksAndTheFocusRectangleAreDrawn) {
    HWND tb = make(TBS_AUTOTICKS, {0, 0, 200, 40});
    SendMessage(tb, TBM_SETTICFREQ, 50, 0);
    drain();
    // Takes client coordinates of the trackbar and composes the desktop first, so recent drawing
    // is included.
    auto pixel = [&](int x, int y) {
        POINT p = screenOf(tb, {x, y});
        lyra::Desktop::instance().compose();
        return lyra::Desktop::instance().screen().pixel(p.x, p.y);
    };
    const DWORD face = lyra::toPixel(GetSysColor(COLOR_3DFACE));
    const DWORD text = lyra::toPixel(GetSysColor(COLOR_BTNTEXT));
    // Ticks below the thumb at 0, 50 and 100, nothing between them.
    const RECT t0 = thumb(tb);
    const int x0 = (t0.left + t0.right) / 2;
    // Borrows the thumb to find the x of position 50, then returns it to 0 before anything is
    // sampled.
    SendMessage(tb, TBM_SETPOS, TRUE, 50);
    const RECT t50 = thumb(tb);
    const int x50 = (t50.left + t50.right) / 2;
    SendMessage(tb, TBM_SETPOS, TRUE, 0);
    drain();
    const int tickY = t0.bottom + 3;
    EXPECT_EQ(pixel(x0, tickY), text);
    EXPECT_EQ(pixel(x50, tickY), text);
    EXPECT_EQ(pixel(x50 - 10, tickY), face);
    // A point on the left edge, plain before the control has the focus; it is sampled again below.
    EXPECT_EQ(pixel(0, 20), face);
    SetFocus(tb);
    drain();
    // The focus rectangle is dotted, so a single pixel may fall in a gap. Of two neighbours on the
    // edge at least one must differ from the face colour.
    EXPECT_NE(pixel(0, 20) == face && pixel(0, 21) == face, true);
}

} // namespace
