#pragma once
// CMiniDockFrameWnd: the floating frame of control bars: a top-level tool
// window with a small caption, owned by the bars' frame, holding a dock bar
// of its own (AFX_IDW_DOCKBAR_FLOAT) that the bars sit in. It takes the size
// of its bars. Dragging it by the caption is a docking drag of its bar;
// double-clicking the caption docks the bar again; closing it hides the bars.

#include "platform/afx/bars/CDockBar.h"
#include "platform/afx/frame/CMiniFrameWnd.h"

class CMiniDockFrameWnd : public CMiniFrameWnd {
    DECLARE_DYNCREATE(CMiniDockFrameWnd)

public:
    CMiniDockFrameWnd();
    ~CMiniDockFrameWnd() override;

    // dwBarStyle: the bars' style (alignment, CBRS_SIZE_DYNAMIC, CBRS_FLOAT_MULTI).
    virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle);
    void RecalcLayout(BOOL bNotify = TRUE) override;

    CDockBar m_wndDockBar;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnClose();
    afx_msg void OnNcLButtonDown(UINT nHitTest, CPoint point);
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnDestroyIfEmpty(WPARAM wParam, LPARAM lParam);
    CControlBar* FirstBar() const;
};

// Posted to a floating frame whose last bar left: it goes at the next look
// at its queue, not inside the drag or call that emptied it.
constexpr UINT WM_AFX_DESTROYIFEMPTY = 0x0378;
