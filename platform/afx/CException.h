#pragma once
// The class library's exceptions. They are thrown as pointers, as the class
// library always has: `throw pException`, caught as `catch (CException* e)`
// and ended with e->Delete(). AfxThrowMemoryException and
// AfxThrowResourceException throw one shared object each, which Delete
// leaves alone, so running out of memory never needs memory to report it.
// The window procedure catches every exception, so none crosses into the
// window system or the host.

#include "platform/afx/CObject.h"

class CException : public CObject {
    DECLARE_DYNAMIC(CException)

public:
    // autoDelete: whether Delete frees the object (FALSE for shared ones).
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}

    // Ends a caught exception.
    void Delete();
    // A sentence for the user; FALSE when the exception has none.
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;

    BOOL m_bAutoDelete;
};

class CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)

public:
    using CException::CException;
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
};

class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)

public:
    using CException::CException;
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const override;
};

// A failure the user has already been told about (a refused value in a
// dialog); it carries no message of its own.
class CUserException : public CException {
    DECLARE_DYNAMIC(CUserException)

public:
    using CException::CException;
};

[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowResourceException();
[[noreturn]] void AfxThrowUserException();
