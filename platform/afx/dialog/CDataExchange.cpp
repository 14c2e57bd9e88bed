/*
 * Runs a window's data exchange and turns a refused value into a FALSE answer. UpdateData makes
 * the exchange object on its stack and passes it to the virtual DoDataExchange; each control
 * prepared there replaces the one noted before. Fail uses that note to place the focus, then
 * throws the user exception that UpdateData catches.
 */
#include "platform/afx/dialog/CDataExchange.h"

#include "platform/afx/CException.h"
#include "platform/afx/window/CWnd.h"
#include "platform/win32/WinControls.h"

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    ASSERT(control != nullptr);
    m_idLastControl = nIDC;
    m_bEditLastControl = FALSE;
    return control;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND control = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return control;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl != 0) {
        if (HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, m_idLastControl)) {
            ::SetFocus(control);
            if (m_bEditLastControl)
                ::SendMessage(control, EM_SETSEL, 0, -1);
        }
    }
    AfxThrowUserException();
}

// UpdateData and DoDataExchange belong to CWnd; they live here beside the
// exchange they run.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        // Members read before the refusal keep their new values.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}
