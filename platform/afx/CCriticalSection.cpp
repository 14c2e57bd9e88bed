/*
 * Forwards to a recursive mutex; Unlock must come from the thread that holds it.
 */
#include "platform/afx/CCriticalSection.h"

BOOL CCriticalSection::Lock(DWORD) {
    m_sect.lock();
    return TRUE;
}

BOOL CCriticalSection::Unlock() {
    m_sect.unlock();
    return TRUE;
}
