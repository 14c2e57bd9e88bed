#pragma once
// The chord view's chord list: the song's chord-name events in song order.
// Emptying or destroying the list deletes its entries. A POSITION names one
// node and stays valid until that node's entry is removed.

#include "chord/list/CPos1.h"
#include "platform/afx/collections/CObList.h"

namespace strumline {

class CPosList1 : public CObject {
    DECLARE_DYNCREATE(CPosList1)

public:
    CPosList1() = default;
    ~CPosList1() override;

    // Appends a new zeroed entry and hands it out. FALSE when out of memory.
    BOOL AddNew(CPos1** entry);
    // *entry := the entry at *position, which then moves to the next node
    // (null past the end). FALSE on a null position.
    BOOL GetNext(POSITION* position, CPos1** entry) const;
    CPos1* GetAt(POSITION position) const;
    // Deletes the entry at position.
    void RemoveAt(POSITION position);
    void RemoveAll();

    POSITION GetHeadPosition() const { return m_list.GetHeadPosition(); }
    int GetCount() const { return static_cast<int>(m_list.GetCount()); }
    BOOL IsEmpty() const { return m_list.IsEmpty(); }

private:
    static CPos1* entryOf(CObject* object) { return static_cast<CPos1*>(object); }

    CObList m_list{10};
};

} // namespace strumline
