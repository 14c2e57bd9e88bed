#pragma once
// The About box: the plug-in's icon, its version text and two lines about it.

#include "platform/afx/dialog/CDialog.h"

class CAboutDlg : public CDialog {
public:
    explicit CAboutDlg(CWnd* pParent = nullptr);

    CString m_strVersion; // shown in IDC_ABOUT_VERSION

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The About command (57664): the box with the version string of the current
// resource module, run modally.
void ShowAboutBox(CWnd* pParent = nullptr);
