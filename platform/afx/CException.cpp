#include "platform/afx/CException.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)

namespace {

BOOL copyMessage(LPCSTR text, LPSTR out, UINT size, UINT* helpContext) {
    if (helpContext)
        *helpContext = 0;
    if (!out || size == 0)
        return FALSE;
    std::strncpy(out, text, size - 1);
    out[size - 1] = '\0';
    return TRUE;
}

} // namespace

void CException::Delete() {
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    if (pnHelpContext)
        *pnHelpContext = 0;
    if (lpszError && nMaxError > 0)
        lpszError[0] = '\0';
    return FALSE;
}

BOOL CMemoryException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    return copyMessage("Out of memory.", lpszError, nMaxError, pnHelpContext);
}

BOOL CResourceException::GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext) const {
    return copyMessage("A required resource was unavailable.", lpszError, nMaxError, pnHelpContext);
}

void AfxThrowMemoryException() {
    static CMemoryException shared(FALSE);
    throw &shared;
}

void AfxThrowResourceException() {
    static CResourceException shared(FALSE);
    throw &shared;
}

void AfxThrowUserException() {
    static CUserException shared(FALSE);
    throw &shared;
}
