#pragma once
// CReBar: a control bar holding a rebar control, whose bands hold other
// bars (toolbars, dialog bars) or any child window. The bar takes the
// rebar's height when the frame lays out, and when the rebar's height
// changes (a band added, moved to another row, shown or hidden) the frame
// lays out again. Commands and notifications of the bars in the bands go
// to the frame, as from any bar.

#include "platform/afx/AfxRes.h"
#include "platform/afx/bars/CControlBar.h"
#include "platform/afx/controls/CReBarCtrl.h"

class CBitmap;

class CReBar : public CControlBar {
    DECLARE_DYNAMIC(CReBar)

public:
    CReBar();

    using CWnd::Create;
    // dwCtrlStyle: the rebar's own styles (RBS_*); dwStyle: window and
    // CBRS_* styles of the bar.
    BOOL Create(CWnd* pParentWnd, DWORD dwCtrlStyle = RBS_BANDBORDERS,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOP,
                UINT nID = AFX_IDW_REBAR);
    // Adds a band at the end holding pBar, as high as the bar (its fixed
    // layout when it is a control bar), with the text and background bitmap
    // when given. FALSE when the window cannot be a band's child.
    BOOL AddBar(CWnd* pBar, LPCSTR pszText = nullptr, CBitmap* pbmp = nullptr,
                DWORD dwStyle = RBBS_GRIPPERALWAYS | RBBS_FIXEDBMP);

    CReBarCtrl& GetReBarCtrl() { return m_wndReBar; }
    const CReBarCtrl& GetReBarCtrl() const { return m_wndReBar; }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnSize(UINT nType, int cx, int cy);

private:
    CReBarCtrl m_wndReBar;
};
