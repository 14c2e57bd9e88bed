/*
 * Keeps notifications in order for later work and rewrites the addresses of waiting ones when
 * their object moves. The queue owns its entries and hands out plain pointers, which end with
 * RemoveAt or RemoveAll. FoldMove matches on the old address, so later work finds the object under
 * its new one.
 */
#include "core/access/CNotifyQueue.h"

#include <cassert>

namespace {

bool sameKey(const SEQKEY& a, const SEQKEY& b) {
    return a.track == b.track && a.block == b.block && a.event == b.event;
}

bool has(DWORD flags, DWORD bits) { return (flags & bits) != 0; }

// Whether the move of incoming folds into one queued notification; changes
// the entry's address or new address when it does.
bool foldInto(SEQNOTIFY& queued, DWORD level, const SEQNOTIFY& incoming) {
    const DWORD f = queued.flags;
    const SEQKEY& from = incoming.address;
    const SEQKEY& to = incoming.newAddress;
    switch (level) {
    case SEQLEVEL_TRACK:
        if (!has(f, SEQNF_ADDED) && !has(f, SEQNF_MOVED | SEQNF_REORDERED)) {
            // A change in place names its track by its address.
            if (has(f, SEQNF_MODIFIED | SEQNF_ATTRIBUTES) && queued.address.track == from.track) {
                // An entry for a change in place has no move of its own, so its address is what
                // must follow the track.
                queued.address = to;
                return true;
            }
        } else if (queued.newAddress.track == from.track) {
            queued.newAddress = to;
            return true;
        }
        return false;
    case SEQLEVEL_BLOCK:
        // For example, an entry that added block 5 to track 3, met by a move from there to track
        // 7, now says it was added to track 7.
        if (has(f, SEQNF_ADDED | SEQNF_MOVED) && queued.newAddress.track == from.track &&
            queued.newAddress.block == from.block) {
            queued.newAddress = to;
            return true;
        }
        return false;
    case SEQLEVEL_EVENT:
        if (has(f, SEQNF_ADDED)) {
            if (sameKey(queued.newAddress, from)) {
                queued.newAddress = to;
                return true;
            }
        } else if (!has(f, SEQNF_MOVED | SEQNF_REKEYED | SEQNF_SELECTION)) {
            // Selection entries fall to the last branch with the moved and rekeyed ones and are
            // matched by their new address.
            if (has(f, SEQNF_MODIFIED | SEQNF_DATA) && sameKey(queued.address, from)) {
                queued.address = to;
                return true;
            }
        } else if (sameKey(queued.newAddress, from)) {
            queued.newAddress = to;
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace

POSITION CNotifyQueue::AddTail(std::unique_ptr<CNotifyObjScr> entry) {
    assert(entry && "a queued notification must exist");
    Slot& slot = m_entries.emplace_back();
    slot.entry = std::move(entry);
    // The slot remembers its own place in the container, so a position leads straight to what has
    // to be erased or stepped from, without a search.
    slot.self = std::prev(m_entries.end());
    return ToPosition(slot);
}

void CNotifyQueue::RemoveAt(POSITION pos) {
    assert(pos && "RemoveAt needs a position of the queue");
    m_entries.erase(FromPosition(pos).self);
}

void CNotifyQueue::RemoveAll() { m_entries.clear(); }

POSITION CNotifyQueue::GetHeadPosition() const { return m_entries.empty() ? nullptr : ToPosition(m_entries.front()); }

CNotifyObjScr* CNotifyQueue::GetNext(POSITION& pos) const {
    Slot& slot = FromPosition(pos);
    auto next = std::next(slot.self);
    // pos moves on before the entry is returned and becomes null after the last one.
    pos = next == m_entries.end() ? nullptr : ToPosition(*next);
    return slot.entry.get();
}

CNotifyObjScr* CNotifyQueue::GetAt(POSITION pos) const { return FromPosition(pos).entry.get(); }

// Goes through the whole queue without stopping at the first match, since several entries may name
// the moved object. The answer is TRUE if at least one was rewritten; incoming itself is not
// queued here.
BOOL CNotifyQueue::FoldMove(DWORD level, const SEQNOTIFY& incoming) {
    bool changed = false;
    // Only entries of the moved object's level: replacing the whole address
    // of an entry at another level would lose its own handles.
    for (Slot& slot : m_entries)
        if (slot.entry->m_notify.level == level)
            changed |= foldInto(slot.entry->m_notify, level, incoming);
    return changed;
}
