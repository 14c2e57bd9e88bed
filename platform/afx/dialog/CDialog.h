#pragma once
// CDialog: a dialog box from a template of the current module's resources.
// DoModal runs it modally: the owner's top-level window is disabled, the
// dialog's own loop offers each message to the windows' PreTranslateMessage
// (the dialog's does the keyboard navigation) and sends WM_ENTERIDLE
// (MSGF_DIALOGBOX) to the owner whenever the queue runs dry, until EndDialog;
// the owner is enabled again before the dialog goes. Create makes a modeless
// dialog, which lives until DestroyWindow.
//
// OnInitDialog writes the members into the controls (UpdateData(FALSE));
// OK reads and validates them (UpdateData(TRUE)) and ends the dialog only
// when that succeeds; Cancel ends it with IDCANCEL.

#include "platform/afx/window/CWnd.h"
#include "platform/win32/WinDialogs.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

    // IDOK, IDCANCEL or what EndDialog was given; -1 when the dialog could
    // not be made.
    virtual INT_PTR DoModal();
    // Modeless; FALSE when the template is missing or the dialog refused.
    // CWnd's Create stays callable beside these.
    using CWnd::Create;
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    BOOL Create(LPCSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // Ends the modal loop with nResult (a modeless dialog is hidden).
    void EndDialog(int nResult);

    // Answers whether the dialog manager should focus the first tab stop.
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;

    LPCSTR m_lpszTemplateName = nullptr;
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    CWnd* m_pParentWnd = nullptr;
    UINT m_nIDHelp = 0;

protected:
    virtual void OnOK();
    virtual void OnCancel();
    DECLARE_MESSAGE_MAP()

private:
    friend INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    LPCDLGTEMPLATE FindTemplate() const;
    BOOL CreateFromTemplate(LPCDLGTEMPLATE dialogTemplate, HWND owner);
    void RunModalLoop(HWND owner);

    BOOL m_bContinueModal = FALSE;
    INT_PTR m_nModalResult = -1;
};

// The dialog procedure of class-library dialogs: WM_INITDIALOG reaches
// OnInitDialog; everything else is handled through the window procedure.
INT_PTR AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
