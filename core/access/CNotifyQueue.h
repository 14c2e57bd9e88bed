#pragma once
// A view's queue of notifications waiting to be worked off: an owning list of
// CNotifyObjScr. Removing an entry or emptying the queue deletes the entries.

#include <list>
#include <memory>

#include "core/access/CNotifyObjScr.h"

class CNotifyQueue {
public:
    CNotifyQueue() = default;
    ~CNotifyQueue() = default;
    CNotifyQueue(const CNotifyQueue&) = delete;
    CNotifyQueue& operator=(const CNotifyQueue&) = delete;

    // Takes ownership of entry.
    POSITION AddTail(std::unique_ptr<CNotifyObjScr> entry);
    // Deletes the entry at pos.
    void RemoveAt(POSITION pos);
    void RemoveAll();

    POSITION GetHeadPosition() const;
    // Answers the entry at pos and moves pos on (null after the last one).
    CNotifyObjScr* GetNext(POSITION& pos) const;
    CNotifyObjScr* GetAt(POSITION pos) const;
    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_entries.size()); }
    BOOL IsEmpty() const { return m_entries.empty(); }

    // Folds a move of an object at level (1 track, 2 block, 3 event) from
    // incoming.address to incoming.newAddress into the queued entries, so
    // that they name the object where it is now. Only entries of that level
    // are folded. TRUE when an entry changed;
    // the view then drops the incoming move.
    BOOL FoldMove(DWORD level, const SEQNOTIFY& incoming);

private:
    struct Slot {
        std::unique_ptr<CNotifyObjScr> entry;
        std::list<Slot>::iterator self;
    };
    static POSITION ToPosition(const Slot& slot) { return reinterpret_cast<POSITION>(const_cast<Slot*>(&slot)); }
    static Slot& FromPosition(POSITION pos) { return *reinterpret_cast<Slot*>(pos); }

    std::list<Slot> m_entries;
};
