/*
 * Drives an up-down control, mostly paired with an edit box as its buddy, through clicks, keys,
 * messages and a hand-advanced clock. A step is first offered to the dialog in UDN_DELTAPOS; the
 * dialog's window procedure notes the offer and may refuse or resize it, and an accepted step
 * changes the position and the buddy's text and is reported by WM_VSCROLL. The dialog's behaviour
 * sits in static variables that tests set before a click and SetUp resets. Input must be drained
 * before results are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/WindowFixture.h"
#include "platform/win32/input/Input.h"

namespace {

using lyra::test::received;

// What the dialog saw of each UDN_DELTAPOS, and how it answers.
struct Offer {
    // The position before the step, not the one it would lead to: a step up from 16 is offered as
    // 16 and 1.
    int pos;
    int delta;
};
std::vector<Offer>& offers() {
    static std::vector<Offer> list;
    return list;
}
// What the dialog returns for an offer: 0 accepts the step, anything else refuses it.
LRESULT& answer() {
    static LRESULT a = 0;
    return a;
}
// Replaces the offered delta; 0 means leave it as it is, so a step of zero cannot be requested
// this way.
int& changeDeltaTo() {
    static int d = 0;
    return d;
}
LRESULT CALLBACK dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UDN_DELTAPOS) {
        auto* nm = reinterpret_cast<NMUPDOWN*>(lParam);
        // Copied before the delta is overwritten, so offers() holds what the control proposed, not
        // what the dialog made of it.
        offers().push_back({nm->iPos, nm->iDelta});
        if (changeDeltaTo())
            nm->iDelta = changeDeltaTo();
        // Called for its log entry; its result is dropped because the control must get answer()
        // instead.
        lyra::test::recordingProc(hwnd, message, wParam, lParam);
        return answer();
    }
    return lyra::test::recordingProc(hwnd, message, wParam, lParam);
}

class UpDownTest : public lyra::test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Runs once per process: registering the same class name again would fail in the second
        // test.
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = dialogProc;
            wc.lpszClassName = "SpinDialog";
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        // These variables outlive a test, so a refusal or resized step left by one would change
        // the next.
        offers().clear();
        answer() = 0;
        changeDeltaTo() = 0;
        dialog_ = topLevel("Setup", WS_POPUP | WS_VISIBLE, {100, 100, 500, 400}, "SpinDialog");
    }

    HWND edit(RECT r) {
        return CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, r.left, r.top, r.right - r.left,
                              r.bottom - r.top, dialog_, reinterpret_cast<HMENU>(24241), nullptr, nullptr);
    }
    HWND spin(DWORD style, RECT r, HWND buddy = nullptr) {
        HWND ud =
            CreateWindowEx(0, UPDOWN_CLASS, nullptr, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, dialog_, reinterpret_cast<HMENU>(24242), nullptr, nullptr);
        // The message is skipped without a buddy, since sending a null one would undo the choice
        // made by UDS_AUTOBUDDY at creation.
        if (buddy)
            SendMessage(ud, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
        return ud;
    }
    std::string text(HWND hwnd) {
        char buffer[64] = {};
        GetWindowText(hwnd, buffer, sizeof buffer);
        return buffer;
    }
    // A screen point in the middle of one arrow. The arrows are stacked, so for a height of 20 the
    // upper is hit at y 5 and the lower at 15.
    POINT half(HWND ud, bool up) {
        RECT r{};
        GetClientRect(ud, &r);
        POINT p{r.right / 2, up ? r.bottom / 4 : r.bottom * 3 / 4};
        ClientToScreen(ud, &p);
        return p;
    }
    void click(HWND ud, bool up) {
        lyra::injectClick(half(ud, up));
        drain();
    }
    // The dialog's WM_VSCROLL codes and positions from the control.
    std::vector<std::pair<WORD, SHORT>> scrolls(HWND ud) {
        // The position word is read as signed, so a negative position comes out negative rather
        // than as a large number.
        std::vector<std::pair<WORD, SHORT>> out;
        for (const auto& r : received())
            if (r.hwnd == dialog_ && r.message == WM_VSCROLL && reinterpret_cast<HWND>(r.lParam) == ud)
                out.emplace_back(LOWORD(r.wParam), static_cast<SHORT>(HIWORD(r.wParam)));
        return out;
    }
    // With UDS_SETBUDDYINT the control reads the buddy's text for this, so a number typed there
    // counts.
    int pos(HWND ud) { return static_cast<int>(SendMessage(ud, UDM_GETPOS32, 0, 0)); }

    HWND dialog_ = nullptr;
};

TEST_F(UpDownTest, TheArrowsStepTheBuddysNumber) {
    HWND e = edit({10, 10, 60, 30});
    HWND ud = spin(UDS_SETBUDDYINT | UDS_ARROWKEYS, {60, 10, 76, 30}, e);
    SendMessage(ud, UDM_SETRANGE32, 1, 16);
    SendMessage(ud, UDM_SETPOS32, 0, 5);
    EXPECT_EQ(text(e), "5");
    received().clear();
    click(ud, true);
    EXPECT_EQ(text(e), "6");
    // One click gives two messages, and both carry the position after the step.
    EXPECT_EQ(scrolls(ud), (std::vector<std::pair<WORD, SHORT>>{{SB_THUMBPOSITION, 6}, {SB_ENDSCROLL, 6}}));
    click(ud, false);
    click(ud, false);
    EXPECT_EQ(text(e), "4");
    EXPECT_EQ(GetFocus(), e); // a click leaves the focus in the buddy
    // At the end of the range the step is still offered, and changes nothing.
    SendMessage(ud, UDM_SETPOS32, 0, 16);
    offers().clear();
    click(ud, true);
    ASSERT_EQ(offers().size(), 1u);
    EXPECT_EQ(offers()[0].pos, 16);
    // The offer is not trimmed to the range; the limit of 16 is applied afterwards.
    EXPECT_EQ(offers()[0].delta, 1);
    EXPECT_EQ(text(e), "16");
    // Typed text is taken up before the next step.
    SetWindowText(e, "9");
    click(ud, true);
    // The last position was 16, where a step up changes nothing, so 10 can only come from the
    // typed 9.
    EXPECT_EQ(text(e), "10");
}

TEST_F(UpDownTest, ADialogCanRefuseOrResizeAStep) {
    HWND e = edit({10, 10, 60, 30});
    HWND ud = spin(UDS_SETBUDDYINT, {60, 10, 76, 30}, e);
    SendMessage(ud, UDM_SETRANGE32, 0, 127);
    SendMessage(ud, UDM_SETPOS32, 0, 40);
    answer() = 1;
    received().clear();
    click(ud, true);
    EXPECT_EQ(pos(ud), 40);
    EXPECT_EQ(text(e), "40");
    // A refused step sends no SB_THUMBPOSITION, but the click still ends with the unchanged
    // position.
    EXPECT_EQ(scrolls(ud), (std::vector<std::pair<WORD, SHORT>>{{SB_ENDSCROLL, 40}}));
    answer() = 0;
    changeDeltaTo() = 12;
    click(ud, true);
    // The dialog turned the offered 1 into 12, and 40 + 12 is 52.
    EXPECT_EQ(pos(ud), 52);
    EXPECT_EQ(text(e), "52");
}

TEST_F(UpDownTest, GetPosFlagsABuddyTextThatIsNoNumberInRange) {
    HWND e = edit({10, 10, 60, 30});
    HWND ud = spin(UDS_SETBUDDYINT, {60, 10, 76, 30}, e);
    SendMessage(ud, UDM_SETRANGE, 0, MAKELONG(16, 1)); // upper 16, lower 1
    SendMessage(ud, UDM_SETPOS, 0, MAKELONG(3, 0));
    struct Case {
        const char* typed;
        int pos;
        bool error;
    };
    // The order matters: after a bad text the control reports its last good position. 12 therefore
    // stays through 17 (too high), 0 (too low), letters and nothing at all, until 1 replaces it.
    for (const Case& c : {Case{"12", 12, false}, Case{"17", 12, true}, Case{"0", 12, true}, Case{"abc", 12, true},
                          Case{"", 12, true}, Case{"1", 1, false}}) {
        SetWindowText(e, c.typed);
        const auto r = static_cast<DWORD>(SendMessage(ud, UDM_GETPOS, 0, 0));
        EXPECT_EQ(static_cast<SHORT>(LOWORD(r)), c.pos) << c.typed;
        // UDM_GETPOS packs the error flag in the high word over a 16-bit position; the 32-bit
        // message below needs a separate BOOL for it.
        EXPECT_EQ(HIWORD(r) != 0, c.error) << c.typed;
        BOOL error = FALSE;
        EXPECT_EQ(SendMessage(ud, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), c.pos) << c.typed;
        EXPECT_EQ(error != FALSE, c.error) << c.typed;
    }
    int lo = 0, hi = 0;
    SendMessage(ud, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 16);
    // Packed as it was set: upper limit in the low word, lower limit in the high word.
    EXPECT_EQ(SendMessage(ud, UDM_GETRANGE, 0, 0), MAKELONG(16, 1));
}

TEST_F(UpDownTest, ThousandsAreGroupedUnlessTheStyleSaysNot) {
    HWND e = edit({10, 10, 80, 30});
    HWND ud = spin(UDS_SETBUDDYINT, {80, 10, 96, 30}, e);
    SendMessage(ud, UDM_SETRANGE32, -5000, 5000);
    struct Case {
        int value;
        const char* grouped;
    };
    // Covers a separator, a number too short for one, a sign in front of a grouped number, and
    // zero.
    for (const Case& c : {Case{1234, "1,234"}, Case{999, "999"}, Case{-4321, "-4,321"}, Case{0, "0"}}) {
        SendMessage(ud, UDM_SETPOS32, 0, c.value);
        EXPECT_EQ(text(e), c.grouped);
        EXPECT_EQ(pos(ud), c.value); // read back through the grouped text
    }
    HWND plainEdit = edit({10, 40, 80, 60});
    HWND plain = spin(UDS_SETBUDDYINT | UDS_NOTHOUSANDS, {80, 40, 96, 60}, plainEdit);
    SendMessage(plain, UDM_SETRANGE32, 0, 5000);
    SendMessage(plain, UDM_SETPOS32, 0, 1234);
    EXPECT_EQ(text(plainEdit), "1234");
}

TEST_F(UpDownTest, ArrowKeysStepInTheBuddyOrInTheControlItself) {
    HWND e = edit({10, 10, 60, 30});
    HWND ud = spin(UDS_SETBUDDYINT | UDS_ARROWKEYS, {60, 10, 76, 30}, e);
    SendMessage(ud, UDM_SETRANGE32, 1, 16);
    SendMessage(ud, UDM_SETPOS32, 0, 8);
    // The focus is in the edit box, not the control, so the key has to be taken over from the
    // buddy.
    SetFocus(e);
    received().clear();
    lyra::injectKeyPress(VK_UP);
    drain();
    EXPECT_EQ(text(e), "9");
    EXPECT_EQ(scrolls(ud), (std::vector<std::pair<WORD, SHORT>>{{SB_THUMBPOSITION, 9}, {SB_ENDSCROLL, 9}}));
    lyra::injectKeyPress(VK_DOWN);
    lyra::injectKeyPress(VK_DOWN);
    drain();
    // Two presses down from 9.
    EXPECT_EQ(text(e), "7");

    // Without UDS_ARROWKEYS the keys stay the buddy's own.
    HWND e2 = edit({10, 40, 60, 60});
    HWND ud2 = spin(UDS_SETBUDDYINT, {60, 40, 76, 60}, e2);
    SendMessage(ud2, UDM_SETRANGE32, 1, 16);
    SendMessage(ud2, UDM_SETPOS32, 0, 8);
    SetFocus(e2);
    lyra::injectKeyPress(VK_UP);
    drain();
    // A single-line edit does nothing to its text on an up key, so 8 shows that the control did
    // not step.
    EXPECT_EQ(text(e2), "8");

    // No buddy: the control steps when it has the focus; the dialog does the rest.
    HWND alone = spin(UDS_ARROWKEYS, {200, 10, 216, 40});
    SendMessage(alone, UDM_SETRANGE32, 0, 127);
    SetFocus(alone);
    offers().clear();
    lyra::injectKeyPress(VK_DOWN);
    drain();
    ASSERT_EQ(offers().size(), 1u);
    // The offer of -1 from 0 would leave the range; the dialog sees it all the same, and the
    // position stays at 0.
    EXPECT_EQ(offers()[0].pos, 0);
    EXPECT_EQ(offers()[0].delta, -1);
    EXPECT_EQ(pos(alone), 0);
}

TEST_F(UpDownTest, ANewControlsRangeRunsDownward) {
    HWND ud = spin(UDS_ARROWKEYS, {200, 10, 216, 40});
    int lo = 0, hi = 0;
    // The first pointer receives the minimum and the second the maximum, so 100 and 0 mean a
    // minimum above the maximum, which turns the direction of the steps round.
    SendMessage(ud, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
    EXPECT_EQ(lo, 100);
    EXPECT_EQ(hi, 0);
    // "Up" heads for the maximum, 0: the down arrow raises the number.
    click(ud, false);
    EXPECT_EQ(pos(ud), 1);
    click(ud, true);
    EXPECT_EQ(pos(ud), 0);
}

TEST_F(UpDownTest, AHeldArrowRepeatsOnTheClockAndSpeedsUp) {
    HWND ud = spin(0, {200, 10, 216, 40});
    SendMessage(ud, UDM_SETRANGE32, 0, 1000);
    // Pairs of seconds held and step size: 1 from the start, 10 once the button has been down for
    // a second.
    const UDACCEL accel[] = {{0, 1}, {1, 10}};
    EXPECT_TRUE(SendMessage(ud, UDM_SETACCEL, 2, reinterpret_cast<LPARAM>(accel)));
    UDACCEL back[4] = {};
    // Returns the number of entries, which can be less than the room offered.
    EXPECT_EQ(SendMessage(ud, UDM_GETACCEL, 4, reinterpret_cast<LPARAM>(back)), 2);
    EXPECT_EQ(back[1].nInc, 10u);
    lyra::injectMouseMove(half(ud, true));
    // Pressed and not released until near the end of the test, so the repeats run on the clock.
    lyra::injectMouseButton(lyra::MouseButton::Left, true);
    drain();
    EXPECT_EQ(pos(ud), 1);
    // The press stepped at once; the first repeat follows at 500 ms, so 499 changes nothing and
    // one more makes 2.
    lyra::advanceClock(499);
    drain();
    EXPECT_EQ(pos(ud), 1);
    lyra::advanceClock(1);
    drain();
    EXPECT_EQ(pos(ud), 2);
    // Repeats now come every 100 ms: 3, 4, 5 and 6, at 600 to 900 ms.
    for (int i = 0; i < 4; ++i) {
        lyra::advanceClock(100);
        drain();
    }
    EXPECT_EQ(pos(ud), 6); // 900 ms held: steps of one
    lyra::advanceClock(100);
    drain();
    EXPECT_EQ(pos(ud), 16); // a second held: steps of ten
    // Off the arrow it waits; back on it goes on.
    lyra::injectMouseMove(half(ud, false));
    drain();
    // The mouse is over the other arrow with the button still down. One repeat period passes
    // without a step in either direction.
    lyra::advanceClock(100);
    drain();
    EXPECT_EQ(pos(ud), 16);
    received().clear();
    lyra::injectMouseButton(lyra::MouseButton::Left, false);
    drain();
    // Releasing away from the pressed arrow still ends the scroll, with the position reached.
    EXPECT_EQ(scrolls(ud), (std::vector<std::pair<WORD, SHORT>>{{SB_ENDSCROLL, 16}}));
    // Time for several repeats, to show that the release stopped them.
    lyra::advanceClock(1000);
    drain();
    EXPECT_EQ(pos(ud), 16);
}

TEST_F(UpDownTest, AlignedControlsSitAgainstTheirBuddy) {
    HWND e = edit({10, 10, 110, 30});
    // Of this rectangle the width of 16 counts; place and height are taken from the buddy.
    HWND ud = spin(UDS_ALIGNRIGHT | UDS_SETBUDDYINT, {0, 0, 16, 10}, e);
    RECT be{}, bu{};
    GetWindowRect(e, &be);
    GetWindowRect(ud, &bu);
    // The buddy gives up room for the control: 100 wide less 16 leaves 84, so the pair fills the
    // original rectangle.
    EXPECT_EQ(be.right - be.left, 84);
    EXPECT_EQ(bu.left, be.right);
    EXPECT_EQ(bu.right - bu.left, 16);
    EXPECT_EQ(bu.top, be.top);
    EXPECT_EQ(bu.bottom, be.bottom);
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(ud, UDM_GETBUDDY, 0, 0)), e);

    // UDS_AUTOBUDDY takes the window made just before it.
    HWND e2 = edit({10, 50, 110, 70});
    // No buddy is passed, so the one found below was chosen by the control itself.
    HWND ud2 = spin(UDS_AUTOBUDDY | UDS_ALIGNLEFT | UDS_SETBUDDYINT, {0, 0, 16, 10});
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(ud2, UDM_GETBUDDY, 0, 0)), e2);
    GetWindowRect(e2, &be);
    GetWindowRect(ud2, &bu);
    EXPECT_EQ(bu.right, be.left);
    DestroyWindow(e2);
    // The control lets go of a destroyed buddy instead of keeping a dead handle.
    EXPECT_EQ(SendMessage(ud2, UDM_GETBUDDY, 0, 0), 0);
}

} // namespace
