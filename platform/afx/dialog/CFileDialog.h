#pragma once
// CFileDialog: the standard open or save dialog (GetOpenFileName,
// GetSaveFileName). The filter is written with "|" between descriptions and
// patterns and ends with "||": "User Chord File (*.CHD)|*.CHD||". DoModal
// answers IDOK when the user chose a file, IDCANCEL otherwise; the chosen
// path is then GetPathName().

#include "platform/afx/AfxModuleState.h"
#include "platform/afx/dialog/CDialog.h"
#include "platform/win32/CommDlg.h"

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)

public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    // The full path, the name with its extension, the extension without its
    // dot, and the name without its extension.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;

    // Set up by the constructor; may be changed before DoModal.
    OPENFILENAME m_ofn{};

private:
    BOOL m_bOpenFileDialog;
    CString m_strDefExt;
    CString m_strFilter; // the filter with "\0" where "|" was
    char m_szFileName[MAX_PATH * 4] = "";
    char m_szFileTitle[MAX_PATH] = "";
};
