#pragma once
// The owning list of CPos1 records: the curve list, the bend list, the note
// list and the list of events about to be written. Emptying or destroying the
// list deletes its records. A POSITION names one node; it stays valid until
// that node's record is removed.

#include <memory>

#include "bend/list/CPos1.h"
#include "platform/afx/collections/CObList.h"

namespace slurline {

class CPosList1 : public CObject {
    DECLARE_DYNCREATE(CPosList1)

public:
    CPosList1() = default;
    ~CPosList1() override;

    // Appends a new zeroed record and hands it out. FALSE when out of memory.
    BOOL AddNew(CPos1** record);
    // The inserting operations take the record over; on failure (out of
    // memory) it is deleted and they answer FALSE.
    BOOL AddTail(std::unique_ptr<CPos1> record);
    // Before the node at position; a null position inserts at the head.
    BOOL InsertBefore(POSITION position, std::unique_ptr<CPos1> record);
    // Inserts before the first record, from *cursor onward (from the head when
    // *cursor is null), whose loaded time is greater than time, and leaves the
    // cursor on that record; with none, appends and leaves the cursor on the
    // new tail. Records of equal time therefore keep their order of insertion.
    BOOL InsertSorted(POSITION* cursor, LONG time, std::unique_ptr<CPos1> record);
    void RemoveAll();

    POSITION GetHeadPosition() const { return m_list.GetHeadPosition(); }
    POSITION GetTailPosition() const { return m_list.GetTailPosition(); }
    // *record := the record at *position, which then moves to the next (or
    // previous) node, null past the end. FALSE on a null position.
    BOOL GetNext(POSITION* position, CPos1** record) const;
    BOOL GetPrev(POSITION* position, CPos1** record) const;
    BOOL GetAt(POSITION position, CPos1** record) const;
    // The first and last records, null when the list is empty.
    CPos1* GetHead() const;
    CPos1* GetTail() const;
    int GetCount() const { return static_cast<int>(m_list.GetCount()); }
    BOOL IsEmpty() const { return m_list.IsEmpty(); }

    // Follows registered parameter 0 (pitch-bend sensitivity) from the head:
    // control change 101 and 100 select it when their value is 0 (any other
    // value deselects), and the first control change 6 met while both select
    // it gives *range (its value & 127) and TRUE. FALSE when none does.
    BOOL FindBendRange(BYTE* range) const;

private:
    static CPos1* recordOf(CObject* object) { return static_cast<CPos1*>(object); }

    CObList m_list{10};
};

} // namespace slurline
