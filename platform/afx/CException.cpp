/*
 * Supplies the exceptions' messages and disposal, the shared objects that the AfxThrow functions
 * throw by pointer, and a handler for exceptions stopped at an entry point. Static initialisation
 * passes that handler to the exception barrier, so it is in place only once this initialiser has
 * run.
 */
#include "platform/afx/CException.h"

#include <cstdio>
#include <cstring>

#include "platform/win32/ExceptionBarrier.h"

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)
IMPLEMENT_DYNAMIC(CResourceException, CException)
IMPLEMENT_DYNAMIC(CUserException, CException)

namespace {

// Cuts the text to fit: with size 4, "Out of memory." becomes "Out". The last byte is set by hand
// because strncpy adds no terminator when the source fills its limit. A null or zero-sized buffer
// answers FALSE, but helpContext has been set to 0 by then.
BOOL copyMessage(LPCSTR text, LPSTR out, UINT size, UINT* helpContext) {
    if (helpContext)
        *helpContext = 0;
    if (!out || size == 0)
        return FALSE;
    std::strncpy(out, text, size - 1);
    out[size - 1] = '\0';
    return TRUE;
}

// Ends a CException* that a COM method, an export or a window procedure
// stopped: says what it was and frees it as the catcher of one must.
bool endStoppedCException() noexcept {
    try {
        // Rethrowing is how the handler learns the type of the current exception. It must run
        // while one is being handled, as a bare throw without one terminates the process.
        throw;
    } catch (CException* e) {
        char text[256] = "";
        e->GetErrorMessage(text, sizeof text);
        std::fprintf(stderr, "lyra: %s stopped at an entry point%s%s\n", e->GetRuntimeClass()->m_lpszClassName,
                     text[0] ? ": " : "", text);
        // Must follow the report, which reads the class name through e; a heap object is gone
        // after this.
        e->Delete();
        return true;
    } catch (...) {
        return false;
    }
}

[[maybe_unused]] const bool g_enderSet = (lyra::setOwnedExceptionEnder(&endStoppedCException), true);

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
