#pragma once
// CControlBar: a bar along an edge of a frame (toolbar, status bar, dialog
// bar, rebar) or in a floating frame. Its CBRS_* style (m_dwStyle, apart
// from the window style) says where it sits, which borders it draws and how
// it docks. It takes its part of the frame when the frame lays out
// (WM_SIZEPARENT), updates its items' command states at the frame's idle
// update (WM_IDLEUPDATECMDUI → OnUpdateCmdUI with the frame as target) and
// passes the commands and notifications of its controls to its owner (the
// frame), whatever window it sits in. With docking enabled, a press on the
// bar outside its items starts a docking drag and a double click toggles
// between docked and floating (m_pDockContext).

#include "platform/afx/bars/BarStyles.h"
#include "platform/afx/window/CWnd.h"

class CDockBar;
class CDockContext;
class CFrameWnd;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)

public:
    ~CControlBar() override;

    // The bar's size docked along a side (bHorz: top or bottom) or floating;
    // with bStretch as long as the frame (32767 along).
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // For bars that reshape (CBRS_SIZE_DYNAMIC); the base answers the fixed
    // layout for dwMode's LM_STRETCH and LM_HORZ.
    virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
    // Runs the update handlers of pTarget for the bar's items.
    virtual void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) = 0;
    // The client area less the borders (and the gripper).
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;

    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBarStyle(DWORD dwStyle);
    void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
    CRect GetBorders() const;
    BOOL IsFloating() const;
    BOOL IsHorizontal() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }
    virtual BOOL IsVisible() const;
    BOOL IsDockBar() const { return m_bDockBar; }
    // The frame the bar sits in: its dock site, or the floating frame.
    CFrameWnd* GetDockingFrame() const;

    // The window that gets the bar's commands and notifications (the frame,
    // unless set); GetParent() when none was set.
    void SetOwner(CWnd* pOwnerWnd) { m_hWndOwner = pOwnerWnd ? pOwnerWnd->m_hWnd : nullptr; }
    CWnd* GetOwner() const;

    // Which sides the bar may dock on (CBRS_ALIGN_* bits, 0: none); makes
    // the dock context the first time.
    void EnableDocking(DWORD dwDockStyle);
    // Shows or hides the bar at the frame's next layout.
    virtual void DelayShow(BOOL bShow);

    DWORD m_dwStyle = 0;
    DWORD m_dwDockStyle = 0;
    CFrameWnd* m_pDockSite = nullptr;
    CDockBar* m_pDockBar = nullptr;
    // Owned by the bar; made by EnableDocking.
    CDockContext* m_pDockContext = nullptr;
    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 2;
    int m_cyTopBorder = 2;
    int m_cyBottomBorder = 2;
    // The last width a dynamic bar had while floating.
    int m_nMRUWidth = 32767;
    // Whether the object deletes itself when its window goes.
    BOOL m_bAutoDelete = FALSE;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

protected:
    CControlBar();
    DECLARE_MESSAGE_MAP()

    // Called by the derived Create: the frame becomes the dock site and
    // owner, and the bar enters its list.
    void AttachToFrame(CWnd* pParentWnd);
    // Whether a press at point (client) is on one of the bar's items rather
    // than on the bar itself; the base answers FALSE.
    virtual BOOL HitTestItem(CPoint point) const;
    // Draws the borders and the gripper into the window's frame area.
    void DrawBorders(HDC dc, CRect& rect);
    void DrawGripper(HDC dc, const CRect& rect);
    BOOL HasGripper() const;

    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnNcCalcSizeMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNcPaint();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg LRESULT OnEraseBackground(WPARAM wParam, LPARAM lParam);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnDestroy();

    BOOL m_bDockBar = FALSE;
    // DelayShow's request for the next layout: 0 none, else SW_SHOW/SW_HIDE + 1.
    // A floating frame carries it out at its idle update; showing or hiding
    // at once drops it.
    int m_nPendingShow = 0;
    friend class CFrameWnd;
    friend class CMiniDockFrameWnd;
    HWND m_hWndOwner = nullptr;
};
