#include "bend/apply/CurveApplier.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>

#include "bend/SlurlineIds.h"
#include "bend/doc/CStrumlineDoc.h"
#include "bend/resources/SlurlineStrings.h"
#include "core/access/CEditGroup.h"
#include "core/access/CReadLock.h"
#include "core/access/EventRecord.h"
#include "platform/com/OleString.h"

namespace slurline {

namespace {

constexpr BYTE kRpnMsb = 101;
constexpr BYTE kRpnLsb = 100;
constexpr BYTE kDataEntry = 6;
constexpr BYTE kDataEntryLsb = 38;
constexpr BYTE kDefaultRange = 2;
constexpr LONG kRangeStep = 10; // ticks between the three range-setting events
constexpr int kLargestBend = 16383;
constexpr DWORD kPlaying = 0x1;

// The " " edit group that an audition's steps run in, each its own.
constexpr const char* kAuditionStep = " ";

bool isPitchBend(const CPos1& r) { return r.m_kind == SEQEV_PITCHBEND; }

// A sum of tick times computed wide and brought back into the 32-bit range:
// a curve may reach the end of that range, and placing it on a note must not
// overflow.
LONG addTicks(long long a, long long b) {
    return static_cast<LONG>(
        std::clamp<long long>(a + b, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

// The RPN 0 rule: 101 and 100 of value 0 select pitch-bend sensitivity, any
// other value deselects; a data entry while selected, or a host RPN event for
// parameter 0, sets it.
class RpnFollower {
public:
    // Answers the range an event sets, or -1.
    int Take(DWORD kind, BYTE d1, BYTE d2, BYTE d3) {
        if (kind == SEQEV_RPN)
            return (d1 == 0 && d2 == 0) ? (d3 & 127) : -1;
        if (kind != SEQEV_CONTROL)
            return -1;
        if (d1 == kRpnMsb)
            msb_ = d2 == 0;
        else if (d1 == kRpnLsb)
            lsb_ = d2 == 0;
        else if (d1 == kDataEntry && msb_ && lsb_)
            return d2 & 127;
        return -1;
    }

private:
    bool msb_ = false;
    bool lsb_ = false;
};

} // namespace

CurveApplier::CurveApplier(CStrumlineDoc& doc, CPosList1& curve, CurveModel& model)
    : doc_(doc), curve_(curve), model_(model) {}

// ---- the host's time ----------------------------------------------------------------

void CurveApplier::ReadHostTime() {
    DWORD ticks = 0;
    model_.SetResolution(
        doc_.GetTicksPerQuarter(&ticks) && ticks > 0 && ticks <= 0x7FFFFFFF / 16 ? static_cast<LONG>(ticks) : 480);
    SEQTIME position{};
    const bool converted = doc_.PositionToTicks(1, 1, 1, &position, SEQUNIT_TICKS) != FALSE;
    model_.SetTickFactor(converted ? static_cast<LONG>(static_cast<DWORD>(position.value & 0xFFFFFFFF)) : 0);
}

// ---- the selected note ------------------------------------------------------------

void CurveApplier::FindSelectedNote() {
    key_ = {};
    CReadLock lock(&doc_);
    SEQTRACK track;
    DWORD trackHandle = 0;
    DWORD trackCursor = 0;
    BOOL trackOk = doc_.FindFirstTrack(&trackHandle, &track, &trackCursor, SEQMASK_OBJECTS);
    while (trackOk && trackHandle != 0) {
        lyra::freeTrackName(track);
        SEQBLOCK block;
        DWORD blockHandle = 0;
        DWORD blockCursor = 0;
        BOOL blockOk = doc_.FindFirstBlock(trackHandle, &blockHandle, &block, &blockCursor, SEQMASK_OBJECTS);
        while (blockOk && blockHandle != 0) {
            lyra::freeBlockName(block);
            if (block.kind == SEQKIND_MIDI) {
                std::vector<BlockEvent> events;
                ReadBlockEvents(doc_, trackHandle, blockHandle, &events);
                for (const BlockEvent& e : events) {
                    if (e.note && (e.flags & SEQEVF_SELECTED)) {
                        key_ = {trackHandle, blockHandle, e.handle};
                        doc_.SetSongPosition(static_cast<LONG>(block.start + e.time));
                        return;
                    }
                }
            }
            if (blockCursor == 0)
                break;
            blockOk = doc_.FindNextBlock(trackHandle, &blockHandle, &block, &blockCursor, SEQMASK_OBJECTS);
        }
        if (blockOk)
            lyra::freeBlockName(block);
        if (trackCursor == 0)
            break;
        trackOk = doc_.FindNextTrack(&trackHandle, &track, &trackCursor, SEQMASK_OBJECTS);
    }
    if (trackOk)
        lyra::freeTrackName(track);
}

void CurveApplier::TakeNote(NoteKey key) {
    CReadLock lock(&doc_);
    notes_.RemoveAll();
    bends_.RemoveAll();
    std::vector<BlockEvent> events;
    if (key.track != 0 && key.block != 0)
        ReadBlockEvents(doc_, key.track, key.block, &events);

    auto addRecord = [&](CPosList1& list, const BlockEvent& e, DWORD kind) {
        CPos1* r = nullptr;
        if (!list.AddNew(&r))
            return;
        r->m_kind = kind;
        r->m_data[0] = e.data[0];
        r->m_data[1] = e.data[1];
        r->SetAllTimes(e.time);
        r->m_duration = kind == SEQEV_NOTE ? e.duration : 0;
        r->m_track = key.track;
        r->m_block = key.block;
        r->m_event = e.handle;
    };
    bool seenSelected = false;
    for (const BlockEvent& e : events) {
        if (e.kind == SEQEV_PITCHBEND)
            addRecord(bends_, e, SEQEV_PITCHBEND);
        if (!e.note)
            continue;
        if (!connect_) {
            addRecord(notes_, e, SEQEV_NOTE);
        } else if (e.handle == key.event && !seenSelected) {
            addRecord(notes_, e, SEQEV_NOTE);
            seenSelected = true;
        } else if (seenSelected && notes_.GetCount() == 1) {
            addRecord(notes_, e, SEQEV_NOTE);
        }
    }
    if (!key.IsSet())
        return;

    BlockEvent note{};
    if (!readNote(key, &note) || !note.note)
        return;
    key_ = key;
    LONG noteEnd = note.End();
    if (connect_) {
        bool afterSelected = false;
        for (const BlockEvent& e : events) {
            if (e.handle == key.event) {
                afterSelected = true;
            } else if (afterSelected && e.note) {
                noteEnd = std::max(noteEnd, e.End());
                break;
            }
        }
    }
    model_.PlaceOnNote(note.time, noteEnd);
}

void CurveApplier::SetConnectMode(BOOL connect) {
    connect_ = connect;
    TakeNote(key_);
}

bool CurveApplier::readNote(const NoteKey& at, BlockEvent* note) {
    SEQEVENT record;
    if (!doc_.ReadEvent(at.track, at.block, at.event, &record, SEQMASK_EVENTS_ALL)) {
        lyra::discardEvent(record);
        return false;
    }
    *note = ToBlockEvent(at.event, record);
    lyra::discardEvent(record);
    return true;
}

bool CurveApplier::readBlockStart() {
    SEQBLOCK block;
    if (!doc_.ReadBlock(key_.track, key_.block, &block, 0))
        return false;
    lyra::freeBlockName(block);
    blockStart_ = static_cast<LONG>(block.start);
    return true;
}

// ---- bend ranges ----------------------------------------------------------------

BYTE CurveApplier::TrackBendRange(const std::vector<BlockEvent>& events, BYTE fallback) const {
    RpnFollower rpn;
    int range = fallback;
    for (const BlockEvent& e : events) {
        const int set = rpn.Take(e.kind, e.data[0], e.data[1], e.data[2]);
        if (set >= 0)
            range = set;
    }
    return static_cast<BYTE>(range);
}

BOOL CurveApplier::CurveBendRange(BYTE* range) const { return curve_.FindBendRange(range); }

CurveApplier::Flags CurveApplier::rangeFlags(const std::vector<BlockEvent>& events) const {
    Flags f;
    f.trackRange = TrackBendRange(events, kDefaultRange);
    BYTE curveRange = kDefaultRange;
    if (CurveBendRange(&curveRange)) {
        f.curveRange = curveRange;
        // The range at the start and at the end of the span are found by the
        // same walk, so they are always equal.
        f.rangeBefore = curveRange != f.trackRange;
        f.rangeAfter = curveRange != f.trackRange;
    }
    return f;
}

// ---- writing ------------------------------------------------------------------

bool CurveApplier::addEvent(DWORD kind, LONG time, BYTE data1, BYTE data2) {
    SEQEVENT e{};
    e.kind = kind;
    e.time = std::max<LONG>(0, time);
    e.unit = SEQUNIT_TICKS;
    e.u44.bytes.key = data1;
    e.u44.bytes.velocity = data2;
    return doc_.AddEvent(key_.track, key_.block, &e, nullptr, FALSE) != FALSE;
}

bool CurveApplier::addBend(LONG time, int value) {
    value = std::clamp(value, 0, kLargestBend);
    return addEvent(SEQEV_PITCHBEND, time, static_cast<BYTE>(value & 0x7F), static_cast<BYTE>(value >> 7));
}

void CurveApplier::deleteBends(const std::vector<BlockEvent>& events, LONG start, LONG end) {
    CEditGroup step(&doc_, kAuditionStep);
    for (const BlockEvent& e : events) {
        if (e.time > end)
            break;
        if (e.kind == SEQEV_PITCHBEND && e.time >= start)
            doc_.RemoveEvent(key_.track, key_.block, e.handle);
    }
}

void CurveApplier::deleteRangeSettings(const std::vector<BlockEvent>& events, LONG start, LONG end) {
    CEditGroup step(&doc_, kAuditionStep);
    DWORD msb = 0;
    DWORD lsb = 0;
    for (const BlockEvent& e : events) {
        if (e.time > end)
            break;
        if (e.kind == SEQEV_RPN) {
            if (e.time >= start && e.data[0] == 0 && e.data[1] == 0)
                doc_.RemoveEvent(key_.track, key_.block, e.handle);
            continue;
        }
        if (e.kind != SEQEV_CONTROL)
            continue;
        switch (e.data[0]) {
        case kRpnMsb:
            msb = e.data[1] == 0 ? e.handle : 0;
            break;
        case kRpnLsb:
            lsb = e.data[1] == 0 ? e.handle : 0;
            break;
        case kDataEntry:
            if (e.time >= start && msb != 0 && lsb != 0) {
                doc_.RemoveEvent(key_.track, key_.block, e.handle);
                doc_.RemoveEvent(key_.track, key_.block, lsb);
                doc_.RemoveEvent(key_.track, key_.block, msb);
                msb = lsb = 0;
            }
            break;
        case kDataEntryLsb:
            if (e.time >= start)
                doc_.RemoveEvent(key_.track, key_.block, e.handle);
            break;
        default:
            break;
        }
    }
}

void CurveApplier::setRangeAfter(LONG time, BYTE range) {
    CEditGroup step(&doc_, kAuditionStep);
    if (addEvent(SEQEV_CONTROL, time, kRpnMsb, 0) && addEvent(SEQEV_CONTROL, addTicks(time, kRangeStep), kRpnLsb, 0))
        addEvent(SEQEV_CONTROL, addTicks(time, 2 * kRangeStep), kDataEntry, range);
}

int CurveApplier::InsertCurve(BOOL monitor) {
    // 1-2: the note, its block and the curve.
    if (!key_.IsSet())
        return IDS_PB_SELECT_NOTE;
    std::vector<BlockEvent> events;
    {
        CReadLock lock(&doc_);
        if (!readBlockStart())
            return IDS_PB_SELECT_NOTE;
        if (curve_.IsEmpty())
            return IDS_PB_SELECT_FILE;
        ReadBlockEvents(doc_, key_.track, key_.block, &events);
    }
    const LONG noteStart = model_.NoteStart();
    const LONG base = addTicks(noteStart, model_.Offset());
    const LONG start = std::max<LONG>(0, base);
    const LONG end = std::max<LONG>(0, addTicks(base, curve_.GetTail()->m_workingTime));
    // 3-4: the span to play and the ranges.
    const LONG monitorFrom = std::min(start, noteStart);
    const LONG monitorTo = std::max(end, model_.NoteEnd());
    const Flags flags = rangeFlags(events);

    // 5: one undo step, or for an audition the preview.
    std::optional<CEditGroup> group;
    group.emplace(&doc_, SlurlineString(IDS_PB_INSERT_STEP));
    if (!doc_.IsEditing())
        return 0;
    if (monitor) {
        group.reset();
        if (!beginPreview())
            return 0;
    }

    // 6-7: clear the span.
    deleteBends(events, start, end);
    if (flags.rangeAfter)
        deleteRangeSettings(events, start, end);

    // 8: the insertion list.
    CPosList1 insertion;
    LONG first = 0;
    LONG last = 0;
    int counted = 0;
    POSITION p = curve_.GetHeadPosition();
    CPos1* r = nullptr;
    while (curve_.GetNext(&p, &r)) {
        if (r->m_kind != SEQEV_PITCHBEND && r->m_kind != SEQEV_CONTROL)
            continue;
        const LONG t = model_.PlacedTime(*r);
        if (counted++ == 0)
            first = t;
        else
            last = t;
    }
    if (add_) {
        int prev = PITCHBEND_CENTRE;
        auto addCopy = [&](LONG time, int value) {
            auto copy = std::make_unique<CPos1>();
            copy->m_kind = SEQEV_PITCHBEND;
            copy->SetBendValue(value);
            copy->SetAllTimes(time);
            return insertion.AddTail(std::move(copy));
        };
        POSITION b = bends_.GetHeadPosition();
        CPos1* bend = nullptr;
        while (bends_.GetNext(&b, &bend)) {
            const LONG t = bend->m_loadedTime;
            if (t < first) {
                prev = bend->GetBendValue();
                continue;
            }
            if (t > last)
                break;
            if (insertion.IsEmpty() && prev != static_cast<int>(PITCHBEND_CENTRE) && t != first)
                addCopy(first, prev);
            addCopy(t, bend->GetBendValue());
        }
        if (insertion.IsEmpty() && prev != static_cast<int>(PITCHBEND_CENTRE))
            addCopy(first, prev);
    }
    POSITION cursor = nullptr;
    p = curve_.GetHeadPosition();
    while (curve_.GetNext(&p, &r)) {
        const bool bend = isPitchBend(*r);
        if (!bend && !(r->m_kind == SEQEV_CONTROL && flags.rangeBefore))
            continue;
        auto rec = std::make_unique<CPos1>();
        rec->m_kind = r->m_kind;
        const LONG t = model_.PlacedTime(*r);
        rec->SetAllTimes(t);
        if (bend) {
            rec->SetBendValue(model_.ShapedValue(*r));
            rec->m_data[2] = 1; // from the curve
        } else {
            rec->m_data[0] = r->m_data[0];
            rec->m_data[1] = r->m_data[1];
        }
        insertion.InsertSorted(&cursor, t, std::move(rec));
    }

    // 9: every point carries the latest offsets of the curve and of the bends
    // already there.
    int curveOffset = 0;
    int existingOffset = 0;
    p = insertion.GetHeadPosition();
    while (insertion.GetNext(&p, &r)) {
        if (!isPitchBend(*r))
            continue;
        const int own = r->GetBendValue() - static_cast<int>(PITCHBEND_CENTRE);
        if (r->m_data[2] == 1) {
            r->SetBendValue(own + existingOffset + static_cast<int>(PITCHBEND_CENTRE));
            curveOffset = own;
        } else {
            r->SetBendValue(own + curveOffset + static_cast<int>(PITCHBEND_CENTRE));
            existingOffset = own;
        }
    }

    // 10: write; of several bends at one time only the last.
    {
        CEditGroup step(&doc_, kAuditionStep);
        p = insertion.GetHeadPosition();
        while (insertion.GetNext(&p, &r)) {
            const LONG t = r->m_loadedTime;
            if (t < first)
                continue;
            if (t > last)
                break;
            CPos1* next = nullptr;
            if (isPitchBend(*r)) {
                if (insertion.GetAt(p, &next) && next->m_loadedTime <= t)
                    continue;
                if (!addBend(t, r->GetBendValue()))
                    break;
            } else if (flags.rangeBefore) {
                if (!addEvent(SEQEV_CONTROL, t, r->m_data[0], r->m_data[1]))
                    break;
            }
        }
    }
    // 11: the track's own range again after the curve.
    if ((flags.rangeBefore || flags.rangeAfter) && !insertion.IsEmpty())
        setRangeAfter(insertion.GetTail()->m_loadedTime, flags.trackRange);

    // 12: play it.
    if (monitor)
        startMonitor(monitorFrom, monitorTo);
    return 0;
}

namespace {

// Where the connect range puts the second note: the top (d = range) or the
// bottom (d = -range) of the bend, the centre for the same key.
int connectTarget(int d, int range) {
    return static_cast<int>(PITCHBEND_CENTRE) + (d >= 0 ? d * 8191 / range : d * 8192 / range);
}

} // namespace

bool CurveApplier::rewriteEvent(DWORD handle, const std::function<void(SEQEVENT&)>& change) {
    SEQEVENT record;
    if (!doc_.ReadEvent(key_.track, key_.block, handle, &record, SEQMASK_EVENTS_ALL)) {
        lyra::discardEvent(record);
        return false;
    }
    change(record);
    DWORD h = handle;
    const bool ok = doc_.WriteEvent(key_.track, key_.block, &h, &record, SEQFIELD_ALL, FALSE) != FALSE;
    lyra::discardEvent(record);
    return ok;
}

int CurveApplier::ConnectNotes(BOOL monitor) {
    // 1: the note, its block and the curve, as for Insert.
    if (!key_.IsSet())
        return IDS_PB_SELECT_NOTE;
    std::vector<BlockEvent> events;
    BlockEvent first{};
    BlockEvent second{};
    {
        CReadLock lock(&doc_);
        if (!readBlockStart())
            return IDS_PB_SELECT_NOTE;
        if (curve_.IsEmpty())
            return IDS_PB_SELECT_FILE;
        ReadBlockEvents(doc_, key_.track, key_.block, &events);
        // 3: the two notes, read again from the host.
        const auto keyOf = [](const CPos1& r) { return NoteKey{r.m_track, r.m_block, r.m_event}; };
        if (notes_.IsEmpty() || !readNote(keyOf(*notes_.GetHead()), &first) || !first.note)
            return IDS_PB_SELECT_NOTE;
        if (!readNote(keyOf(*notes_.GetTail()), &second) || !second.note || second.handle == first.handle)
            return IDS_PB_NO_NOTE_TO_CONNECT;
    }
    const LONG noteStart = model_.NoteStart();
    const LONG noteEnd = model_.NoteEnd();
    const LONG base = addTicks(noteStart, model_.Offset());
    const LONG start = std::max<LONG>(0, base);
    const LONG end = std::max<LONG>(0, addTicks(base, curve_.GetTail()->m_workingTime));
    // 2: the ranges.
    const Flags flags = rangeFlags(events);

    // 4: the connect range and where the curve must arrive.
    const int d = static_cast<int>(second.key) - static_cast<int>(first.key);
    int range = 12;
    if (d > 12)
        range = d;
    else if (d < -12)
        range = -d;
    if (range > 24)
        return IDS_PB_TOO_LARGE_DIFFERENCE;
    const int target = connectTarget(d, range);

    // 5: the bend the curve starts from. A centre bend exactly at the first
    // note's end is the return of an earlier connection, not a bend.
    int existing = PITCHBEND_CENTRE;
    for (const BlockEvent& e : events)
        if (e.kind == SEQEV_PITCHBEND &&
            !(e.BendValue() == static_cast<int>(PITCHBEND_CENTRE) && e.time == first.End()))
            existing = e.BendValue();

    // 6: the curve's own span of values, its last record (the centre point)
    // left out.
    int minimum = 0, maximum = 0, firstValue = 0, lastValue = 0;
    bool any = false;
    POSITION p = curve_.GetHeadPosition();
    CPos1* r = nullptr;
    while (curve_.GetNext(&p, &r)) {
        if (r == curve_.GetTail() || !isPitchBend(*r))
            continue;
        const int v = r->GetBendValue();
        if (!any) {
            minimum = maximum = firstValue = v;
            any = true;
        }
        minimum = std::min(minimum, v);
        maximum = std::max(maximum, v);
        lastValue = v;
    }
    if (!any || minimum == maximum)
        return 0;

    // 7: one undo step, or for an audition the preview.
    std::optional<CEditGroup> group;
    group.emplace(&doc_, SlurlineString(IDS_PB_INSERT_STEP));
    if (!doc_.IsEditing())
        return 0;
    if (monitor) {
        group.reset();
        if (!beginPreview())
            return 0;
    }

    // 8: one note from the start of the first to the end of the second.
    {
        CEditGroup step(&doc_, kAuditionStep);
        if (first.End() < second.End()) {
            const DWORD duration = static_cast<DWORD>(second.End() - first.time);
            rewriteEvent(first.handle, [duration](SEQEVENT& e) {
                if (e.kind == SEQEV_NOTE) {
                    e.u40.duration = duration;
                } else if (BYTE* data = lyra::eventData(e)) {
                    for (int i = 0; i < 4; ++i)
                        data[4 + i] = static_cast<BYTE>(duration >> (8 * i));
                }
            });
        }
        doc_.RemoveEvent(key_.track, key_.block, second.handle);
    }

    // 9-10: clear the span; the offset of the last bend up to its end.
    int lastOffset = 0;
    for (const BlockEvent& e : events)
        if (e.kind == SEQEV_PITCHBEND && e.time <= end)
            lastOffset = e.BendValue() - static_cast<int>(PITCHBEND_CENTRE);
    deleteBends(events, start, end);
    if (flags.rangeAfter)
        deleteRangeSettings(events, start, end);

    // 11: the curve, its values mapped from [minimum, maximum] onto the way
    // from the existing bend to the target.
    {
        CEditGroup step(&doc_, kAuditionStep);
        const int distance = std::abs(target - existing);
        const int low = target > existing ? existing : target;
        const bool rising = static_cast<long long>(lastValue - firstValue) * (target - existing) >= 0;
        bool msb = false;
        bool lsb = false;
        p = curve_.GetHeadPosition();
        while (curve_.GetNext(&p, &r)) {
            if (r == curve_.GetTail())
                break;
            const LONG t = std::max<LONG>(0, addTicks(start, r->m_workingTime));
            if (isPitchBend(*r)) {
                int v = r->GetBendValue();
                if (target != existing) {
                    const long long from = rising ? v - minimum : maximum - v;
                    v = static_cast<int>(from * distance / (maximum - minimum)) + low;
                }
                CPos1* next = nullptr;
                if (curve_.GetAt(p, &next) && next->m_workingTime <= r->m_workingTime)
                    continue;
                if (!addBend(t, v))
                    break;
            } else if (r->m_kind == SEQEV_CONTROL && flags.rangeBefore) {
                BYTE value = r->m_data[1];
                if (r->m_data[0] == kRpnMsb)
                    msb = value == 0;
                else if (r->m_data[0] == kRpnLsb)
                    lsb = value == 0;
                else if (r->m_data[0] == kDataEntry && msb && lsb)
                    value = static_cast<BYTE>(range);
                if (!addEvent(SEQEV_CONTROL, t, r->m_data[0], value))
                    break;
            }
        }
    }

    // 12: the bends after the curve keep their shape around the target.
    LONG endOut = noteEnd;
    {
        CEditGroup step(&doc_, kAuditionStep);
        bool passedSecond = false;
        for (const BlockEvent& e : events) {
            if (e.handle == second.handle)
                continue;
            if (e.time > noteEnd && (e.note || passedSecond))
                break;
            if (e.note && e.time > second.time)
                passedSecond = true;
            if (e.kind != SEQEV_PITCHBEND || e.time <= end)
                continue;
            long long offset = e.BendValue() - static_cast<int>(PITCHBEND_CENTRE) - lastOffset;
            // In semitones the bend stays where it was; with the range changed
            // by the curve the same interval needs another value.
            if (flags.rangeAfter || flags.rangeBefore)
                offset = offset * flags.trackRange / range;
            const int value = static_cast<int>(std::clamp<long long>(target + offset, 0, kLargestBend));
            rewriteEvent(e.handle, [value](SEQEVENT& rec) {
                rec.u44.bytes.key = static_cast<BYTE>(value & 0x7F);
                rec.u44.bytes.velocity = static_cast<BYTE>(value >> 7);
            });
            endOut = e.time;
        }
        endOut = std::max({endOut, noteEnd, end});
    }

    // 13: back to the centre, and to the track's own range.
    {
        CEditGroup step(&doc_, kAuditionStep);
        addBend(endOut, PITCHBEND_CENTRE);
    }
    if (flags.rangeBefore || flags.rangeAfter)
        setRangeAfter(endOut, flags.trackRange);

    // 14: play it.
    if (monitor)
        startMonitor(noteStart, std::max(noteEnd, end));
    return 0;
}

int CurveApplier::OnInsert() {
    StopMonitor();
    return connect_ ? ConnectNotes(FALSE) : InsertCurve(FALSE);
}

int CurveApplier::OnMonitor() {
    if (monitoring_) {
        StopMonitor();
        return 0;
    }
    return connect_ ? ConnectNotes(TRUE) : InsertCurve(TRUE);
}

// ---- monitoring -------------------------------------------------------------------

bool CurveApplier::beginPreview() {
    const std::u16string name = lyra::utf8ToUtf16(SlurlineString(IDS_PB_INSERT_STEP));
    if (!doc_.SetPreview(TRUE, name.c_str(), FALSE))
        return false;
    olderPreview_ = !doc_.IsPreviewAccepted();
    return true;
}

void CurveApplier::endPreview() {
    doc_.SetPreview(FALSE, nullptr, TRUE);
    if (olderPreview_) {
        {
            CEditGroup undo(&doc_, "");
            if (doc_.IsEditing())
                doc_.RunUndoRedo(0);
        }
        const std::u16string name = lyra::utf8ToUtf16(SlurlineString(IDS_PB_AUDITION_TAKEN_BACK));
        if (doc_.BeginEdit(name.c_str()))
            doc_.EndEdit(0);
    }
}

void CurveApplier::startMonitor(LONG start, LONG end) {
    monitorStart_ = addTicks(blockStart_, start);
    monitorEnd_ = addTicks(blockStart_, end);
    LONG position = 0;
    if (doc_.GetSongPosition(&position) && position != monitorStart_)
        doc_.SetSongPosition(monitorStart_);
    DWORD transport = 0;
    if (doc_.GetTransport(&transport) && doc_.SetTransport(transport | kPlaying)) {
        monitoring_ = TRUE;
        timer_ = TRUE;
        return;
    }
    // The host would not play: the audition is taken back at once rather than
    // left open in the song.
    endPreview();
}

void CurveApplier::CheckMonitor() {
    if (!monitoring_)
        return;
    DWORD transport = 0;
    LONG position = 0;
    const bool playing = doc_.GetTransport(&transport) && (transport & kPlaying) != 0;
    if (!playing || (doc_.GetSongPosition(&position) && position > monitorEnd_))
        StopMonitor();
}

void CurveApplier::StopMonitor() {
    if (monitoring_) {
        DWORD transport = 0;
        if (doc_.GetTransport(&transport) && (transport & kPlaying) != 0) {
            doc_.SetTransport(transport & ~kPlaying);
            doc_.SetSongPosition(monitorStart_);
        }
        endPreview();
        monitoring_ = FALSE;
    }
    timer_ = FALSE;
}

} // namespace slurline
