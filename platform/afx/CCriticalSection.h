#pragma once
// A critical section: a lock that the thread holding it may take again
// (each Lock needs its Unlock), as Win32's critical sections behave.

#include <mutex>

#include "platform/afx/CSyncObject.h"

class CCriticalSection : public CSyncObject {
public:
    CCriticalSection() = default;
    // Waits as long as it takes; the timeout is ignored, as with Win32.
    BOOL Lock(DWORD timeout = INFINITE) override;
    BOOL Unlock() override;

private:
    std::recursive_mutex m_sect;
};
