// Tooltips of the page's toolbar and of its combo box, as the mouse finds
// them.

#include "BarFrameFixture.h"

#include "framework/frame/CTipToolBar.h"

namespace lyra::tbtest {
namespace {

// Checks the tooltips of a toolbar's buttons and of its combo box by moving the mouse and the test
// clock. The frame builds the toolbar while its own window is being created, and makeTipFrame
// activates it and pumps before handing it out. The button tips do not exist until the mouse first
// reaches the bar, so those tests inject a move and pump before they ask for the tooltip.
class TipFrame : public CTbBarFrm {
public:
    CTipToolBar m_wndToolBar;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs) {
        if (CTbBarFrm::OnCreate(cs) == -1)
            return -1;
        // Returning -1 makes the window's creation fail, which makeTipFrame reports as null.
        if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP) ||
            !m_wndToolBar.LoadToolBar(kToolbarId))
            return -1;
        return 0;
    }
};

// Without this entry WM_CREATE would go to the base class alone and the frame would have no
// toolbar.
BEGIN_MESSAGE_MAP(TipFrame, CTbBarFrm)
ON_WM_CREATE()
END_MESSAGE_MAP()

class TipBarTest : public BarFrameTest {
protected:
    TipFrame* makeTipFrame() {
        tipFrame = new TipFrame;
        if (!tipFrame->Create(nullptr, "Page", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 80, 560, 420))) {
            tipFrame = nullptr;
            return nullptr;
        }
        SetActiveWindow(tipFrame->m_hWnd);
        pump();
        return tipFrame;
    }
    CPoint buttonCentre(int index) const {
        CRect r;
        tipFrame->m_wndToolBar.GetItemRect(index, &r);
        CPoint p = r.CenterPoint();
        // Button rectangles are relative to the toolbar, but the mouse is injected in screen
        // coordinates.
        tipFrame->m_wndToolBar.ClientToScreen(&p);
        return p;
    }
    CString toolText(CToolTipCtrl& tip, CWnd* wnd, UINT_PTR id) const {
        CString text;
        tip.GetText(text, wnd, id);
        return text;
    }
    TipFrame* tipFrame = nullptr;
};

TEST_F(TipBarTest, TheFirstHitTestGivesEachButtonItsTipLineAndLaterButtonsNone) {
    ASSERT_NE(makeTipFrame(), nullptr);
    CTipToolBar& bar = tipFrame->m_wndToolBar;
    EXPECT_FALSE(bar.TipsCreated());
    injectMouseMove(buttonCentre(0));
    pump();
    ASSERT_TRUE(bar.TipsCreated());
    CToolTipCtrl& tip = bar.ToolTip();
    // Separators count too: four items give four tools.
    EXPECT_EQ(tip.GetToolCount(), bar.GetCount());
    struct Case {
        UINT_PTR tool;
        const char* text;
    };
    // Tool ids are the button index plus one, so index 0 is tool 1 and the button added later at
    // index 4 would be tool 5.
    const Case cases[] = {
        {1, "Chord"},
        {2, ""}, // the separator has no command string
        {3, "Only a prompt"},
        {4, "Reset"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(toolText(tip, &bar, c.tool), c.text) << c.tool;

    // A button added now gets no tool, however often the mouse comes by.
    static const UINT more[] = {kFirstCommand, 0, kSecondCommand, kThirdCommand, kLaterCommand};
    ASSERT_TRUE(bar.SetButtons(more, 5));
    // Lays the bar out again before the new button's centre is worked out.
    tipFrame->RecalcLayout();
    injectMouseMove(buttonCentre(4));
    pump();
    injectMouseMove(buttonCentre(0));
    pump();
    EXPECT_EQ(tip.GetToolCount(), 4);
    EXPECT_STREQ(toolText(tip, &bar, 5), "");
}

TEST_F(TipBarTest, AButtonsTipShowsAfterATenthOfASecond) {
    ASSERT_NE(makeTipFrame(), nullptr);
    CTipToolBar& bar = tipFrame->m_wndToolBar;
    injectMouseMove(buttonCentre(3));
    pump();
    // The moves reach the tooltip only by the bar's relay.
    injectMouseMove(buttonCentre(3) + CSize(1, 0));
    pump();
    const HWND tip = bar.ToolTip().m_hWnd;
    ASSERT_NE(tip, nullptr);
    // The delay is 100 ms: after 60 the tip must still be hidden, and after 120 it must show.
    advanceClock(60);
    pump();
    EXPECT_FALSE(IsWindowVisible(tip)) << "not before the delay";
    advanceClock(60);
    pump();
    EXPECT_TRUE(IsWindowVisible(tip));
}

TEST_F(TipBarTest, TheComboBoxTipIsTheStringOfItsIdAndShowsOverTheBox) {
    ASSERT_NE(makeTipFrame(), nullptr);
    CTipComboBox& combo = tipFrame->m_wndToolBar.m_wndComboBox;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(80, 2, 200, 120), &tipFrame->m_wndToolBar,
                             kComboId));
    // Unlike the bar's, this tooltip is there as soon as the box is created, with no mouse move
    // needed.
    CToolTipCtrl& tip = combo.ToolTip();
    ASSERT_NE(tip.m_hWnd, nullptr);
    EXPECT_EQ(tip.GetToolCount(), 1);
    CString text;
    TOOLINFO info{};
    info.cbSize = sizeof info;
    char buffer[80] = {};
    info.hwnd = combo.m_hWnd;
    // The tool is identified by the box's own window handle, not by a number, so both fields carry
    // it.
    info.uId = reinterpret_cast<UINT_PTR>(combo.m_hWnd);
    info.lpszText = buffer;
    // For this message wParam is the size of the buffer that receives the text.
    tip.SendMessage(TTM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(buffer, "Chooses the tuning");

    CRect box;
    combo.GetWindowRect(&box);
    injectMouseMove(box.CenterPoint());
    pump();
    injectMouseMove(box.CenterPoint() + CSize(2, 0));
    pump();
    advanceClock(1000);
    pump();
    EXPECT_TRUE(IsWindowVisible(tip.m_hWnd));
}

} // namespace
} // namespace lyra::tbtest
