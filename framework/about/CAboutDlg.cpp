/*
 * Runs the About box modally; the version string is loaded before DoModal because the dialog's
 * initialisation copies it into the control.
 */
#include "framework/about/CAboutDlg.h"

#include "framework/FrameworkIds.h"
#include "framework/about/AboutIds.h"
#include "platform/afx/dialog/DDX.h"

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(IDD_ABOUT, pParent) {}

void CAboutDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ABOUT_VERSION, m_strVersion);
}

void ShowAboutBox(CWnd* pParent) {
    CAboutDlg dialog(pParent);
    dialog.m_strVersion.LoadString(IDS_VERSION);
    dialog.DoModal();
}
