/*
 * Makes a control bar out of a dialog template. Create changes a copy of the template into a plain
 * child at the origin, builds the dialog and records the window size that results. CalcFixedLayout
 * answers from that recorded size, so it has nothing but zeros to give until Create has succeeded.
 */
#include "platform/afx/bars/CDialogBar.h"

#include "platform/afx/AfxModuleState.h"
#include "platform/afx/frame/CFrameWnd.h"
#include "platform/afx/window/CreationHook.h"
#include "platform/win32/Windows.h"
#include "platform/win32/resource/Resources.h"

IMPLEMENT_DYNAMIC(CDialogBar, CControlBar)

namespace {

INT_PTR barDlgProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

} // namespace

CDialogBar::CDialogBar() {
    // The template's controls reach the edges it gives them.
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

BOOL CDialogBar::Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID) {
    ASSERT(m_hWnd == nullptr);
    const lyra::DialogResource* found = lyra::findDialog(AfxGetResourceHandle(), nIDTemplate);
    if (!found || !pParentWnd || !pParentWnd->m_hWnd)
        return FALSE;
    m_dwStyle = nStyle & CBRS_ALL;
    lyra::DialogResource child = *found;
    // The mask keeps the low 16 bits, where the DS_ styles are, and drops WS_ bits such as
    // WS_POPUP, WS_CAPTION and WS_VISIBLE. The bar therefore stays hidden until the end of Create.
    child.style = (found->style & 0xFFFF & ~DS_MODALFRAME) | WS_CHILD | WS_CLIPSIBLINGS;
    child.exStyle = found->exStyle & ~WS_EX_DLGMODALFRAME;
    child.x = child.y = 0;
    child.caption = nullptr;
    {
        lyra::afx::CreationHook hook(this);
        if (!::CreateDialogIndirectParam(AfxGetResourceHandle(), &child, pParentWnd->m_hWnd, &barDlgProc, 0))
            return FALSE;
    }
    if (!m_hWnd)
        return FALSE;
    CRect window;
    GetWindowRect(&window);
    m_sizeDefault = CSize(window.Width(), window.Height());
    ::SetWindowLongPtr(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(nID));
    AttachToFrame(pParentWnd);
    if (nStyle & WS_VISIBLE)
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    return TRUE;
}

CSize CDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (!bStretch)
        return m_sizeDefault;
    // A 200 by 40 bar answers 32767 by 40 when horizontal and 200 by 32767 when vertical.
    return bHorz ? CSize(32767, m_sizeDefault.cy) : CSize(m_sizeDefault.cx, 32767);
}

void CDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}
