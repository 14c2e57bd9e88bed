#pragma once
// CDataExchange: one run of a window's DoDataExchange, in one direction.
// Saving (m_bSaveAndValidate) reads the controls into the members and
// validates them; otherwise the members are written into the controls. A
// DDX_ or DDV_ function that refuses a value has told the user and calls
// Fail, which puts the focus back on the control last prepared and ends the
// run: UpdateData then answers FALSE.

#include "platform/afx/AfxDefs.h"
#include "platform/win32/WinUser.h"

class CWnd;

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control with that id, remembered for Fail; a missing control is a
    // programmer error.
    HWND PrepareCtrl(int nIDC);
    // As PrepareCtrl; Fail then also selects the edit control's text.
    HWND PrepareEditCtrl(int nIDC);
    // Focuses the last prepared control and ends the exchange.
    [[noreturn]] void Fail();

    int m_idLastControl = 0;
    BOOL m_bEditLastControl = FALSE;
};
