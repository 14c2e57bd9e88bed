#include "platform/afx/views/CFormView.h"

#include "platform/afx/AfxModuleState.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/frame/CCreateContext.h"
#include "platform/afx/frame/CFrameWnd.h"
#include "platform/afx/window/CreationHook.h"
#include "platform/win32/Windows.h"
#include "platform/win32/resource/Resources.h"

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

namespace {

// The dialog procedure of a form: it does nothing of its own, everything
// goes through the window's message map; the first tab stop gets the focus.
INT_PTR formDlgProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

} // namespace

BOOL CFormView::Create(LPCSTR, LPCSTR, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                       CCreateContext* pContext) {
    ASSERT(m_hWnd == nullptr);
    const lyra::DialogResource* found = lyra::findDialog(AfxGetResourceHandle(), m_nIDTemplate);
    if (!found || !pParentWnd || !pParentWnd->m_hWnd)
        return FALSE;
    // The template's own frame and caption give way to a child's style.
    lyra::DialogResource child = *found;
    child.style = (found->style & 0xFFFF & ~DS_MODALFRAME) | ((dwStyle & ~(WS_VISIBLE | WS_BORDER)) | WS_CHILD);
    child.style &= ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    child.exStyle =
        (found->exStyle & ~WS_EX_DLGMODALFRAME) | WS_EX_CONTROLPARENT | ((dwStyle & WS_BORDER) ? WS_EX_CLIENTEDGE : 0);
    child.x = child.y = 0;
    child.caption = nullptr;
    {
        lyra::afx::CreationHook hook(this);
        if (!::CreateDialogIndirectParam(AfxGetResourceHandle(), &child, pParentWnd->m_hWnd, &formDlgProc, 0))
            return FALSE;
    }
    if (!m_hWnd)
        return FALSE;
    // The template's size, before the frame places the view.
    CRect client;
    GetClientRect(&client);
    SetScrollSizes(MM_TEXT, CSize(client.Width(), client.Height()));

    ::SetWindowLongPtr(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(nID));
    if (pContext && pContext->m_pCurrentDoc && !GetDocument())
        pContext->m_pCurrentDoc->AddView(this);
    ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    if (dwStyle & WS_VISIBLE)
        ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
    return TRUE;
}

void CFormView::OnInitialUpdate() {
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

BOOL CFormView::PreTranslateMessage(MSG* pMsg) {
    if (CScrollView::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST || !m_hWnd)
        return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}

BOOL CFormView::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (CScrollView::OnCommand(wParam, lParam))
        return TRUE;
    // What the view does not take goes to its frame, as a command would.
    CFrameWnd* frame = GetParentFrame();
    const UINT id = LOWORD(wParam);
    return frame && id != 0 && frame->OnCmdMsg(id, HIWORD(wParam), nullptr, nullptr);
}
