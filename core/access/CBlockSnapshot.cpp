/*
 * Stores one set of event handles per track and block in singly linked chains, where each link
 * owns the node after it. Lookups search a single bucket, while iteration uses node addresses as
 * positions, so a position is valid only as long as its node exists.
 */
#include "core/access/CBlockSnapshot.h"

CBlockSnapshot::~CBlockSnapshot() { RemoveAll(); }

CBlockSnapshot::Events* CBlockSnapshot::Add(DWORD track, DWORD block) {
    std::unique_ptr<Node>& head = m_buckets[HashBucket(block)];
    // Replacing keeps the bucket's chain intact: unlink the old entry first.
    for (std::unique_ptr<Node>* link = &head; *link; link = &(*link)->next) {
        if ((*link)->track == track && (*link)->block == block) {
            *link = std::move((*link)->next);
            --m_count;
            break;
        }
    }
    auto node = std::make_unique<Node>();
    node->track = track;
    node->block = block;
    node->next = std::move(head);
    head = std::move(node);
    ++m_count;
    return &head->events;
}

const CBlockSnapshot::Events* CBlockSnapshot::Lookup(DWORD track, DWORD block) const {
    for (const Node* node = m_buckets[HashBucket(block)].get(); node; node = node->next.get())
        if (node->track == track && node->block == block)
            return &node->events;
    return nullptr;
}

void CBlockSnapshot::RemoveAll() {
    for (std::unique_ptr<Node>& head : m_buckets) {
        // Unlink iteratively so a long chain never recurses deeply.
        while (head)
            head = std::move(head->next);
    }
    m_count = 0;
}

const CBlockSnapshot::Node* CBlockSnapshot::FirstFrom(UINT bucket) const {
    for (; bucket < kBuckets; ++bucket)
        if (m_buckets[bucket])
            return m_buckets[bucket].get();
    return nullptr;
}

POSITION CBlockSnapshot::GetStartPosition() const { return ToPosition(FirstFrom(0)); }

void CBlockSnapshot::GetNextAssoc(POSITION& pos, DWORD& track, DWORD& block, const Events*& events) const {
    const Node* node = reinterpret_cast<const Node*>(pos);
    track = node->track;
    block = node->block;
    events = &node->events;
    // At a chain's end the search resumes one bucket further: block 0x120 hashes to 18 mod 17 = 1,
    // so it continues at bucket 2.
    pos = ToPosition(node->next ? node->next.get() : FirstFrom(HashBucket(node->block) + 1));
}
