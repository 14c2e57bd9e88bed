/*
 * Both overloads end in one MessageBox call; the one taking a string resource loads the text
 * first.
 */
#include "platform/afx/dialog/AfxMessageBox.h"

#include "platform/afx/AfxModuleState.h"
#include "platform/afx/CString.h"
#include "platform/win32/WinUser.h"

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
    HWND owner = ::GetActiveWindow();
    if (owner)
        owner = ::GetAncestor(owner, GA_ROOT);
    return ::MessageBox(owner, lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString text;
    text.LoadString(nIDPrompt);
    // The default nIDHelp of UINT(-1) is swapped for the prompt's own id.
    return AfxMessageBox(text, nType, nIDHelp == UINT(-1) ? nIDPrompt : nIDHelp);
}
