/*
 * Drives a tooltip control with window messages, injected mouse input and a clock that the tests
 * advance by hand, then checks visibility, text, drawn pixels and the notifications sent to the
 * owner. The fixture builds a fresh owner and tooltip for a test; tools are rectangles in the
 * owner's client area or whole child windows, and a tip appears once the mouse has rested on one
 * for the delay. The owner's window procedure logs notification codes and answers text requests
 * from a string the tests change. Log and string are static and outlive a test, so tests that
 * check the log clear it just before the step they examine.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/WindowFixture.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"

namespace {

using lyra::test::received;

// An arbitrary handle value, not a loaded module. It works as a lookup key, so the registration in
// SetUp and the tool's hinst must use the same one.
const HMODULE kModule = reinterpret_cast<HMODULE>(0x7B02);
constexpr lyra::StringResource kStrings[] = {{600, "From the resource"}};
const lyra::ResourceSet kSet{.strings = kStrings};

// Composes the desktop before reading, so the pixel shows the windows as they stand now. The point
// is in screen coordinates.
DWORD screenPixel(POINT p) {
    lyra::Desktop::instance().compose();
    return lyra::Desktop::instance().screen().pixel(p.x, p.y);
}

// What a window that owns tools answers to TTN_NEEDTEXT.
std::string& callbackText() {
    static std::string text;
    return text;
}
// The notification codes the owner got, in order.
std::vector<UINT>& codes() {
    static std::vector<UINT> list;
    return list;
}
// Logs the code before answering, then still hands the message to the recording procedure, so a
// text request shows up both in codes() and in the general message log.
LRESULT CALLBACK ownerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY)
        codes().push_back(reinterpret_cast<NMHDR*>(lParam)->code);
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TTN_NEEDTEXT) {
        auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
        // Bounded by the size of szText: a longer answer is cut and still terminated.
        std::snprintf(info->szText, sizeof info->szText, "%s", callbackText().c_str());
    }
    return lyra::test::recordingProc(hwnd, message, wParam, lParam);
}

class TooltipTest : public lyra::test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        lyra::registerResources(kModule, lyra::Language::English, &kSet);
        // A class name can be registered once per process, while SetUp runs for every test. The
        // static keeps the first result, so later tests reuse the class instead of failing on a
        // second registration.
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = ownerProc;
            wc.lpszClassName = "ToolOwner";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        // A popup without a border, so its client origin is its corner at screen (100, 100).
        // Client (50, 30) is therefore screen (150, 130), which the position checks rely on.
        owner_ = topLevel("owner", WS_POPUP | WS_VISIBLE, {100, 100, 500, 400}, "ToolOwner");
        tip_ = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, owner_,
                              nullptr, nullptr, nullptr);
        ASSERT_NE(tip_, nullptr);
        callbackText() = "Asked";
    }
    void TearDown() override {
        // The base teardown comes first, so the strings stay registered until it has finished.
        WindowTest::TearDown();
        lyra::unregisterResources(kModule);
    }

    // A tool over owner's client rectangle r, watched through TTF_SUBCLASS.
    void addTool(UINT_PTR id, RECT r, LPSTR text, UINT flags = TTF_SUBCLASS, HINSTANCE instance = nullptr) {
        TOOLINFO ti{};
        ti.cbSize = sizeof ti;
        ti.uFlags = flags;
        ti.hwnd = owner_;
        ti.uId = id;
        ti.rect = r;
        ti.hinst = instance;
        ti.lpszText = text;
        // A failing ASSERT leaves this helper, not the calling test, which carries on with the
        // failure recorded.
        ASSERT_TRUE(SendMessage(tip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
    }
    // Takes client coordinates of the owner, whereas injectMouseMove wants screen ones. Draining
    // lets the move be handled before the caller looks at the result.
    void moveTo(POINT client) {
        ClientToScreen(owner_, &client);
        lyra::injectMouseMove(client);
        drain();
    }
    // Moves the test clock instead of sleeping, so delays are exact to the millisecond. The drain
    // must follow the advance, or timers that just came due would still be unhandled.
    void wait(int ms) {
        lyra::advanceClock(static_cast<std::uint64_t>(ms));
        drain();
    }
    bool visible() const { return IsWindowVisible(tip_) != FALSE; }
    // Takes the log and leaves it empty, so a second call returns just what arrived in between.
    std::vector<UINT> notifications() { return std::exchange(codes(), {}); }
    // A tool is found by its window and id together. For a callback tool this asks the owner,
    // which adds a TTN_NEEDTEXT to codes(); clear the log afterwards if the codes matter.
    std::string text(UINT_PTR id) {
        char buffer[80] = {};
        TOOLINFO ti{};
        ti.cbSize = sizeof ti;
        ti.hwnd = owner_;
        ti.uId = id;
        ti.lpszText = buffer;
        SendMessage(tip_, TTM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(&ti));
        return buffer;
    }

    HWND owner_ = nullptr;
    HWND tip_ = nullptr;
    char hello_[6] = "Hello";
};

TEST_F(TooltipTest, ShowsAfterTheInitialDelayAndPopsAfterTheAutopopDelay) {
    addTool(1, {10, 10, 110, 60}, hello_);
    moveTo({50, 30});
    // One millisecond short of the default initial delay of 500; the wait(1) below completes it.
    wait(499);
    EXPECT_FALSE(visible());
    codes().clear();
    wait(1);
    ASSERT_TRUE(visible());
    EXPECT_EQ(notifications(), std::vector<UINT>{TTN_SHOW});
    // Below the cursor, top-most, and the owner keeps the activation.
    RECT r{};
    GetWindowRect(tip_, &r);
    // Screen x of the cursor: owner's left 100 plus client 50. The cursor's y is 130, so a larger
    // top means below it.
    EXPECT_EQ(r.left, 150);
    EXPECT_GT(r.top, 130);
    EXPECT_TRUE(GetWindowLong(tip_, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_NE(GetActiveWindow(), tip_);
    // Drawn in the info colours with a frame.
    EXPECT_EQ(screenPixel({r.left + 1, r.bottom - 2}), lyra::toPixel(GetSysColor(COLOR_INFOBK)));
    // Right and bottom of a window rectangle are exclusive: bottom - 2 is one row inside the
    // frame, as left + 1 is one column inside. The corner itself lies on the frame.
    EXPECT_EQ(screenPixel({r.left, r.top}), lyra::toPixel(GetSysColor(COLOR_WINDOWFRAME)));

    codes().clear();
    // The default autopop delay is 5000, ten times the initial one.
    wait(4999);
    EXPECT_TRUE(visible());
    wait(1);
    EXPECT_FALSE(visible());
    EXPECT_EQ(notifications(), std::vector<UINT>{TTN_POP});
}

TEST_F(TooltipTest, TheAutomaticDelaySetsAllThree) {
    SendMessage(tip_, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELONG(100, 0));
    // The automatic setting derives the others from the initial delay: 100 gives ten times as much
    // for autopop, 1000, and a fifth for reshow, 20.
    EXPECT_EQ(SendMessage(tip_, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 100);
    EXPECT_EQ(SendMessage(tip_, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 1000);
    EXPECT_EQ(SendMessage(tip_, TTM_GETDELAYTIME, TTDT_RESHOW, 0), 20);
    addTool(1, {10, 10, 110, 60}, hello_);
    addTool(2, {200, 10, 300, 60}, hello_);
    moveTo({50, 30});
    wait(100);
    ASSERT_TRUE(visible());
    // Straight to the next tool: the reshow delay, not the initial one.
    moveTo({250, 30});
    EXPECT_FALSE(visible());
    // Enough for the reshow delay but far short of the initial 100, so a tip here proves which one
    // was used.
    wait(20);
    EXPECT_TRUE(visible());
    wait(1000);
    EXPECT_FALSE(visible());
    // -1 restores the default, which follows the double-click time.
    SendMessage(tip_, TTM_SETDELAYTIME, TTDT_INITIAL, MAKELONG(static_cast<WORD>(-1), 0));
    EXPECT_EQ(SendMessage(tip_, TTM_GETDELAYTIME, TTDT_INITIAL, 0), static_cast<LRESULT>(GetDoubleClickTime()));
}

TEST_F(TooltipTest, TheTextComesFromTheToolItsWindowOrAStringResource) {
    char typed[] = "Typed";
    addTool(1, {0, 0, 50, 50}, typed);
    addTool(2, {50, 0, 100, 50}, LPSTR_TEXTCALLBACK);
    // The pointer carries the number 600 instead of an address, and is looked up in the module
    // given as hinst.
    addTool(3, {100, 0, 150, 50}, const_cast<LPSTR>(MAKEINTRESOURCE(600)), TTF_SUBCLASS, kModule);
    EXPECT_EQ(text(1), "Typed");
    EXPECT_EQ(text(2), "Asked");
    EXPECT_EQ(text(3), "From the resource");

    // The callback is asked again each time.
    callbackText() = "Asked again";
    codes().clear();
    moveTo({75, 25});
    wait(500);
    EXPECT_TRUE(visible());
    // The text is fetched before the tip shows, and the order in the log proves it.
    EXPECT_EQ(notifications(), (std::vector<UINT>{TTN_NEEDTEXT, TTN_SHOW}));
    EXPECT_EQ(text(2), "Asked again");

    char changed[] = "Changed";
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = owner_;
    ti.uId = 1;
    ti.lpszText = changed;
    SendMessage(tip_, TTM_UPDATETIPTEXT, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_EQ(text(1), "Changed");

    // TTM_UPDATE asks again while the tip shows.
    callbackText() = "Third";
    codes().clear();
    SendMessage(tip_, TTM_UPDATE, 0, 0);
    // One request and no second TTN_SHOW: the visible tip is refreshed in place.
    EXPECT_EQ(notifications(), std::vector<UINT>{TTN_NEEDTEXT});
    EXPECT_TRUE(visible());

    // An empty text shows nothing.
    callbackText().clear();
    // Client (200, 200) is outside the three tools. Leaving first makes the return a new attempt
    // to show, which then gets the empty answer.
    moveTo({200, 200});
    moveTo({75, 25});
    wait(500);
    EXPECT_FALSE(visible());
}

TEST_F(TooltipTest, LeavingTheToolOrPressingAButtonHidesTheTip) {
    addTool(1, {10, 10, 110, 60}, hello_);
    moveTo({50, 30});
    wait(500);
    ASSERT_TRUE(visible());
    moveTo({200, 200});
    EXPECT_FALSE(visible());

    moveTo({50, 30});
    wait(500);
    ASSERT_TRUE(visible());
    lyra::injectMouseButton(lyra::MouseButton::Left, true);
    lyra::injectMouseButton(lyra::MouseButton::Left, false);
    drain();
    EXPECT_FALSE(visible());
    // Not again until the mouse has left the tool.
    wait(2000);
    // Still inside the tool, so this movement must not start the delay again.
    moveTo({52, 30});
    wait(2000);
    EXPECT_FALSE(visible());
    moveTo({200, 200});
    moveTo({50, 30});
    wait(500);
    EXPECT_TRUE(visible());

    // Leaving the window without any message to it is noticed on the clock.
    lyra::injectMouseMove({5, 5});
    // Screen (5, 5) is outside the owner, which begins at (100, 100), so no mouse move reaches it
    // and the control has to find out from its timer.
    wait(100);
    EXPECT_FALSE(visible());
}

TEST_F(TooltipTest, RelayedMessagesWorkWithoutSubclassing) {
    addTool(7, {0, 0, 100, 100}, hello_, 0);
    // The owner's own procedure would have to relay; here the test does it.
    POINT screen{150, 150};
    lyra::injectMouseMove(screen);
    drain();
    // Longer than the initial delay, yet nothing shows: without TTF_SUBCLASS the control has not
    // heard of the mouse.
    wait(600);
    EXPECT_FALSE(visible());
    // The client point in lParam and the screen point must name the same spot: (50, 50) plus the
    // owner's origin gives (150, 150).
    MSG msg{owner_, WM_MOUSEMOVE, 0, MAKELPARAM(50, 50), 0, screen};
    SendMessage(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    wait(500);
    EXPECT_TRUE(visible());
}

TEST_F(TooltipTest, AWholeWindowToolAndItsRectangleChanges) {
    HWND button = child(owner_, 5, {200, 200, 260, 230});
    TOOLINFO ti{};
    ti.cbSize = TTTOOLINFO_V1_SIZE; // the older, shorter record is accepted
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = owner_;
    // With TTF_IDISHWND the id is a window handle and that window's whole area is the tool, so no
    // rectangle is set.
    ti.uId = reinterpret_cast<UINT_PTR>(button);
    ti.lpszText = hello_;
    ASSERT_TRUE(SendMessage(tip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti)));
    moveTo({255, 225});
    wait(500);
    EXPECT_TRUE(visible());
    // Into the parent, which is no tool window: noticed on the clock.
    moveTo({100, 100});
    wait(100);
    EXPECT_FALSE(visible());

    addTool(1, {0, 0, 20, 20}, hello_);
    // Starts from a blank record so the button's flags and handle do not carry over; window and id
    // 1 pick the tool to change.
    ti = TOOLINFO{};
    ti.cbSize = sizeof ti;
    ti.hwnd = owner_;
    ti.uId = 1;
    ti.rect = RECT{300, 0, 350, 50};
    SendMessage(tip_, TTM_NEWTOOLRECT, 0, reinterpret_cast<LPARAM>(&ti));
    moveTo({10, 10});
    wait(600);
    EXPECT_FALSE(visible());
    moveTo({320, 20});
    wait(500);
    EXPECT_TRUE(visible());

    // Removed tools and an inactive control show nothing.
    SendMessage(tip_, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    EXPECT_FALSE(visible());
    // The button's tool is the one left.
    EXPECT_EQ(SendMessage(tip_, TTM_GETTOOLCOUNT, 0, 0), 1);
    SendMessage(tip_, TTM_ACTIVATE, FALSE, 0);
    moveTo({255, 225});
    wait(600);
    EXPECT_FALSE(visible());
    SendMessage(tip_, TTM_ACTIVATE, TRUE, 0);
    // A fresh move inside the button, because the earlier one came while the control was inactive.
    moveTo({250, 215});
    wait(500);
    EXPECT_TRUE(visible());
    SendMessage(tip_, TTM_POP, 0, 0);
    EXPECT_FALSE(visible());
}

TEST_F(TooltipTest, DestroyingTheToolWindowOrTheTooltipLeavesNothingBehind) {
    HWND area = child(owner_, 5, {0, 0, 100, 100});
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    ti.hwnd = owner_;
    ti.uId = reinterpret_cast<UINT_PTR>(area);
    ti.lpszText = hello_;
    SendMessage(tip_, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
    DestroyWindow(tip_);
    // The window's own procedure is back: it still gets its messages.
    received().clear();
    moveTo({50, 50});
    EXPECT_FALSE(messages(area, {WM_MOUSEMOVE}).empty());
    // The tooltip is already gone when its former tool window dies; the test passes by getting
    // through this call.
    DestroyWindow(area);
}

} // namespace
