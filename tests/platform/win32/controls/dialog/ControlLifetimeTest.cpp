// A parent may destroy a control from inside any notification the control
// sends it (a dialog closing on a click, a page replacing its controls); the
// control must not touch its state afterwards. The sanitizer build is what
// catches a control that does.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/WindowFixture.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace {

// Puts one control after another under a parent whose window procedure destroys it in the middle
// of a notification, then lets input and timers run on to see that nothing of the control is still
// at work. The table gives each case its control, its preparation and the input that makes it
// speak. The test loop creates and fills the control, arms the trap through doomed() and
// doomedAt(), and injects the input; destroyingParentProc springs the trap and disarms it. Arming
// has to come after filling and draining, or a message from the preparation could set it off.
HWND& doomed() {
    static HWND control = nullptr;
    return control;
}
// The code it is destroyed at (of WM_COMMAND, of a scroll message or of
// WM_NOTIFY); none: the first word of any kind.
std::optional<UINT>& doomedAt() {
    static std::optional<UINT> code;
    return code;
}

// Destroys the doomed control at the first word it sends.
LRESULT destroyingParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The three kinds of message carry the sender and the code in different places, so both are
    // first brought into one form. For other messages the sender stays null and they go on to
    // DefWindowProc.
    HWND from = nullptr;
    UINT code = 0;
    if (message == WM_COMMAND) {
        from = reinterpret_cast<HWND>(lParam);
        code = HIWORD(wParam);
    } else if (message == WM_HSCROLL || message == WM_VSCROLL) {
        // A window's own scroll bars send a null handle here, which leaves the sender null and the
        // message untouched; a scroll bar control passes its handle.
        from = reinterpret_cast<HWND>(lParam);
        code = LOWORD(wParam);
    } else if (message == WM_NOTIFY && lParam) {
        from = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
        code = reinterpret_cast<const NMHDR*>(lParam)->code;
    }
    // A message with another code loses its sender and is handled by default, so the control lives
    // on until the wanted one. BN_CLICKED is 0, which is why "no code" needs an empty optional and
    // cannot be a zero.
    if (doomedAt() && code != *doomedAt())
        from = nullptr;
    if (from && from == doomed() && IsWindow(from)) {
        // Disarmed before the call, because DestroyWindow can make the control send its parent
        // more messages, and those would come back in here and destroy it a second time.
        doomed() = nullptr;
        DestroyWindow(from);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

class ControlLifetime : public lyra::test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // SetUp runs for each test but a class name can be registered just once in the process, so
        // a static initializer does it the first time.
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = destroyingParentProc;
            wc.lpszClassName = "DestroyingParent";
            // Win32 takes a system colour as its index plus one, since a zero means no background
            // brush at all.
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
            RegisterClass(&wc);
            return true;
        }();
        (void)registered;
        parent_ = topLevel("parent", WS_POPUP | WS_VISIBLE, {0, 0, 500, 400}, "DestroyingParent");
        drain();
    }
    void TearDown() override {
        // Comes before the base class clears up, so that a notification sent while windows are
        // being taken down cannot spring the trap.
        doomed() = nullptr;
        WindowTest::TearDown();
    }

    HWND parent_ = nullptr;
};

// One control to destroy. The style is added to the common child styles, and the rectangle is
// given by its edges in the parent, so {10, 10, 110, 40} makes a control 100 wide and 30 high.
// fill runs before the trap is armed, act after it.
struct Case {
    const char* name;
    const char* cls;
    DWORD style;
    RECT rect;
    std::function<void(HWND)> fill;
    std::function<void(HWND)> act;         // by injected input
    std::optional<UINT> at = std::nullopt; // see doomedAt
};

// The cases give points inside the control, while injected input is placed on the screen.
POINT at(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

// The message is a parameter because list boxes and combo boxes add strings by different ones,
// LB_ADDSTRING and CB_ADDSTRING.
void addStrings(HWND h, UINT message) {
    for (const char* s : {"one", "two", "three"})
        SendMessage(h, message, 0, reinterpret_cast<LPARAM>(s));
}

} // namespace

TEST_F(ControlLifetime, AControlDestroyedByItsParentInANotificationStopsThere) {
    // The coordinates are captured by value, as the returned function runs long after this call
    // has ended. The screen point is worked out when it runs, once the control exists.
    auto clickAt = [](int x, int y) { return [=](HWND h) { lyra::injectClick(at(h, x, y)); }; };
    // Keys go to the window with the focus, so it is set first. The trap is already armed by then:
    // in a case without a code, a notification about the focus counts as the first word.
    auto key = [](UINT vk) {
        return [=](HWND h) {
            SetFocus(h);
            lyra::injectKeyPress(vk);
        };
    };
    auto none = [](HWND) {};
    const Case cases[] = {
        {"push button by mouse", "Button", BS_PUSHBUTTON, {10, 10, 110, 40}, none, clickAt(50, 15)},
        {"check box by space", "Button", BS_AUTOCHECKBOX, {10, 10, 110, 40}, none, key(VK_SPACE)},
        {"radio by mouse", "Button", BS_AUTORADIOBUTTON | BS_NOTIFY, {10, 10, 110, 40}, none, clickAt(20, 15)},
        {"edit typed into", "Edit", WS_BORDER, {10, 10, 200, 34}, none, key('7')},
        {"list box by mouse",
         "ListBox",
         LBS_NOTIFY | WS_BORDER | WS_VSCROLL,
         {10, 10, 200, 120},
         [](HWND h) { addStrings(h, LB_ADDSTRING); },
         clickAt(30, 20)},
        {"list box by keys",
         "ListBox",
         LBS_NOTIFY | WS_BORDER,
         {10, 10, 200, 120},
         [](HWND h) { addStrings(h, LB_ADDSTRING); },
         key(VK_DOWN)},
        {"combo box opened",
         "ComboBox",
         CBS_DROPDOWNLIST,
         {10, 10, 200, 200},
         [](HWND h) { addStrings(h, CB_ADDSTRING); },
         clickAt(180, 10)},
        {"combo box item chosen by mouse",
         "ComboBox",
         CBS_DROPDOWNLIST,
         {10, 10, 200, 200},
         [](HWND h) { addStrings(h, CB_ADDSTRING); },
         [](HWND h) {
             // Opens the list. CBN_DROPDOWN does not spring the trap, because this case waits for
             // CBN_SELCHANGE.
             lyra::injectClick(at(h, 180, 10));
             // The opening click has to be dispatched before the next is injected, for until then
             // there is no list to receive it.
             MSG msg;
             while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
                 DispatchMessage(&msg);
             // The list drops from the lower edge of the field, so a point a few pixels under that
             // edge is on its first row. No item was selected after filling, which makes the first
             // one a real change with a CBN_SELCHANGE to send.
             RECT field{};
             GetWindowRect(h, &field);
             lyra::injectClick({field.left + 20, field.bottom + 6}); // the first item, just below
         },
         CBN_SELCHANGE},
        {"combo box by keys",
         "ComboBox",
         CBS_DROPDOWNLIST,
         {10, 10, 200, 200},
         [](HWND h) { addStrings(h, CB_ADDSTRING); },
         key(VK_DOWN)},
        {"scroll bar arrow",
         "ScrollBar",
         SBS_HORZ,
         {10, 10, 200, 27},
         [](HWND h) { SetScrollRange(h, SB_CTL, 0, 10, FALSE); },
         clickAt(185, 8)},
        {"trackbar by mouse", TRACKBAR_CLASS, TBS_NOTICKS, {10, 10, 300, 40}, none, clickAt(250, 15)},
        {"trackbar by keys", TRACKBAR_CLASS, TBS_NOTICKS, {10, 10, 300, 40}, none, key(VK_RIGHT)},
        {"up-down by mouse",
         UPDOWN_CLASS,
         0,
         {10, 10, 30, 50},
         [](HWND h) { SendMessage(h, UDM_SETRANGE32, 0, 10); },
         clickAt(10, 5)},
        {"up-down by mouse, at its scroll message",
         UPDOWN_CLASS,
         0,
         {10, 10, 30, 50},
         [](HWND h) { SendMessage(h, UDM_SETRANGE32, 0, 10); },
         clickAt(10, 5),
         SB_THUMBPOSITION},
        {"up-down by keys, at its scroll message",
         UPDOWN_CLASS,
         UDS_ARROWKEYS,
         {10, 10, 30, 50},
         [](HWND h) { SendMessage(h, UDM_SETRANGE32, 0, 10); },
         key(VK_UP),
         SB_THUMBPOSITION},
        {"up-down by keys",
         UPDOWN_CLASS,
         UDS_ARROWKEYS,
         {10, 10, 30, 50},
         [](HWND h) { SendMessage(h, UDM_SETRANGE32, 0, 10); },
         key(VK_UP)},
        {"hot key typed", HOTKEY_CLASS, WS_BORDER, {10, 10, 200, 34}, none, key('A')},
        {"list view by mouse",
         WC_LISTVIEW,
         LVS_REPORT | LVS_SINGLESEL,
         {10, 10, 300, 200},
         [](HWND h) {
             // A report view lays its rows out in columns and shows none without one. The text
             // members are not const although inserting just reads them, hence the casts.
             LVCOLUMN c{};
             c.mask = LVCF_WIDTH | LVCF_TEXT;
             c.cx = 200;
             c.pszText = const_cast<LPSTR>("Name");
             SendMessage(h, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&c));
             for (int i = 0; i < 3; ++i) {
                 LVITEM it{};
                 it.mask = LVIF_TEXT;
                 it.iItem = i;
                 it.pszText = const_cast<LPSTR>("row");
                 SendMessage(h, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it));
             }
         },
         clickAt(40, 40)},
        {"trackbar dragged",
         TRACKBAR_CLASS,
         TBS_NOTICKS,
         {10, 10, 300, 40},
         none,
         [](HWND h) {
             // The thumb's place is asked for and not assumed. It is then pressed in its middle,
             // pulled 60 pixels to the right and let go; TB_THUMBPOSITION belongs to the release,
             // so the control dies at the end of a drag and not during its tracking messages.
             RECT thumb{};
             SendMessage(h, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
             POINT p = at(h, (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
             lyra::injectMouseMove(p);
             lyra::injectMouseButton(lyra::MouseButton::Left, true);
             lyra::injectMouseMove({p.x + 60, p.y});
             lyra::injectMouseButton(lyra::MouseButton::Left, false);
         },
         TB_THUMBPOSITION},
        {"list view by keys, at a row losing its selection",
         WC_LISTVIEW,
         LVS_REPORT | LVS_SINGLESEL,
         {10, 10, 300, 200},
         [](HWND h) {
             LVCOLUMN c{};
             c.mask = LVCF_WIDTH;
             c.cx = 200;
             SendMessage(h, LVM_INSERTCOLUMN, 0, reinterpret_cast<LPARAM>(&c));
             for (int i = 0; i < 3; ++i) {
                 LVITEM it{};
                 it.mask = LVIF_TEXT;
                 it.iItem = i;
                 it.pszText = const_cast<LPSTR>("row");
                 SendMessage(h, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&it));
             }
             // Row 0 starts selected and focused, set before the trap is armed. In a
             // single-selection list Down must then take the selection from row 0 and give it to
             // row 1, and the first LVN_ITEMCHANGED arrives while that move is under way.
             LVITEM state{};
             state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
             SendMessage(h, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
         },
         key(VK_DOWN),
         LVN_ITEMCHANGED},
        {"toolbar button",
         TOOLBARCLASSNAME,
         TBSTYLE_FLAT,
         {0, 0, 300, 30},
         [](HWND h) {
             // The toolbar must be told the size of TBBUTTON before any button is added, since it
             // reads the array by that size.
             SendMessage(h, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
             TBBUTTON b[2]{};
             b[0].idCommand = 100;
             // The array starts zeroed, which would leave the buttons disabled and deaf to the
             // click.
             b[0].fsState = TBSTATE_ENABLED;
             b[1].idCommand = 101;
             b[1].fsState = TBSTATE_ENABLED;
             SendMessage(h, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(b));
         },
         clickAt(10, 10)},
        {"toolbar button, at its command",
         TOOLBARCLASSNAME,
         TBSTYLE_FLAT,
         {0, 0, 300, 30},
         [](HWND h) {
             SendMessage(h, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
             TBBUTTON b[2]{};
             b[0].idCommand = 100;
             b[0].fsState = TBSTATE_ENABLED;
             // A check button also has a state to turn over on a click, so there is more of the
             // control's own data in use round the command it sends.
             b[0].fsStyle = BTNS_CHECK;
             b[1].idCommand = 101;
             b[1].fsState = TBSTATE_ENABLED;
             SendMessage(h, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(b));
         },
         clickAt(10, 10),
         BN_CLICKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND h = CreateWindowEx(0, c.cls, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | c.style, c.rect.left, c.rect.top,
                                c.rect.right - c.rect.left, c.rect.bottom - c.rect.top, parent_,
                                reinterpret_cast<HMENU>(1), nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        c.fill(h);
        drain();
        // Armed as late as possible: the messages of creation and filling have been drained by
        // now.
        doomed() = h;
        doomedAt() = c.at;
        c.act(h);
        // Delivers what act injected; for mouse and key cases the destruction normally happens in
        // here.
        drain();
        lyra::advanceClock(2000); // any timer the control left behind
        drain();
        // The window being gone is the proof that the expected notification came at all. Without
        // this check a control that stayed silent would pass.
        EXPECT_FALSE(IsWindow(h)) << "it never told its parent";
        doomed() = nullptr;
        doomedAt().reset();
        // After a failed case the control is still there; it is removed so that it does not lie
        // under the next case's clicks.
        if (IsWindow(h))
            DestroyWindow(h);
        // A control destroyed between press and release may have held the capture, and the next
        // case must start without it.
        ReleaseCapture();
        drain();
    }
}
