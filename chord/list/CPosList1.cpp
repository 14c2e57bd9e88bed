/*
 * Owns the chord entries held in a CObList, which stores bare pointers, so removal here deletes
 * the entry as well as its node.
 */
#include "chord/list/CPosList1.h"

#include <memory>
#include <new>

namespace strumline {

IMPLEMENT_DYNCREATE(CPosList1, CObject)

CPosList1::~CPosList1() { RemoveAll(); }

BOOL CPosList1::AddNew(CPos1** entry) {
    std::unique_ptr<CPos1> created(new (std::nothrow) CPos1);
    if (!created) {
        return FALSE;
    }
    // The unique_ptr owns the entry until AddTail has succeeded, so a failed node allocation frees
    // it and leaves *entry untouched.
    try {
        m_list.AddTail(created.get());
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    CPos1* added = created.release(); // the list owns it now
    if (entry) {
        *entry = added;
    }
    return TRUE;
}

BOOL CPosList1::GetNext(POSITION* position, CPos1** entry) const {
    if (!position || !*position) {
        return FALSE;
    }
    CPos1* at = entryOf(m_list.GetNext(*position));
    if (entry) {
        *entry = at;
    }
    return TRUE;
}

CPos1* CPosList1::GetAt(POSITION position) const { return position ? entryOf(m_list.GetAt(position)) : nullptr; }

// The position is dead afterwards, so a loop has to step past it with GetNext first.
void CPosList1::RemoveAt(POSITION position) {
    if (!position) {
        return;
    }
    delete entryOf(m_list.GetAt(position));
    m_list.RemoveAt(position);
}

void CPosList1::RemoveAll() {
    POSITION p = m_list.GetHeadPosition();
    while (p) {
        // GetNext moves p on before the entry is deleted.
        delete entryOf(m_list.GetNext(p));
    }
    m_list.RemoveAll();
}

} // namespace strumline
