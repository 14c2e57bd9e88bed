#pragma once
// CToolBar: a control bar over the toolbar control ("ToolbarWindow32"): its
// buttons come from a toolbar resource (LoadToolBar) or a list of commands
// (SetButtons) with the bitmap of the same id. Docked at the top or bottom,
// or floating, the buttons form one row; docked at a side, one column, with
// separators as gaps between the rows. The idle update enables and checks
// the buttons through the commands' update handlers (OnUpdateCmdUI); with
// CBRS_TOOLTIPS the frame gives each button the tip line of its command
// string, with CBRS_FLYBY the message bar shows the prompt of the button
// under the mouse.

#include "platform/afx/AfxRes.h"
#include "platform/afx/bars/CControlBar.h"
#include "platform/win32/CommCtrl.h"

// Button styles as GetButtonInfo answers them: the control's style in the
// low word, its state in the high word (TBBS_DISABLED: not enabled).
constexpr UINT TBBS_BUTTON = TBSTYLE_BUTTON;
constexpr UINT TBBS_SEPARATOR = TBSTYLE_SEP;
constexpr UINT TBBS_CHECKBOX = TBSTYLE_CHECK;
constexpr UINT TBBS_GROUP = TBSTYLE_GROUP;
constexpr UINT TBBS_CHECKGROUP = TBSTYLE_CHECKGROUP;
constexpr UINT TBBS_CHECKED = static_cast<UINT>(TBSTATE_CHECKED) << 16;
constexpr UINT TBBS_PRESSED = static_cast<UINT>(TBSTATE_PRESSED) << 16;
constexpr UINT TBBS_DISABLED = static_cast<UINT>(TBSTATE_ENABLED) << 16;
constexpr UINT TBBS_INDETERMINATE = static_cast<UINT>(TBSTATE_INDETERMINATE) << 16;
constexpr UINT TBBS_HIDDEN = static_cast<UINT>(TBSTATE_HIDDEN) << 16;
constexpr UINT TBBS_WRAPPED = static_cast<UINT>(TBSTATE_WRAP) << 16;

class CToolBar : public CControlBar {
    DECLARE_DYNAMIC(CToolBar)

public:
    CToolBar();
    ~CToolBar() override;

    // CWnd's Create stays callable beside this one.
    using CWnd::Create;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
    // dwCtrlStyle: the control's TBSTYLE_* (TBSTYLE_FLAT); rcBorders: the
    // bar's borders.
    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                  UINT nID = AFX_IDW_TOOLBAR);

    // The toolbar resource's commands with its bitmap; sizes from it.
    BOOL LoadToolBar(UINT nIDResource);
    BOOL LoadBitmap(UINT nIDResource);
    // sizeButton must be larger than sizeImage by at least 7 by 6.
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    // ID_SEPARATOR (0) for a separator; images are numbered over the others.
    // A null list makes nIDCount empty buttons to be set with SetButtonInfo.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);

    int GetCount() const;
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
    // A separator's iImage is its width.
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

    // The size of the buttons for an orientation, without the bar's borders.
    CSize CalcButtonsSize(BOOL bHorz) const;

protected:
    DECLARE_MESSAGE_MAP()
    BOOL HitTestItem(CPoint point) const override;
    // Sets the control's wrap states for one row (bHorz) or one column.
    void ApplyOrientation(BOOL bHorz);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam);

private:
    TBBUTTON Button(int nIndex) const;
    void SetButton(int nIndex, const TBBUTTON& button);
    // Which orientation the wrap states are set for: -1 none yet.
    int m_nAppliedHorz = -1;
    CSize m_sizeImage{16, 15};
    UINT m_nFlyByID = 0;
};
