// The control classes: each wraps its control's messages, and the
// notifications the user's clicks and keys make reach the parent's map, or
// the control itself for owner drawing.

#include "platform/afx/controls/CBitmapButton.h"
#include "platform/afx/controls/CButton.h"
#include "platform/afx/controls/CComboBox.h"
#include "platform/afx/controls/CEdit.h"
#include "platform/afx/controls/CHotKeyCtrl.h"
#include "platform/afx/controls/CImageList.h"
#include "platform/afx/controls/CListBox.h"
#include "platform/afx/controls/CListCtrl.h"
#include "platform/afx/controls/CReBarCtrl.h"
#include "platform/afx/controls/CScrollBar.h"
#include "platform/afx/controls/CSliderCtrl.h"
#include "platform/afx/controls/CSpinButtonCtrl.h"
#include "platform/afx/controls/CToolBarCtrl.h"
#include "platform/afx/controls/CToolTipCtrl.h"
#include "platform/afx/gdi/CPaintDC.h"
#include "platform/afx/window/WindowFixture.h"
#include "platform/win32/display/Desktop.h"

namespace lyra::test {
namespace {

constexpr UINT kCheckId = 11;
constexpr UINT kListId = 12;
constexpr UINT kViewId = 13;
constexpr UINT kSliderId = 14;
constexpr UINT kToolCommand = 900;
constexpr COLORREF kUp = RGB(200, 0, 0);
constexpr COLORREF kDown = RGB(0, 0, 200);

// Reads the composed screen, so a test has to call compose after painting or it sees the earlier
// picture.
DWORD screenPixel(POINT p) { return Desktop::instance().screen().pixel(p.x, p.y); }
// Swaps the order of the channels: a COLORREF keeps red in the low byte, the screen keeps it in
// bits 16 to 23. kUp is 0x0000C8 as a COLORREF and 0xC80000 on the screen.
constexpr DWORD toScreen(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// The parent whose map hears the controls.
class CParentWnd : public CWnd {
protected:
    afx_msg void OnCheckClicked() { logHandler("check clicked"); }
    afx_msg void OnListSelChange() { logHandler("list selection"); }
    afx_msg void OnViewItemChanged(NMHDR* header, LRESULT*) {
        // The NMHDR is the first member of NMLISTVIEW, so the same address serves for both.
        const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
        // The notification also comes for other changes, such as a row losing its selection. Only
        // a new state with the selected bit is logged.
        if (change->uNewState & LVIS_SELECTED)
            logHandler("row selected " + std::to_string(change->iItem));
    }
    afx_msg void OnHScroll(UINT code, UINT, CScrollBar* bar) {
        // A key press on a slider sends its move and then this end notice. Dropping it leaves one
        // log entry for each press.
        if (code == TB_ENDTRACK)
            return;
        // The pointer is typed as a scroll bar, but here the sender is a slider, so it is used
        // only as the CWnd both are.
        logHandler("scroll " + std::to_string(code) + " from " +
                   std::to_string(reinterpret_cast<CWnd*>(bar)->GetDlgCtrlID()));
    }
    afx_msg void OnToolCommand() { logHandler("tool command"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
ON_BN_CLICKED(kCheckId, OnCheckClicked)
ON_LBN_SELCHANGE(kListId, OnListSelChange)
ON_NOTIFY(LVN_ITEMCHANGED, kViewId, OnViewItemChanged)
ON_WM_HSCROLL()
ON_COMMAND(kToolCommand, OnToolCommand)
END_MESSAGE_MAP()

class ControlsTest : public AfxWindowTest {
protected:
    void SetUp() override {
        AfxWindowTest::SetUp();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", kTopStyle, 100, 100, 500, 400, nullptr, nullptr));
        pump();
    }
    void TearDown() override {
        parent.DestroyWindow();
        AfxWindowTest::TearDown();
    }
    // Takes a point in the control's own client coordinates, clicks there on the screen and pumps
    // until the parent has been notified.
    void click(CWnd& control, int x, int y) {
        advanceClock(1000); // never a double click
        injectClick(screenPoint(control.m_hWnd, x, y));
        pump(parent.m_hWnd);
    }

    CParentWnd parent;
};

TEST_F(ControlsTest, AClickedCheckBoxTellsTheParentAndReadsAsChecked) {
    CButton check;
    ASSERT_TRUE(check.Create("&Check", BS_AUTOCHECKBOX | WS_VISIBLE, CRect(10, 10, 120, 30), &parent, kCheckId));
    EXPECT_EQ(check.GetCheck(), static_cast<int>(BST_UNCHECKED));
    // An automatic check box changes its own state on a click, so the parent's handler only has to
    // log it.
    click(check, 5, 10);
    EXPECT_EQ(check.GetCheck(), static_cast<int>(BST_CHECKED));
    EXPECT_EQ(log(), (std::vector<std::string>{"check clicked"}));
    check.SetCheck(BST_UNCHECKED);
    // The parent reaches the same control by its id, so both ways of reading and setting the state
    // must agree.
    EXPECT_EQ(parent.IsDlgButtonChecked(kCheckId), static_cast<UINT>(BST_UNCHECKED));
    parent.CheckDlgButton(kCheckId, BST_CHECKED);
    EXPECT_EQ(check.GetCheck(), static_cast<int>(BST_CHECKED));
    // The style word holds more than the button type, so the type is masked out before the
    // comparison.
    EXPECT_EQ(check.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_AUTOCHECKBOX));
}

// An owner-drawn button filling itself with one colour up and another pressed.
class CColourButton : public CButton {
public:
    // Called when the parent receives the draw request and passes it back to the button. The CDC
    // only wraps the handle for this call and does not own it.
    void DrawItem(LPDRAWITEMSTRUCT draw) override {
        CDC* dc = CDC::FromHandle(draw->hDC);
        dc->FillSolidRect(&draw->rcItem, (draw->itemState & ODS_SELECTED) ? kDown : kUp);
    }
};

TEST_F(ControlsTest, AnOwnerDrawnButtonDrawsItselfForItsState) {
    CColourButton button;
    ASSERT_TRUE(button.Create("", BS_OWNERDRAW | WS_VISIBLE, CRect(10, 40, 60, 70), &parent, 21));
    // Paints at once instead of waiting for a pump; compose then brings the result to the screen.
    button.UpdateWindow();
    Desktop::instance().compose();
    EXPECT_EQ(screenPixel(screenPoint(button.m_hWnd, 20, 10)), toScreen(kUp));

    injectMouseMove(screenPoint(button.m_hWnd, 20, 10));
    // Only the press is injected, because the button shows its selected state while the mouse is
    // held down.
    injectMouseButton(MouseButton::Left, true);
    pump(parent.m_hWnd);
    Desktop::instance().compose();
    EXPECT_EQ(screenPixel(screenPoint(button.m_hWnd, 20, 10)), toScreen(kDown)) << "drawn pressed";
    // Lets the mouse go so that no press is still pending when the button is destroyed.
    injectMouseButton(MouseButton::Left, false);
    pump(parent.m_hWnd);
}

TEST_F(ControlsTest, ABitmapButtonShowsTheBitmapOfItsState) {
    CBitmapButton button;
    // Made 20 by 20, smaller than the bitmaps on purpose: the later checks at x = 30 hit the
    // button only after it has grown to 40.
    ASSERT_TRUE(button.Create("", BS_OWNERDRAW | WS_VISIBLE, CRect(10, 80, 30, 100), &parent, 22));
    // Supplies the colour format for the bitmaps. A new memory DC holds a monochrome bitmap, and
    // one made compatible with that would be monochrome too.
    CClientDC screen(&parent);
    struct Fill {
        CBitmap* bitmap;
        COLORREF colour;
    };
    for (Fill f : {Fill{&button.m_bitmap, kUp}, Fill{&button.m_bitmapSel, kDown}}) {
        ASSERT_TRUE(f.bitmap->CreateCompatibleBitmap(&screen, 40, 20));
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap* previous = memory.SelectObject(f.bitmap);
        memory.FillSolidRect(0, 0, 40, 20, f.colour);
        // A bitmap can be selected into one DC at a time, so it is taken out before the button has
        // to draw it.
        memory.SelectObject(previous);
    }
    button.SizeToContent();
    CRect client;
    button.GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 40, 20)) << "the size of the up bitmap";
    button.Invalidate();
    button.UpdateWindow();
    Desktop::instance().compose();
    EXPECT_EQ(screenPixel(screenPoint(button.m_hWnd, 30, 10)), toScreen(kUp));

    injectMouseMove(screenPoint(button.m_hWnd, 30, 10));
    injectMouseButton(MouseButton::Left, true);
    pump(parent.m_hWnd);
    Desktop::instance().compose();
    EXPECT_EQ(screenPixel(screenPoint(button.m_hWnd, 30, 10)), toScreen(kDown));
    injectMouseButton(MouseButton::Left, false);
    pump(parent.m_hWnd);
}

TEST_F(ControlsTest, ListsKeepTheirStringsAndDataAndAClickSelects) {
    CListBox list;
    // Without a sort style the strings stay in the order they are added, so AddString answers 0,
    // 1, 2. LBS_NOTIFY is what makes the list tell its parent of a selection.
    ASSERT_TRUE(list.Create(LBS_NOTIFY | WS_VISIBLE | WS_BORDER, CRect(150, 10, 300, 150), &parent, kListId));
    const char* names[] = {"Root", "Type", "Position"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list.AddString(names[i]), i);
        list.SetItemData(i, static_cast<DWORD_PTR>(100 + i));
    }
    EXPECT_EQ(list.GetCount(), 3);
    CString text;
    list.GetText(2, text);
    EXPECT_EQ(text, "Position");
    EXPECT_EQ(list.GetItemData(1), 101u);
    // -1 starts the search before the first item, so the whole list is covered.
    EXPECT_EQ(list.FindStringExact(-1, "Type"), 1);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);

    CRect item;
    // The rectangle is in the list's client coordinates, the ones click expects.
    ASSERT_NE(list.GetItemRect(2, &item), LB_ERR);
    click(list, item.left + 5, item.top + 2);
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(log(), (std::vector<std::string>{"list selection"}));

    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_VISIBLE | WS_VSCROLL, CRect(310, 10, 450, 200), &parent, 15));
    for (const char* name : names)
        combo.AddString(name);
    int payload = 7;
    // The combo keeps the bare pointer and not the 7 behind it, so payload has to stay in place
    // while it is used.
    combo.SetItemDataPtr(1, &payload);
    EXPECT_EQ(combo.GetItemDataPtr(1), &payload);
    EXPECT_EQ(combo.SetCurSel(2), 2);
    combo.GetLBText(combo.GetCurSel(), text);
    EXPECT_EQ(text, "Position");
    // The answer is the number of strings left, 3 - 1 = 2, and not an index.
    EXPECT_EQ(combo.DeleteString(0), 2);
    EXPECT_EQ(combo.GetCount(), 2);
}

TEST_F(ControlsTest, AReportListShowsColumnsAndItemsAndTellsOfTheRowTheUserSelects) {
    CListCtrl view;
    ASSERT_TRUE(view.Create(LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_VISIBLE | WS_BORDER,
                            CRect(10, 160, 300, 300), &parent, kViewId));
    EXPECT_EQ(view.InsertColumn(0, "Command", LVCFMT_LEFT, 180), 0);
    EXPECT_EQ(view.InsertColumn(1, "Key", LVCFMT_LEFT, 90), 1);
    EXPECT_EQ(view.GetColumnWidth(1), 90);
    const char* rows[][2] = {{"Undo", "Ctrl+Z"}, {"Redo", "Ctrl+Y"}, {"Monitor", "M"}};
    for (int i = 0; i < 3; ++i) {
        // InsertItem fills column 0 of a new row. The second column belongs to a row that exists,
        // so SetItemText comes after it.
        EXPECT_EQ(view.InsertItem(i, rows[i][0]), i);
        EXPECT_TRUE(view.SetItemText(i, 1, rows[i][1]));
        view.SetItemData(i, static_cast<DWORD_PTR>(57643 + i));
    }
    EXPECT_EQ(view.GetItemCount(), 3);
    EXPECT_EQ(view.GetItemText(1, 0), "Redo");
    EXPECT_EQ(view.GetItemText(2, 1), "M");
    EXPECT_EQ(view.GetItemData(1), 57644u);
    pump(parent.m_hWnd);

    CRect row;
    ASSERT_TRUE(view.GetItemRect(1, &row, LVIR_BOUNDS));
    click(view, row.left + 10, row.top + 3);
    EXPECT_EQ(view.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(view.GetSelectedCount(), 1u);
    // Filling the list logged nothing, and the click gave a single entry for row 1.
    EXPECT_EQ(log(), (std::vector<std::string>{"row selected 1"}));
    view.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(view.GetItemState(2, LVIS_SELECTED), LVIS_SELECTED);
}

TEST_F(ControlsTest, ASliderMovedByKeysTellsTheParentWhichControlItIs) {
    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(TBS_HORZ | WS_VISIBLE | WS_TABSTOP, CRect(10, 310, 300, 340), &parent, kSliderId));
    slider.SetRange(0, 100);
    slider.SetPos(40);
    slider.SetLineSize(5);
    EXPECT_EQ(slider.GetRangeMax(), 100);
    EXPECT_EQ(slider.GetPos(), 40);
    // Injected keys go to the window with the focus, so the slider must have it before the key is
    // pressed.
    slider.SetFocus();
    pump(parent.m_hWnd);
    injectKeyPress(VK_RIGHT);
    pump(parent.m_hWnd);
    // One step towards the maximum by the line size: 40 + 5 = 45.
    EXPECT_EQ(slider.GetPos(), 45);
    EXPECT_EQ(log(), (std::vector<std::string>{"scroll " + std::to_string(TB_LINEDOWN) + " from " +
                                               std::to_string(kSliderId)}));
}

TEST_F(ControlsTest, AnEditSelectsAndReplacesWithinItsLimit) {
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, CRect(310, 210, 450, 230), &parent, 16));
    edit.SetWindowText("Strumline");
    // Covers the first five characters, "Strum". Replacing them with "Slur" leaves "line" behind
    // it, which gives "Slurline".
    edit.SetSel(0, 5);
    int start = -1;
    int end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5);
    edit.ReplaceSel("Slur");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "Slurline");
    // The limit applies to what the user types later, so it may be set below the eight characters
    // already there.
    edit.LimitText(4);
    EXPECT_EQ(edit.GetLimitText(), 4u);
}

TEST_F(ControlsTest, ToolbarButtonsCarryOutTheirCommandsInTheParent) {
    CToolBarCtrl toolbar;
    ASSERT_TRUE(toolbar.Create(WS_VISIBLE | TBSTYLE_FLAT, CRect(0, 350, 300, 380), &parent, 17));
    TBBUTTON buttons[] = {
        {0, static_cast<int>(kToolCommand), TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
        {1, static_cast<int>(kToolCommand + 1), TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, 0},
    };
    ASSERT_TRUE(toolbar.AddButtons(2, buttons));
    EXPECT_EQ(toolbar.GetButtonCount(), 2);
    EXPECT_EQ(toolbar.CommandToIndex(kToolCommand + 1), 1u);
    // Addresses the button by command and not by position. The first button stays enabled, and it
    // is the one clicked below.
    EXPECT_TRUE(toolbar.EnableButton(static_cast<int>(kToolCommand + 1), FALSE));
    EXPECT_FALSE(toolbar.IsButtonEnabled(static_cast<int>(kToolCommand + 1)));
    pump(parent.m_hWnd);

    CRect first;
    ASSERT_TRUE(toolbar.GetItemRect(0, &first));
    click(toolbar, first.left + 3, first.top + 3);
    EXPECT_EQ(log(), (std::vector<std::string>{"tool command"}));

    CToolTipCtrl tips;
    ASSERT_TRUE(tips.Create(&parent));
    // The tool is known by its window and id together, so the calls below pass the toolbar and 1
    // again to find it.
    ASSERT_TRUE(tips.AddTool(&toolbar, "Open a chord file", &first, 1));
    EXPECT_EQ(tips.GetToolCount(), 1);
    CString tip;
    tips.GetText(tip, &toolbar, 1);
    EXPECT_EQ(tip, "Open a chord file");
    // Replaces the text of the tool already there; a tool with another id would keep its own.
    tips.UpdateTipText("Save", &toolbar, 1);
    tips.GetText(tip, &toolbar, 1);
    EXPECT_EQ(tip, "Save");
}

TEST_F(ControlsTest, ARebarHoldsItsChildrenInBands) {
    CReBarCtrl rebar;
    ASSERT_TRUE(rebar.Create(WS_VISIBLE | WS_CLIPCHILDREN | RBS_BANDBORDERS, CRect(0, 0, 400, 30), &parent, 0xE804));
    CEdit child;
    // The edit is created as the rebar's child, since the band is to place it.
    ASSERT_TRUE(child.Create(WS_VISIBLE | WS_BORDER, CRect(0, 0, 100, 20), &rebar, 18));
    REBARBANDINFO band{};
    // The mask names the members that hold values; the control ignores the others.
    band.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_STYLE | RBBIM_ID;
    band.fStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP;
    band.hwndChild = child.m_hWnd;
    band.cxMinChild = 100;
    band.cyMinChild = 20;
    band.wID = 1;
    // -1 as the position appends the band after the existing ones.
    ASSERT_TRUE(rebar.InsertBand(static_cast<UINT>(-1), &band));
    EXPECT_EQ(rebar.GetBandCount(), 1u);
    EXPECT_EQ(rebar.IDToIndex(1), 0);
    REBARBANDINFO read{};
    read.fMask = RBBIM_CHILD | RBBIM_CHILDSIZE;
    ASSERT_TRUE(rebar.GetBandInfo(0, &read));
    EXPECT_EQ(read.hwndChild, child.m_hWnd);
    EXPECT_EQ(read.cyMinChild, 20u);
    // Narrows the mask to the size so that writing the band back leaves its child alone.
    // cxMinChild still holds the value just read.
    read.fMask = RBBIM_CHILDSIZE;
    read.cyMinChild = 44;
    ASSERT_TRUE(rebar.SetBandInfo(0, &read));
    // The band now demands 44 where 20 was enough, so the bar has to grow. Borders may add more,
    // hence at least.
    EXPECT_GE(rebar.GetBarHeight(), 44u);
}

TEST_F(ControlsTest, AnImageListDrawsItsImagesAndOwnsItsList) {
    CClientDC screen(&parent);
    CBitmap strip;
    ASSERT_TRUE(strip.CreateCompatibleBitmap(&screen, 32, 16));
    {
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap* previous = memory.SelectObject(&strip);
        memory.FillSolidRect(0, 0, 16, 16, kUp);
        memory.FillSolidRect(16, 0, 16, 16, kDown);
        memory.SelectObject(previous);
    }
    HIMAGELIST handle = nullptr;
    {
        CImageList images;
        ASSERT_TRUE(images.Create(16, 16, ILC_COLOR32, 0, 2));
        handle = images.m_hImageList;
        // The 32-pixel strip is cut into two images of 16, so one Add yields two. The answer is
        // the index of the first, 0.
        EXPECT_EQ(images.Add(&strip, nullptr), 0);
        EXPECT_EQ(images.GetImageCount(), 2);
        EXPECT_EQ(CImageList::FromHandle(handle), &images);

        CBitmap target;
        ASSERT_TRUE(target.CreateCompatibleBitmap(&screen, 16, 16));
        CDC memory;
        memory.CreateCompatibleDC(&screen);
        CBitmap* previous = memory.SelectObject(&target);
        ASSERT_TRUE(images.Draw(&memory, 1, CPoint(0, 0), ILD_NORMAL));
        // Image 1 is the right half of the strip. GetPixel answers a COLORREF, so this colour
        // needs no toScreen.
        EXPECT_EQ(memory.GetPixel(8, 8), kDown);
        memory.SelectObject(previous);
    }
    int cx = 0;
    int cy = 0;
    // The handle was copied out before the object went, so asking it for a size now must fail.
    EXPECT_FALSE(ImageList_GetIconSize(handle, &cx, &cy)) << "the list went with its object";
}

TEST_F(ControlsTest, ASpinKeepsItsRangeAndMovesByTheArrowKeys) {
    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(UDS_ARROWKEYS | WS_VISIBLE | WS_TABSTOP, CRect(310, 240, 330, 270), &parent, 19));
    spin.SetRange32(0, 10);
    // SetPos32 answers the position before the change, which was still 0.
    EXPECT_EQ(spin.SetPos32(9), 0);
    int lower = -1;
    int upper = -1;
    spin.GetRange32(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 10);
    spin.SetFocus();
    pump(parent.m_hWnd);
    for (int i = 0; i < 3; ++i) {
        injectKeyPress(VK_UP);
        pump(parent.m_hWnd);
    }
    BOOL error = TRUE;
    // From 9 the first press gives 10 and the other two change nothing, as the control was made
    // without the wrap style.
    EXPECT_EQ(spin.GetPos32(&error), 10) << "stops at the top of the range";
    // error began as TRUE, so FALSE shows that the call wrote it.
    EXPECT_FALSE(error);
}

TEST_F(ControlsTest, AHotKeyControlShowsTheKeySetAndTheKeyTyped) {
    CHotKeyCtrl hotKey;
    ASSERT_TRUE(hotKey.Create(WS_VISIBLE | WS_BORDER | WS_TABSTOP, CRect(340, 240, 450, 262), &parent, 20));
    hotKey.SetHotKey('Z', HOTKEYF_CONTROL);
    WORD key = 0;
    WORD modifiers = 0;
    hotKey.GetHotKey(key, modifiers);
    EXPECT_EQ(key, 'Z');
    EXPECT_EQ(modifiers, HOTKEYF_CONTROL);

    hotKey.SetFocus();
    pump(parent.m_hWnd);
    injectKeyPress('Y', {VK_SHIFT});
    pump(parent.m_hWnd);
    // The key is in the low byte and the modifiers in the high one: 'Y' is 0x59 and shift is 1, so
    // the value is 0x0159. The typed key has replaced Ctrl+Z.
    EXPECT_EQ(hotKey.GetHotKey(), static_cast<DWORD>(MAKEWORD('Y', HOTKEYF_SHIFT)));
}

} // namespace
} // namespace lyra::test
