/*
 * Creates dialog windows from resource templates and, for modal ones, runs their message loop.
 * Create and DoModal both find the template and go through CreateFromTemplate, during which
 * WM_INITDIALOG arrives at AfxDlgProc and so at OnInitDialog. The modal state is m_bContinueModal
 * and m_nModalResult: DoModal sets them before creation, EndDialog stores the result and clears
 * the flag, and RunModalLoop stops when it sees the flag cleared. DoModal then enables the owner
 * again and destroys the window.
 */
#include "platform/afx/dialog/CDialog.h"

#include <cstdlib>

#include "platform/afx/AfxModuleState.h"
#include "platform/afx/window/CreationHook.h"
#include "platform/win32/ExceptionBarrier.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCE(nIDTemplate)), m_pParentWnd(pParentWnd), m_nIDHelp(nIDTemplate) {}
CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd) {}

INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* dialog = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
    if (!dialog)
        return TRUE;
    return lyra::guardResult(INT_PTR{TRUE}, [&] { return static_cast<INT_PTR>(dialog->OnInitDialog()); });
}

LPCDLGTEMPLATE CDialog::FindTemplate() const {
    if (m_lpDialogTemplate)
        return m_lpDialogTemplate;
    if (!m_lpszTemplateName)
        return nullptr;
    // MAKEINTRESOURCE puts a number where the pointer goes, so this test must come before the
    // name's first character is read.
    if (IS_INTRESOURCE(m_lpszTemplateName))
        return lyra::findDialog(AfxGetResourceHandle(),
                                static_cast<UINT>(reinterpret_cast<ULONG_PTR>(m_lpszTemplateName)));
    // A name such as "#130" means resource id 130; any other text finds no template.
    if (m_lpszTemplateName[0] == '#')
        return lyra::findDialog(AfxGetResourceHandle(),
                                static_cast<UINT>(std::strtoul(m_lpszTemplateName + 1, nullptr, 10)));
    return nullptr;
}

BOOL CDialog::CreateFromTemplate(LPCDLGTEMPLATE dialogTemplate, HWND owner) {
    ASSERT(m_hWnd == nullptr);
    // AfxDlgProc looks the object up by its handle while CreateDialogIndirectParam is still
    // running, so the hook has to be in place before that call.
    lyra::afx::CreationHook hook(this);
    return ::CreateDialogIndirectParam(AfxGetResourceHandle(), dialogTemplate, owner, &AfxDlgProc, 0) != nullptr;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd); }

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    LPCDLGTEMPLATE dialogTemplate = FindTemplate();
    return dialogTemplate ? CreateIndirect(dialogTemplate, m_pParentWnd) : FALSE;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
    if (pParentWnd)
        m_pParentWnd = pParentWnd;
    return CreateFromTemplate(lpDialogTemplate, m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr);
}

INT_PTR CDialog::DoModal() {
    LPCDLGTEMPLATE dialogTemplate = FindTemplate();
    if (!dialogTemplate)
        return -1;
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : ::GetActiveWindow();
    HWND top = owner ? ::GetAncestor(owner, GA_ROOT) : nullptr;

    // Shown by the loop, after WM_INITDIALOG.
    lyra::DialogResource hidden = *dialogTemplate;
    hidden.style &= ~WS_VISIBLE;
    // Stays the answer when creation fails or WM_QUIT ends the loop before EndDialog.
    m_nModalResult = -1;
    // Set before creation because OnInitDialog runs inside it and may call EndDialog, which clears
    // the flag; set afterwards, it would undo that.
    m_bContinueModal = TRUE;
    bool disableTop = false;
    if (CreateFromTemplate(&hidden, owner)) {
        // A dialog ended in OnInitDialog never runs: disabling the owner for
        // no time would only take the focus from it.
        disableTop = m_bContinueModal && top && ::IsWindowEnabled(top);
        // disableTop is true only for an owner found enabled, so one that an outer modal dialog
        // had disabled stays disabled afterwards.
        if (disableTop)
            ::EnableWindow(top, FALSE);
        RunModalLoop(top);
    }
    m_bContinueModal = FALSE;

    // The owner is enabled before the dialog goes, so that it becomes active again.
    if (disableTop)
        ::EnableWindow(top, TRUE);
    // EndDialog hid the dialog while the owner was still disabled, so no
    // window took the activation then: the owner takes it back here.
    if (disableTop && ::IsWindow(top) && (::GetActiveWindow() == nullptr || ::GetActiveWindow() == m_hWnd))
        ::SetActiveWindow(top);
    if (m_hWnd) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        DestroyWindow();
    }
    return m_nModalResult;
}

void CDialog::RunModalLoop(HWND top) {
    HWND dialog = m_hWnd;
    if (m_bContinueModal) {
        ::ShowWindow(dialog, SW_SHOWNORMAL);
        ::UpdateWindow(dialog);
    }
    bool idleSent = false;
    while (m_bContinueModal && ::IsWindow(dialog)) {
        MSG msg;
        if (!::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // One WM_ENTERIDLE per dry spell: after it the queue is polled again, because the
            // handler may have posted messages, and only a second empty poll waits.
            if (top && !idleSent) {
                idleSent = true;
                ::SendMessage(top, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
                continue;
            }
            ::WaitMessage();
            continue;
        }
        idleSent = false;
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam)); // for the loop outside
            break;
        }
        if (!WalkPreTranslateTree(dialog, &msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
    }
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    // While DoModal runs, the window is hidden and not destroyed here, since the handler that
    // called EndDialog may still be running in it; DoModal destroys it once the loop has ended.
    if (m_bContinueModal) {
        m_bContinueModal = FALSE;
        ::ShowWindow(m_hWnd, SW_HIDE);
    } else {
        ::EndDialog(m_hWnd, nResult);
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    // Only keyboard messages go to IsDialogMessage. When it answers TRUE it has dispatched the
    // message itself, so the loop must not dispatch it again.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST)
        return FALSE;
    return ::IsDialogMessage(m_hWnd, pMsg);
}

void CDialog::OnOK() {
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, FALSE); }
void CDialog::PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, FALSE); }
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}
void CDialog::SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }
// DM_GETDEFID packs the id in the low word and DC_HASDEFID in the high word, so compare only the
// low word with an id.
DWORD CDialog::GetDefID() const { return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }
