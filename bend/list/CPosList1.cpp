/*
 * Implements an owning list of event records on top of a list of plain pointers. A record arrives
 * as a unique_ptr that is released only once its node exists, so a failed insertion still deletes
 * it. Records leave only through RemoveAll, which the destructor also calls; pointers handed out
 * by the reading methods are borrowed and end there.
 */
#include "bend/list/CPosList1.h"

#include <new>

#include "core/host/SeqRecords.h"

namespace slurline {

IMPLEMENT_DYNCREATE(CPosList1, CObject)

CPosList1::~CPosList1() { RemoveAll(); }

BOOL CPosList1::AddNew(CPos1** record) {
    std::unique_ptr<CPos1> r(new (std::nothrow) CPos1);
    if (!r)
        return FALSE;
    // The address is taken before the move, which leaves r empty.
    CPos1* raw = r.get();
    if (!AddTail(std::move(r)))
        return FALSE;
    if (record)
        *record = raw;
    return TRUE;
}

BOOL CPosList1::AddTail(std::unique_ptr<CPos1> record) {
    try {
        m_list.AddTail(record.get());
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    record.release(); // the list owns it now
    return TRUE;
}

BOOL CPosList1::InsertBefore(POSITION position, std::unique_ptr<CPos1> record) {
    try {
        m_list.InsertBefore(position, record.get());
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    record.release();
    return TRUE;
}

BOOL CPosList1::InsertSorted(POSITION* cursor, LONG time, std::unique_ptr<CPos1> record) {
    // Records before the cursor are not looked at, so one cursor serves a run of insertions only
    // when their times never decrease. If it rests on a record at 20 after inserting 10, a
    // following 5 would land behind the 10.
    POSITION at = (cursor && *cursor) ? *cursor : m_list.GetHeadPosition();
    while (at && recordOf(m_list.GetAt(at))->m_loadedTime <= time)
        m_list.GetNext(at);
    POSITION inserted = nullptr;
    try {
        inserted = at ? m_list.InsertBefore(at, record.get()) : m_list.AddTail(record.get());
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    record.release();
    if (cursor)
        *cursor = at ? at : inserted;
    return TRUE;
}

void CPosList1::RemoveAll() {
    POSITION p = m_list.GetHeadPosition();
    // GetNext moves p on before the record is deleted; the nodes themselves go in the call below.
    while (p)
        delete recordOf(m_list.GetNext(p));
    m_list.RemoveAll();
}

BOOL CPosList1::GetNext(POSITION* p, CPos1** record) const {
    if (!p || !*p)
        return FALSE;
    CPos1* r = recordOf(m_list.GetNext(*p));
    if (record)
        *record = r;
    return TRUE;
}

BOOL CPosList1::GetPrev(POSITION* p, CPos1** record) const {
    if (!p || !*p)
        return FALSE;
    CPos1* r = recordOf(m_list.GetPrev(*p));
    if (record)
        *record = r;
    return TRUE;
}

BOOL CPosList1::GetAt(POSITION p, CPos1** record) const {
    if (!p)
        return FALSE;
    if (record)
        *record = recordOf(m_list.GetAt(p));
    return TRUE;
}

CPos1* CPosList1::GetHead() const { return m_list.IsEmpty() ? nullptr : recordOf(m_list.GetHead()); }
CPos1* CPosList1::GetTail() const { return m_list.IsEmpty() ? nullptr : recordOf(m_list.GetTail()); }

BOOL CPosList1::FindBendRange(BYTE* range) const {
    bool msbSelected = false;
    bool lsbSelected = false;
    POSITION p = m_list.GetHeadPosition();
    while (p) {
        const CPos1& r = *recordOf(m_list.GetNext(p));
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
            // Controls 101 = 0, 100 = 0, 6 = 12 give a range of 12. The order of 101 and 100 does
            // not matter, but a 6 that precedes either is passed over.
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
