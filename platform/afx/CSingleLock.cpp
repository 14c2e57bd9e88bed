/*
 * Records in m_bAcquired whether the guard holds the object, so the destructor releases only what
 * Lock obtained and a repeated Unlock does nothing.
 */
#include "platform/afx/CSingleLock.h"

CSingleLock::CSingleLock(CSyncObject* object, BOOL initialLock) : m_pObject(object) {
    ASSERT(object != nullptr);
    if (initialLock)
        Lock();
}

CSingleLock::~CSingleLock() { Unlock(); }

BOOL CSingleLock::Lock(DWORD timeout) {
    ASSERT(!m_bAcquired);
    m_bAcquired = m_pObject->Lock(timeout);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
    if (m_bAcquired)
        m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
}
