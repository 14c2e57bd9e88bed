/*
 * Tests scroll views and form views inside real frames, with injected mouse and keyboard input.
 * One fixture builds a frame around any view class; the form tests derive from it and swap in a
 * frame that handles a command of its own. A form gets its controls from an in-memory dialog
 * template and its edit text from a member, which data exchange copies both ways. Button commands
 * are logged in g_log by whichever class handles them. Input is only queued when injected, so each
 * test pumps before it checks.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/afx/CDocument.h"
#include "platform/afx/dialog/DDX.h"
#include "platform/afx/frame/CCreateContext.h"
#include "platform/afx/frame/CFrameWnd.h"
#include "platform/afx/views/CFormView.h"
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
    // Read by OnInitialUpdate, so it has to be set before the view is made; TearDown puts it back
    // to false for the next test.
    static inline bool s_scaleToFit = false;
    void OnInitialUpdate() override {
        // The base update runs first, so the sizes set after it are the ones that stay.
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
            // Gives the windows a first look at each message. A form view uses this to treat Tab
            // as a dialog does; if the message were dispatched straight away, focus would not
            // move.
            if (CWnd::WalkPreTranslateTree(nullptr, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    WideView* makeView(int width, int height) {
        return static_cast<WideView*>(makeViewOf(RUNTIME_CLASS(WideView), width, height));
    }
    // Creates a frame around a view of the given class, sends the initial update and activates the
    // frame. It answers null if creation fails; otherwise the caller casts the result to the class
    // it asked for.
    CView* makeViewOf(const CRuntimeClass* viewClass, int width, int height) {
        // An empty factory means a plain CFrameWnd. Either way the frame comes from new and goes
        // with its window in TearDown.
        CFrameWnd* frame = frameFactory ? frameFactory() : new CFrameWnd;
        CCreateContext context;
        context.m_pNewViewClass = viewClass;
        context.m_pCurrentDoc = &doc;
        RECT rect{0, 0, width, height};
        // Turns the wanted inner size into the outer window size. The rectangle's origin moves to
        // negative values, which is why the differences are used below.
        AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_CLIENTEDGE);
        if (!frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW,
                           CRect(50, 50, 50 + rect.right - rect.left, 50 + rect.bottom - rect.top), nullptr, nullptr, 0,
                           &context))
            return nullptr;
        frame->InitialUpdateFrame(&doc, TRUE);
        pump();
        // Keyboard input goes to the active window's focus, so the form tests could not type
        // without this.
        SetActiveWindow(frame->m_hWnd);
        pump();
        return frame->GetActiveView();
    }
    // The view's client rectangle on the screen.
    static CRect clientOnScreen(CWnd* view) {
        CRect r;
        view->GetClientRect(&r);
        view->ClientToScreen(&r);
        return r;
    }
    // Set by a derived fixture before makeViewOf; gtest makes a new fixture for each test, so a
    // factory does not carry over.
    std::function<CFrameWnd*()> frameFactory;
    struct Doc : CDocument {
        // The fixture owns this document, so it must not delete itself when the last view detaches
        // in TearDown.
        Doc() { m_bAutoDelete = FALSE; }
    } doc;
};

TEST_F(ScrollViewTest, BarsShowOnlyAlongSidesTheTotalExceeds) {
    WideView* view = makeView(400, 300);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->GetStyle() & WS_HSCROLL);
    EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // Asks for range, page and position in one call.
    info.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(view->m_hWnd, SB_VERT, &info));
    CRect client;
    view->GetClientRect(&client);
    EXPECT_EQ(info.nMax, 799);
    EXPECT_EQ(static_cast<int>(info.nPage), client.Height());

    // Only wider than the window: no vertical bar.
    view->SetScrollSizes(MM_TEXT, CSize(1000, 100));
    EXPECT_TRUE(view->GetStyle() & WS_HSCROLL);
    EXPECT_FALSE(view->GetStyle() & WS_VSCROLL);
    // Smaller than the window: no bars, back at the origin.
    view->ScrollToPosition(CPoint(200, 0));
    // Both totals now fit, so the view has to give up the horizontal offset requested just before.
    view->SetScrollSizes(MM_TEXT, CSize(100, 100));
    EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
}

TEST_F(ScrollViewTest, ClicksOnTheBarScrollByLinesAndPagesWithinTheRange) {
    WideView* view = makeView(400, 300);
    ASSERT_NE(view, nullptr);
    const CRect client = clientOnScreen(view);
    const int bar = GetSystemMetrics(SM_CXVSCROLL);
    const CPoint lineDown(client.right + bar / 2, client.bottom - bar / 2);
    // Just above the arrow button, whose height is taken to be the bar's width. The click lands in
    // the shaft, below the thumb.
    const CPoint pageDown(client.right + bar / 2, client.bottom - bar - 4);
    const CPoint lineUp(client.right + bar / 2, client.top + bar / 2);

    injectClick(lineDown);
    pump();
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 25));
    EXPECT_EQ(GetScrollPos(view->m_hWnd, SB_VERT), 25);

    advanceClock(1000);
    injectClick(pageDown);
    pump();
    // A page is the client height, added to the 25 pixels of the line click: with a height of 280,
    // 25 + 280 = 305.
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 25 + client.Height()));

    // Paging past the end stops at the last page.
    for (int i = 0; i < 4; ++i) {
        advanceClock(1000);
        injectClick(pageDown);
        pump();
    }
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 800 - client.Height()));

    advanceClock(1000);
    injectClick(lineUp);
    pump();
    // One line back from the end shows that the clicks past it were not stored up: the position is
    // 25 less at once.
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
    // The total stays the logical 600 by 400 and does not follow the window; only the factors
    // change with the client size.
    EXPECT_EQ(view->GetTotalSize(), CSize(600, 400));
    double x = 0, y = 0;
    view->ScaleToFit(x, y);
    CRect client;
    view->GetClientRect(&client);
    // Each side has its own factor, client size over logical size, so the picture may be stretched
    // unevenly.
    EXPECT_DOUBLE_EQ(x, client.Width() / 600.0);
    EXPECT_DOUBLE_EQ(y, client.Height() / 400.0);
    // Resizing keeps the bars away; scrolling does nothing.
    view->GetParentFrame()->SetWindowPos(nullptr, 0, 0, 200, 150, SWP_NOMOVE | SWP_NOZORDER);
    pump();
    EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    view->ScrollToPosition(CPoint(50, 50));
    EXPECT_EQ(view->GetScrollPosition(), CPoint(0, 0));
}

// ---- form views ------------------------------------------------------------------------------

constexpr UINT kFormTemplate = 4100;
constexpr UINT kNameEdit = 1001;
constexpr UINT kViewButton = 1002;  // handled by the view
constexpr UINT kFrameButton = 1003; // handled by the frame only

constexpr DialogControlResource kFormControls[] = {
    {"EDIT", "", kNameEdit, 10, 10, 80, 12, WS_VISIBLE | WS_TABSTOP | WS_BORDER},
    {"BUTTON", "View", kViewButton, 10, 30, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
    {"BUTTON", "Frame", kFrameButton, 70, 30, 50, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
};
// 200 by 100 dialog units. WS_CHILD is needed because the form lives inside the frame instead of
// being a window of its own.
constexpr DialogResource kFormDialogs[] = {
    {kFormTemplate, WS_CHILD | DS_SETFONT, 0, 0, 0, 200, 100, nullptr, "MS Shell Dlg", 8, kFormControls}};
const ResourceSet kFormResources{.dialogs = kFormDialogs};

std::vector<std::string> g_log;

class NameForm : public CFormView {
    DECLARE_DYNCREATE(NameForm)

public:
    // Runtime creation needs a constructor without arguments, so the template id is fixed here.
    NameForm() : CFormView(kFormTemplate) {}
    CString m_name = "Ada";

protected:
    // One line serves both directions: the initial update writes m_name into the edit, and
    // UpdateData(TRUE) reads the edit back into m_name.
    void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, kNameEdit, m_name); }
    DECLARE_MESSAGE_MAP()
    void OnViewButton() { g_log.push_back("view"); }
};
IMPLEMENT_DYNCREATE(NameForm, CFormView)
BEGIN_MESSAGE_MAP(NameForm, CFormView)
ON_COMMAND(kViewButton, OnViewButton)
END_MESSAGE_MAP()

class FormFrame : public CFrameWnd {
protected:
    // The map has an entry for kFrameButton only, and NameForm has none for it, so the log tells
    // which of the two classes handled a click.
    DECLARE_MESSAGE_MAP()
    void OnFrameButton() { g_log.push_back("frame"); }
};
BEGIN_MESSAGE_MAP(FormFrame, CFrameWnd)
ON_COMMAND(kFrameButton, OnFrameButton)
END_MESSAGE_MAP()

class FormViewTest : public ScrollViewTest {
protected:
    void SetUp() override {
        // The base set-up has to run too: it switches to the manual clock and sizes the desktop.
        ScrollViewTest::SetUp();
        // Registers the template once per process, however many form tests run.
        static const bool registered = [] {
            registerResources(GetModuleHandle(nullptr), Language::English, &kFormResources);
            return true;
        }();
        (void)registered;
        g_log.clear();
    }
    NameForm* makeForm(int width, int height) {
        // The factory must be in place before makeViewOf, which calls it to get the frame.
        frameFactory = [] { return new FormFrame; };
        return static_cast<NameForm*>(makeViewOf(RUNTIME_CLASS(NameForm), width, height));
    }
    // Answers a point in screen coordinates, as injectClick expects. The control must exist, since
    // its rectangle is read without a check.
    CPoint centreOf(CWnd* form, UINT id) {
        CRect r;
        ::GetWindowRect(::GetDlgItem(form->m_hWnd, static_cast<int>(id)), &r);
        return r.CenterPoint();
    }
};

TEST_F(FormViewTest, IsAChildDialogOfTheTemplateWithItsDataAndScrollSizes) {
    NameForm* form = makeForm(400, 300);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->GetStyle() & WS_CHILD);
    EXPECT_EQ(::GetParent(form->m_hWnd), form->GetParentFrame()->m_hWnd);
    EXPECT_EQ(form->GetDocument(), &doc);
    // The initial update wrote the member into the edit.
    char text[32] = {};
    ::GetDlgItemText(form->m_hWnd, kNameEdit, text, sizeof text);
    EXPECT_STREQ(text, "Ada");
    // The scroll sizes are the template's mapped size: no bars in a larger window.
    RECT units{0, 0, 200, 100};
    ::MapDialogRect(form->m_hWnd, &units);
    // The expected size is mapped through the form's own font, so the check holds whatever that
    // font measures.
    EXPECT_EQ(form->GetTotalSize(), CSize(units.right, units.bottom));
    EXPECT_EQ(form->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    // A smaller window scrolls the form.
    form->GetParentFrame()->SetWindowPos(nullptr, 0, 0, units.right / 2, units.bottom / 2, SWP_NOMOVE | SWP_NOZORDER);
    pump();
    // The frame is now half the form's pixel width on the outside, so its client area is narrower
    // still and the form has to scroll.
    EXPECT_TRUE(form->GetStyle() & WS_HSCROLL);
    // Scaled to fit, as the pages' forms are, it shows no bars at any size.
    form->SetScaleToFitSize(CSize(600, 400));
    EXPECT_EQ(form->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    form->GetParentFrame()->SetWindowPos(nullptr, 0, 0, 90, 60, SWP_NOMOVE | SWP_NOZORDER);
    // The resize is handled before the style is read again, so a bar brought back by it would be
    // noticed.
    pump();
    EXPECT_EQ(form->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
    // Typed text is read back by UpdateData.
    ::SetFocus(::GetDlgItem(form->m_hWnd, kNameEdit));
    // Moves the caret behind "Ada", so the next key is appended and does not land in front of the
    // text.
    injectKeyPress(VK_END);
    // A key code, not a character: without Shift it types a small x, hence "Adax".
    injectKeyPress('X');
    pump();
    // Until this call m_name still holds "Ada"; typing changes only the edit control.
    ASSERT_TRUE(form->UpdateData(TRUE));
    EXPECT_EQ(form->m_name, CString("Adax"));
}

TEST_F(FormViewTest, TabMovesThroughTheControlsAndButtonsReachTheViewThenTheFrame) {
    NameForm* form = makeForm(400, 300);
    ASSERT_NE(form, nullptr);
    ::SetFocus(::GetDlgItem(form->m_hWnd, kNameEdit));
    // The focus follows the order of the controls in the template: the edit, the view's button,
    // the frame's button.
    injectKeyPress(VK_TAB);
    pump();
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(form->m_hWnd, kViewButton));
    injectKeyPress(VK_TAB);
    pump();
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(form->m_hWnd, kFrameButton));
    // Shift held with Tab goes one control back, from the frame's button to the view's.
    injectKeyPress(VK_TAB, {VK_SHIFT});
    pump();
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(form->m_hWnd, kViewButton));

    injectClick(centreOf(form, kViewButton));
    pump();
    // Lets a second pass on the manual clock, so the two clicks stay separate single clicks.
    advanceClock(1000);
    injectClick(centreOf(form, kFrameButton));
    pump();
    // Each click leaves one entry: the view's command stops at the view, and the other one goes on
    // to the frame.
    EXPECT_EQ(g_log, (std::vector<std::string>{"view", "frame"}));
}

} // namespace
