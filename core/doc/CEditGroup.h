#pragma once
// A scoped edit group: one undo step of the host, named by its text. Inside
// an open edit group it does nothing; inside a read lock it ends the lock
// first. Callers test the document's IsEditing() afterwards to know whether
// the group is open. The group it opened closes with EndEdit(1).

#include "platform/afx/CString.h"
#include "platform/win32/WinTypes.h"

class COMPSDoc;

class CEditGroup {
public:
    // name is UTF-8.
    CEditGroup(COMPSDoc* doc, const char* name);
    // The name is the string resource of the current module.
    CEditGroup(COMPSDoc* doc, UINT nameId);
    ~CEditGroup();
    CEditGroup(const CEditGroup&) = delete;
    CEditGroup& operator=(const CEditGroup&) = delete;

    // Whether this object opened the group (and will close it).
    BOOL IsOpenedHere() const { return m_bOpened; }

private:
    void Open(const char* name);

    COMPSDoc* m_pDoc;
    BOOL m_bOpened = FALSE;
};
