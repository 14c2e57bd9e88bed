/*
 * Decides where a dragged or double-clicked bar ends up and hands the result to the CTbBarFrm.
 * EndDrag docks the bar when CanDock gives a nonzero style and floats it otherwise. Docking by
 * drag records the dock bar's id and the place in it, and ToggleDocking uses that record to bring
 * a floating bar back.
 */
#include "framework/frame/CTbDockContext.h"

#include "framework/frame/CTbBarFrm.h"
#include "framework/frame/CTbMiniDockFrameWnd.h"
#include "platform/afx/AfxRes.h"
#include "platform/afx/bars/CControlBar.h"
#include "platform/afx/bars/CDockBar.h"
#include "platform/afx/frame/CMiniFrameWnd.h"

namespace {

// The style whose borders the floating outlines take.
constexpr DWORD kOutlineStyle = WS_THICKFRAME | WS_CAPTION;
// Systems before 4 drew a one-pixel frame edge, the later ones two.
constexpr int kBorderInset = 2;
// What a frame without a caption gives back at its top-left edges.
constexpr int kNoCaptionShift = 3;

// The float id is excluded, so the dock bar inside a floating frame is not remembered as a place
// to return to.
bool isFrameDockBar(UINT id) { return id > AFX_IDW_DOCKBAR_TOP - 1 && id < AFX_IDW_DOCKBAR_FLOAT; }

} // namespace

CTbDockContext::CTbDockContext(CControlBar* pBar, BOOL caption)
    : CDockContext(pBar), m_bCaption(caption), m_nBorderInset(kBorderInset) {}

// Null when the dock site is not a CTbBarFrm; EndDrag and ToggleDocking then leave the bar where
// it is.
CTbBarFrm* CTbDockContext::Frame() const { return DYNAMIC_DOWNCAST(CTbBarFrm, m_pDockSite); }

void CTbDockContext::CalcFloatingOutline(CRect& rect) const {
    if ((m_dwStyle & CBRS_SIZE_DYNAMIC) && !m_bCaption) {
        rect.top += ::GetSystemMetrics(SM_CYSMCAPTION) + kNoCaptionShift;
        rect.left += kNoCaptionShift;
    }
    CMiniFrameWnd::CalcBorders(&rect, kOutlineStyle);
    // The negative inflate shrinks the outline: 104 by 44 becomes 100 by 40, with its corner 2
    // pixels further in.
    rect.InflateRect(-m_nBorderInset, -m_nBorderInset);
}

BOOL CTbDockContext::MayDock() const {
    // GetActiveWindow sees only the calling thread's windows, so it is null while another
    // application is active.
    const HWND active = ::GetActiveWindow();
    if (active == nullptr)
        return FALSE;
    if (m_pDockSite && m_pDockSite->m_hWnd && ::GetAncestor(m_pDockSite->m_hWnd, GA_ROOT) == active)
        return TRUE;
    CWnd* wnd = CWnd::FromHandlePermanent(active);
    return wnd && wnd->IsKindOf(RUNTIME_CLASS(CTbMiniDockFrameWnd));
}

DWORD CTbDockContext::CanDock() { return MayDock() ? CDockContext::CanDock() : 0; }

void CTbDockContext::EndDrag() {
    // The drag loop is cancelled before any check, so it ends even if no bar is moved.
    CancelLoop();
    CTbBarFrm* frame = Frame();
    if (!frame)
        return;
    m_dwOverDockStyle = m_bForceFrame ? 0 : CanDock();
    if (m_dwOverDockStyle) {
        CDockBar* dockBar = GetDockBar(m_dwOverDockStyle);
        CRect rect = (m_dwOverDockStyle & CBRS_ORIENT_HORZ) ? m_rectDragHorz : m_rectDragVert;
        const UINT id = dockBar ? static_cast<UINT>(dockBar->GetDlgCtrlID()) : 0;
        if (isFrameDockBar(id)) {
            // Kept in the dock bar's client coordinates, so the place stays right when the frame
            // moves; rect itself stays in screen coordinates for the docking call.
            m_uMRUDockID = id;
            m_rectMRUDockPos = rect;
            dockBar->ScreenToClient(&m_rectMRUDockPos);
        }
        frame->DockControlBar(m_pBar, dockBar, &rect);
        frame->RecalcLayout();
        return;
    }
    // m_bFlip reverses the bar's own orientation: a horizontal bar with the flip set floats
    // vertically, a vertical one horizontally. A dynamic bar takes the horizontal outline in both
    // cases.
    const BOOL vertical = !(m_dwStyle & CBRS_SIZE_DYNAMIC) && ((m_dwStyle & CBRS_ORIENT_HORZ) ? m_bFlip : !m_bFlip);
    const CRect& outline = vertical ? m_rectFrameDragVert : m_rectFrameDragHorz;
    frame->FloatControlBar(m_pBar, outline.TopLeft(), vertical ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP);
}

void CTbDockContext::ToggleDocking() {
    // Frame() reads m_pDockSite, so it is refreshed from the bar first.
    m_pDockSite = m_pBar->m_pDockSite;
    CTbBarFrm* frame = Frame();
    if (!frame)
        return;
    if (m_pBar->IsFloating()) {
        if (!(m_pBar->m_dwDockStyle & CBRS_ALIGN_ANY))
            return;
        CDockBar* dockBar = nullptr;
        if (isFrameDockBar(m_uMRUDockID))
            dockBar = DYNAMIC_DOWNCAST(
                CDockBar, CWnd::FromHandlePermanent(::GetDlgItem(frame->m_hWnd, static_cast<int>(m_uMRUDockID))));
        CRect rect = m_rectMRUDockPos;
        if (dockBar)
            dockBar->ClientToScreen(&rect);
        // Without a remembered dock bar both arguments are null and the frame chooses the place.
        frame->ReDockControlBar(m_pBar, dockBar, dockBar ? &rect : nullptr);
        frame->RecalcLayout();
        return;
    }
    CPoint pt = m_ptMRUFloatPos;
    // A negative coordinate counts as no floating position; the last docked corner, converted to
    // the screen, is used instead.
    if (pt.x < 0 || pt.y < 0) {
        pt = m_rectMRUDockPos.TopLeft();
        if (CWnd* parent = m_pBar->GetParent())
            parent->ClientToScreen(&pt);
    }
    frame->FloatControlBar(m_pBar, pt, m_dwMRUFloatStyle);
}
