/*
 * Builds frames with docked bars on a simulated desktop and checks their layout and where their
 * commands go. The dialog template, toolbar and bitmap are tables in memory, registered once for
 * the process. Each bar frame creates its bars in OnCreate and logs the commands that reach it in
 * g_log, which SetUp clears. A test creates a frame, pumps messages so that layout settles, then
 * injects clicks at screen positions and pumps again before it reads the log. TearDown destroys
 * the windows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/afx/bars/CDialogBar.h"
#include "platform/afx/bars/CReBar.h"
#include "platform/afx/bars/CToolBar.h"
#include "platform/afx/frame/CFrameWnd.h"
#include "platform/win32/Windows.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace {

using namespace lyra;

constexpr UINT kBarTemplate = 4200;
constexpr UINT kBarId = 0xE830;
constexpr UINT kBarButton = 1201;

constexpr DialogControlResource kBarControls[] = {
    {"BUTTON", "Go", kBarButton, 4, 2, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON},
};
// The size, 120 by 18, is in dialog units, so the pixel size depends on the font. The tests
// convert it with MapDialogRect instead of expecting fixed pixels.
constexpr DialogResource kBarDialogs[] = {
    {kBarTemplate, WS_CHILD | DS_SETFONT, 0, 0, 0, 120, 18, nullptr, "MS Shell Dlg", 8, kBarControls}};
constexpr UINT kToolbarId = 4300;
constexpr UINT kToolCommand = 1301;
constexpr UINT kTools[] = {kToolCommand, 0, kToolCommand + 1};
constexpr ToolbarResource kToolbars[] = {{kToolbarId, 16, 15, kTools}};
// Fills the whole bitmap with one colour; pixels must have room for width * height values, 32 * 15
// = 480 for the bitmap below.
void paintTools(DWORD* pixels, int width, int height) {
    for (int i = 0; i < width * height; ++i)
        pixels[i] = 0x3050C0;
}
// 32 pixels wide, room for two 16-pixel images: one for each non-zero entry of kTools.
constexpr BitmapResource kBitmaps[] = {{kToolbarId, 32, 15, {}, {}, paintTools}};
// Kept at namespace scope because registerResources is given its address, which has to stay valid
// after the registering test ends.
const ResourceSet kBarResources{.dialogs = kBarDialogs, .toolbars = kToolbars, .bitmaps = kBitmaps};

std::vector<std::string> g_log;

class BarFrame : public CFrameWnd {
public:
    CDialogBar m_wndBar;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs) {
        // The base class goes first; -1 from OnCreate makes the window's creation fail, and Create
        // in the test with it.
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        // Turns the bar's TRUE or FALSE into the 0 or -1 that OnCreate has to answer.
        return m_wndBar.Create(this, kBarTemplate, WS_VISIBLE | CBRS_TOP, kBarId) ? 0 : -1;
    }
    void OnBarButton() { g_log.push_back("frame"); }
};
// A frame whose rebar holds a toolbar and a dialog bar, over a plain view.
class ReBarFrame : public CFrameWnd {
public:
    CReBar m_wndReBar;
    CToolBar m_wndToolBar;
    CDialogBar m_wndBar;
    CDialogBar m_wndSecondBar;
    CWnd m_wndView;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs) {
        if (CFrameWnd::OnCreate(cs) == -1)
            return -1;
        // Created with an empty rectangle: the frame's layout gives the pane with this id the
        // space that the bars leave.
        if (!m_wndView.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, AFX_IDW_PANE_FIRST))
            return -1;
        if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP) ||
            !m_wndToolBar.LoadToolBar(kToolbarId))
            return -1;
        if (!m_wndBar.Create(this, kBarTemplate, WS_VISIBLE | CBRS_TOP, kBarId) ||
            !m_wndSecondBar.Create(this, kBarTemplate, WS_VISIBLE | CBRS_TOP, kBarId + 1))
            return -1;
        // The bars start as children of the frame and have to exist before AddBar, which moves
        // them into the rebar. The second dialog bar is left out here so that a test can add it
        // later.
        if (!m_wndReBar.Create(this) || !m_wndReBar.AddBar(&m_wndToolBar) || !m_wndReBar.AddBar(&m_wndBar, "Bar"))
            return -1;
        // Until it joins the rebar this bar is still the frame's own; hidden, it takes no height
        // from the layout.
        m_wndSecondBar.ShowWindow(SW_HIDE);
        return 0;
    }
    void OnBarButton() { g_log.push_back("frame button"); }
    void OnTool() { g_log.push_back("frame tool"); }
};
BEGIN_MESSAGE_MAP(ReBarFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(kBarButton, OnBarButton)
ON_COMMAND(kToolCommand, OnTool)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(BarFrame, CFrameWnd)
ON_WM_CREATE()
ON_COMMAND(kBarButton, OnBarButton)
END_MESSAGE_MAP()

class DialogBarTest : public testing::Test {
protected:
    void SetUp() override {
        setManualClock(true);
        // A fixed desktop size keeps the frames and the injected click positions on the screen.
        Desktop::instance().setSize(800, 600);
        // The static's initializer runs once per process, so later tests do not register the same
        // resources again.
        static const bool registered = [] {
            registerResources(GetModuleHandle(nullptr), Language::English, &kBarResources);
            return true;
        }();
        (void)registered;
        g_log.clear();
    }
    void TearDown() override {
        ReleaseCapture();
        // Asks for the top window anew each time, since destroying one may take others with it.
        // The frames made with new delete themselves when their windows go, so no test deletes
        // them.
        while (HWND top = GetTopWindow(nullptr))
            DestroyWindow(top);
        pump();
        CWnd::DeleteTempMap();
    }
    void pump() {
        MSG msg;
        // Ends when the queue is empty. The limit of 10000 stops a window that keeps producing
        // messages from hanging the test.
        for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            // A null stop window lets each window from the target up to its top parent see the
            // message first; one that takes it ends its handling here.
            if (CWnd::WalkPreTranslateTree(nullptr, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
};

TEST_F(DialogBarTest, TakesTheTemplatesHeightAcrossTheFrameAndSendsItsCommandsToTheFrame) {
    auto* frame = new BarFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 450, 350)));
    pump();
    frame->RecalcLayout();
    pump();
    CDialogBar& bar = frame->m_wndBar;
    RECT units{0, 0, 120, 18};
    ::MapDialogRect(bar.m_hWnd, &units);
    EXPECT_EQ(bar.m_sizeDefault, CSize(units.right, units.bottom));
    EXPECT_EQ(bar.CalcFixedLayout(FALSE, TRUE), CSize(units.right, units.bottom));
    // 32767 stands for "as long as there is room" in the stretched direction: the width for a
    // horizontal bar, the height for a vertical one in the next line.
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, TRUE), CSize(32767, units.bottom));
    EXPECT_EQ(bar.CalcFixedLayout(TRUE, FALSE), CSize(units.right, 32767));

    // Docked at the top: the template's height, the frame's client width.
    CRect client, barRect;
    frame->GetClientRect(&client);
    bar.GetWindowRect(&barRect);
    frame->ScreenToClient(&barRect);
    EXPECT_EQ(barRect, CRect(0, 0, client.Width(), units.bottom));

    CRect button;
    ::GetWindowRect(::GetDlgItem(bar.m_hWnd, kBarButton), &button);
    injectClick(button.CenterPoint());
    pump();
    EXPECT_EQ(g_log, std::vector<std::string>{"frame"});
}

TEST_F(DialogBarTest, AMissingTemplateFailsTheCreation) {
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW, CRect(50, 50, 450, 350)));
    CDialogBar bar;
    // 9999 is not in kBarDialogs, so there is no template to build the bar from.
    EXPECT_FALSE(bar.Create(frame, 9999, WS_VISIBLE | CBRS_TOP, kBarId));
    EXPECT_EQ(bar.m_hWnd, nullptr);
}

TEST_F(DialogBarTest, ReBarHoldsTheBarsInBandsAndTheFrameFollowsItsHeight) {
    auto* frame = new ReBarFrame;
    ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 650, 350)));
    pump();
    frame->RecalcLayout();
    pump();
    CReBarCtrl& rebar = frame->m_wndReBar.GetReBarCtrl();
    ASSERT_EQ(rebar.GetBandCount(), 2u);
    // The parent is now the rebar, although both bars were created with the frame as parent.
    EXPECT_EQ(::GetParent(frame->m_wndToolBar.m_hWnd), rebar.m_hWnd);
    EXPECT_EQ(::GetParent(frame->m_wndBar.m_hWnd), rebar.m_hWnd);

    // The bar is as high as the rebar, across the frame, and the view starts below it.
    const auto placed = [&](HWND hwnd) {
        CRect r;
        ::GetWindowRect(hwnd, &r);
        frame->ScreenToClient(&r);
        return r;
    };
    CRect client;
    frame->GetClientRect(&client);
    const int height = static_cast<int>(rebar.GetBarHeight());
    // A lower bound only, since a band may add borders around the bar it holds.
    EXPECT_GE(height, frame->m_wndBar.m_sizeDefault.cy);
    EXPECT_EQ(frame->m_wndReBar.CalcFixedLayout(TRUE, TRUE).cy, height);
    EXPECT_EQ(placed(frame->m_wndReBar.m_hWnd), CRect(0, 0, client.Width(), height));
    EXPECT_EQ(placed(frame->m_wndView.m_hWnd), CRect(0, height, client.Width(), client.Height()));

    // The bars' commands reach the frame through the rebar.
    CRect button;
    ::GetWindowRect(::GetDlgItem(frame->m_wndBar.m_hWnd, kBarButton), &button);
    injectClick(button.CenterPoint());
    pump();
    // The manual clock moves only when told to. A second between clicks keeps them from counting
    // as a double-click.
    advanceClock(1000);
    CRect tool;
    // The item's rectangle is in the toolbar's coordinates, but clicks are injected in screen
    // coordinates.
    frame->m_wndToolBar.GetItemRect(0, &tool);
    frame->m_wndToolBar.ClientToScreen(&tool);
    injectClick(tool.CenterPoint());
    pump();
    EXPECT_EQ(g_log, (std::vector<std::string>{"frame button", "frame tool"}));

    // A band on a row of its own makes the rebar taller: the frame lays out again by itself.
    ASSERT_TRUE(frame->m_wndReBar.AddBar(&frame->m_wndSecondBar, nullptr, nullptr, RBBS_BREAK));
    // RecalcLayout is deliberately not called here: pumping alone has to bring the new layout.
    pump();
    const int taller = static_cast<int>(rebar.GetBarHeight());
    EXPECT_GT(taller, height);
    EXPECT_EQ(placed(frame->m_wndReBar.m_hWnd).Height(), taller);
    EXPECT_EQ(placed(frame->m_wndView.m_hWnd).top, taller);
}

} // namespace
