// Buttons driven by the mouse and the keyboard: clicks, checks, states,
// owner drawing and what the user sees of them.

#include <vector>

#include "platform/win32/controls/DialogFixture.h"

using namespace lyra::test;
using lyra::injectClick;
using lyra::injectKeyPress;
using lyra::injectMouseButton;
using lyra::injectMouseMove;
using lyra::MouseButton;

namespace {

// Makes buttons on a recording parent, injects mouse and key input at screen points, and checks
// the notifications in the log, the state the button answers to messages, or the pixels on the
// screen. Injected input does nothing until the queue is dispatched, so a drain, or pixelAt, which
// drains by itself, stands between an input and its check. button() empties the log, so a button
// is made before the input whose notifications count.
class Button : public ControlTest {
protected:
    // button() and notifications() both go by this member, so a test can put a parent of its own
    // here before making its buttons.
    HWND parent = nullptr;
    void SetUp() override {
        ControlTest::SetUp();
        parent = topLevel("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
        drainAndForget();
    }
    HWND button(DWORD style, const char* text = "Button", int id = 7, RECT r = {20, 20, 140, 50}) {
        HWND b = CreateWindowEx(0, "Button", text, style | WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                                nullptr);
        drainAndForget();
        return b;
    }
    // The BN_* codes the parent got from the control, in order.
    std::vector<WORD> notifications(HWND control) {
        std::vector<WORD> out;
        for (const Received& r : received())
            if (r.hwnd == parent && r.message == WM_COMMAND && reinterpret_cast<HWND>(r.lParam) == control)
                out.push_back(HIWORD(r.wParam));
        return out;
    }
};

TEST_F(Button, AClickNotifiesTheParentOnRelease) {
    HWND b = button(BS_PUSHBUTTON);
    const POINT c = centreOf(b);
    // injectMouseButton takes no position, so the cursor has to be over the button first.
    injectMouseMove(c);
    injectMouseButton(MouseButton::Left, true);
    drain();
    // The state also carries other bits, such as the focus, so only the pushed bit is compared.
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, static_cast<LRESULT>(BST_PUSHED));
    EXPECT_TRUE(notifications(b).empty());
    EXPECT_EQ(GetFocus(), b);
    injectMouseButton(MouseButton::Left, false);
    drain();
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
    EXPECT_EQ(notifications(b), std::vector<WORD>{BN_CLICKED});
}

TEST_F(Button, ReleasingOutsideIsNoClick) {
    HWND b = button(BS_PUSHBUTTON);
    injectMouseMove(centreOf(b));
    injectMouseButton(MouseButton::Left, true);
    drain(); // the button takes the capture
    // The button is 120 wide, so its edge is 60 from the centre and 200 more is well outside. The
    // capture still brings the move to the button.
    injectMouseMove(POINT{centreOf(b).x + 200, centreOf(b).y});
    drain();
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "drawn up while the mouse is outside";
    // The release still goes to the button, but ends the press without a click because the cursor
    // is outside.
    injectMouseButton(MouseButton::Left, false);
    drain();
    EXPECT_TRUE(notifications(b).empty());
}

TEST_F(Button, TheSpaceBarClicksOnItsRelease) {
    HWND b = button(BS_PUSHBUTTON);
    SetFocus(b);
    // Any message from taking the focus is dropped, so that only the key's own effects are in the
    // log.
    drainAndForget();
    lyra::injectKey(VK_SPACE, true);
    drain();
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, static_cast<LRESULT>(BST_PUSHED));
    EXPECT_TRUE(notifications(b).empty());
    lyra::injectKey(VK_SPACE, false);
    drain();
    EXPECT_EQ(notifications(b), std::vector<WORD>{BN_CLICKED});
}

// What one click does to each kind of button's check state.
TEST_F(Button, ClicksChangeTheCheckStateByKind) {
    struct Case {
        const char* kind;
        DWORD style;
        std::vector<LRESULT> afterEachClick;
    };
    // The auto kinds change their own check state. A plain BS_CHECKBOX leaves that to its parent,
    // which does nothing here, so it stays unchecked although each click is notified. The 3-state
    // kind goes round: checked, indeterminate, unchecked, checked.
    const Case cases[] = {
        {"check box (manual)", BS_CHECKBOX, {BST_UNCHECKED, BST_UNCHECKED}},
        {"auto check box", BS_AUTOCHECKBOX, {BST_CHECKED, BST_UNCHECKED, BST_CHECKED}},
        {"auto 3-state", BS_AUTO3STATE, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED, BST_CHECKED}},
        {"auto radio", BS_AUTORADIOBUTTON, {BST_CHECKED, BST_CHECKED}},
        {"push-like auto check box", BS_AUTOCHECKBOX | BS_PUSHLIKE, {BST_CHECKED, BST_UNCHECKED}},
        {"push button", BS_PUSHBUTTON, {BST_UNCHECKED}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        HWND b = button(c.style);
        for (LRESULT expected : c.afterEachClick) {
            injectClick(centreOf(b));
            drain();
            EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), expected);
        }
        EXPECT_EQ(notifications(b).size(), c.afterEachClick.size()) << "one BN_CLICKED per click";
        // A new child goes below its siblings, so a button left at this spot would cover the next
        // case's and take its clicks.
        DestroyWindow(b);
        received().clear();
    }
}

TEST_F(Button, SetCheckKeepsToWhatTheKindCanShow) {
    HWND two = button(BS_CHECKBOX);
    // A box with two states shows anything but unchecked as checked; only the 3-state kind below
    // keeps the third value, and a push button has no check at all.
    SendMessage(two, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(SendMessage(two, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
    HWND three = button(BS_3STATE, "x", 8, RECT{20, 60, 140, 90});
    SendMessage(three, BM_SETCHECK, BST_INDETERMINATE, 0);
    EXPECT_EQ(SendMessage(three, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_INDETERMINATE));
    HWND push = button(BS_PUSHBUTTON, "x", 9, RECT{20, 100, 140, 130});
    SendMessage(push, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), 0);
}

TEST_F(Button, DoubleClicksNotifyRadioAndOwnerDrawnButtons) {
    struct Case {
        DWORD style;
        bool notifies;
    };
    // Radio and owner-drawn buttons report double clicks by themselves; a push button does so only
    // with BS_NOTIFY.
    for (const Case c : {Case{BS_AUTORADIOBUTTON, true}, Case{BS_OWNERDRAW, true},
                         Case{BS_PUSHBUTTON | BS_NOTIFY, true}, Case{BS_PUSHBUTTON, false}}) {
        SCOPED_TRACE(c.style);
        HWND b = button(c.style);
        injectClick(centreOf(b));
        injectClick(centreOf(b)); // within the double-click time: a double click
        drain();
        const auto codes = notifications(b);
        // Only this one code is counted, since the clicks bring other codes into the log as well.
        EXPECT_EQ(std::count(codes.begin(), codes.end(), BN_DOUBLECLICKED), c.notifies ? 1 : 0);
        DestroyWindow(b);
        received().clear();
    }
}

TEST_F(Button, ADisabledButtonTakesNoClick) {
    HWND b = button(BS_AUTOCHECKBOX | WS_DISABLED);
    injectClick(centreOf(b));
    drain();
    // BM_CLICK is sent straight to the button, past the mouse input, so this checks that the
    // button itself heeds being disabled.
    SendMessage(b, BM_CLICK, 0, 0);
    EXPECT_TRUE(notifications(b).empty());
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0);
}

// An owner-drawn button asks its parent to draw it, telling what changed and
// the item's state.
struct DrawCall {
    UINT action;
    UINT state;
};
// The draw requests in the order they came. It is a global because the window procedure has no way
// to reach the running test.
std::vector<DrawCall> g_draws;
LRESULT drawingParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DRAWITEM) {
        const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (d->CtlType == ODT_BUTTON) {
            // The structure is valid only during the message, so its values are copied out.
            g_draws.push_back({d->itemAction, d->itemState});
            // The colour depends on the selected bit, which lets the pixel check at the end of the
            // test tell the pushed drawing from the other.
            FillRect(d->hDC, &d->rcItem,
                     GetSysColorBrush((d->itemState & ODS_SELECTED) ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        }
        return TRUE;
    }
    // This parent does not use recordingProc, so notifications() finds nothing for its buttons.
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(Button, OwnerDrawnButtonsReportActionAndState) {
    WNDCLASS wc{};
    wc.lpfnWndProc = drawingParentProc;
    wc.lpszClassName = "DrawingParent";
    RegisterClass(&wc);
    // The fixture's first parent stays alive under this one, which has the same rectangle and,
    // being newer, lies on top and gets the mouse input.
    parent = topLevel("drawing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400}, "DrawingParent");
    // This button is there to take the focus away from b later.
    HWND other = button(BS_PUSHBUTTON, "other", 8, RECT{200, 20, 260, 50});
    HWND b = button(BS_OWNERDRAW);
    drain();
    ASSERT_FALSE(g_draws.empty());
    // Showing the button may draw it more than once, so only the last request is checked.
    EXPECT_EQ(g_draws.back().action, ODA_DRAWENTIRE);
    EXPECT_EQ(g_draws.back().state, 0u);

    struct Expect {
        const char* what;
        std::function<void()> act;
        std::vector<DrawCall> draws;
    };
    // The steps build on each other and run in this order. A press first brings the focus and then
    // the selection, and each request carries the whole state of that moment, hence both bits in
    // the second. The focus has left before the button is disabled, so the last state is
    // ODS_DISABLED alone.
    const Expect steps[] = {
        {"press",
         [&] {
             injectMouseMove(centreOf(b));
             injectMouseButton(MouseButton::Left, true);
         },
         {{ODA_FOCUS, ODS_FOCUS}, {ODA_SELECT, ODS_SELECTED | ODS_FOCUS}}},
        {"release", [&] { injectMouseButton(MouseButton::Left, false); }, {{ODA_SELECT, ODS_FOCUS}}},
        {"focus away", [&] { SetFocus(other); }, {{ODA_FOCUS, 0}}},
        {"disabled", [&] { EnableWindow(b, FALSE); }, {{ODA_DRAWENTIRE, ODS_DISABLED}}},
    };
    for (const Expect& s : steps) {
        SCOPED_TRACE(s.what);
        g_draws.clear();
        s.act();
        drain();
        // The sizes must agree before the loop, which indexes both lists.
        ASSERT_EQ(g_draws.size(), s.draws.size());
        for (std::size_t i = 0; i < s.draws.size(); ++i) {
            EXPECT_EQ(g_draws[i].action, s.draws[i].action) << i;
            EXPECT_EQ(g_draws[i].state, s.draws[i].state) << i;
        }
    }
    // What the parent drew is what shows.
    EnableWindow(b, TRUE);
    // BM_SETSTATE pushes the button without the mouse, so the parent is asked to draw it selected.
    SendMessage(b, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(pixelAt(b, 5, 5), GetSysColor(COLOR_HIGHLIGHT));
}

// The look: raised when up, sunken when pushed or a push-like box is
// checked; the default button has a dark ring; a bitmap button shows its bitmap.
TEST_F(Button, TheFrameShowsTheState) {
    HWND plain = button(BS_PUSHBUTTON, "Plain", 1, RECT{20, 20, 120, 50});
    HWND def = button(BS_DEFPUSHBUTTON, "Default", 2, RECT{20, 60, 120, 90});
    HWND like = button(BS_AUTOCHECKBOX | BS_PUSHLIKE, "Like", 3, RECT{20, 100, 120, 130});
    EXPECT_EQ(pixelAt(plain, 0, 0), GetSysColor(COLOR_3DHILIGHT));
    // The button is 100 by 30, so (99, 29) is its bottom right pixel, where a raised frame is
    // darkest.
    EXPECT_EQ(pixelAt(plain, 99, 29), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(pixelAt(def, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(pixelAt(like, 0, 0), GetSysColor(COLOR_3DHILIGHT));
    injectClick(centreOf(like));
    EXPECT_EQ(pixelAt(like, 0, 0), GetSysColor(COLOR_3DSHADOW)) << "checked: sunken";
    SendMessage(plain, BM_SETSTATE, TRUE, 0);
    EXPECT_EQ(pixelAt(plain, 0, 0), GetSysColor(COLOR_3DDKSHADOW)) << "pushed";

    // Bitmap pixels hold red in the third byte, while the COLORREF compared below holds it in the
    // lowest.
    const DWORD red[4] = {0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000};
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, red);
    HWND image = button(BS_PUSHBUTTON | BS_BITMAP, "", 4, RECT{20, 140, 120, 170});
    SendMessage(image, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    EXPECT_EQ(SendMessage(image, BM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
    // Centred in 100 by 30, the 2 by 2 bitmap starts at ((100 - 2) / 2, (30 - 2) / 2) = (49, 14),
    // so (50, 15) is its last pixel.
    EXPECT_EQ(pixelAt(image, 50, 15), RGB(255, 0, 0));
    // The button does not take over the bitmap, so the test deletes it, and only after the button
    // that shows it is gone.
    DestroyWindow(image);
    DeleteObject(bitmap);
}

TEST_F(Button, ACheckBoxShowsItsMarkAndAFocusedOneItsFocusRectangle) {
    HWND box = button(BS_AUTOCHECKBOX, "Check", 1, RECT{20, 20, 140, 40});
    RECT r{};
    GetClientRect(box, &r);
    // The box is 13 pixels high and centred: with a height of 20 it starts at (20 - 13) / 2 = 3,
    // and the mark is looked for in row 10.
    const int boxTop = (r.bottom - 13) / 2;
    EXPECT_EQ(pixelAt(box, 6, boxTop + 7), GetSysColor(COLOR_WINDOW));
    injectClick(centreOf(box));
    EXPECT_EQ(pixelAt(box, 6, boxTop + 7), GetSysColor(COLOR_WINDOWTEXT)) << "the check mark";
    EXPECT_EQ(GetFocus(), box);
    // The focus rectangle: dots round the text, right of the box, gone with the focus.
    auto snapshot = [&] {
        // The pixels are stored row by row, so for an index i the column is i % r.right: in a box
        // 120 wide, index 280 is column 40 of row 2.
        std::vector<COLORREF> pixels;
        for (int y = 0; y < r.bottom; ++y)
            for (int x = 0; x < r.right; ++x)
                pixels.push_back(pixelAt(box, x, y));
        return pixels;
    };
    // The click above left the focus on the box. Moving it changes nothing else, so the two
    // pictures differ by the focus rectangle alone.
    const auto focused = snapshot();
    SetFocus(parent);
    const auto unfocused = snapshot();
    int changed = 0;
    for (std::size_t i = 0; i < focused.size(); ++i)
        if (focused[i] != unfocused[i]) {
            ++changed;
            EXPECT_GT(static_cast<int>(i) % r.right, 13) << "outside the box";
        }
    // A few stray pixels would not do; a dotted rectangle round the text has to change more than
    // ten.
    EXPECT_GT(changed, 10);
}

} // namespace
