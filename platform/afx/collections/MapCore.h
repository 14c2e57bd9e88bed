#pragma once
// The hash table behind the class library's maps. The table has a fixed
// number of buckets (17 unless InitHashTable says otherwise), allocated at
// the first insertion; a new key goes to the front of its bucket. Iteration
// runs bucket by bucket from 0, newest first within a bucket, so the order
// is that of the hash, not of insertion. Associations are allocated in
// blocks; removing the last one releases them all.

#include <memory>
#include <vector>

#include "platform/afx/CObject.h"

namespace lyra::afx {

template <class Key, class Value, class Traits>
class MapCore : public CObject {
public:
    using ArgKey = typename Traits::ArgKey;

    explicit MapCore(INT_PTR blockSize = 10) : m_nBlockSize(blockSize > 0 ? blockSize : 10) {}
    ~MapCore() override = default;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ArgKey key, Value& value) const {
        const Assoc* a = Find(key);
        if (!a)
            return FALSE;
        value = a->value;
        return TRUE;
    }
    // The value under key, inserted default-initialised when missing.
    Value& operator[](ArgKey key) {
        if (Assoc* a = Find(key))
            return a->value;
        if (m_buckets.empty())
            InitHashTable(m_nHashTableSize);
        Assoc* a = NewAssoc();
        const UINT bucket = Traits::Hash(key) % m_nHashTableSize;
        a->key = Key(key);
        a->bucket = bucket;
        a->next = m_buckets[bucket];
        m_buckets[bucket] = a;
        return a->value;
    }
    void SetAt(ArgKey key, Value value) { (*this)[key] = value; }
    BOOL RemoveKey(ArgKey key) {
        if (m_buckets.empty())
            return FALSE;
        Assoc** link = &m_buckets[Traits::Hash(key) % m_nHashTableSize];
        for (; *link; link = &(*link)->next)
            if (Traits::Equal((*link)->key, key)) {
                Assoc* a = *link;
                *link = a->next;
                FreeAssoc(a);
                return TRUE;
            }
        return FALSE;
    }
    void RemoveAll() {
        m_buckets.clear();
        m_blocks.clear();
        m_pFreeList = nullptr;
        m_nCount = 0;
    }

    // Null when the map is empty.
    POSITION GetStartPosition() const { return ToPosition(FirstFrom(0)); }
    // The association at pos; pos moves to the next one, null after the last.
    void GetNextAssoc(POSITION& pos, Key& key, Value& value) const {
        ASSERT(pos != nullptr);
        const Assoc* a = reinterpret_cast<const Assoc*>(pos);
        key = a->key;
        value = a->value;
        pos = ToPosition(a->next ? a->next : FirstFrom(a->bucket + 1));
    }

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the number of buckets; only while the map is empty.
    void InitHashTable(UINT hashSize, BOOL allocNow = TRUE) {
        ASSERT(m_nCount == 0);
        ASSERT(hashSize > 0);
        m_nHashTableSize = hashSize;
        m_buckets.clear();
        if (allocNow)
            m_buckets.assign(hashSize, nullptr);
    }

private:
    struct Assoc {
        Assoc* next = nullptr;
        UINT bucket = 0;
        Key key{};
        Value value{};
    };

    static POSITION ToPosition(const Assoc* a) { return reinterpret_cast<POSITION>(const_cast<Assoc*>(a)); }

    const Assoc* FirstFrom(UINT bucket) const {
        for (; bucket < m_buckets.size(); ++bucket)
            if (m_buckets[bucket])
                return m_buckets[bucket];
        return nullptr;
    }
    Assoc* Find(ArgKey key) const {
        if (m_buckets.empty())
            return nullptr;
        for (Assoc* a = m_buckets[Traits::Hash(key) % m_nHashTableSize]; a; a = a->next)
            if (Traits::Equal(a->key, key))
                return a;
        return nullptr;
    }
    Assoc* NewAssoc() {
        if (!m_pFreeList) {
            auto block = std::make_unique<Assoc[]>(static_cast<std::size_t>(m_nBlockSize));
            for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i) {
                block[static_cast<std::size_t>(i)].next = m_pFreeList;
                m_pFreeList = &block[static_cast<std::size_t>(i)];
            }
            m_blocks.push_back(std::move(block));
        }
        Assoc* a = m_pFreeList;
        m_pFreeList = a->next;
        a->next = nullptr;
        ++m_nCount;
        return a;
    }
    void FreeAssoc(Assoc* a) {
        a->key = Key{};
        a->value = Value{};
        a->next = m_pFreeList;
        m_pFreeList = a;
        if (--m_nCount == 0)
            RemoveAll();
    }

    std::vector<Assoc*> m_buckets;
    UINT m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
    INT_PTR m_nBlockSize;
    Assoc* m_pFreeList = nullptr;
    std::vector<std::unique_ptr<Assoc[]>> m_blocks;
};

} // namespace lyra::afx
