#include "core/doc/CReadLock.h"

#include "core/doc/COMPSDoc.h"

CReadLock::CReadLock(COMPSDoc* doc) : m_pDoc(doc) {
    if (m_pDoc && !m_pDoc->IsReading() && !m_pDoc->IsEditing())
        m_bTookLock = m_pDoc->BeginRead();
}

CReadLock::~CReadLock() {
    // An edit group opened inside this lock has ended it already; EndRead
    // then finds nothing to release.
    if (m_bTookLock)
        m_pDoc->EndRead();
}

BOOL CReadLock::IsLocked() const { return m_pDoc && (m_pDoc->IsReading() || m_pDoc->IsEditing()); }
