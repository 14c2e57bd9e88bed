#pragma once
// A scoped read lock on the host's song. It takes the lock only when the
// document holds neither a read lock nor an edit group, so nested locks and
// locks inside an edit group cost nothing and release nothing.

#include "platform/win32/WinTypes.h"

class COMPSDoc;

class CReadLock {
public:
    explicit CReadLock(COMPSDoc* doc);
    ~CReadLock();
    CReadLock(const CReadLock&) = delete;
    CReadLock& operator=(const CReadLock&) = delete;

    // TRUE while the document reads or edits: the song may be read.
    BOOL IsLocked() const;

private:
    COMPSDoc* m_pDoc;
    BOOL m_bTookLock = FALSE;
};
