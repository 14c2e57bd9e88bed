// Floating and docking through the page frame: what the bar is told, which
// floating frame it gets, and drags and double clicks by injected input.

#include "BarFrameFixture.h"

#include "framework/frame/CTbDockContext.h"
#include "platform/afx/AfxRes.h"
#include "platform/afx/frame/CMiniFrameWnd.h"

namespace lyra::tbtest {
namespace {

using Events = std::vector<std::string>;

// Puts a real frame and its toolbar through floating, docking and mouse drags, then compares the
// events the bar logged and the positions and styles of the windows. The frame tests start with
// makeFrame and pump the queue or run a script before they look at the result. Drags are queued as
// steps in an InputScript, because the drag's own loop takes the messages until the button is let
// go. Table tests call TearDown after each case, so the next makeFrame starts afresh. The last
// block reads run-time class data only and needs no window.
DWORD floatingDockBarStyle(CTbMiniDockFrameWnd* floating) { return floating->m_wndDockBar.m_dwStyle; }

TEST_F(BarFrameTest, FloatingTellsTheBarOnceAndDockingTellsItAgain) {
    ASSERT_NE(makeFrame(), nullptr);
    LoggingBar& bar = frame->m_wndToolBar;
    frame->FloatControlBar(&bar, CPoint(300, 250), CBRS_ALIGN_TOP);
    pump();
    CTbMiniDockFrameWnd* floating = floatingFrame();
    ASSERT_NE(floating, nullptr) << "the floating frame is the page's own class";
    EXPECT_EQ(windowRect(floating->m_hWnd).TopLeft(), CPoint(300, 250));
    EXPECT_TRUE(IsWindowVisible(floating->m_hWnd));
    // The whole log is compared, so a second "float" would fail here just as a missing one would.
    EXPECT_EQ(bar.events, (Events{"float"}));

    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_BOTTOM);
    pump();
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(bar.m_pDockBar->GetDlgCtrlID(), static_cast<int>(AFX_IDW_DOCKBAR_BOTTOM));
    EXPECT_EQ(bar.events, (Events{"float", "dock"}));
}

TEST_F(BarFrameTest, ABarFloatingAloneOnlyMovesWhenTheAlignmentMatches) {
    struct Case {
        const char* name;
        DWORD secondStyle;
        bool sameFrame;
        Events events;
    };
    // Both cases float the bar with top alignment first. Asking for top again keeps the same
    // window and adds no event; asking for left gives another window and a second "float".
    const Case cases[] = {
        {"matching alignment: moved, not told", CBRS_ALIGN_TOP, true, {"float"}},
        {"other alignment: a new frame, told", CBRS_ALIGN_LEFT, false, {"float", "float"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(makeFrame(), nullptr);
        LoggingBar& bar = frame->m_wndToolBar;
        frame->FloatControlBar(&bar, CPoint(300, 250), CBRS_ALIGN_TOP);
        pump();
        ASSERT_NE(floatingFrame(), nullptr);
        // The handle is kept, not the frame pointer: the second float may replace the frame, and a
        // handle can still be compared after its window has gone.
        const HWND first = floatingFrame()->m_hWnd;
        frame->FloatControlBar(&bar, CPoint(150, 120), c.secondStyle);
        pump();
        ASSERT_NE(floatingFrame(), nullptr);
        EXPECT_EQ(floatingFrame()->m_hWnd == first, c.sameFrame);
        EXPECT_EQ(windowRect(floatingFrame()->m_hWnd).TopLeft(), CPoint(150, 120));
        EXPECT_EQ(bar.events, c.events);
        // Ends this case's frame by hand. The test framework calls TearDown once more after the
        // body, so it has to cope with a frame that is already gone.
        TearDown();
    }
}

TEST_F(BarFrameTest, ADynamicBarFloatsInAFrameWithTopAlignmentWhateverIsAsked) {
    struct Case {
        const char* name;
        DWORD extraBarStyle;
        DWORD asked;
        DWORD dockBarAlign;
    };
    // The first two cases ask for left and right but expect top, because the bar is dynamic. The
    // third asks a fixed bar for left and gets left, which shows that the dynamic style makes the
    // difference.
    const Case cases[] = {
        {"dynamic, vertical asked", CBRS_SIZE_DYNAMIC, CBRS_ALIGN_LEFT, CBRS_ALIGN_TOP},
        {"dynamic, right asked", CBRS_SIZE_DYNAMIC, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP},
        {"fixed, vertical asked", 0, CBRS_ALIGN_LEFT, CBRS_ALIGN_LEFT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(makeFrame({TRUE, c.extraBarStyle}), nullptr);
        frame->FloatControlBar(&frame->m_wndToolBar, CPoint(200, 200), c.asked);
        pump();
        ASSERT_NE(floatingFrame(), nullptr);
        // The mask leaves only the alignment bits, so other style bits of the dock bar do not
        // matter.
        EXPECT_EQ(floatingDockBarStyle(floatingFrame()) & CBRS_ALIGN_ANY, c.dockBarAlign);
        TearDown();
    }
}

TEST_F(BarFrameTest, TheCaptionFlagChoosesTheFloatingFramesLook) {
    struct Case {
        const char* name;
        BOOL caption;
        DWORD extraBarStyle;
        DWORD style;
    };
    // WS_VISIBLE is added only to the caption style, since such a frame is created hidden and
    // shown later. The two border styles must contain it already: the style has to match exactly,
    // and the window is also expected to be visible.
    const Case cases[] = {
        {"caption", TRUE, 0, CTbMiniDockFrameWnd::kCaptionStyle | WS_VISIBLE},
        {"caption, dynamic", TRUE, CBRS_SIZE_DYNAMIC, CTbMiniDockFrameWnd::kCaptionStyle | WS_VISIBLE},
        {"thin border", FALSE, 0, CTbMiniDockFrameWnd::kBorderStyle},
        {"thin border, dynamic", FALSE, CBRS_SIZE_DYNAMIC, CTbMiniDockFrameWnd::kBorderDynamicStyle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(makeFrame({c.caption, c.extraBarStyle}), nullptr);
        frame->FloatControlBar(&frame->m_wndToolBar, CPoint(200, 200), CBRS_ALIGN_TOP);
        pump();
        CTbMiniDockFrameWnd* floating = floatingFrame();
        ASSERT_NE(floating, nullptr);
        // The window system adds WS_CLIPSIBLINGS to every top-level window.
        EXPECT_EQ(floating->GetStyle() & ~WS_CLIPSIBLINGS, c.style);
        EXPECT_TRUE(IsWindowVisible(floating->m_hWnd));
        // FALSE asks for the window's own menu as it stands; TRUE would reset it to the default
        // and undo the changes checked below.
        HMENU menu = GetSystemMenu(floating->m_hWnd, FALSE);
        if (c.caption) {
            ASSERT_NE(menu, nullptr);
            char text[32] = {};
            // GetMenuString returns the number of characters copied, so 0 means there is no such
            // item. The Close call after it fills the buffer that is then compared.
            EXPECT_EQ(GetMenuString(menu, SC_SIZE, text, sizeof text, MF_BYCOMMAND), 0) << "no Size item";
            EXPECT_GT(GetMenuString(menu, SC_CLOSE, text, sizeof text, MF_BYCOMMAND), 0);
            EXPECT_STREQ(text, "&Hide");
        } else {
            // WS_CAPTION is WS_BORDER together with WS_DLGFRAME. A result of WS_BORDER alone
            // therefore rules out both a title bar and a system menu.
            EXPECT_EQ(floating->GetStyle() & (WS_CAPTION | WS_SYSMENU), WS_BORDER);
        }
        TearDown();
    }
}

TEST_F(BarFrameTest, AThinBorderFrameIsShownAtOnceEvenBeforeItsBarIsIn) {
    ASSERT_NE(makeFrame({FALSE, 0}), nullptr);
    // The frame is created directly, without floating a bar, and nothing is pumped before the
    // check, so its visibility can only come from the creation itself.
    CTbMiniDockFrameWnd* floating = frame->CreateFloatingFrame(CBRS_ALIGN_TOP, FALSE);
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(IsWindowVisible(floating->m_hWnd));
    // The flag passed here decides the look: the page's bar was made without a caption, yet this
    // frame gets one.
    CTbMiniDockFrameWnd* captioned = frame->CreateFloatingFrame(CBRS_ALIGN_TOP, TRUE);
    ASSERT_NE(captioned, nullptr);
    EXPECT_FALSE(IsWindowVisible(captioned->m_hWnd)) << "a captioned frame waits for its bar";
    EXPECT_EQ(frame->m_pFloatingFrameClass, RUNTIME_CLASS(CTbMiniDockFrameWnd));
    // Neither frame ever received a bar, so the test that made them also destroys them.
    floating->DestroyWindow();
    captioned->DestroyWindow();
}

// ---- drags ----------------------------------------------------------------------------------

// Presses on the gripper, moves by the given steps and lets go, all inside
// the drag's own loop. between runs before the release.
void dragSteps(InputScript& script, CPoint from, std::vector<CPoint> through, std::function<void()> between = {}) {
    // The pointer moves first so that the press lands on the gripper. The point is captured by
    // value because the step runs after dragSteps has returned.
    script.add([from] {
        injectMouseMove(from);
        injectMouseButton(MouseButton::Left, true);
    });
    // Each point is a step of its own, so the drag loop sees a series of moves and not one jump.
    for (CPoint p : through)
        script.add([p] { injectMouseMove(p); });
    // An empty function must not be queued, since calling it would throw.
    if (between)
        script.add(between);
}

// Kept apart from dragSteps so that a test can add steps that look at the drag while the button is
// still down.
void release(InputScript& script) {
    script.add([] { injectMouseButton(MouseButton::Left, false); });
}

TEST_F(BarFrameTest, ADragFloatsTheBarAndDraggingItsFrameBackDocksIt) {
    ASSERT_NE(makeFrame(), nullptr);
    LoggingBar& bar = frame->m_wndToolBar;
    const CPoint grip = gripperPoint();
    // The drag passes (60, 80) from the grip and ends at (120, 160), well below the top dock bar.
    const CPoint away(grip.x + 120, grip.y + 160);
    InputScript out;
    dragSteps(out, grip, {CPoint(grip.x + 60, grip.y + 80), away});
    release(out);
    run(out);
    ASSERT_TRUE(bar.IsFloating());
    CTbMiniDockFrameWnd* floating = floatingFrame();
    ASSERT_NE(floating, nullptr);
    EXPECT_EQ(bar.events, (Events{"float"}));
    EXPECT_EQ(GetCapture(), nullptr);

    // Back by the caption, over the frame's top edge.
    CRect fr = windowRect(floating->m_hWnd);
    // A point on the small caption: 12 pixels in from the left, and half the caption's height plus
    // 2 pixels down from the top.
    const CPoint caption(fr.left + 12, fr.top + GetSystemMetrics(SM_CYSMCAPTION) / 2 + 2);
    CRect client;
    frame->GetClientRect(&client);
    // Injected input uses screen coordinates, while GetClientRect answers in client ones.
    frame->ClientToScreen(&client);
    const CPoint target(client.left + 60, client.top + 4);
    // Lets time pass so that the next press is not paired with the last one as a double click.
    advanceClock(1000);
    InputScript back;
    dragSteps(back, caption, {CPoint((caption.x + target.x) / 2, (caption.y + target.y) / 2), target});
    release(back);
    run(back);
    EXPECT_FALSE(bar.IsFloating());
    ASSERT_NE(bar.m_pDockBar, nullptr);
    EXPECT_EQ(bar.m_pDockBar->GetDlgCtrlID(), static_cast<int>(AFX_IDW_DOCKBAR_TOP));
    EXPECT_EQ(bar.events, (Events{"float", "dock"}));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(BarFrameTest, ADroppedBarsFrameLandsWhereItsOutlineWas) {
    struct Case {
        const char* name;
        BOOL caption;
        DWORD extraBarStyle;
        CSize shift; // how far the outline sits right and down of the bar
    };
    // The shift is zero for captioned frames. For the thin dynamic one the outline sits 3 pixels
    // right and a small caption's height plus 3 pixels down.
    const Case cases[] = {
        {"caption", TRUE, 0, {0, 0}},
        {"caption, dynamic", TRUE, CBRS_SIZE_DYNAMIC, {0, 0}},
        {"thin border, dynamic", FALSE, CBRS_SIZE_DYNAMIC, {3, GetSystemMetrics(SM_CYSMCAPTION) + 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(makeFrame({c.caption, c.extraBarStyle}), nullptr);
        // Measured before the drag, because the expected place is worked out from where the bar
        // was docked.
        const CRect docked = windowRect(frame->m_wndToolBar.m_hWnd);
        const CPoint grip = gripperPoint();
        const CSize delta(110, 150);
        InputScript script;
        // Only the distance moved counts, not where in the bar the grip lies: a bar at (100, 100)
        // dragged by (110, 150) is expected at (210, 250) before shift and borders.
        dragSteps(script, grip, {CPoint(grip.x + 50, grip.y + 70), grip + delta});
        release(script);
        run(script);
        ASSERT_NE(floatingFrame(), nullptr);
        // The borders of a sizing captioned frame, less two pixels a side.
        CRect outline(docked.TopLeft() + delta + c.shift, CSize(10, 10));
        // Grows the rectangle outwards by the frame's borders. Its 10 by 10 size is arbitrary,
        // since only the top left corner is compared.
        CMiniFrameWnd::CalcBorders(&outline, WS_THICKFRAME | WS_CAPTION);
        outline.InflateRect(-2, -2);
        EXPECT_EQ(windowRect(floatingFrame()->m_hWnd).TopLeft(), outline.TopLeft());
        TearDown();
    }
}

TEST_F(BarFrameTest, ADropOverTheDockBarFloatsWhileAnotherApplicationIsActive) {
    struct Case {
        const char* name;
        bool otherActive;
        bool floats;
    };
    const Case cases[] = {
        {"the page's window active: docks", false, false},
        {"another application active: floats", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(makeFrame(), nullptr);
        LoggingBar& bar = frame->m_wndToolBar;
        // Another program's window, somewhere else on the screen.
        HWND other = CreateWindowEx(0, "Static", "Other", WS_POPUP | WS_VISIBLE, 600, 450, 150, 100, nullptr, nullptr,
                                    nullptr, nullptr);
        ASSERT_NE(other, nullptr);
        SetActiveWindow(frame->m_hWnd);
        pump();
        const CPoint grip = gripperPoint();
        // Starts at 1 so that the check for 0 cannot pass if the step that reads the style never
        // runs.
        DWORD overWhileOtherActive = 1;
        InputScript script;
        dragSteps(script, grip, {CPoint(grip.x + 30, grip.y + 2), CPoint(grip.x + 40, grip.y + 3)}, [&] {
            if (c.otherActive)
                SetActiveWindow(other);
            // One more move after the activation has changed, so the drag works out its target
            // again under the new state.
            injectMouseMove(CPoint(grip.x + 42, grip.y + 3));
        });
        // Has to come before the release, while the drag is still going on.
        script.add([&] { overWhileOtherActive = bar.m_pDockContext->m_dwOverDockStyle; });
        release(script);
        run(script);
        EXPECT_EQ(bar.IsFloating() != FALSE, c.floats);
        // A bar dropped back on its dock bar still logs "dock", although it never floated.
        EXPECT_EQ(bar.events, c.floats ? Events{"float"} : Events{"dock"});
        if (c.otherActive) {
            EXPECT_EQ(overWhileOtherActive, 0u) << "the floating outline shows";
        }
        TearDown();
    }
}

TEST_F(BarFrameTest, ADoubleClickFloatsTheDockedBarAndTheFramesCaptionDocksItBack) {
    ASSERT_NE(makeFrame(), nullptr);
    LoggingBar& bar = frame->m_wndToolBar;
    const CPoint grip = gripperPoint();
    // The first click is a drag that goes nowhere: the bar docks where it
    // was. The second is the double click.
    injectClick(grip);
    injectClick(grip);
    pump();
    ASSERT_TRUE(bar.IsFloating());
    CTbMiniDockFrameWnd* floating = floatingFrame();
    ASSERT_NE(floating, nullptr);
    // The "dock" comes from the first click's empty drag, the "float" from the double click.
    EXPECT_EQ(bar.events, (Events{"dock", "float"}));

    advanceClock(1000);
    CRect fr = windowRect(floating->m_hWnd);
    const CPoint caption(fr.left + 12, fr.top + GetSystemMetrics(SM_CYSMCAPTION) / 2 + 2);
    // Here the first click's drag only moves the frame, which the bar is not
    // told of.
    injectClick(caption);
    injectClick(caption);
    pump();
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(bar.events, (Events{"dock", "float", "dock"}));
}

TEST_F(BarFrameTest, TheDockContextIsThePagesOwnWithTheBarsCaptionFlag) {
    for (BOOL caption : {TRUE, FALSE}) {
        ASSERT_NE(makeFrame({caption, 0}), nullptr);
        // Fetched anew in each round, because the context belongs to that round's toolbar. The
        // cast gives null if the bar has a context of another class.
        auto* context = dynamic_cast<CTbDockContext*>(frame->m_wndToolBar.m_pDockContext);
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->m_bCaption, caption);
        EXPECT_EQ(context->m_nBorderInset, 2);
        TearDown();
    }
}

} // namespace
} // namespace lyra::tbtest

namespace lyra::tbtest {
namespace {

TEST(TbRuntimeClasses, NamesBasesAndCreatability) {
    struct Case {
        const CRuntimeClass* rc;
        const char* name;
        const CRuntimeClass* base;
        bool creatable;
    };
    // Bases are compared by address, so each class must name the very same run-time class object
    // as its direct base. The toolbar is the one class without a create function.
    const Case cases[] = {
        {RUNTIME_CLASS(CTbBarFrm), "CTbBarFrm", RUNTIME_CLASS(CFrameWnd), true},
        {RUNTIME_CLASS(CTbToolBar), "CTbToolBar", RUNTIME_CLASS(CToolBar), false},
        {RUNTIME_CLASS(CTbMiniDockFrameWnd), "CTbMiniDockFrameWnd", RUNTIME_CLASS(CMiniDockFrameWnd), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.rc->m_lpszClassName, c.name);
        EXPECT_EQ(c.rc->m_pBaseClass, c.base);
        EXPECT_EQ(c.rc->m_pfnCreateObject != nullptr, c.creatable);
    }
}

} // namespace
} // namespace lyra::tbtest
