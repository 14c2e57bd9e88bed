#pragma once
// The base of the class library's synchronisation objects, so that
// CSingleLock can take any of them.

#include "platform/afx/CObject.h"
#include "platform/win32/thread/Threads.h" // INFINITE

class CSyncObject : public CObject {
public:
    ~CSyncObject() override = default;
    virtual BOOL Lock(DWORD timeout = INFINITE) = 0;
    virtual BOOL Unlock() = 0;

protected:
    CSyncObject() = default;
};
