#pragma once
// The doubly linked list behind CPtrList and CObList. Nodes are allocated in
// blocks of a chosen number of nodes and recycled through a free list; when
// the last element goes, every block is released, so an emptied list holds
// no memory. A POSITION is the address of a node.

#include <memory>
#include <vector>

#include "platform/afx/CObject.h"

namespace lyra::afx {

template <class T>
class ListCore : public CObject {
public:
    explicit ListCore(INT_PTR blockSize = 10) : m_nBlockSize(blockSize > 0 ? blockSize : 10) {}
    ~ListCore() override = default;

    INT_PTR GetCount() const { return m_nCount; }
    INT_PTR GetSize() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    T& GetHead() {
        ASSERT(m_pNodeHead != nullptr);
        return m_pNodeHead->data;
    }
    const T& GetHead() const {
        ASSERT(m_pNodeHead != nullptr);
        return m_pNodeHead->data;
    }
    T& GetTail() {
        ASSERT(m_pNodeTail != nullptr);
        return m_pNodeTail->data;
    }
    const T& GetTail() const {
        ASSERT(m_pNodeTail != nullptr);
        return m_pNodeTail->data;
    }

    T RemoveHead() {
        ASSERT(m_pNodeHead != nullptr);
        const T value = m_pNodeHead->data;
        RemoveAt(ToPosition(m_pNodeHead));
        return value;
    }
    T RemoveTail() {
        ASSERT(m_pNodeTail != nullptr);
        const T value = m_pNodeTail->data;
        RemoveAt(ToPosition(m_pNodeTail));
        return value;
    }

    POSITION AddHead(T value) { return InsertNode(nullptr, m_pNodeHead, value); }
    POSITION AddTail(T value) { return InsertNode(m_pNodeTail, nullptr, value); }
    void AddHead(const ListCore& other) {
        for (const Node* n = other.m_pNodeTail; n; n = n->prev)
            AddHead(n->data);
    }
    void AddTail(const ListCore& other) {
        for (const Node* n = other.m_pNodeHead; n; n = n->next)
            AddTail(n->data);
    }

    // Removes every element (the elements themselves are not deleted) and
    // releases the node blocks.
    void RemoveAll() {
        m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
        m_nCount = 0;
        m_blocks.clear();
    }

    POSITION GetHeadPosition() const { return ToPosition(m_pNodeHead); }
    POSITION GetTailPosition() const { return ToPosition(m_pNodeTail); }
    // Answer the element at pos and move pos to the next (previous) one,
    // null after the last.
    T& GetNext(POSITION& pos) {
        Node* n = FromPosition(pos);
        pos = ToPosition(n->next);
        return n->data;
    }
    const T& GetNext(POSITION& pos) const {
        const Node* n = FromPosition(pos);
        pos = ToPosition(n->next);
        return n->data;
    }
    T& GetPrev(POSITION& pos) {
        Node* n = FromPosition(pos);
        pos = ToPosition(n->prev);
        return n->data;
    }
    const T& GetPrev(POSITION& pos) const {
        const Node* n = FromPosition(pos);
        pos = ToPosition(n->prev);
        return n->data;
    }
    T& GetAt(POSITION pos) { return FromPosition(pos)->data; }
    const T& GetAt(POSITION pos) const { return FromPosition(pos)->data; }
    void SetAt(POSITION pos, T value) { FromPosition(pos)->data = value; }

    void RemoveAt(POSITION pos) {
        Node* n = FromPosition(pos);
        (n->prev ? n->prev->next : m_pNodeHead) = n->next;
        (n->next ? n->next->prev : m_pNodeTail) = n->prev;
        n->data = T();
        n->prev = nullptr;
        n->next = m_pNodeFree;
        m_pNodeFree = n;
        if (--m_nCount == 0)
            RemoveAll();
    }
    // Null pos: at the head (InsertBefore) or the tail (InsertAfter).
    POSITION InsertBefore(POSITION pos, T value) {
        if (!pos)
            return AddHead(value);
        Node* at = FromPosition(pos);
        return InsertNode(at->prev, at, value);
    }
    POSITION InsertAfter(POSITION pos, T value) {
        if (!pos)
            return AddTail(value);
        Node* at = FromPosition(pos);
        return InsertNode(at, at->next, value);
    }

    // The first element equal to value after startAfter (from the head when
    // null), or null.
    POSITION Find(T value, POSITION startAfter = nullptr) const {
        const Node* n = startAfter ? FromPosition(startAfter)->next : m_pNodeHead;
        for (; n; n = n->next)
            if (n->data == value)
                return ToPosition(n);
        return nullptr;
    }
    // The element at a zero-based index, or null when out of range.
    POSITION FindIndex(INT_PTR index) const {
        if (index < 0 || index >= m_nCount)
            return nullptr;
        const Node* n = m_pNodeHead;
        while (index-- > 0)
            n = n->next;
        return ToPosition(n);
    }

    // Number of node blocks held: 0 for an empty list.
    INT_PTR GetAllocatedBlockCount() const { return static_cast<INT_PTR>(m_blocks.size()); }
    INT_PTR GetBlockSize() const { return m_nBlockSize; }

private:
    struct Node {
        Node* next = nullptr;
        Node* prev = nullptr;
        T data{};
    };

    static POSITION ToPosition(const Node* n) { return reinterpret_cast<POSITION>(const_cast<Node*>(n)); }
    static Node* FromPosition(POSITION pos) {
        ASSERT(pos != nullptr);
        return reinterpret_cast<Node*>(pos);
    }

    POSITION InsertNode(Node* prev, Node* next, T value) {
        if (!m_pNodeFree) {
            auto block = std::make_unique<Node[]>(static_cast<std::size_t>(m_nBlockSize));
            for (INT_PTR i = m_nBlockSize - 1; i >= 0; --i) {
                block[static_cast<std::size_t>(i)].next = m_pNodeFree;
                m_pNodeFree = &block[static_cast<std::size_t>(i)];
            }
            m_blocks.push_back(std::move(block));
        }
        Node* n = m_pNodeFree;
        m_pNodeFree = n->next;
        n->prev = prev;
        n->next = next;
        n->data = value;
        (prev ? prev->next : m_pNodeHead) = n;
        (next ? next->prev : m_pNodeTail) = n;
        ++m_nCount;
        return ToPosition(n);
    }

    Node* m_pNodeHead = nullptr;
    Node* m_pNodeTail = nullptr;
    Node* m_pNodeFree = nullptr;
    INT_PTR m_nCount = 0;
    INT_PTR m_nBlockSize;
    std::vector<std::unique_ptr<Node[]>> m_blocks;
};

} // namespace lyra::afx
