/*
 * Runs the top-level window that floating control bars sit in. Create builds the frame and then a
 * dock bar inside it; RecalcLayout asks that dock bar how much room its bars take and fits the
 * frame around them. Mouse actions on the caption go to the docking context of the first bar.
 * Hiding and destroying are separate: closing hides the bars and the frame, while the window is
 * destroyed by OnDestroyIfEmpty once no bar is docked in it. m_bInRecalcLayout keeps layouts from
 * nesting.
 */
#include "platform/afx/bars/CMiniDockFrameWnd.h"

#include "platform/afx/AfxPriv.h"
#include "platform/afx/AfxRes.h"
#include "platform/afx/bars/CDockContext.h"
#include "platform/afx/menu/CMenu.h"

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)

// clang-format off
BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CMiniFrameWnd)
    ON_WM_CLOSE()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONDBLCLK()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_AFX_DESTROYIFEMPTY, OnDestroyIfEmpty)
END_MESSAGE_MAP()
// clang-format on

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE) {}

CMiniDockFrameWnd::~CMiniDockFrameWnd() = default;

BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle) {
    // Nothing is laid out before a bar is in it.
    m_bInRecalcLayout = TRUE;
    DWORD style =
        WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_MOVEFRAME | MFS_4THICKFRAME | MFS_SYNCACTIVE | MFS_BLOCKSYSMENU;
    // MFS_MOVEFRAME makes a pull on the frame's edge move it, which a bar of dynamic size cannot
    // have, as its edges are for sizing.
    if (dwBarStyle & CBRS_SIZE_DYNAMIC)
        style &= ~MFS_MOVEFRAME;
    // The frame starts with no size; RecalcLayout gives it one from its bars.
    const BOOL created = CMiniFrameWnd::CreateEx(0, nullptr, "", style, CRect(0, 0, 0, 0), pParent);
    m_bInRecalcLayout = FALSE;
    if (!created)
        return FALSE;
    if (CMenu* menu = GetSystemMenu(FALSE)) {
        menu->DeleteMenu(SC_SIZE, MF_BYCOMMAND);
        CString hide;
        // The standard item is deleted only once the new text is loaded, so a missing string
        // leaves the menu with its usual entry. The new item keeps the id SC_CLOSE and therefore
        // still leads to OnClose.
        if (hide.LoadString(AFX_IDS_HIDE)) {
            menu->DeleteMenu(SC_CLOSE, MF_BYCOMMAND);
            menu->AppendMenu(MF_STRING | MF_ENABLED, SC_CLOSE, hide);
        }
    }
    // Made in the bars' frame, so that it knows its dock site, then moved in.
    const DWORD dockStyle =
        ((dwBarStyle & CBRS_ORIENT_VERT) ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP) | (dwBarStyle & CBRS_FLOAT_MULTI);
    if (!m_wndDockBar.Create(pParent, WS_CHILD | WS_VISIBLE | dockStyle, AFX_IDW_DOCKBAR_FLOAT))
        return FALSE;
    m_wndDockBar.SetParent(this);
    return TRUE;
}

void CMiniDockFrameWnd::RecalcLayout(BOOL) {
    // Turns away calls made while Create or another layout is running, and calls that come before
    // both windows exist.
    if (m_bInRecalcLayout || !m_hWnd || !m_wndDockBar.m_hWnd)
        return;
    m_bInRecalcLayout = TRUE;
    const CSize size = m_wndDockBar.LayoutBars(32767, TRUE);
    m_wndDockBar.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // The dock bar's size is the client area wanted; the adjustment grows it to the outer size.
    // With edges of 3 and a caption of 15, 200 by 30 becomes (-3, -18, 203, 33), which is 206 by
    // 51. The corner turns negative, so only width and height are used.
    CRect rect(0, 0, size.cx, size.cy);
    ::AdjustWindowRectEx(&rect, GetStyle(), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Layout can hide the frame but does not show it again; OnIdleUpdateCmdUI does that when a
    // delayed show is carried out.
    if (m_wndDockBar.GetDockedVisibleCount() == 0)
        ShowWindow(SW_HIDE);
    m_bInRecalcLayout = FALSE;
}

CControlBar* CMiniDockFrameWnd::FirstBar() const { return m_wndDockBar.GetDockedControlBar(0); }

void CMiniDockFrameWnd::OnClose() {
    // Closing hides the bars; the frame goes when they leave it.
    for (int i = 0; CControlBar* bar = m_wndDockBar.GetDockedControlBar(i); ++i) {
        // The two FALSE arguments ask for hiding, and for doing it now instead of at idle time.
        if (bar->m_pDockSite)
            bar->m_pDockSite->ShowControlBar(bar, FALSE, FALSE);
        else
            bar->ShowWindow(SW_HIDE);
    }
    ShowWindow(SW_HIDE);
}

void CMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    if (nHitTest == HTCAPTION) {
        CControlBar* bar = FirstBar();
        // Without a bar or a docking context the click falls through to the ordinary caption
        // handling of the base class.
        if (bar && bar->m_pDockContext) {
            bar->m_pDockContext->StartDrag(point);
            return;
        }
    }
    CMiniFrameWnd::OnNcLButtonDown(nHitTest, point);
}

void CMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
    if (nHitTest == HTCAPTION) {
        CControlBar* bar = FirstBar();
        if (bar && bar->m_pDockContext) {
            bar->m_pDockContext->ToggleDocking();
            return;
        }
    }
    CMiniFrameWnd::OnNcLButtonDblClk(nHitTest, point);
}

LRESULT CMiniDockFrameWnd::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    // Its bars hear the update from their own frame; what is carried out here
    // is a delayed show or hide, the frame following its bars.
    BOOL pending = FALSE;
    for (int i = 0; CControlBar* bar = m_wndDockBar.GetDockedControlBar(i); ++i) {
        // m_nPendingShow holds the show command plus one, so that 0 can mean nothing is waiting:
        // SW_HIDE (0) is kept as 1 and SW_SHOW (5) as 6.
        if (!bar->m_nPendingShow || !bar->m_hWnd)
            continue;
        ::ShowWindow(bar->m_hWnd, bar->m_nPendingShow - 1 == SW_SHOW ? SW_SHOWNA : SW_HIDE);
        bar->m_nPendingShow = 0;
        pending = TRUE;
    }
    if (pending) {
        RecalcLayout();
        // The updates just made may all have been hides, and then the frame must stay hidden.
        if (m_wndDockBar.GetDockedVisibleCount() > 0)
            ShowWindow(SW_SHOWNA);
    }
    return 0;
}

LRESULT CMiniDockFrameWnd::OnDestroyIfEmpty(WPARAM, LPARAM) {
    // Counted when the message arrives, since a bar may have been docked here again after it was
    // posted.
    if (m_wndDockBar.GetDockedCount() == 0)
        DestroyWindow();
    return 0;
}
