#include "bend/list/CPosList1.h"

#include <new>

#include "core/host/SeqRecords.h"

namespace slurline {

CPosList1::Node* CPosList1::allocateNode(std::unique_ptr<CPos1> record) {
    try {
        Node& n = nodes_.emplace_back();
        n.record = std::move(record);
        return &n;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void CPosList1::link(Node* n, Node* before) {
    n->next = before;
    n->prev = before ? before->prev : tail_;
    if (n->prev)
        n->prev->next = n;
    else
        head_ = n;
    if (before)
        before->prev = n;
    else
        tail_ = n;
    ++count_;
}

BOOL CPosList1::AddNew(CPos1** record) {
    std::unique_ptr<CPos1> r;
    try {
        r = std::make_unique<CPos1>();
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    CPos1* raw = r.get();
    if (!AddTail(std::move(r)))
        return FALSE;
    if (record)
        *record = raw;
    return TRUE;
}

BOOL CPosList1::AddTail(std::unique_ptr<CPos1> record) {
    Node* n = allocateNode(std::move(record));
    if (!n)
        return FALSE;
    link(n, nullptr);
    return TRUE;
}

BOOL CPosList1::InsertBefore(POSITION position, std::unique_ptr<CPos1> record) {
    Node* n = allocateNode(std::move(record));
    if (!n)
        return FALSE;
    link(n, position ? node(position) : head_);
    return TRUE;
}

BOOL CPosList1::InsertSorted(POSITION* cursor, LONG time, std::unique_ptr<CPos1> record) {
    Node* at = (cursor && *cursor) ? node(*cursor) : head_;
    while (at && at->record->m_loadedTime <= time)
        at = at->next;
    Node* n = allocateNode(std::move(record));
    if (!n)
        return FALSE;
    link(n, at);
    if (cursor)
        *cursor = position(at ? at : n);
    return TRUE;
}

void CPosList1::RemoveAll() {
    // Deleting the records walks the nodes, not the links, so a long list
    // never recurses.
    nodes_.clear();
    head_ = tail_ = nullptr;
    count_ = 0;
}

POSITION CPosList1::GetHeadPosition() const { return position(head_); }
POSITION CPosList1::GetTailPosition() const { return position(tail_); }

BOOL CPosList1::GetNext(POSITION* p, CPos1** record) const {
    if (!p || !*p)
        return FALSE;
    Node* n = node(*p);
    if (record)
        *record = n->record.get();
    *p = position(n->next);
    return TRUE;
}

BOOL CPosList1::GetPrev(POSITION* p, CPos1** record) const {
    if (!p || !*p)
        return FALSE;
    Node* n = node(*p);
    if (record)
        *record = n->record.get();
    *p = position(n->prev);
    return TRUE;
}

BOOL CPosList1::GetAt(POSITION p, CPos1** record) const {
    if (!p)
        return FALSE;
    if (record)
        *record = node(p)->record.get();
    return TRUE;
}

CPos1* CPosList1::GetHead() const { return head_ ? head_->record.get() : nullptr; }
CPos1* CPosList1::GetTail() const { return tail_ ? tail_->record.get() : nullptr; }

BOOL CPosList1::FindBendRange(BYTE* range) const {
    bool msbSelected = false;
    bool lsbSelected = false;
    for (const Node* n = head_; n; n = n->next) {
        const CPos1& r = *n->record;
        if (r.m_kind != SEQEV_CONTROL)
            continue;
        switch (r.m_data[0]) {
        case 101:
            msbSelected = r.m_data[1] == 0;
            break;
        case 100:
            lsbSelected = r.m_data[1] == 0;
            break;
        case 6:
            if (msbSelected && lsbSelected) {
                if (range)
                    *range = static_cast<BYTE>(r.m_data[1] & 127);
                return TRUE;
            }
            break;
        default:
            break;
        }
    }
    return FALSE;
}

} // namespace slurline
