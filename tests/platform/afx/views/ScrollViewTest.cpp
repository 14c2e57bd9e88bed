/*
 * Checks how a scroll view shows its bars, answers clicks on them and scales to fit. The fixture
 * creates a frame whose context names the view class and the document, and the initial update then
 * gives the view its sizes. Clicks are injected at screen positions worked out from the view's
 * client rectangle, and take effect when pump() dispatches them. The clock is manual, so tests
 * advance it between clicks.
 */
#include <gtest/gtest.h>

#include "platform/afx/CDocument.h"
#include "platform/afx/frame/CCreateContext.h"
#include "platform/afx/frame/CFrameWnd.h"
#include "platform/afx/views/CScrollView.h"
#include "platform/win32/Windows.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace {

using namespace lyra;

// A 1000 × 800 view with 25-pixel lines, or scaled to fit 600 × 400.
class WideView : public CScrollView {
    DECLARE_DYNCREATE(WideView)

public:
    // Static because the frame creates the view from its runtime class, with no arguments. It has
    // to be set before makeView, whose initial update reads it.
    static inline bool s_scaleToFit = false;
    void OnInitialUpdate() override {
        CScrollView::OnInitialUpdate();
        if (s_scaleToFit)
            SetScaleToFitSize(CSize(600, 400));
        else
            SetScrollSizes(MM_TEXT, CSize(1000, 800), sizeDefault, CSize(25, 25));
    }
};
IMPLEMENT_DYNCREATE(WideView, CScrollView)

class ScrollViewTest : public testing::Test {
protected:
    void SetUp() override {
        setManualClock(true);
        Desktop::instance().setSize(800, 600);
    }
    void TearDown() override {
        // Capture is dropped before the windows go, so that a click left half done cannot carry
        // over into the next test.
        ReleaseCapture();
        while (HWND top = GetTopWindow(nullptr))
            DestroyWindow(top);
        pump();
        CWnd::DeleteTempMap();
        WideView::s_scaleToFit = false;
    }
    void pump() {
        MSG msg;
        for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    // Takes the inner size wanted and answers the active view, or null when the frame cannot be
    // created. The view belongs to its window, so callers do not delete it.
    WideView* makeView(int width, int height) {
        auto* frame = new CFrameWnd;
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(WideView);
        context.m_pCurrentDoc = &doc;
        RECT rect{0, 0, width, height};
        // Grows the rectangle by the borders and the view's edge. Left and top become negative, so
        // the outer size below is right - left and bottom - top.
        AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CLIENTEDGE);
        if (!frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW,
                           CRect(50, 50, 50 + rect.right - rect.left, 50 + rect.bottom - rect.top), nullptr, nullptr, 0,
                           &context))
            return nullptr;
        // Sends the initial update to the view; the scroll sizes are set there and not at
        // creation.
        frame->InitialUpdateFrame(&doc, TRUE);
        pump();
        return static_cast<WideView*>(frame->GetActiveView());
    }
    // The view's client rectangle on the screen.
    static CRect clientOnScreen(CWnd* view) {
        CRect r;
        view->GetClientRect(&r);
        view->ClientToScreen(&r);
        return r;
    }
    struct Doc : CDocument {
        // The document is a member of the fixture. Left on, auto-delete would have it delete
        // itself when its last view closes.
        Doc() { m_bAutoDelete = FALSE; }
    } doc;
};

TEST_F(ScrollViewTest, BarsShowOnlyAlongSidesTheTotalExceeds) {
    WideView* view = makeView(400, 300);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetStyle() & WS_HSCROLL);
    EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
    SCROLLINFO info{};
    // GetScrollInfo needs the structure's size filled in before the call.
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(view->m_hWnd, SB_VERT, &info));
    CRect client;
    view->GetClientRect(&client);
    // The range counts from 0 and includes its end, so 800 pixels give 0 to 799.
    EXPECT_EQ(info.nMax, 799);
    EXPECT_EQ(static_cast<int>(info.nPage), client.Height());

    // Only wider than the window: no vertical bar.
    view->SetScrollSizes(MM_TEXT, CSize(1000, 100));
    // A height of 100 fits into the client area of about 300, while a width of 1000 does not.
    EXPECT_TRUE(view->GetStyle() & WS_HSCROLL);
    EXPECT_FALSE(view->GetStyle() & WS_VSCROLL);
    // Smaller than the window: no bars, back at the origin.
    view->ScrollToPosition(CPoint(200, 0));
    view->SetScrollSizes(MM_TEXT, CSize(100, 100));
    EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
}

TEST_F(ScrollViewTest, ClicksOnTheBarScrollByLinesAndPagesWithinTheRange) {
    WideView* view = makeView(400, 300);
    ASSERT_NE(view, nullptr);
    // The client rectangle leaves out the scroll bars, so the vertical bar starts at client.right
    // and the horizontal one at client.bottom.
    const CRect client = clientOnScreen(view);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const CPoint lineDown(client.right + bar / 2, client.bottom - bar / 2);
    // Four pixels above the bottom arrow: in the shaft below the thumb, where a click pages down.
    const CPoint pageDown(client.right + bar / 2, client.bottom - bar - 4);
    const CPoint lineUp(client.right + bar / 2, client.top + bar / 2);

    injectClick(lineDown);
    pump();
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 25));
    EXPECT_EQ(GetScrollPos(view->m_hWnd, SB_VERT), 25);

    // Without this the clock would stand still and two clicks in one place could count as a
    // double-click.
    advanceClock(1000);
    injectClick(pageDown);
    pump();
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 25 + client.Height()));

    // Paging past the end stops at the last page.
    for (int i = 0; i < 4; ++i) {
        advanceClock(1000);
        injectClick(pageDown);
        pump();
    }
    // The last position is the total less one page. With a client height of 280, paging from 305
    // would reach 585 but stops at 800 - 280 = 520.
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 800 - client.Height()));

    advanceClock(1000);
    injectClick(lineUp);
    pump();
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 800 - client.Height() - 25));

    // The horizontal bar: its right arrow.
    advanceClock(1000);
    injectClick(CPoint(client.right - bar / 2, client.bottom + bar / 2));
    pump();
    EXPECT_EQ(view->GetScrollPosition().x, 25);
}

TEST_F(ScrollViewTest, ScaleToFitShowsNoBarsAndMapsTheLogicalSizeOntoTheClient) {
    WideView::s_scaleToFit = true;
    WideView* view = makeView(300, 200);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsScaleToFit());
    EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    EXPECT_EQ(view->GetTotalSize(), CSize(600, 400));
    // ScaleToFit answers through these two references. A client 300 wide and 200 high would give
    // 0.5 for both.
    double x = 0, y = 0;
    view->ScaleToFit(x, y);
    CRect client;
    view->GetClientRect(&client);
    EXPECT_DOUBLE_EQ(x, client.Width() / 600.0);
    EXPECT_DOUBLE_EQ(y, client.Height() / 400.0);
    // Resizing keeps the bars away; scrolling does nothing.
    view->GetParentFrame()->SetWindowPos(nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    pump();
    EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    view->ScrollToPosition(CPoint(50, 50));
    // With the whole logical size in view there is nothing to scroll to, so the request for (50,
    // 50) leaves the origin.
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
}

} // namespace
