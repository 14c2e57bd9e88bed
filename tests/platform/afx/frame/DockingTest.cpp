// Docking as a user does it, with injected mouse and keys while the drag
// runs: from the top to floating and on to the left side, cancelled drags,
// Ctrl keeping a bar from docking, double clicks toggling, and what the
// screen shows of the outline.

#include "FrameFixture.h"

#include "platform/afx/bars/CDockState.h"
#include "platform/afx/file/CArchive.h"
#include "platform/afx/file/CMemFile.h"

namespace lyra::frametest {
namespace {

// Pixels of the overlay (what is drawn over every window) that are set.
int overlayPixels() {
    // Zero stands for a pixel with nothing drawn on it, so the count is above 0 during a drag and
    // has to be 0 again afterwards.
    const Surface& overlay = *Desktop::instance().overlay();
    int n = 0;
    for (int y = 0; y < overlay.height(); ++y)
        for (int x = 0; x < overlay.width(); ++x)
            n += overlay.pixel(x, y) != 0;
    return n;
}

// A point in screen coordinates inside the small caption, near its left end and away from the
// close button. With a caption 16 pixels high it lies 10 below the window's top.
CPoint captionPoint(HWND floating) {
    CRect r;
    GetWindowRect(floating, &r);
    return CPoint(r.left + 12, r.top + GetSystemMetrics(SM_CYSMCAPTION) / 2 + 2);
}

// Grows the bar's rectangle by the caption and borders of a tool window, so the top left corner
// moves up and to the left. The parameter is a copy, and the caller's rectangle stays as it was.
CRect floatingOutlineAt(CRect barRect) {
    AdjustWindowRectEx(&barRect, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE, WS_EX_TOOLWINDOW);
    return barRect;
}

TEST_F(FrameTest, ADragFloatsTheToolbarAndDraggingItsFrameDocksItAtTheLeft) {
    ASSERT_NE(makeFrame(100, 80, 420, 300), nullptr);
    CToolBar& bar = frame->m_wndToolBar;
    const CRect docked = windowRect(bar);
    const CPoint grip = gripperPoint();
    const CSize delta(90, 140);
    int outlineDuringDrag = 0;
    // Starts at 1 because 0 is the expected answer; a step that never ran would then show up as a
    // failure.
    DWORD overStyleDuringDrag = 1;
    std::vector<DWORD> screenDuringDrag;
    std::vector<DWORD> screenBefore;

    // The steps run one after another while the bar's drag is going on, so each one sees the
    // effect of the moves before it. What they measure is kept in the locals above and checked
    // after run returns.
    InputScript script;
    script.add([&] {
        // The picture before the drag is taken ahead of the press, so the outline is the
        // difference to the later one. Both copies treat the screen's rows as one unbroken block
        // that starts at row 0.
        Desktop::instance().compose();
        const Surface& s = Desktop::instance().screen();
        screenBefore.assign(s.row(0), s.row(0) + s.width() * s.height());
        injectMouseMove(grip);
        injectMouseButton(MouseButton::Left, true);
    });
    script.add([&] { injectMouseMove(CPoint(grip.x + delta.cx / 2, grip.y + delta.cy / 2)); });
    script.add([&] { injectMouseMove(grip + delta); });
    script.add([&] {
        // Over the view: the thick floating outline, drawn over everything.
        outlineDuringDrag = overlayPixels();
        overStyleDuringDrag = bar.m_pDockContext->m_dwOverDockStyle;
        Desktop::instance().compose();
        const Surface& s = Desktop::instance().screen();
        screenDuringDrag.assign(s.row(0), s.row(0) + s.width() * s.height());
        // Released last, after everything was measured, because the drop takes the outline away.
        injectMouseButton(MouseButton::Left, false);
    });
    run(script);

    EXPECT_GT(outlineDuringDrag, 0);
    EXPECT_EQ(overStyleDuringDrag, 0u) << "nothing to dock on in the middle of the view";
    // Where the screen changed during the drag it was inverted, pixel for pixel.
    int inverted = 0;
    for (std::size_t i = 0; i < screenBefore.size(); ++i) {
        if (screenBefore[i] == screenDuringDrag[i])
            continue;
        // Inverting flips all 24 colour bits: 0x123456 becomes 0xEDCBA9, and the two combined by
        // exclusive or give 0xFFFFFF.
        EXPECT_EQ(screenBefore[i] ^ screenDuringDrag[i], 0xFFFFFFu) << "pixel " << i;
        ++inverted;
    }
    // Equal counts mean that each overlay pixel reached the screen and that nothing else on it
    // changed during the drag.
    EXPECT_EQ(inverted, outlineDuringDrag);
    EXPECT_EQ(overlayPixels(), 0) << "the outline is gone after the drop";

    ASSERT_TRUE(bar.IsFloating());
    CMiniDockFrameWnd* floating = floatingFrame();
    ASSERT_NE(floating, nullptr);
    const HWND floatingHwnd = floating->m_hWnd;
    // A real top-level tool window owned by the frame, where the outline was.
    EXPECT_EQ(GetAncestor(floatingHwnd, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetWindow(floatingHwnd, GW_OWNER), frame->m_hWnd);
    EXPECT_TRUE(floating->GetExStyle() & WS_EX_TOOLWINDOW);
    EXPECT_EQ(floating->GetStyle() & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(IsWindowVisible(floatingHwnd));
    // The bar travels as far as the mouse did, so the docked rectangle moved by delta is where it
    // was dropped, and the frame is built around that.
    CRect barAtDrop = docked;
    barAtDrop.OffsetRect(delta.cx, delta.cy);
    EXPECT_EQ(windowRect(floatingHwnd).TopLeft(), floatingOutlineAt(barAtDrop).TopLeft());
    EXPECT_EQ(windowRect(bar).Size(), bar.CalcFixedLayout(FALSE, TRUE)) << "floating: one row, no gripper";
    EXPECT_EQ(windowRect(bar).Height(), docked.Height());
    // The view took the room the bar left.
    EXPECT_EQ(inFrame(*frame->GetActiveView()).top, 0);

    // Now by the floating frame's caption, over the frame's left edge.
    CRect client;
    frame->GetClientRect(&client);
    frame->ClientToScreen(&client);
    const CPoint caption = captionPoint(floatingHwnd);
    // 6 pixels inside the client area's left edge and 120 down, where the left dock bar takes the
    // drop although it holds no bar yet.
    const CPoint target(client.left + 6, client.top + 120);
    advanceClock(1000);
    InputScript back;
    back.add([&] {
        injectMouseMove(caption);
        injectMouseButton(MouseButton::Left, true);
    });
    back.add([&] { injectMouseMove(CPoint((caption.x + target.x) / 2, (caption.y + target.y) / 2)); });
    back.add([&] { injectMouseMove(target); });
    back.add([&] {
        // Still 0 from the first drag, so CBRS_ALIGN_LEFT can come only from this one.
        overStyleDuringDrag = bar.m_pDockContext->m_dwOverDockStyle;
        injectMouseButton(MouseButton::Left, false);
    });
    run(back);

    EXPECT_EQ(overStyleDuringDrag, CBRS_ALIGN_LEFT);
    EXPECT_FALSE(bar.IsFloating());
    ASSERT_NE(bar.m_pDockBar, nullptr);
    EXPECT_EQ(bar.m_pDockBar->GetDlgCtrlID(), static_cast<int>(AFX_IDW_DOCKBAR_LEFT));
    EXPECT_EQ(bar.GetBarStyle() & CBRS_ALIGN_ANY, CBRS_ALIGN_LEFT);
    const CRect left = inFrame(bar);
    EXPECT_GT(left.Height(), left.Width()) << "at the side the buttons stand in a column";
    EXPECT_EQ(left.left, 0);
    EXPECT_EQ(inFrame(*frame->GetActiveView()).left, left.right);
    EXPECT_FALSE(IsWindow(floatingHwnd)) << "the empty floating frame went";
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(FrameTest, EscapeOrTheRightButtonCancelsADragWhereverItWas) {
    struct Case {
        const char* name;
        std::function<void()> cancel;
    };
    const Case cases[] = {
        {"Escape", [] { injectKeyPress(VK_ESCAPE); }},
        {"right button", [] { injectMouseButton(MouseButton::Right, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(makeFrame(), nullptr);
        CToolBar& bar = frame->m_wndToolBar;
        const CRect before = inFrame(bar);
        const CPoint grip = gripperPoint();
        int outline = 0;
        InputScript script;
        script.add([&] {
            injectMouseMove(grip);
            injectMouseButton(MouseButton::Left, true);
        });
        script.add([&] { injectMouseMove(grip + CSize(120, 150)); });
        script.add([&] {
            // Measured before the cancel, to show that a drag was really under way when it was cut
            // short.
            outline = overlayPixels();
            c.cancel();
        });
        // The left button is still down after the cancel. Letting it go must not drop the bar
        // after all, and the next case has to start with no button held.
        script.add([&] {
            injectMouseButton(MouseButton::Right, false);
            injectMouseButton(MouseButton::Left, false);
        });
        run(script);
        EXPECT_GT(outline, 0);
        EXPECT_EQ(overlayPixels(), 0);
        EXPECT_FALSE(bar.IsFloating());
        EXPECT_EQ(inFrame(bar), before);
        EXPECT_EQ(floatingFrame(), nullptr);
        EXPECT_EQ(GetCapture(), nullptr);
        // Each case makes a frame of its own, so the old one goes first; the second added to the
        // clock keeps the next press apart from this round's clicks.
        frame->DestroyWindow();
        pump();
        advanceClock(1000);
    }
}

TEST_F(FrameTest, CtrlHeldDuringTheDragKeepsTheBarFromDocking) {
    ASSERT_NE(makeFrame(), nullptr);
    CToolBar& bar = frame->m_wndToolBar;
    const CPoint grip = gripperPoint();
    DWORD over = 1;
    InputScript script;
    script.add([&] {
        injectMouseMove(grip);
        injectMouseButton(MouseButton::Left, true);
    });
    // Pressed after the drag has begun and held until the drop, so the bar is kept from docking by
    // a key that came in the middle of the drag.
    script.add([&] { injectKey(VK_CONTROL, true); });
    // Still over the top dock bar, where it would dock without Ctrl.
    script.add([&] { injectMouseMove(grip + CSize(30, 2)); });
    script.add([&] {
        over = bar.m_pDockContext->m_dwOverDockStyle;
        injectMouseButton(MouseButton::Left, false);
    });
    // Let go only after the drop. Left down, it would keep the bar from docking in the second half
    // as well.
    script.add([&] { injectKey(VK_CONTROL, false); });
    run(script);
    EXPECT_EQ(over, 0u);
    EXPECT_TRUE(bar.IsFloating());

    // Without Ctrl the same move over the top dock bar docks it there.
    advanceClock(1000);
    const CPoint caption = captionPoint(floatingFrame()->m_hWnd);
    CRect client;
    frame->GetClientRect(&client);
    frame->ClientToScreen(&client);
    InputScript dock;
    dock.add([&] {
        injectMouseMove(caption);
        injectMouseButton(MouseButton::Left, true);
    });
    dock.add([&] { injectMouseMove(CPoint(client.left + 60, client.top + 4)); });
    dock.add([&] { injectMouseButton(MouseButton::Left, false); });
    run(dock);
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(bar.m_pDockBar->GetDlgCtrlID(), static_cast<int>(AFX_IDW_DOCKBAR_TOP));
}

TEST_F(FrameTest, DoubleClicksToggleBetweenTheDockPlaceAndTheLastFloatingPlace) {
    ASSERT_NE(makeFrame(), nullptr);
    CToolBar& bar = frame->m_wndToolBar;
    const CRect docked = windowRect(bar);
    const CRect dockedInFrame = inFrame(bar);
    // The first click moves the mouse to the point, and the second step presses again without
    // moving or advancing the clock, so Windows' rule of same place and short time is met. The
    // clock goes on afterwards, so that two calls in a row do not run together.
    auto doubleClick = [&](CPoint at) {
        InputScript script;
        script.add([&] { injectClick(at); });
        script.add([&] {
            injectMouseButton(MouseButton::Left, true);
            injectMouseButton(MouseButton::Left, false);
        });
        run(script);
        advanceClock(1000);
    };

    // Docked: it floats where it was docked.
    doubleClick(gripperPoint());
    ASSERT_TRUE(bar.IsFloating());
    HWND floating = floatingFrame()->m_hWnd;
    // The bar has not floated before, so there is no earlier place to return to and its docked
    // position on the screen is used.
    EXPECT_EQ(windowRect(floating).TopLeft(), docked.TopLeft());

    // Move the floating frame, then double-click its caption: back to its
    // dock place.
    floatingFrame()->SetWindowPos(nullptr, 300, 420, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    doubleClick(captionPoint(floating));
    // Works off what is still queued before the test asks whether the floating window is gone.
    pump();
    ASSERT_FALSE(bar.IsFloating());
    EXPECT_EQ(bar.m_pDockBar->GetDlgCtrlID(), static_cast<int>(AFX_IDW_DOCKBAR_TOP));
    EXPECT_EQ(inFrame(bar), dockedInFrame);
    EXPECT_FALSE(IsWindow(floating));

    // And again: it floats where it floated last.
    doubleClick(gripperPoint());
    ASSERT_TRUE(bar.IsFloating());
    // This is where SetWindowPos put the frame, not where the bar first floated, so the place is
    // remembered from the frame's last position.
    EXPECT_EQ(windowRect(floatingFrame()->m_hWnd).TopLeft(), CPoint(300, 420));
}

// The second call asks for the same orientation, so the same object and window stay and merely
// move to (520, 340). The third changes the orientation at the same point, and the old window has
// to go.
TEST_F(FrameTest, FloatingABarAloneInItsFrameOnlyMovesThatFrame) {
    ASSERT_NE(makeFrame(), nullptr);
    CToolBar& bar = frame->m_wndToolBar;
    frame->FloatControlBar(&bar, CPoint(500, 300), CBRS_ALIGN_TOP);
    CMiniDockFrameWnd* first = floatingFrame();
    ASSERT_NE(first, nullptr);
    const HWND hwnd = first->m_hWnd;
    frame->FloatControlBar(&bar, CPoint(520, 340), CBRS_ALIGN_TOP);
    EXPECT_EQ(floatingFrame(), first);
    EXPECT_EQ(windowRect(hwnd).TopLeft(), CPoint(520, 340));
    // Another orientation needs another frame.
    frame->FloatControlBar(&bar, CPoint(520, 340), CBRS_ALIGN_LEFT);
    pump();
    EXPECT_FALSE(IsWindow(hwnd));
    ASSERT_NE(floatingFrame(), nullptr);
    const CRect vertical = windowRect(bar);
    EXPECT_GT(vertical.Height(), vertical.Width());
}

TEST_F(FrameTest, AFramesDockStateComesBackThroughAnArchive) {
    ASSERT_NE(makeFrame(), nullptr);
    frame->FloatControlBar(&frame->m_wndToolBar, CPoint(480, 260), CBRS_ALIGN_TOP);
    // Lives outside the block and holds the saved bytes while the first frame is destroyed and the
    // second one made.
    CMemFile file;
    {
        CDockState state;
        frame->GetDockState(state);
        CArchive ar(&file, CArchive::store);
        state.Serialize(ar);
        // Closing writes out what the archive still buffers, so it has to come before the file is
        // read back.
        ASSERT_TRUE(ar.Close());
    }
    frame->DestroyWindow();
    pump();

    ASSERT_NE(makeFrame(), nullptr);
    // A new frame starts with its bar docked, so the floating bar checked at the end can come only
    // from the archive.
    EXPECT_FALSE(frame->m_wndToolBar.IsFloating());
    // Storing left the position behind the written data; loading has to start at the front.
    file.Seek(0, CFile::begin);
    CDockState state;
    CArchive ar(&file, CArchive::load);
    state.Serialize(ar);
    // Checked before the state is applied, so a failed load is reported here and not as a
    // misplaced bar.
    ASSERT_FALSE(ar.IsFailed());
    frame->SetDockState(state);
    pump();
    ASSERT_TRUE(frame->m_wndToolBar.IsFloating());
    EXPECT_EQ(windowRect(floatingFrame()->m_hWnd).TopLeft(), CPoint(480, 260));
}

} // namespace
} // namespace lyra::frametest
