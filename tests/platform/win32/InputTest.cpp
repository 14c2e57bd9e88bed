// Input: focus, capture, activation, key messages, key state, key names,
// mouse routing.

#include "platform/win32/input/Input.h"
#include "KeyNameCases.h"
#include "MessageSequence.h"
#include "WindowFixture.h"
#include "platform/win32/input/KeyboardLayout.h"

using namespace lyra::test;
using lyra::injectKey;
using lyra::injectKeyPress;

namespace {

class Input : public WindowTest {
protected:
    // The key messages queued for the focus, as (message, wParam, lParam).
    std::vector<MSG> takeKeys() {
        // Takes only the messages between WM_KEYFIRST and WM_KEYLAST and leaves others queued.
        // They are neither translated nor dispatched, so no WM_CHAR is made and no window
        // procedure sees them.
        std::vector<MSG> out;
        MSG msg;
        while (PeekMessage(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
            out.push_back(msg);
        return out;
    }
};

} // namespace

TEST_F(Input, FocusMovesWithKillFocusThenSetFocus) {
    HWND top = topLevel();
    HWND a = child(top, 1, {0, 0, 10, 10});
    HWND b = child(top, 2, {10, 0, 20, 10});
    SetFocus(a);
    // Drops what creation and the first SetFocus recorded. The indexes 0 and 1 below need the two
    // focus messages to be the first ones after this.
    received().clear();
    EXPECT_EQ(SetFocus(b), a);
    const Step focusMove[] = {{a, WM_KILLFOCUS}, {b, WM_SETFOCUS}};
    ASSERT_TRUE(gotInOrder(focusMove));
    EXPECT_EQ(received()[0].wParam, reinterpret_cast<WPARAM>(b)); // who gains
    EXPECT_EQ(received()[1].wParam, reinterpret_cast<WPARAM>(a)); // who lost
    EXPECT_EQ(GetFocus(), b);
    // Destroying the window that has the focus must not leave its handle behind as the focus.
    DestroyWindow(b);
    EXPECT_NE(GetFocus(), b);
}

TEST_F(Input, CaptureChangesAreTold) {
    HWND top = topLevel();
    HWND a = child(top, 1, {0, 0, 10, 10});
    HWND b = child(top, 2, {10, 0, 20, 10});
    EXPECT_EQ(SetCapture(a), nullptr);
    received().clear();
    EXPECT_EQ(SetCapture(b), a);
    ASSERT_EQ(messages(a, {WM_CAPTURECHANGED}).size(), 1u);
    // The loser is told who gains the capture. back() works because this is the last message
    // recorded.
    EXPECT_EQ(received().back().lParam, reinterpret_cast<LPARAM>(b));
    received().clear();
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    ASSERT_EQ(messages(b, {WM_CAPTURECHANGED}).size(), 1u);
    // Nobody gains the capture on a plain release, so the handle is null.
    EXPECT_EQ(received().back().lParam, 0);
}

TEST_F(Input, ActivationDeactivatesTheOldWindowFirstThenFocusesTheNew) {
    HWND a = topLevel("a");
    HWND b = topLevel("b");
    EXPECT_EQ(GetActiveWindow(), b);
    received().clear();
    SetActiveWindow(a);
    // gotInOrder compares every recorded message of these kinds, whatever its window, so an extra
    // WM_ACTIVATE fails as surely as a missing one.
    const Step activation[] = {
        {b, WM_NCACTIVATE}, {b, WM_ACTIVATE}, {a, WM_NCACTIVATE}, {a, WM_ACTIVATE}, {b, WM_KILLFOCUS}, {a, WM_SETFOCUS},
    };
    EXPECT_TRUE(gotInOrder(activation));
    for (const Received& r : received()) {
        if (r.message == WM_ACTIVATE) {
            // Activation by call gives WA_ACTIVE. WA_CLICKACTIVE is kept for the mouse, as the
            // next test checks.
            EXPECT_EQ(LOWORD(r.wParam), r.hwnd == a ? WA_ACTIVE : WA_INACTIVE);
        }
    }
    EXPECT_EQ(GetFocus(), a);
}

TEST_F(Input, AClickActivatesWithClickActiveAfterMouseActivate) {
    HWND a = topLevel("a", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND b = topLevel("b", WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
    HWND inA = child(a, 1, {10, 10, 50, 50});
    ASSERT_EQ(GetActiveWindow(), b);
    // The button calls take no position, so the pointer is put in place first: (20, 20) lies in
    // the child, which covers 10 to 50 of window a. The move's own messages are then forgotten.
    lyra::injectMouseMove({20, 20});
    drain();
    received().clear();
    lyra::injectMouseButton(lyra::MouseButton::Left, true);
    lyra::injectMouseButton(lyra::MouseButton::Left, false);
    drain();
    EXPECT_EQ(GetActiveWindow(), a);
    auto order = sequence({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN, WM_LBUTTONUP});
    // At least five, not exactly: WM_ACTIVATE alone goes to both the old window and the new one.
    ASSERT_GE(order.size(), 5u);
    // The question goes to the window under the pointer, here the child, although it is the
    // top-level window a that becomes active.
    EXPECT_EQ(order.front(), (std::pair<HWND, UINT>{inA, WM_MOUSEACTIVATE}));
    for (const Received& r : received()) {
        if (r.message == WM_ACTIVATE && r.hwnd == a) {
            EXPECT_EQ(LOWORD(r.wParam), WA_CLICKACTIVE);
        }
    }
    constexpr UINT kClick[] = {WM_LBUTTONDOWN, WM_LBUTTONUP};
    EXPECT_TRUE(gotInOrder(inA, kClick));
}

TEST_F(Input, NoActivateWindowsAndEatenClicks) {
    HWND a = topLevel("a", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    // Created without WS_VISIBLE, so that showing it is a step of its own and can be seen to leave
    // the activation with a.
    HWND shown = topLevel("na", WS_POPUP, {200, 0, 300, 100}, kRecording, WS_EX_NOACTIVATE);
    ShowWindow(shown, SW_SHOW);
    EXPECT_EQ(GetActiveWindow(), a); // shown, never activated
    lyra::injectClick({250, 50});
    drain();
    EXPECT_EQ(GetActiveWindow(), a);

    HWND b = topLevel("b", WS_POPUP | WS_VISIBLE, {400, 0, 500, 100});
    // Makes sure a is active before the click, so that the change to b can only come from the
    // click.
    SetActiveWindow(a);
    // Gives b a prepared answer to WM_MOUSEACTIVATE: take the activation but drop the click. Hence
    // b must become active and still get no WM_LBUTTONDOWN.
    answers().push_back({b, WM_MOUSEACTIVATE, MA_ACTIVATEANDEAT});
    received().clear();
    lyra::injectClick({450, 50});
    drain();
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_TRUE(messages(b, {WM_LBUTTONDOWN}).empty());
}

TEST_F(Input, MouseGoesToTheCaptureAndNeverToADisabledWindow) {
    HWND top = topLevel("m", WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    HWND a = child(top, 1, {0, 0, 50, 50});
    SetCapture(a);
    received().clear();
    // (150, 160) is outside the 50 by 50 child but inside its parent, so only the capture can
    // bring the move to the child.
    lyra::injectMouseMove({150, 160});
    drain();
    ASSERT_EQ(messages(a, {WM_MOUSEMOVE}).size(), 1u);
    for (const Received& r : received()) {
        if (r.message == WM_MOUSEMOVE) {
            // The child's corner is at screen (0, 0), so client x equals screen x. It is not
            // clipped to the child's width of 50.
            EXPECT_EQ(GET_X_LPARAM(r.lParam), 150); // client coordinates, even outside
        }
    }
    ReleaseCapture();

    EnableWindow(top, FALSE);
    received().clear();
    // The count runs on across clicks, so the test compares with its value just before. The click
    // on the disabled window must add exactly one beep.
    const int beeps = lyra::beepCount();
    lyra::injectClick({20, 20});
    drain();
    EXPECT_TRUE(messages(nullptr, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_NCLBUTTONDOWN}).empty());
    EXPECT_EQ(lyra::beepCount(), beeps + 1);
}

TEST_F(Input, DoubleClicksOnlyForClassesThatAskForThem) {
    HWND plain = topLevel("p", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    HWND dbl = topLevel("d", WS_POPUP | WS_VISIBLE, {200, 0, 300, 100}, kRecordingDbl);
    // Both windows get the same two clicks. The first click on dbl does not pair with the last one
    // on plain, as it is on another window.
    for (HWND w : {plain, dbl}) {
        const POINT at = w == plain ? POINT{50, 50} : POINT{250, 50};
        lyra::injectClick(at);
        // The clock is moved by hand, so the 100 ms gap, short enough for a double click, does not
        // depend on how fast the test runs.
        lyra::advanceClock(100);
        lyra::injectClick(at);
        drain();
    }
    constexpr UINT kButtonDowns[] = {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK};
    constexpr UINT kTwoClicks[] = {WM_LBUTTONDOWN, WM_LBUTTONDOWN};
    // The second press arrives as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN, not in addition to
    // it.
    constexpr UINT kDoubleClick[] = {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK};
    constexpr UINT kOneClick[] = {WM_LBUTTONDOWN};
    EXPECT_TRUE(sameSequence(messagesAmong(plain, kButtonDowns), kTwoClicks)) << "a class without CS_DBLCLKS";
    EXPECT_TRUE(sameSequence(messagesAmong(dbl, kButtonDowns), kDoubleClick));
    received().clear();
    lyra::advanceClock(1000); // too late for a double click
    lyra::injectClick({250, 50});
    drain();
    EXPECT_TRUE(sameSequence(messagesAmong(dbl, kButtonDowns), kOneClick));
}

TEST_F(Input, KeyMessagesCarryTheCompleteLParam) {
    HWND top = topLevel();
    SetFocus(top);
    drainAndForget();
    struct Case {
        const char* what;
        UINT vk;
        bool down;
        UINT message;
        DWORD lParam;
    };
    // The rows run in order and build on each other's key state: "A repeated" needs A still held
    // from the row before. Take 0xC1500001: the low word is the repeat count 1, 0x50 the scan
    // code, 0x01 above it the extended key, and 0xC0 says it was down and is now released. The Alt
    // bit is 0x20 in the top byte. It is set in 0xE0210001, F released while Alt is held, but not
    // when Alt itself goes up, 0xC0380001.
    const Case cases[] = {
        {"A pressed", 'A', true, WM_KEYDOWN, 0x001E0001},
        {"A repeated", 'A', true, WM_KEYDOWN, 0x401E0001},
        {"A released", 'A', false, WM_KEYUP, 0xC01E0001},
        {"gray Down pressed", VK_DOWN, true, WM_KEYDOWN, 0x01500001},
        {"gray Down released", VK_DOWN, false, WM_KEYUP, 0xC1500001},
        {"keypad 2", VK_NUMPAD2, true, WM_KEYDOWN, 0x00500001},
        {"Alt pressed", VK_MENU, true, WM_SYSKEYDOWN, 0x20380001},
        {"Alt+F", 'F', true, WM_SYSKEYDOWN, 0x20210001},
        {"F up under Alt", 'F', false, WM_SYSKEYUP, 0xE0210001},
        {"Alt released", VK_MENU, false, WM_SYSKEYUP, 0xC0380001},
        {"F10 alone", VK_F10, true, WM_SYSKEYDOWN, 0x00440001},
    };
    for (const Case& c : cases) {
        injectKey(c.vk, c.down);
        auto keys = takeKeys();
        // An ASSERT, because keys[0] is read next. It also proves that one key change queues
        // exactly one message.
        ASSERT_EQ(keys.size(), 1u) << c.what;
        EXPECT_EQ(keys[0].message, c.message) << c.what;
        EXPECT_EQ(keys[0].wParam, c.vk) << c.what;
        EXPECT_EQ(static_cast<DWORD>(keys[0].lParam), c.lParam) << c.what;
    }
    // The last row left F10 pressed. It is released here and its message taken, so that neither
    // stays behind.
    injectKey(VK_F10, false);
    takeKeys();
}

TEST_F(Input, TranslateMessageMakesCharactersWithShiftCapsAndAlt) {
    HWND top = topLevel();
    SetFocus(top);
    drainAndForget();
    // Presses the key with its modifiers and empties the whole queue. TranslateMessage posts the
    // character message, which a later turn of the same loop picks up. Nothing is dispatched, so
    // the window does not see the keys.
    auto typed = [&](std::initializer_list<UINT> modifiers, UINT vk) {
        injectKeyPress(vk, modifiers);
        std::vector<std::pair<UINT, WPARAM>> chars;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR)
                chars.emplace_back(msg.message, msg.wParam);
        }
        return chars;
    };
    using C = std::vector<std::pair<UINT, WPARAM>>;
    EXPECT_EQ(typed({}, 'A'), (C{{WM_CHAR, 'a'}}));
    EXPECT_EQ(typed({VK_SHIFT}, 'A'), (C{{WM_CHAR, 'A'}}));
    EXPECT_EQ(typed({VK_SHIFT}, '1'), (C{{WM_CHAR, '!'}}));
    // Control turns a letter into its control character: 'C' is 0x43, less 0x40 gives 3.
    EXPECT_EQ(typed({VK_CONTROL}, 'C'), (C{{WM_CHAR, 3}}));
    EXPECT_EQ(typed({VK_MENU}, 'R'), (C{{WM_SYSCHAR, 'r'}}));
    EXPECT_EQ(typed({}, VK_DOWN), C{});
    // Only queued here. The next typed() call takes it ahead of its own key, so Caps Lock is on by
    // the time 'A' is translated.
    injectKeyPress(VK_CAPITAL);
    EXPECT_EQ(typed({}, 'A'), (C{{WM_CHAR, 'A'}}));
    // Shift under Caps Lock gives the small letter again.
    EXPECT_EQ(typed({VK_SHIFT}, 'A'), (C{{WM_CHAR, 'a'}}));
    // Turns Caps Lock off again. The drain matters, since the thread's lock state changes only
    // when the message is taken.
    injectKeyPress(VK_CAPITAL);
    drain();
}

TEST_F(Input, KeyStateFollowsTheMessagesTakenAndTogglesLocks) {
    HWND top = topLevel();
    SetFocus(top);
    drainAndForget();
    // The lock may be on or off at the start, so the checks below compare with this value instead
    // of a fixed one. The low bit is the toggle, while a negative result means the key is held.
    const bool numLock = (GetKeyState(VK_NUMLOCK) & 1) != 0;
    injectKey(VK_SHIFT, true);
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0); // the device state moves at once
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);      // the thread's when the message is taken
    drain();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_LSHIFT), 0);
    injectKey(VK_SHIFT, false);
    injectKeyPress(VK_NUMLOCK);
    drain();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ((GetKeyState(VK_NUMLOCK) & 1) != 0, !numLock);
    // A second press must toggle it back, which also leaves the lock as the test found it.
    injectKeyPress(VK_NUMLOCK);
    drain();
    EXPECT_EQ((GetKeyState(VK_NUMLOCK) & 1) != 0, numLock);
}

TEST_F(Input, KeypadKeysNavigateWhileNumLockIsOff) {
    HWND top = topLevel();
    SetFocus(top);
    drainAndForget();
    BYTE keys[256];
    // Reads the full table first, since SetKeyboardState replaces all 256 keys. Only the entry for
    // Num Lock is meant to change.
    GetKeyboardState(keys);
    keys[VK_NUMLOCK] = 0; // off
    SetKeyboardState(keys);
    // The scan code alone does not settle the key: 0x50 is VK_DOWN while Num Lock is off and
    // VK_NUMPAD2 while it is on.
    lyra::injectKeyScan(0, 0x50, false, true); // keypad 2, as the device reports it
    auto msgs = takeKeys();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].wParam, static_cast<WPARAM>(VK_DOWN));
    EXPECT_EQ(msgs[0].lParam & (1 << 24), 0); // not the gray key
    // Released before Num Lock changes, so that the next press is a new one and not a repeat of
    // this.
    lyra::injectKeyScan(0, 0x50, false, false);
    takeKeys();
    keys[VK_NUMLOCK] = 1;
    SetKeyboardState(keys);
    lyra::injectKeyScan(0, 0x50, false, true);
    msgs = takeKeys();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].wParam, static_cast<WPARAM>(VK_NUMPAD2));
    lyra::injectKeyScan(0, 0x50, false, false);
    takeKeys();
}

TEST_F(Input, KeyNamesAreTheUsLayoutsNames) {
    for (const KeyNameCase& c : kKeyNameCases) {
        const UINT scan = MapVirtualKey(c.vk, MAPVK_VK_TO_VSC);
        ASSERT_NE(scan, 0u) << c.name;
        char name[31];
        // Builds the part of a key message's lParam that the name depends on. Down has scan code
        // 0x50: with the extended bit this is 0x01500000, "Down", and without it 0x00500000, "Num
        // 2".
        const LONG lParam = static_cast<LONG>((scan << 16) | (c.extended ? 1u << 24 : 0u));
        EXPECT_GT(GetKeyNameText(lParam, name, sizeof name), 0) << c.name;
        EXPECT_STREQ(name, c.name);
    }
    EXPECT_EQ(MapVirtualKey(VK_DIVIDE, MAPVK_VK_TO_VSC), 0x35u);
    EXPECT_EQ(MapVirtualKey(0x2A, MAPVK_VSC_TO_VK), static_cast<UINT>(VK_SHIFT));
    // The plain mapping gives VK_SHIFT for a shift key. The _EX one tells right from left.
    EXPECT_EQ(MapVirtualKey(0x36, MAPVK_VSC_TO_VK_EX), static_cast<UINT>(VK_RSHIFT));
    // Room for two characters and the closing null. The returned length leaves out the null, so a
    // cut-off "Backspace" counts 2.
    char shortName[3];
    EXPECT_EQ(GetKeyNameText(static_cast<LONG>(0x0E0000), shortName, sizeof shortName), 2); // truncated
}

// Swaps in a layout that knows only the A key. Caps Lock then has neither a scan code nor a name,
// and both calls answer 0.
TEST_F(Input, ALayoutWithoutAKeyGivesNoScanCode) {
    const lyra::KeyEntry keys[] = {{0x1E, false, 'A', 0, "A", 'a', 'A'}};
    const lyra::KeyboardLayout noCapsLock{keys};
    lyra::setKeyboardLayout(&noCapsLock);
    EXPECT_EQ(MapVirtualKey(VK_CAPITAL, MAPVK_VK_TO_VSC), 0u);
    EXPECT_EQ(MapVirtualKey('A', MAPVK_VK_TO_VSC), 0x1Eu);
    char name[31];
    EXPECT_EQ(GetKeyNameText(0x3A0000, name, sizeof name), 0);
    // The layout set above is a local object, so it must be taken out before the test returns. The
    // checks before this are EXPECTs, which let the test get here even when they fail. Null brings
    // the default layout back, where Caps Lock is 0x3A again.
    lyra::setKeyboardLayout(nullptr);
    EXPECT_EQ(MapVirtualKey(VK_CAPITAL, MAPVK_VK_TO_VSC), 0x3Au);
}

TEST_F(Input, KeysWithoutFocusGoToTheActiveWindowAsSystemKeys) {
    HWND top = topLevel();
    // The window stays active but nothing has the focus. The key then goes to the active window as
    // WM_SYSKEYDOWN, though Alt is not held.
    SetFocus(nullptr);
    drainAndForget();
    injectKey('K', true);
    auto keys = takeKeys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].hwnd, top);
    EXPECT_EQ(keys[0].message, static_cast<UINT>(WM_SYSKEYDOWN));
    injectKey('K', false);
    takeKeys();
}

namespace {

// A child that takes the capture when pressed, as a slider or a button does.
LRESULT capturingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_LBUTTONDOWN)
        SetCapture(hwnd);
    else if (message == WM_LBUTTONUP)
        ReleaseCapture();
    return recordingProc(hwnd, message, wParam, lParam);
}

HWND capturingChild(HWND parent, RECT r) {
    // The class is registered on the first call only, as a function's static is initialised once.
    // Registering the same name again would fail.
    static const bool registered = [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = capturingProc;
        wc.lpszClassName = "CapturingChild";
        RegisterClass(&wc);
        return true;
    }();
    (void)registered;
    // The rectangle holds edges while the call wants a size: {10, 10, 60, 60} becomes 50 by 50 at
    // (10, 10).
    return CreateWindowEx(0, "CapturingChild", "", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                          r.bottom - r.top, parent, nullptr, nullptr, nullptr);
}

} // namespace

// Input given faster than the program takes it is routed as it is taken:
// what a message does (capture, focus) decides where the next one goes.
TEST_F(Input, InputQueuedBeforeAnyIsTakenIsRoutedInOrder) {
    HWND top = topLevel("m", WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
    HWND thumb = capturingChild(top, {10, 10, 60, 60});
    lyra::injectMouseMove({30, 30});
    drain();
    received().clear();
    // All three are queued before any is taken. If the target were chosen when the input is given,
    // the move and the release would go to the parent, because the capture starts only when the
    // press is handled.
    lyra::injectMouseButton(lyra::MouseButton::Left, true);
    lyra::injectMouseMove({200, 150}); // off the child, over its parent
    lyra::injectMouseButton(lyra::MouseButton::Left, false);
    drain();
    // The press took the capture, so the move and the release follow it.
    const Step drag[] = {{thumb, WM_LBUTTONDOWN}, {thumb, WM_MOUSEMOVE}, {thumb, WM_LBUTTONUP}};
    EXPECT_TRUE(sameSequence<Step>(sequence({WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}), drag));
    EXPECT_TRUE(messages(top, {WM_MOUSEMOVE, WM_LBUTTONUP}).empty());

    // Without a capture, a move's WM_SETCURSOR comes after the press before it.
    ReleaseCapture();
    HWND plain = child(top, 2, {100, 10, 150, 60});
    lyra::injectMouseMove({120, 30});
    drain();
    received().clear();
    lyra::injectMouseButton(lyra::MouseButton::Left, true);
    // Still inside the child, which covers x 100 to 150 and y 10 to 60, so all three messages have
    // the same target without a capture.
    lyra::injectMouseMove({125, 35});
    lyra::injectMouseButton(lyra::MouseButton::Left, false);
    drain();
    // The other messages get 0 as their second value, because the high word of their lParam is a y
    // coordinate.
    std::vector<std::pair<UINT, UINT>> seen; // (message, the mouse message of a WM_SETCURSOR)
    for (const Received& r : received())
        if (r.hwnd == plain && (r.message == WM_SETCURSOR || r.message == WM_LBUTTONDOWN || r.message == WM_MOUSEMOVE ||
                                r.message == WM_LBUTTONUP))
            seen.emplace_back(r.message, r.message == WM_SETCURSOR ? HIWORD(r.lParam) : 0u);
    // Each mouse message directly follows the WM_SETCURSOR that names it, so the cursor question
    // is put as each input is taken.
    const std::vector<std::pair<UINT, UINT>> expected = {{WM_SETCURSOR, WM_LBUTTONDOWN}, {WM_LBUTTONDOWN, 0},
                                                         {WM_SETCURSOR, WM_MOUSEMOVE},   {WM_MOUSEMOVE, 0},
                                                         {WM_SETCURSOR, WM_LBUTTONUP},   {WM_LBUTTONUP, 0}};
    EXPECT_EQ(seen, expected);
}

TEST_F(Input, KeysTypedRightAfterAClickGoToWhatTheClickFocused) {
    HWND top = topLevel("k", WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
    // Holds the focus at first and so would catch the keys if they were routed before the click
    // took effect.
    HWND other = child(top, 1, {10, 100, 60, 150});
    HWND edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, top, nullptr, nullptr,
                               nullptr);
    SetFocus(other);
    drainAndForget();
    // (50, 20) is inside the edit field. The click and both keys wait in the queue together until
    // the drain, and the field takes the focus when it handles the press.
    lyra::injectClick({50, 20});
    injectKeyPress('4');
    injectKeyPress('2');
    drain();
    EXPECT_EQ(GetFocus(), edit);
    char text[16] = {};
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "42");
    EXPECT_TRUE(messages(other, {WM_KEYDOWN, WM_CHAR}).empty());
}

TEST_F(Input, CharactersComeRightAfterTheirKeysWhenTypingIsAhead) {
    HWND top = topLevel("t", WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
    HWND edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, top, nullptr, nullptr,
                               nullptr);
    SetFocus(edit);
    // Empties the queue before typing, so that the keys below are all that waits when the next
    // drain starts.
    drain();
    // Step by step the text is "1", "12", then Home puts the caret in front, "312", End moves it
    // back, and Backspace leaves "31". If the characters came only after all the waiting keys,
    // Home and End would act on an empty field and the result would be "12".
    for (UINT vk : {UINT('1'), UINT('2'), UINT(VK_HOME), UINT('3'), UINT(VK_END), UINT(VK_BACK)})
        injectKeyPress(vk);
    drain();
    char text[16] = {};
    GetWindowText(edit, text, sizeof text);
    EXPECT_STREQ(text, "31");
}
