/*
 * Floats and docks control bars for the frame and tells a CTbToolBar afterwards where it went.
 * Docking is left to CFrameWnd, while floating is done here: FloatControlBar moves the frame a bar
 * already has to itself, or gets a new one from CreateFloatingFrame and docks the bar into its
 * m_wndDockBar. OnBarFloat and OnBarDock follow the move, so a bar that reacts to them is already
 * in its new place.
 */
#include "framework/frame/CTbBarFrm.h"

#include <memory>

#include "framework/frame/CTbMiniDockFrameWnd.h"
#include "framework/frame/CTbToolBar.h"
#include "platform/afx/CException.h"
#include "platform/afx/bars/CDockBar.h"

IMPLEMENT_DYNCREATE(CTbBarFrm, CFrameWnd)

namespace {

// Only CTbToolBars are floated and docked here; any other bar is moved but
// has nobody to tell.
CTbToolBar* toolBar(CControlBar* bar) { return DYNAMIC_DOWNCAST(CTbToolBar, bar); }

BOOL captionOf(CControlBar* bar) {
    CTbToolBar* tb = toolBar(bar);
    return tb ? tb->HasCaption() : TRUE;
}

} // namespace

CTbMiniDockFrameWnd* CTbBarFrm::CreateFloatingFrame(DWORD dwBarStyle, BOOL caption) {
    m_pFloatingFrameClass = RUNTIME_CLASS(CTbMiniDockFrameWnd);
    std::unique_ptr<CObject> object(m_pFloatingFrameClass->CreateObject());
    if (!object)
        AfxThrowMemoryException();
    // The cast is unchecked; it holds because this method has just set the runtime class that made
    // the object, replacing whatever class was set before.
    std::unique_ptr<CTbMiniDockFrameWnd> frame(static_cast<CTbMiniDockFrameWnd*>(object.release()));
    if (!frame->Create(this, dwBarStyle, caption)) {
        // A frame deletes itself as its window goes (PostNcDestroy), so once
        // creation got as far as a window the object is not ours to delete.
        CTbMiniDockFrameWnd* half = frame.release();
        if (half->m_hWnd)
            half->DestroyWindow();
        AfxThrowResourceException();
    }
    // The frame deletes itself when its window goes.
    return frame.release();
}

CMiniDockFrameWnd* CTbBarFrm::CreateFloatingFrame(DWORD dwStyle) { return CreateFloatingFrame(dwStyle, TRUE); }

void CTbBarFrm::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
    // Moving is enough only if the requested style and the dock bar share an alignment bit. A
    // request for CBRS_ALIGN_LEFT against a dock bar with CBRS_ALIGN_TOP gives 0, so a new frame
    // is made.
    if (CDockBar* dockBar = pBar->m_pDockBar; pBar->m_pDockSite && dockBar && dockBar->m_bFloating &&
                                              dockBar->GetDockedCount() == 1 &&
                                              (dwStyle & dockBar->m_dwStyle & CBRS_ALIGN_ANY)) {
        // Alone in a floating frame of a matching alignment: only move it.
        auto* frame = static_cast<CFrameWnd*>(dockBar->GetParent());
        frame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        frame->RecalcLayout(TRUE);
        frame->UpdateWindow();
        return;
    }
    // A bar of dynamic size floats horizontally: a vertical request such as CBRS_ALIGN_LEFT is
    // turned into CBRS_ALIGN_TOP before the frame is created.
    if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) {
        dwStyle |= CBRS_SIZE_DYNAMIC;
        if (dwStyle & CBRS_ORIENT_VERT) {
            dwStyle &= ~CBRS_ALIGN_ANY;
            dwStyle |= CBRS_ALIGN_TOP;
        }
    }
    CTbMiniDockFrameWnd* frame = CreateFloatingFrame(dwStyle, captionOf(pBar));
    frame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // For a top-level window this sets the owner, not the parent, and only if creation left the
    // frame without one.
    if (::GetWindow(frame->m_hWnd, GW_OWNER) == nullptr)
        ::SetWindowLongPtr(frame->m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(pBar->m_hWnd));
    frame->m_wndDockBar.DockControlBar(pBar);
    frame->RecalcLayout(TRUE);
    // SW_SHOWNA shows the frame without activating it, so the window in use stays active.
    if (pBar->GetStyle() & WS_VISIBLE) {
        frame->ShowWindow(SW_SHOWNA);
        frame->UpdateWindow();
    }
    if (CTbToolBar* tb = toolBar(pBar))
        tb->OnBarFloat();
    RecalcLayout();
}

void CTbBarFrm::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
    CFrameWnd::DockControlBar(pBar, pDockBar, lpRect);
    if (CTbToolBar* tb = toolBar(pBar))
        tb->OnBarDock();
}

void CTbBarFrm::ReDockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
    CFrameWnd::ReDockControlBar(pBar, pDockBar, lpRect);
    if (CTbToolBar* tb = toolBar(pBar))
        tb->OnBarDock();
}

void CTbBarFrm::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
    CFrameWnd::DockControlBar(pBar, nDockBarID, lpRect);
    if (CTbToolBar* tb = toolBar(pBar))
        tb->OnBarDock();
}
