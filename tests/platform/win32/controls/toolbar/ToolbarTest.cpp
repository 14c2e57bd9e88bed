/*
 * Drives a toolbar through its TB_* messages and injected mouse input, then checks the resulting
 * item rectangles, button states, WM_COMMAND messages and screen pixels. The fixture registers
 * three buttons, a separator and a painted image strip as resources, and loads them into a new
 * toolbar on a popup frame. Item rectangles asked from the toolbar are turned into screen points,
 * which serve both for clicking and for reading pixels. Tests drain the message queue after input
 * before they look at the outcome, and move a simulated clock where the toolbar or its tooltip
 * waits for time to pass.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/WindowFixture.h"
#include "platform/win32/controls/toolbar/Toolbar.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"

namespace {

using lyra::test::received;

constexpr UINT kOpen = 32771, kSave = 32772, kRecord = 32773;
// Cast from a number instead of taken from a loaded module. It works as a key: registering,
// loading and unregistering the resources must all use the same one.
const HMODULE kModule = reinterpret_cast<HMODULE>(0x7B01);

// Three 16 x 15 images on the light grey face: a red, a green and a blue
// square of 8 x 8 in the middle of each.
void paintImages(DWORD* pixels, int width, int height) {
    // Written as 0xRRGGBB, the same order in which screenPixel gives its result.
    const DWORD colours[3] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // i picks the image and lx is the column inside it: x = 20 gives image 1, column 4,
            // the first column of the green square. The strip must not be wider than 48, or i
            // would run past the three colours.
            const int i = x / 16, lx = x % 16;
            const bool square = lx >= 4 && lx < 12 && y >= 4 && y < 12;
            pixels[y * width + x] = square ? colours[i] : 0xC0C0C0;
        }
}
// The 0 stands for a separator. It takes a button index but no image, so kRecord is button 3 with
// image 2.
constexpr UINT kCommands[] = {kOpen, kSave, 0, kRecord};
// The toolbar and its bitmap are tied together by the same id, 4013. The strip is 48 wide, three
// images of 16.
constexpr lyra::ToolbarResource kToolbars[] = {{4013, 16, 15, kCommands}};
const lyra::BitmapResource kBitmaps[] = {{4013, 48, 15, {}, {}, paintImages}};
const lyra::ResourceSet kSet{.toolbars = kToolbars, .bitmaps = kBitmaps};

// Composes the desktop first, so the pixel read is the screen as the windows now stand and not an
// earlier picture.
DWORD screenPixel(POINT p) {
    lyra::Desktop::instance().compose();
    return lyra::Desktop::instance().screen().pixel(p.x, p.y);
}
// GetSysColor gives a COLORREF with red in the low byte, while screen pixels have red in the high
// one. Colours must pass through here before they are compared with screenPixel.
DWORD sys(int index) { return lyra::toPixel(GetSysColor(index)); }

class ToolbarTest : public lyra::test::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        lyra::registerResources(kModule, lyra::Language::English, &kSet);
        // A popup without a border has a client area as large as its window: 400 x 200, which the
        // autosize cases count on.
        parent_ = topLevel("frame", WS_POPUP | WS_VISIBLE, {50, 50, 450, 250});
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the base class first, the resources last.
        WindowTest::TearDown();
        lyra::unregisterResources(kModule);
    }

    HWND makeToolbar(DWORD style = 0) {
        HWND tb = CreateWindowEx(0, TOOLBARCLASSNAME, nullptr, WS_CHILD | WS_VISIBLE | style, 0, 0, 300, 30, parent_,
                                 reinterpret_cast<HMENU>(0xE800), nullptr, nullptr);
        // A fatal ASSERT_* needs a function that returns void, so a failed load is recorded here
        // and the test goes on.
        EXPECT_TRUE(lyra::loadToolbarResource(tb, kModule, 4013));
        drainAndForget();
        return tb;
    }
    // Takes the button's index, not its command id, and answers in the toolbar's client
    // coordinates. Separators have a rectangle as well.
    RECT itemRect(HWND tb, int index) {
        RECT r{};
        EXPECT_TRUE(SendMessage(tb, TB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&r)));
        return r;
    }
    POINT screenOf(HWND hwnd, POINT p) {
        ClientToScreen(hwnd, &p);
        return p;
    }
    // Halves are cut off: button 0 at {0, 2, 23, 24} has its centre at (11, 13). Pixel checks that
    // add offsets to the centre depend on that.
    POINT centreOf(HWND tb, int index) {
        const RECT r = itemRect(tb, index);
        return screenOf(tb, {(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    }
    // Drains before returning, so the commands a click causes are in the log by then.
    void click(HWND tb, int index) {
        lyra::injectClick(centreOf(tb, index));
        drain();
    }
    // The commands the frame got from the toolbar, in order.
    std::vector<int> commands(HWND tb) {
        std::vector<int> out;
        // Filters the log by receiving window, message and sender. The low word of wParam is the
        // command id, and the high word must be 0, the code of a plain click.
        for (const auto& r : received())
            if (r.hwnd == parent_ && r.message == WM_COMMAND && reinterpret_cast<HWND>(r.lParam) == tb) {
                EXPECT_EQ(HIWORD(r.wParam), 0) << "BN_CLICKED";
                out.push_back(LOWORD(r.wParam));
            }
        return out;
    }
    bool checked(HWND tb, UINT id) { return SendMessage(tb, TB_ISBUTTONCHECKED, id, 0) != 0; }

    HWND parent_ = nullptr;
};

TEST_F(ToolbarTest, ButtonsComeFromTheToolbarResourceAndItsBitmapStrip) {
    HWND tb = makeToolbar();
    ASSERT_EQ(SendMessage(tb, TB_BUTTONCOUNT, 0, 0), 4);
    TBBUTTON b{};
    ASSERT_TRUE(SendMessage(tb, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&b)));
    // Index 2 is the 0 entry of kCommands.
    EXPECT_EQ(b.fsStyle & TBSTYLE_SEP, TBSTYLE_SEP);
    ASSERT_TRUE(SendMessage(tb, TB_GETBUTTON, 3, reinterpret_cast<LPARAM>(&b)));
    EXPECT_EQ(b.idCommand, static_cast<int>(kRecord));
    EXPECT_EQ(b.iBitmap, 2); // images count only the buttons
    EXPECT_EQ(SendMessage(tb, TB_COMMANDTOINDEX, kRecord, 0), 3);
    EXPECT_EQ(SendMessage(tb, TB_COMMANDTOINDEX, 1, 0), -1);
    // A button is 7 pixels larger than its image each way: 16 + 7 = 23 wide and 15 + 7 = 22 high.
    EXPECT_EQ(SendMessage(tb, TB_GETBUTTONSIZE, 0, 0), MAKELONG(23, 22));

    // Left to right below the two-pixel divider; the separator is 8 wide.
    struct Expected {
        int index;
        RECT rect;
    };
    // The edges add up from the widths: 23, 46, then 46 + 8 = 54 after the separator, and 54 + 23
    // = 77.
    for (const Expected& e : {Expected{0, {0, 2, 23, 24}}, Expected{1, {23, 2, 46, 24}}, Expected{2, {46, 2, 54, 24}},
                              Expected{3, {54, 2, 77, 24}}}) {
        const RECT r = itemRect(tb, e.index);
        EXPECT_TRUE(EqualRect(&r, &e.rect))
            << "button " << e.index << ": " << r.left << "," << r.top << " " << r.right << "," << r.bottom;
    }
    // Each button shows its own image, the grey of the bitmap as the face.
    EXPECT_EQ(screenPixel(centreOf(tb, 0)), 0xFF0000u);
    EXPECT_EQ(screenPixel(centreOf(tb, 1)), 0x00FF00u);
    EXPECT_EQ(screenPixel(centreOf(tb, 3)), 0x0000FFu);
    const RECT r1 = itemRect(tb, 1);
    // The image starts 3 pixels into the button, so this is its pixel (2, 2), in the grey border
    // around the square that starts at 4.
    EXPECT_EQ(screenPixel(screenOf(tb, {r1.left + 5, r1.top + 5})), sys(COLOR_3DFACE));

    EXPECT_TRUE(SendMessage(tb, TB_DELETEBUTTON, 0, 0));
    EXPECT_EQ(SendMessage(tb, TB_BUTTONCOUNT, 0, 0), 3);
    EXPECT_EQ(itemRect(tb, 0).left, 0); // the others moved up
    // Three buttons are left, so index 7 does not exist and the message reports failure.
    EXPECT_FALSE(SendMessage(tb, TB_DELETEBUTTON, 7, 0));
}

TEST_F(ToolbarTest, AClickSendsTheCommandToTheParentOnlyWhenReleasedOverAnEnabledButton) {
    HWND tb = makeToolbar();
    click(tb, 1);
    EXPECT_EQ(commands(tb), std::vector<int>{static_cast<int>(kSave)});

    received().clear();
    click(tb, 2); // the separator
    // The low word of lParam is the new enabled state, and the button is named by its command id.
    SendMessage(tb, TB_ENABLEBUTTON, kOpen, MAKELONG(FALSE, 0));
    EXPECT_FALSE(SendMessage(tb, TB_ISBUTTONENABLED, kOpen, 0));
    click(tb, 0);
    EXPECT_TRUE(commands(tb).empty());

    // Pressed, dragged off and released elsewhere: no command, nothing left pressed.
    lyra::injectMouseMove(centreOf(tb, 3));
    lyra::injectMouseButton(lyra::MouseButton::Left, true);
    drain();
    EXPECT_TRUE(SendMessage(tb, TB_ISBUTTONPRESSED, kRecord, 0));
    // The last button ends at x = 77, so this point is still on the 300 wide toolbar but over no
    // button.
    lyra::injectMouseMove(screenOf(tb, {200, 10}));
    drain();
    // The button comes up as soon as the mouse leaves it, while the mouse button is still held.
    EXPECT_FALSE(SendMessage(tb, TB_ISBUTTONPRESSED, kRecord, 0));
    lyra::injectMouseButton(lyra::MouseButton::Left, false);
    drain();
    EXPECT_TRUE(commands(tb).empty());
    // The press took the capture to follow the mouse, and the release must give it back even when
    // no command is sent.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ToolbarTest, CheckButtonsToggleAndCheckGroupsKeepOneChecked) {
    HWND tb = makeToolbar();
    // Open and Save become a group, Record a check button of its own.
    for (auto [id, style] : {std::pair{kOpen, TBSTYLE_CHECKGROUP}, std::pair{kSave, TBSTYLE_CHECKGROUP},
                             std::pair{kRecord, TBSTYLE_CHECK}}) {
        TBBUTTONINFO info{};
        info.cbSize = sizeof info;
        // The mask limits the change to the style. Without TBIF_BYINDEX the message finds the
        // button by its command id.
        info.dwMask = TBIF_STYLE;
        info.fsStyle = style;
        ASSERT_TRUE(SendMessage(tb, TB_SETBUTTONINFO, id, reinterpret_cast<LPARAM>(&info)));
    }
    struct Step {
        int clickIndex;
        bool open, save, record;
    };
    // The steps build on one another: each row gives the state after its click, starting from what
    // the row before left.
    const Step steps[] = {
        {3, false, false, true},  // a check button goes down
        {3, false, false, false}, // and up again
        {0, true, false, false},  // a group button goes down
        {1, false, true, false},  // the next one of the group takes over
        {1, false, true, false},  // a checked group button stays down
    };
    for (const Step& s : steps) {
        click(tb, s.clickIndex);
        EXPECT_EQ(checked(tb, kOpen), s.open) << "after clicking " << s.clickIndex;
        EXPECT_EQ(checked(tb, kSave), s.save) << "after clicking " << s.clickIndex;
        EXPECT_EQ(checked(tb, kRecord), s.record) << "after clicking " << s.clickIndex;
    }
    // All five clicks send a command, even the last, which changes no state, so kSave comes twice.
    EXPECT_EQ(commands(tb),
              (std::vector<int>{static_cast<int>(kRecord), static_cast<int>(kRecord), static_cast<int>(kOpen),
                                static_cast<int>(kSave), static_cast<int>(kSave)}));
    // Checking by message keeps the group rule too.
    SendMessage(tb, TB_CHECKBUTTON, kOpen, MAKELONG(TRUE, 0));
    EXPECT_TRUE(checked(tb, kOpen));
    EXPECT_FALSE(checked(tb, kSave));
    EXPECT_EQ(SendMessage(tb, TB_GETSTATE, kOpen, 0), TBSTATE_ENABLED | TBSTATE_CHECKED);
    // No button has the id 99, and -1 cannot be mistaken for a set of state flags.
    EXPECT_EQ(SendMessage(tb, TB_GETSTATE, 99, 0), -1);
}

TEST_F(ToolbarTest, CheckedAndDisabledButtonsLookSo) {
    HWND tb = makeToolbar();
    const RECT r0 = itemRect(tb, 0), r1 = itemRect(tb, 1);
    // Three pixels in is past the button's frame and still in the grey part of the image, so the
    // pixel shows the face behind the square.
    const POINT inside0 = screenOf(tb, {r0.left + 3, r0.top + 3});
    const POINT inside1 = screenOf(tb, {r1.left + 3, r1.top + 3});
    const POINT topLeft0 = screenOf(tb, {r0.left, r0.top});
    EXPECT_EQ(screenPixel(inside0), sys(COLOR_3DFACE));
    // Raised: the light outer edge at the top-left.
    EXPECT_EQ(screenPixel(topLeft0), sys(COLOR_3DHILIGHT));

    SendMessage(tb, TB_CHECKBUTTON, kOpen, MAKELONG(TRUE, 0));
    SendMessage(tb, TB_ENABLEBUTTON, kSave, MAKELONG(FALSE, 0));
    drain();
    // Checked: sunken (the dark outer ring at the top-left) over the dithered face.
    EXPECT_EQ(screenPixel(topLeft0), sys(COLOR_3DDKSHADOW));
    // The dither alternates face and highlight, so two neighbours differ. Which of them is the
    // light one depends on where the button lies, so either will do.
    const DWORD a = screenPixel(inside0), b = screenPixel({inside0.x + 1, inside0.y});
    EXPECT_NE(a, b);
    EXPECT_TRUE(a == sys(COLOR_3DHILIGHT) || b == sys(COLOR_3DHILIGHT));
    // The image moves one pixel down-right while the button is down.
    const POINT c0 = centreOf(tb, 0);
    // The centre is (11, 13) in the button and the red square covers x 7..14, y 9..16. The point
    // (15, 17) is just outside it, and becomes its last pixel once the image has moved by one.
    EXPECT_EQ(screenPixel({c0.x + 4, c0.y + 4}), 0xFF0000u);
    // Disabled: the image is embossed in the shadow colour, not drawn in green.
    EXPECT_EQ(screenPixel(centreOf(tb, 1)), sys(COLOR_3DSHADOW));
    EXPECT_EQ(screenPixel(inside1), sys(COLOR_3DFACE));
    // The emboss's highlight shows one pixel past the square's bottom-right.
    const POINT square{r1.left + (23 - 16) / 2 + 4, r1.top + (22 - 15) / 2 + 4};
    // The square starts 7 pixels into the button and is 8 long, so adding 8 gives the first pixel
    // beyond its corner, where the shifted highlight copy alone reaches.
    EXPECT_EQ(screenPixel(screenOf(tb, {square.x + 8, square.y + 8})), sys(COLOR_3DHILIGHT));
}

TEST_F(ToolbarTest, ASeparatorHoldsAChildWindowInItsWidth) {
    HWND tb = makeToolbar();
    TBBUTTONINFO info{};
    info.cbSize = sizeof info;
    // With TBIF_BYINDEX the message takes 2 as an index, where it would otherwise look for a
    // command id.
    info.dwMask = TBIF_SIZE | TBIF_BYINDEX;
    info.cx = 160;
    ASSERT_TRUE(SendMessage(tb, TB_SETBUTTONINFO, 2, reinterpret_cast<LPARAM>(&info)));
    const RECT sep = itemRect(tb, 2);
    EXPECT_EQ(sep.right - sep.left, 160);
    // Widening the separator pushes the later buttons along: it now runs from 46 to 206, and
    // Record starts at 206.
    EXPECT_EQ(itemRect(tb, 3).left, sep.right);
    info.dwMask = TBIF_SIZE | TBIF_BYINDEX;
    // On success the message returns the button's index, so 2 is the good answer here and not a
    // count or a flag.
    ASSERT_EQ(SendMessage(tb, TB_GETBUTTONINFO, 2, reinterpret_cast<LPARAM>(&info)), 2);
    EXPECT_EQ(info.cx, 160);

    // A child in the gap keeps its own pixels when the toolbar repaints.
    HWND combo = child(tb, 13010, {sep.left, sep.top, sep.right, sep.bottom});
    HDC dc = GetDC(combo);
    RECT all{0, 0, 160, 22};
    // Painted by hand in black, a colour the toolbar does not draw in this gap, so any
    // overpainting would show.
    FillRect(dc, &all, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(combo, dc);
    // Drops the child's own pending paint, which could replace the black. What the last check sees
    // then depends on the toolbar's repaint alone.
    ValidateRect(combo, nullptr);
    InvalidateRect(tb, nullptr, TRUE);
    UpdateWindow(tb);
    EXPECT_EQ(screenPixel(screenOf(tb, {sep.left + 80, sep.top + 10})), 0x000000u);
}

TEST_F(ToolbarTest, WrappedButtonsStartANewRow) {
    HWND tb = makeToolbar();
    // The wrap flag sits on the last button of a row, so setting it on Open sends Save to the next
    // one.
    SendMessage(tb, TB_SETSTATE, kOpen, MAKELONG(TBSTATE_ENABLED | TBSTATE_WRAP, 0));
    EXPECT_EQ(SendMessage(tb, TB_GETROWS, 0, 0), 2);
    RECT r = itemRect(tb, 1);
    EXPECT_EQ(r.left, 0);
    // The first row starts below the 2 pixel divider and is 22 high, so the second starts at 24.
    EXPECT_EQ(r.top, 24);

    // A wrapped separator is the gap between rows: two thirds of its width,
    // all of it on a flat toolbar.
    SendMessage(tb, TB_SETSTATE, kOpen, MAKELONG(TBSTATE_ENABLED, 0));
    TBBUTTON sep{};
    SendMessage(tb, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&sep));
    TBBUTTONINFO info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_STATE | TBIF_BYINDEX;
    info.fsState = TBSTATE_WRAP;
    SendMessage(tb, TB_SETBUTTONINFO, 2, reinterpret_cast<LPARAM>(&info));
    r = itemRect(tb, 3);
    EXPECT_EQ(r.left, 0);
    // In whole numbers 8 * 2 / 3 is 5, so the row starts at 29. The multiplication has to come
    // first, because 2 / 3 alone would be 0.
    EXPECT_EQ(r.top, 2 + 22 + 8 * 2 / 3);
    // Adds the flat style to those already set, since TB_SETSTYLE replaces them all.
    SendMessage(tb, TB_SETSTYLE, 0, static_cast<LPARAM>(SendMessage(tb, TB_GETSTYLE, 0, 0) | TBSTYLE_FLAT));
    r = itemRect(tb, 3);
    EXPECT_EQ(r.top, 2 + 22 + 8);
    SIZE max{};
    SendMessage(tb, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&max));
    // The widest row is Open and Save, 2 x 23 = 46. The wrapped separator adds height and no
    // width. The height reaches the bottom of Record, 32 + 22 = 54.
    EXPECT_EQ(max.cx, 46);
    EXPECT_EQ(max.cy, r.bottom);
}

TEST_F(ToolbarTest, SetRowsSpreadsTheButtonsOverThatManyRows) {
    HWND tb = makeToolbar();
    RECT bounds{};
    // The low word asks for two rows, and TRUE in the high word allows more if the buttons do not
    // divide evenly. The toolbar writes the space it needs into bounds.
    SendMessage(tb, TB_SETROWS, MAKEWPARAM(2, TRUE), reinterpret_cast<LPARAM>(&bounds));
    EXPECT_EQ(SendMessage(tb, TB_GETROWS, 0, 0), 2);
    EXPECT_EQ(itemRect(tb, 1).top, 2);  // Open, Save in the first row
    EXPECT_EQ(itemRect(tb, 2).top, 24); // the separator and Record in the second
    // The separator leads the second row and keeps its width of 8, so Record starts behind it.
    EXPECT_EQ(itemRect(tb, 3).left, 8);
    EXPECT_EQ(bounds.right, 46);
    // The 2 pixel divider and two rows of 22 make 46.
    EXPECT_EQ(bounds.bottom, 46);
    SendMessage(tb, TB_SETROWS, MAKEWPARAM(1, TRUE), 0);
    EXPECT_EQ(SendMessage(tb, TB_GETROWS, 0, 0), 1);
}

TEST_F(ToolbarTest, AutoSizeFollowsTheParentUnlessTheStylesSayOtherwise) {
    struct Case {
        const char* name;
        DWORD style;
        RECT expected; // in the parent's client area (400 x 200)
    };
    // A row of buttons needs 22 pixels and the divider 2 more, so a bar at the bottom starts at
    // 200 - 24 = 176. CCS_NORESIZE still moves the bar to the corner, and CCS_NOPARENTALIGN still
    // gives it the parent's width, from 10 to 410.
    const Case cases[] = {
        {"top of the parent, its width", 0, {0, 0, 400, 24}},
        {"without divider", CCS_NODIVIDER, {0, 0, 400, 22}},
        {"bottom", CCS_BOTTOM, {0, 176, 400, 200}},
        {"no resize keeps its size", CCS_NORESIZE, {0, 0, 300, 30}},
        {"no parent align stays put", CCS_NOPARENTALIGN, {10, 40, 410, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND tb = makeToolbar(c.style);
        // Starts away from every expected rectangle, so a toolbar that ignored TB_AUTOSIZE would
        // fail in each case.
        MoveWindow(tb, 10, 40, 300, 30, TRUE);
        SendMessage(tb, TB_AUTOSIZE, 0, 0);
        RECT r{};
        GetWindowRect(tb, &r);
        // The two corners of the rectangle are mapped as two points, from the screen to the
        // parent's client area.
        MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_TRUE(EqualRect(&r, &c.expected)) << r.left << "," << r.top << " " << r.right << "," << r.bottom;
        DestroyWindow(tb);
    }
}

TEST_F(ToolbarTest, AFlatToolbarTracksTheButtonUnderTheMouse) {
    HWND tb = makeToolbar(TBSTYLE_FLAT);
    const RECT r1 = itemRect(tb, 1);
    // The top-left pixel belongs to the button's frame, so its colour tells whether the frame is
    // drawn.
    const POINT corner = screenOf(tb, {r1.left, r1.top});
    EXPECT_EQ(screenPixel(corner), sys(COLOR_3DFACE)); // flat: no frame
    lyra::injectMouseMove(centreOf(tb, 1));
    drain();
    EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), 1);
    EXPECT_EQ(screenPixel(corner), sys(COLOR_3DHILIGHT)); // a thin raised frame

    // Off the toolbar altogether: the next look at the mouse drops the hot button.
    lyra::injectMouseMove({20, 20});
    drain();
    // The point is outside the frame, so no mouse message tells the toolbar that the pointer has
    // gone. It finds out when the clock moves on.
    lyra::advanceClock(100);
    drain();
    EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), -1);
    EXPECT_EQ(screenPixel(corner), sys(COLOR_3DFACE));

    // Disabled buttons and separators never become hot.
    SendMessage(tb, TB_ENABLEBUTTON, kSave, 0);
    lyra::injectMouseMove(centreOf(tb, 1));
    lyra::injectMouseMove(centreOf(tb, 2));
    drain();
    EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), -1);
}

TEST_F(ToolbarTest, HitTestAnswersButtonsAndTheComplementOfOthers) {
    HWND tb = makeToolbar();
    struct Case {
        POINT pt;
        LRESULT expected;
    };
    // A button answers with its index. The separator at index 2 answers ~2 = -3, and a point past
    // all four items ~4 = -5, so a negative result means that no button was hit.
    for (const Case& c :
         {Case{{5, 10}, 0}, Case{{30, 10}, 1}, Case{{50, 10}, -3}, Case{{60, 10}, 3}, Case{{200, 10}, -5}}) {
        // The message takes a pointer to a point that is not const, so it gets a copy of the
        // case's point.
        POINT p = c.pt;
        EXPECT_EQ(SendMessage(tb, TB_HITTEST, 0, reinterpret_cast<LPARAM>(&p)), c.expected) << c.pt.x;
    }
}

// A frame that answers the toolbar's tooltip with the command's name.
std::vector<UINT_PTR>& askedIds() {
    // Shared by the window procedure and the test. It outlives the test, which empties it before
    // it makes the frame.
    static std::vector<UINT_PTR> ids;
    return ids;
}
LRESULT CALLBACK tipFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        // WM_NOTIFY structures begin with an NMHDR, so the code can be read through this pointer
        // whatever was sent. The rest is touched only once the code says that it is a request for
        // text.
        auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
        if (info->hdr.code == TTN_NEEDTEXT) {
            askedIds().push_back(info->hdr.idFrom);
            // Writes into the buffer inside the structure, so no string has to outlive the call. A
            // longer name would be cut to fit.
            std::snprintf(info->szText, sizeof info->szText, "Command %u", static_cast<unsigned>(info->hdr.idFrom));
            return 0;
        }
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(ToolbarTest, ItsTooltipAsksTheParentForTheButtonsText) {
    WNDCLASS wc{};
    wc.lpfnWndProc = tipFrameProc;
    wc.lpszClassName = "TipFrame";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_3DFACE + 1);
    // The class must exist before the frame is created. This test needs a parent of its own, since
    // the fixture's frame does not go through tipFrameProc.
    RegisterClass(&wc);
    askedIds().clear();
    HWND frame = CreateWindowEx(0, "TipFrame", "tips", WS_POPUP | WS_VISIBLE, 500, 300, 300, 100, nullptr, nullptr,
                                nullptr, nullptr);
    // With TBSTYLE_TOOLTIPS the toolbar makes its own tooltip window, which TB_GETTOOLTIPS then
    // hands out.
    HWND tb = CreateWindowEx(0, TOOLBARCLASSNAME, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS, 0, 0, 300, 30,
                             frame, nullptr, nullptr, nullptr);
    ASSERT_TRUE(lyra::loadToolbarResource(tb, kModule, 4013));
    HWND tip = reinterpret_cast<HWND>(SendMessage(tb, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 3); // not the separator
    drain();

    lyra::injectMouseMove(centreOf(tb, 3));
    drain();
    lyra::advanceClock(400);
    drain();
    // After 400 the tip is still waiting. The further 100 below make 500, and it shows.
    EXPECT_FALSE(IsWindowVisible(tip));
    lyra::advanceClock(100);
    drain();
    ASSERT_TRUE(IsWindowVisible(tip));
    // The text was asked for once, with the command id of the button under the mouse and not its
    // index.
    EXPECT_EQ(askedIds(), std::vector<UINT_PTR>{kRecord});
    RECT tipRect{};
    GetWindowRect(tip, &tipRect);
    // Two pixels in is past the tip's border and before its text, so the plain background shows.
    EXPECT_EQ(screenPixel({tipRect.left + 2, tipRect.top + 2}), sys(COLOR_INFOBK));

    // A click hides it; a button added later is a tool too.
    lyra::injectClick(centreOf(tb, 3));
    drain();
    EXPECT_FALSE(IsWindowVisible(tip));
    TBBUTTON more{};
    more.iBitmap = 0;
    more.idCommand = 40000;
    more.fsState = TBSTATE_ENABLED;
    SendMessage(tb, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&more));
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 4);
    // Deleting a button takes its tool away as well, so the count falls from 4 back to 3.
    SendMessage(tb, TB_DELETEBUTTON, 0, 0);
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 3);
    DestroyWindow(frame);
    // The tooltip has no other owner to clean it up: destroying the frame takes the toolbar with
    // it, and the tooltip must go too.
    EXPECT_FALSE(IsWindow(tip));
}

} // namespace
