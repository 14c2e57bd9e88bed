// Frames as a user meets them: bars around the view, commands from clicks
// reaching view, document, frame and application in that order, button
// states following the idle update, prompts and tips, and the help mode.

#include "FrameFixture.h"

#include "platform/afx/CWinApp.h"

namespace lyra::frametest {
namespace {

bool inside(const CRect& outer, const CRect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
bool overlaps(const CRect& a, const CRect& b) {
    CRect both;
    return both.IntersectRect(&a, &b) != FALSE;
}

TestView* viewOf(TestFrame* frame) { return static_cast<TestView*>(frame->GetActiveView()); }

CPoint buttonCentre(CToolBar& bar, int index) {
    CRect r;
    bar.GetItemRect(index, &r);
    bar.ClientToScreen(&r);
    return r.CenterPoint();
}

TEST_F(FrameTest, RecalcLayoutPutsTheBarsAlongTheEdgesAndTheViewInWhatIsLeft) {
    ASSERT_NE(makeFrame(100, 80, 420, 300), nullptr);
    // A second toolbar docked at the left.
    CToolBar left;
    ASSERT_TRUE(left.CreateEx(frame, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_LEFT | CBRS_GRIPPER, CRect(2, 2, 2, 2),
                              AFX_IDW_TOOLBAR + 1));
    ASSERT_TRUE(left.LoadToolBar(kToolbarId));
    left.EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&left, AFX_IDW_DOCKBAR_LEFT);
    pump();

    CRect client;
    frame->GetClientRect(&client);
    const CRect top = inFrame(*CWnd::FromHandle(::GetDlgItem(frame->m_hWnd, AFX_IDW_DOCKBAR_TOP)));
    const CRect status = inFrame(frame->m_wndStatusBar);
    const CRect leftDock = inFrame(*CWnd::FromHandle(::GetDlgItem(frame->m_hWnd, AFX_IDW_DOCKBAR_LEFT)));
    const CRect view = inFrame(*frame->GetActiveView());
    const CSize horz = frame->m_wndToolBar.CalcFixedLayout(FALSE, TRUE);
    const CSize vert = left.CalcFixedLayout(FALSE, FALSE);

    // The status bar was made first: it spans the bottom; the top dock bar
    // spans the rest of the width; the left one what is between them.
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(status.Width(), client.Width());
    EXPECT_EQ(top, CRect(0, 0, client.Width(), horz.cy));
    EXPECT_EQ(leftDock, CRect(0, top.bottom, vert.cx, status.top));
    EXPECT_EQ(view, CRect(leftDock.right, top.bottom, client.right, status.top));
    // Each toolbar is as big as its buttons and borders, inside its dock bar.
    EXPECT_EQ(inFrame(frame->m_wndToolBar).Size(), horz);
    EXPECT_EQ(inFrame(left).Size(), vert);
    EXPECT_TRUE(inside(top, inFrame(frame->m_wndToolBar)));
    EXPECT_TRUE(inside(leftDock, inFrame(left)));
    EXPECT_GT(vert.cy, vert.cx) << "docked at a side the buttons stand in a column";
    for (const CRect& r : {top, status, leftDock})
        EXPECT_FALSE(overlaps(r, view));

    // A smaller frame: the bars keep their thickness, the view shrinks.
    frame->SetWindowPos(nullptr, 0, 0, 360, 280, SWP_NOMOVE | SWP_NOZORDER);
    pump();
    frame->GetClientRect(&client);
    EXPECT_EQ(inFrame(*frame->GetActiveView()).right, client.right);
    EXPECT_EQ(inFrame(frame->m_wndStatusBar).bottom, client.bottom);

    // Hiding the status bar gives its room to the view.
    frame->ShowControlBar(&frame->m_wndStatusBar, FALSE, FALSE);
    EXPECT_EQ(inFrame(*frame->GetActiveView()).bottom, client.bottom);
    left.DestroyWindow();
}

TEST_F(FrameTest, ClicksOnButtonsRouteThroughViewDocumentFrameAndApplication) {
    TestApp app;
    ASSERT_NE(makeFrame(), nullptr);
    CToolBar& bar = frame->m_wndToolBar;
    // Buttons 0, 1, 3, 4: view, document, frame, application.
    struct Case {
        int button;
        const char* reached;
    };
    const Case cases[] = {{0, "view"}, {1, "doc"}, {3, "frame"}, {4, "app"}};
    for (const Case& c : cases) {
        log().clear();
        injectClick(buttonCentre(bar, c.button));
        advanceClock(1000); // no double clicks
        pump();
        EXPECT_EQ(log(), std::vector<std::string>{c.reached}) << "button " << c.button;
    }
    // The view comes before the frame for a command both handle.
    log().clear();
    frame->SendMessage(WM_COMMAND, kSharedCommand, 0);
    EXPECT_EQ(log(), std::vector<std::string>{"view shared"});
    // Without an active view the frame has it.
    frame->SetActiveView(nullptr);
    log().clear();
    frame->SendMessage(WM_COMMAND, kSharedCommand, 0);
    EXPECT_EQ(log(), std::vector<std::string>{"frame shared"});
}

TEST_F(FrameTest, TheIdleUpdateKeepsTheButtonsAsTheirUpdateHandlersSay) {
    ASSERT_NE(makeFrame(), nullptr);
    CToolBar& bar = frame->m_wndToolBar;
    auto enabled = [&](UINT id) { return bar.SendMessage(TB_ISBUTTONENABLED, id) != 0; };
    // The idle thread's message: buttons without a handler anywhere go grey.
    frame->PostMessage(WM_IDLEUPDATECMDUI, TRUE);
    pump();
    EXPECT_TRUE(enabled(kViewCommand));
    EXPECT_TRUE(enabled(kDocCommand));
    EXPECT_TRUE(enabled(kFrameCommand));
    EXPECT_FALSE(enabled(kAppCommand)) << "no application object handles it in this test";

    TestView::s_viewCommandEnabled = false;
    EXPECT_TRUE(enabled(kViewCommand)) << "nothing changes before the next idle update";
    frame->PostMessage(WM_IDLEUPDATECMDUI, TRUE);
    pump();
    EXPECT_FALSE(enabled(kViewCommand));
    log().clear();
    injectClick(buttonCentre(bar, 0));
    pump();
    EXPECT_TRUE(log().empty()) << "a disabled button carries nothing out";

    TestView::s_viewCommandEnabled = true;
    frame->PostMessage(WM_IDLEUPDATECMDUI, TRUE);
    pump();
    EXPECT_TRUE(enabled(kViewCommand));
}

TEST_F(FrameTest, TheMessageBarShowsPromptsTextsAndFlyByPromptsOfButtons) {
    ASSERT_NE(makeFrame(), nullptr);
    CStatusBar& status = frame->m_wndStatusBar;
    frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
    EXPECT_STREQ(status.GetPaneText(0), "Ready");
    frame->SetMessageText(kFrameCommand);
    EXPECT_STREQ(status.GetPaneText(0), "Runs the frame's command") << "the prompt line only";
    frame->SetMessageText("Hello");
    EXPECT_STREQ(status.GetPaneText(0), "Hello");
    char text[64] = "";
    ::GetWindowText(frame->GetMessageBar()->m_hWnd, text, sizeof text);
    EXPECT_STREQ(text, "Hello");

    // The mouse over a button shows its prompt; leaving the bar, "Ready".
    injectMouseMove(buttonCentre(frame->m_wndToolBar, 1));
    pump();
    EXPECT_STREQ(status.GetPaneText(0), "Runs the document's command");
    injectMouseMove(windowRect(*frame->GetActiveView()).CenterPoint());
    advanceClock(200);
    pump();
    EXPECT_STREQ(status.GetPaneText(0), "Ready");
}

TEST_F(FrameTest, AButtonsTooltipIsTheTipLineOfItsCommandString) {
    ASSERT_NE(makeFrame(), nullptr);
    NMTTDISPINFO info{};
    info.hdr.hwndFrom = reinterpret_cast<HWND>(frame->m_wndToolBar.SendMessage(TB_GETTOOLTIPS));
    info.hdr.idFrom = kDocCommand;
    info.hdr.code = TTN_NEEDTEXT;
    ASSERT_NE(info.hdr.hwndFrom, nullptr) << "CBRS_TOOLTIPS gives the toolbar its tooltip control";
    // What the tooltip asks through the toolbar, which passes it to the frame.
    frame->m_wndToolBar.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(info.szText, "Document");
}

TEST_F(FrameTest, ContextHelpModeAsksForHelpOnWhatIsClickedInsteadOfDoingIt) {
    ASSERT_NE(makeFrame(), nullptr);
    // Shift+F1's command starts the mode; the click on a button asks for its
    // command's help and does not carry it out.
    InputScript script;
    script.add([&] { frame->PostMessage(WM_COMMAND, ID_CONTEXT_HELP); });
    script.add([&] { EXPECT_STREQ(frame->m_wndStatusBar.GetPaneText(0), "Click for help"); });
    script.add([&] { injectClick(buttonCentre(frame->m_wndToolBar, 3)); });
    log().clear();
    run(script);
    EXPECT_EQ(frame->helpAsked, std::vector<DWORD_PTR>{HID_BASE_COMMAND + kFrameCommand});
    EXPECT_TRUE(log().empty());
    EXPECT_FALSE(frame->m_bHelpMode);
    EXPECT_STREQ(frame->m_wndStatusBar.GetPaneText(0), "Ready");

    // Escape leaves the mode without help; the next click works again.
    InputScript cancel;
    cancel.add([&] { frame->PostMessage(WM_COMMAND, ID_CONTEXT_HELP); });
    cancel.add([&] { injectKeyPress(VK_ESCAPE); });
    advanceClock(1000);
    run(cancel);
    EXPECT_EQ(frame->helpAsked.size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
    advanceClock(1000);
    injectClick(buttonCentre(frame->m_wndToolBar, 3));
    pump();
    EXPECT_EQ(log(), std::vector<std::string>{"frame"});
}

TEST_F(FrameTest, TheInitialUpdateReachesTheViewOnceAndMakesItActive) {
    ASSERT_NE(makeFrame(), nullptr);
    TestView* view = viewOf(frame);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), &doc);
    EXPECT_EQ(view->initialUpdates, 1);
    EXPECT_EQ(frame->GetActiveDocument(), &doc);
    EXPECT_EQ(view->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_TRUE(frame->IsWindowVisible());
    // Its window goes with the frame and leaves the document.
    frame->DestroyWindow();
    frame = nullptr;
    EXPECT_EQ(doc.GetFirstViewPosition(), nullptr);
}

} // namespace
} // namespace lyra::frametest
