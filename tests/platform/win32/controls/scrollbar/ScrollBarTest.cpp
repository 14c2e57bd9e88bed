// Scroll bars under the mouse: the window's own bars and the "ScrollBar"
// control send the SB_* codes of the part pressed, repeat on the clock and
// track the thumb.

#include <functional>

#include "platform/win32/controls/ControlFixture.h"

namespace lyra::test {
namespace {

// One WM_HSCROLL or WM_VSCROLL split into its parts. control is null when the bar belongs to the
// window itself, and the bar's handle when a ScrollBar control sent the message. The defaulted
// comparison covers all the fields, so a test can compare a whole message at once.
struct Scroll {
    HWND to;
    UINT message;
    WORD code;
    int pos;
    HWND control;
    bool operator==(const Scroll&) const = default;
};

// The log outlives a single test and is shared by the window procedure and the tests. SetUp
// empties it, and tests empty it again just before the input they measure.
std::vector<Scroll>& scrolls() {
    static std::vector<Scroll> log;
    return log;
}
// Runs inside the tracking loop, after each scroll message: how a test
// moves the clock or lets the button go while the mouse is held.
std::function<void(const Scroll&)>& onScroll() {
    static std::function<void(const Scroll&)> f;
    return f;
}

LRESULT scriptedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_HSCROLL || message == WM_VSCROLL) {
        // The position travels in 16 bits. Going through SHORT keeps its sign: 0xFFFB becomes -5,
        // not 65531.
        const Scroll s{hwnd, message, LOWORD(wParam), static_cast<SHORT>(HIWORD(wParam)),
                       reinterpret_cast<HWND>(lParam)};
        // Logged before the hook runs, so the log keeps the order of arrival even if the hook
        // brings on more scroll messages.
        scrolls().push_back(s);
        if (onScroll())
            onScroll()(s);
        // The window takes the message but leaves the position alone, so a bar stays where it was
        // unless a test sets it.
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class ScrollBarTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // The static runs the lambda on the first SetUp and keeps its result. Registering the same
        // class name a second time would fail.
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = scriptedProc;
            wc.lpszClassName = "ScrollScript";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        scrolls().clear();
        onScroll() = nullptr;
    }
    void TearDown() override {
        // Hooks capture locals of the test body by reference, and those are gone by now. The hook
        // goes before the base class tears down, so no late scroll message can reach it.
        onScroll() = nullptr;
        ControlTest::TearDown();
    }

    // A child window 200 x 216 with its own vertical bar: range 0..99, page 10.
    HWND scrolled() {
        HWND h = CreateWindowEx(0, "ScrollScript", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 200, 216, parent(),
                                nullptr, nullptr, nullptr);
        // nMax is inclusive: 0..99 is 100 units, and with a page of 10 the highest position is 99
        // - 10 + 1 = 90.
        SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
        SetScrollInfo(h, SB_VERT, &si, TRUE);
        drain();
        // Whatever creating the window and setting up its bar logged is dropped, so a test sees
        // just what its own input causes.
        scrolls().clear();
        return h;
    }
    // A point on the window's vertical bar, y from the window's top.
    static POINT onBar(HWND h, int y) {
        // The window rectangle is in screen coordinates, as injected input needs, and it includes
        // the bar. Eight pixels in from the right edge is the middle of a 16 pixel bar.
        RECT r{};
        GetWindowRect(h, &r);
        return POINT{r.right - 8, r.top + y};
    }
    static std::vector<WORD> codes() {
        std::vector<WORD> out;
        for (const Scroll& s : scrolls())
            out.push_back(s.code);
        return out;
    }
};

TEST_F(ScrollBarTest, AWindowBarTakesItsWidthFromTheClientArea) {
    HWND h = scrolled();
    RECT client{};
    GetClientRect(h, &client);
    EXPECT_EQ(client.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(client.bottom, 216);
    EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(onBar(h, 100).x, onBar(h, 100).y)), HTVSCROLL);
}

TEST_F(ScrollBarTest, ClicksOnEachPartOfAWindowBarSendItsCode) {
    // Track 216 - 2 x 16 = 184 pixels; the thumb is 184 x 10 / 100 = 18 long,
    // at the track's top while the position is 0.
    struct Case {
        const char* part;
        int y;
        std::vector<WORD> codes;
    };
    // The arrows cover y 0..16 and 200..216, and the thumb 16..34. So 208 hits the lower arrow,
    // 120 the track below the thumb and 8 the upper arrow.
    const Case cases[] = {
        {"down arrow", 216 - 8, {SB_LINEDOWN, SB_ENDSCROLL}},
        {"page below the thumb", 120, {SB_PAGEDOWN, SB_ENDSCROLL}},
        {"up arrow", 8, {SB_LINEUP, SB_ENDSCROLL}},
    };
    for (const Case& c : cases) {
        // A fresh window per case starts at position 0 with an empty log. The old one is destroyed
        // at the end because the next takes the same place.
        HWND h = scrolled();
        advanceClock(1000); // no double clicks between cases
        injectClick(onBar(h, c.y));
        drain();
        EXPECT_EQ(codes(), c.codes) << c.part;
        for (const Scroll& s : scrolls()) {
            EXPECT_EQ(s.message, UINT{WM_VSCROLL}) << c.part;
            EXPECT_EQ(s.to, h) << c.part;
            EXPECT_EQ(s.control, nullptr) << c.part;
        }
        // Tracking captures the mouse and must give it back once the button is up.
        EXPECT_EQ(GetCapture(), nullptr) << c.part;
        DestroyWindow(h);
    }
}

TEST_F(ScrollBarTest, HoldingAnArrowRepeatsOnTheClockUntilTheButtonGoesUp) {
    HWND h = scrolled();
    int lines = 0;
    // The hook has to drive the clock and the release, since the drain below stays in the tracking
    // loop while the button is held. Other codes, such as the final SB_ENDSCROLL, pass without
    // effect.
    onScroll() = [&](const Scroll& s) {
        if (s.code != SB_LINEDOWN)
            return;
        ++lines;
        if (lines == 1)
            advanceClock(400); // the first repeat waits
        else if (lines < 4)
            advanceClock(50);
        else
            injectMouseButton(MouseButton::Left, false);
    };
    injectMouseMove(onBar(h, 216 - 8));
    injectMouseButton(MouseButton::Left, true);
    drain();
    EXPECT_EQ(codes(), (std::vector<WORD>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, AnArrowHeldWithTheMouseMovedOffItStopsRepeating) {
    HWND h = scrolled();
    int lines = 0;
    onScroll() = [&](const Scroll& s) {
        // The || counts line codes alone, and the hook acts on the first one. A wrong repeat would
        // return here but still be logged, and the comparison at the end would fail.
        if (s.code != SB_LINEDOWN || ++lines > 1)
            return;
        injectMouseMove(onBar(h, 120)); // onto the track
        // The same waits bring repeats when the mouse rests on the arrow, so the silence here
        // comes from the mouse's place and not from the clock.
        advanceClock(400);
        advanceClock(50);
        injectMouseButton(MouseButton::Left, false);
    };
    injectMouseMove(onBar(h, 216 - 8));
    injectMouseButton(MouseButton::Left, true);
    drain();
    EXPECT_EQ(codes(), (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksAndEndsWithItsPosition) {
    HWND h = scrolled();
    // The thumb spans y 16..34; dragging it by half the track's free room
    // (166 / 2 = 83 pixels) gives half of the highest position 90.
    onScroll() = [&](const Scroll& s) {
        if (s.code == SB_THUMBTRACK && s.pos >= 45)
            injectMouseButton(MouseButton::Left, false);
    };
    // y 20 lies inside the thumb, 4 pixels below its top, so the press starts a drag and not a
    // page scroll.
    injectMouseMove(onBar(h, 20));
    injectMouseButton(MouseButton::Left, true);
    // 40 of the 166 free pixels is about 40 x 90 / 166 = 21, between 0 and 45, so the hook keeps
    // holding. The next move reaches 83 pixels, position 45, and the hook releases.
    injectMouseMove(onBar(h, 20 + 40));
    injectMouseMove(onBar(h, 20 + 83));
    drain();
    // Two track codes, the final position and the end make four. The assertion also guards the
    // indexing below.
    ASSERT_GE(scrolls().size(), 4u);
    EXPECT_EQ(scrolls()[0].code, SB_THUMBTRACK);
    EXPECT_GT(scrolls()[0].pos, 0);
    EXPECT_LT(scrolls()[0].pos, 45);
    const Scroll& position = scrolls()[scrolls().size() - 2];
    EXPECT_EQ(position.code, SB_THUMBPOSITION);
    EXPECT_EQ(position.pos, 45);
    EXPECT_EQ(scrolls().back().code, SB_ENDSCROLL);
    // The window sets the position itself; the bar kept it until then.
    EXPECT_EQ(GetScrollPos(h, SB_VERT), 0);
}

TEST_F(ScrollBarTest, TheControlNotifiesItsParentWithItselfInLParam) {
    HWND script = CreateWindowEx(0, "ScrollScript", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, parent(), nullptr,
                                 nullptr, nullptr);
    HWND bar = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 10, 10, 200, 16, script, nullptr,
                              nullptr, nullptr);
    // SB_CTL says that the handle is the bar control itself, not a window that owns a bar.
    SetScrollRange(bar, SB_CTL, 0, 20, TRUE);
    drain();
    scrolls().clear();
    injectClick(screenPoint(bar, 200 - 8, 8));
    drain();
    ASSERT_EQ(scrolls().size(), 2u);
    // The position is 0 here because the high word carries one for the thumb codes alone.
    EXPECT_EQ(scrolls()[0], (Scroll{script, WM_HSCROLL, SB_LINERIGHT, 0, bar}));
    EXPECT_EQ(scrolls()[1].code, SB_ENDSCROLL);

    // A disabled arrow sends nothing.
    scrolls().clear();
    EnableScrollBar(bar, SB_CTL, ESB_DISABLE_RIGHT);
    advanceClock(1000);
    injectClick(screenPoint(bar, 200 - 8, 8));
    drain();
    EXPECT_TRUE(scrolls().empty());
    advanceClock(1000);
    // The left arrow still works, and sends its code even though the position is already at the
    // low end.
    injectClick(screenPoint(bar, 8, 8));
    drain();
    EXPECT_EQ(codes(), (std::vector<WORD>{SB_LINELEFT, SB_ENDSCROLL}));
}

TEST_F(ScrollBarTest, TheFocusedControlTurnsKeysIntoCodes) {
    HWND script = CreateWindowEx(0, "ScrollScript", "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 300, parent(), nullptr,
                                 nullptr, nullptr);
    HWND bar = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10, 16, 200, script, nullptr,
                              nullptr, nullptr);
    SetFocus(bar);
    drain();
    const std::pair<UINT, WORD> keys[] = {{VK_UP, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP},
                                          {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM}};
    for (const auto& [key, code] : keys) {
        scrolls().clear();
        press(key);
        ASSERT_EQ(scrolls().size(), 2u) << key;
        // Nobody moves the bar in answer to the codes, so the position field stays 0 for each key
        // in the table.
        EXPECT_EQ(scrolls()[0], (Scroll{script, WM_VSCROLL, code, 0, bar})) << key;
        EXPECT_EQ(scrolls()[1].code, SB_ENDSCROLL) << key;
    }
}

TEST_F(ScrollBarTest, PositionsStayWithinTheRangeLessAPage) {
    HWND h = scrolled();
    struct Case {
        int asked;
        int kept;
    };
    // The bounds are 0 and 90: -5 is raised to 0, 95 and 1000 are lowered to 90, and 90 itself is
    // kept.
    for (const Case c : {Case{-5, 0}, Case{50, 50}, Case{90, 90}, Case{95, 90}, Case{1000, 90}}) {
        SetScrollPos(h, SB_VERT, c.asked, FALSE);
        EXPECT_EQ(GetScrollPos(h, SB_VERT), c.kept) << c.asked;
    }
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &si));
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 99);
    EXPECT_EQ(si.nPage, 10u);
    // With no drag going on, the track position equals the position, 90 from the last case.
    EXPECT_EQ(si.nTrackPos, 90);
}

TEST_F(ScrollBarTest, AWindowBarShowsWhileItsRangeScrollsAndTheWindowHearsTheNewSize) {
    HWND h = CreateWindowEx(0, "ScrollScript", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 100, parent(), nullptr, nullptr,
                            nullptr);
    drain();
    received().clear();
    // 200 units with a page of 100 leave something to scroll, so setting the range makes the bar
    // appear though the window was created without WS_HSCROLL.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE, 0, 199, 100, 0, 0};
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
    EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_HSCROLL);
    RECT client{};
    GetClientRect(h, &client);
    EXPECT_EQ(client.bottom, 100 - GetSystemMetrics(SM_CYHSCROLL));

    si.nMax = 99; // a page holds it all now
    // The highest position is now 99 - 100 + 1 = 0, so the bar goes and the client area gets its
    // height back.
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
    EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & WS_HSCROLL);
    GetClientRect(h, &client);
    EXPECT_EQ(client.bottom, 100);

    // With this flag a bar that has nothing to scroll stays in view, disabled, instead of being
    // hidden.
    si.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
    EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_HSCROLL);
    // Nothing happens on a bar that does not scroll.
    scrolls().clear();
    RECT wr{};
    GetWindowRect(h, &wr);
    injectClick(POINT{wr.left + 8, wr.bottom - 8});
    drain();
    EXPECT_TRUE(scrolls().empty());
}

TEST_F(ScrollBarTest, TheThumbIsDrawnWhereThePositionIs) {
    HWND h = scrolled();
    auto thumbAt = [&](int y) {
        // The bar lies outside the client area, so it takes a window DC, whose origin is the
        // window's top-left corner.
        HDC dc = GetWindowDC(h);
        RECT wr{};
        GetWindowRect(h, &wr);
        // A thumb is face-coloured across its middle; the track is checkered.
        const int x = (wr.right - wr.left) - 8;
        const bool face =
            GetPixel(dc, x, y) == GetSysColor(COLOR_3DFACE) && GetPixel(dc, x + 1, y) == GetSysColor(COLOR_3DFACE);
        ReleaseDC(h, dc);
        return face;
    };
    // At position 0 the thumb covers y 16..34, with 25 at its middle, and 150 is bare track.
    EXPECT_TRUE(thumbAt(25));
    EXPECT_FALSE(thumbAt(150));
    SetScrollPos(h, SB_VERT, 90, TRUE);
    drain();
    EXPECT_FALSE(thumbAt(25));
    // At position 90 the thumb has moved the full 166 pixels to y 182..200, and 191 is its middle.
    EXPECT_TRUE(thumbAt(216 - 16 - 9));
}

} // namespace
} // namespace lyra::test
