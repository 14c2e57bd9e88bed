#pragma once
// The document's snapshot of the song: for every block that has events, the
// set of its event handles. Keyed by (block, track) in a hash table of 17
// buckets, bucket = (block handle >> 4) mod 17, new entries at the front of
// their bucket; iteration runs bucket 0 to 16, newest first within a bucket,
// so blocks come in the order of the hash, not of the song.

#include <memory>
#include <unordered_set>

#include "platform/afx/AfxDefs.h"
#include "platform/win32/WinTypes.h"

class CBlockSnapshot {
public:
    static constexpr UINT kBuckets = 17;

    // The event handles of one block.
    class Events {
    public:
        void Add(DWORD event) { m_events.insert(event); }
        BOOL Contains(DWORD event) const { return m_events.count(event) != 0; }
        INT_PTR GetCount() const { return static_cast<INT_PTR>(m_events.size()); }

    private:
        std::unordered_set<DWORD> m_events;
    };

    CBlockSnapshot() = default;
    ~CBlockSnapshot();
    CBlockSnapshot(const CBlockSnapshot&) = delete;
    CBlockSnapshot& operator=(const CBlockSnapshot&) = delete;

    static UINT HashBucket(DWORD block) { return (block >> 4) % kBuckets; }

    // A new empty set under (block, track), at the front of its bucket; an
    // entry already under that key is replaced.
    Events* Add(DWORD track, DWORD block);
    const Events* Lookup(DWORD track, DWORD block) const;
    // Deletes every set.
    void RemoveAll();
    INT_PTR GetCount() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    // Null when empty.
    POSITION GetStartPosition() const;
    // Answers the entry at pos and moves pos on (null after the last one).
    void GetNextAssoc(POSITION& pos, DWORD& track, DWORD& block, const Events*& events) const;

private:
    struct Node {
        DWORD track;
        DWORD block;
        Events events;
        std::unique_ptr<Node> next;
    };
    static POSITION ToPosition(const Node* node) { return reinterpret_cast<POSITION>(const_cast<Node*>(node)); }
    const Node* FirstFrom(UINT bucket) const;

    std::unique_ptr<Node> m_buckets[kBuckets];
    INT_PTR m_count = 0;
};
