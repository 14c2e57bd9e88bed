#include "bend/apply/CurveApplier.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>

#include "bend/SlurlineIds.h"
#include "bend/doc/CStrumlineDoc.h"
#include "bend/resources/SlurlineStrings.h"
#include "core/access/EventRecord.h"
#include "core/doc/CEditGroup.h"
#include "core/doc/CReadLock.h"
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
// Marks a record of the insertion list (in its third data byte) as a point
// of the curve rather than a bend that was already there.
constexpr BYTE kFromCurve = 1;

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
    // The document's snapshot names every block with events, in the order
    // of its hash; with several selected notes that order decides which one
    // is taken, as it always has for this palette.
    if (!doc_.TakeSnapshot())
        return;
    POSITION at = doc_.GetSnapshotStart();
    DWORD trackHandle = 0;
    DWORD blockHandle = 0;
    const CBlockSnapshot::Events* handles = nullptr;
    while (at && doc_.NextSnapshotEntry(&at, &trackHandle, &blockHandle, &handles)) {
        SEQBLOCK block;
        if (!doc_.ReadBlock(trackHandle, blockHandle, &block, 0))
            continue;
        lyra::freeBlockName(block);
        if (block.kind != SEQKIND_MIDI)
            continue;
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

// ---- what Insert and Connect share --------------------------------------------

int CurveApplier::readSpan(std::vector<BlockEvent>* events, Span* span) {
    if (!key_.IsSet())
        return IDS_PB_SELECT_NOTE;
    {
        CReadLock lock(&doc_);
        if (!readBlockStart())
            return IDS_PB_SELECT_NOTE;
        if (curve_.IsEmpty())
            return IDS_PB_SELECT_FILE;
        ReadBlockEvents(doc_, key_.track, key_.block, events);
    }
    const LONG base = addTicks(model_.NoteStart(), model_.Offset());
    span->start = std::max<LONG>(0, base);
    span->end = std::max<LONG>(0, addTicks(base, curve_.GetTail()->m_workingTime));
    return 0;
}

bool CurveApplier::openStep(std::optional<CEditGroup>* group, BOOL monitor) {
    group->emplace(&doc_, SlurlineString(IDS_PB_INSERT_STEP));
    if (!doc_.IsEditing())
        return false;
    if (!monitor)
        return true;
    group->reset();
    return beginPreview();
}

void CurveApplier::clearSpan(const std::vector<BlockEvent>& events, const Span& span, const Flags& flags) {
    deleteBends(events, span.start, span.end);
    if (flags.rangeAfter)
        deleteRangeSettings(events, span.start, span.end);
}

// ---- Insert ------------------------------------------------------------------

CurveApplier::Bounds CurveApplier::curveBounds() const {
    Bounds bounds;
    int counted = 0;
    POSITION p = curve_.GetHeadPosition();
    CPos1* r = nullptr;
    while (curve_.GetNext(&p, &r)) {
        if (r->m_kind != SEQEV_PITCHBEND && r->m_kind != SEQEV_CONTROL)
            continue;
        const LONG t = model_.PlacedTime(*r);
        if (counted++ == 0)
            bounds.first = t;
        else
            bounds.last = t;
    }
    return bounds;
}

void CurveApplier::copyExistingBends(CPosList1* insertion, const Bounds& bounds) const {
    int prev = PITCHBEND_CENTRE;
    auto addCopy = [&](LONG time, int value) {
        auto copy = std::make_unique<CPos1>();
        copy->m_kind = SEQEV_PITCHBEND;
        copy->SetBendValue(value);
        copy->SetAllTimes(time);
        insertion->AddTail(std::move(copy));
    };
    POSITION b = bends_.GetHeadPosition();
    CPos1* bend = nullptr;
    while (bends_.GetNext(&b, &bend)) {
        const LONG t = bend->m_loadedTime;
        if (t < bounds.first) {
            prev = bend->GetBendValue();
            continue;
        }
        if (t > bounds.last)
            break;
        if (insertion->IsEmpty() && prev != static_cast<int>(PITCHBEND_CENTRE) && t != bounds.first)
            addCopy(bounds.first, prev);
        addCopy(t, bend->GetBendValue());
    }
    if (insertion->IsEmpty() && prev != static_cast<int>(PITCHBEND_CENTRE))
        addCopy(bounds.first, prev);
}

void CurveApplier::addCurvePoints(CPosList1* insertion, const Flags& flags) const {
    POSITION cursor = nullptr;
    POSITION p = curve_.GetHeadPosition();
    CPos1* r = nullptr;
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
            rec->m_data[2] = kFromCurve;
        } else {
            rec->m_data[0] = r->m_data[0];
            rec->m_data[1] = r->m_data[1];
        }
        insertion->InsertSorted(&cursor, t, std::move(rec));
    }
}

void CurveApplier::mergeOffsets(CPosList1* insertion) {
    constexpr int centre = PITCHBEND_CENTRE;
    int curveOffset = 0;
    int existingOffset = 0;
    POSITION p = insertion->GetHeadPosition();
    CPos1* r = nullptr;
    while (insertion->GetNext(&p, &r)) {
        if (!isPitchBend(*r))
            continue;
        const int own = r->GetBendValue() - centre;
        if (r->m_data[2] == kFromCurve) {
            r->SetBendValue(own + existingOffset + centre);
            curveOffset = own;
        } else {
            r->SetBendValue(own + curveOffset + centre);
            existingOffset = own;
        }
    }
}

void CurveApplier::writeInsertion(const CPosList1& insertion, const Bounds& bounds, const Flags& flags) {
    CEditGroup step(&doc_, kAuditionStep);
    POSITION p = insertion.GetHeadPosition();
    CPos1* r = nullptr;
    while (insertion.GetNext(&p, &r)) {
        const LONG t = r->m_loadedTime;
        if (t < bounds.first)
            continue;
        if (t > bounds.last)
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

int CurveApplier::InsertCurve(BOOL monitor) {
    // 1-2: the note, its block and the span the curve covers.
    std::vector<BlockEvent> events;
    Span span;
    if (const int message = readSpan(&events, &span))
        return message;
    // 3: what an audition plays.
    const LONG monitorFrom = std::min(span.start, model_.NoteStart());
    const LONG monitorTo = std::max(span.end, model_.NoteEnd());
    // 4: the ranges.
    const Flags flags = rangeFlags(events);
    // 5: one undo step, or for an audition the preview.
    std::optional<CEditGroup> group;
    if (!openStep(&group, monitor))
        return 0;
    // 6-7: clear the span.
    clearSpan(events, span, flags);
    // 8: the insertion list: the bends already there (with Add), then the
    // curve in time order.
    const Bounds bounds = curveBounds();
    CPosList1 insertion;
    if (add_)
        copyExistingBends(&insertion, bounds);
    addCurvePoints(&insertion, flags);
    // 9: every point carries the latest offsets of the curve and of the bends
    // already there.
    mergeOffsets(&insertion);
    // 10: write; of several bends at one time only the last.
    writeInsertion(insertion, bounds, flags);
    // 11: the track's own range again after the curve.
    if ((flags.rangeBefore || flags.rangeAfter) && !insertion.IsEmpty())
        setRangeAfter(insertion.GetTail()->m_loadedTime, flags.trackRange);
    // 12: play it.
    if (monitor)
        startMonitor(monitorFrom, monitorTo);
    return 0;
}

// ---- Connect -----------------------------------------------------------------

namespace {

// The interval the bend spans: 12 semitones, or the notes' interval when
// that is larger; 0 when it is larger than the bend can reach.
int connectRange(int d) {
    const int range = std::max(12, std::abs(d));
    return range > 24 ? 0 : range;
}

// Where the connect range puts the second note: the top (d = range) or the
// bottom (d = -range) of the bend, the centre for the same key.
int connectTarget(int d, int range) {
    return static_cast<int>(PITCHBEND_CENTRE) + (d >= 0 ? d * 8191 / range : d * 8192 / range);
}

// The bend the curve starts from: the last of the block. A centre bend
// exactly at the first note's end is the return of an earlier connection,
// not a bend.
int existingBend(const std::vector<BlockEvent>& events, const BlockEvent& first) {
    int existing = PITCHBEND_CENTRE;
    for (const BlockEvent& e : events)
        if (e.kind == SEQEV_PITCHBEND &&
            !(e.BendValue() == static_cast<int>(PITCHBEND_CENTRE) && e.time == first.End()))
            existing = e.BendValue();
    return existing;
}

// The offset from the centre of the last bend up to end, 0 without one.
int lastOffsetUpTo(const std::vector<BlockEvent>& events, LONG end) {
    int lastOffset = 0;
    for (const BlockEvent& e : events)
        if (e.kind == SEQEV_PITCHBEND && e.time <= end)
            lastOffset = e.BendValue() - static_cast<int>(PITCHBEND_CENTRE);
    return lastOffset;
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

int CurveApplier::readConnectNotes(BlockEvent* first, BlockEvent* second) {
    CReadLock lock(&doc_);
    const auto keyOf = [](const CPos1& r) { return NoteKey{r.m_track, r.m_block, r.m_event}; };
    if (notes_.IsEmpty() || !readNote(keyOf(*notes_.GetHead()), first) || !first->note)
        return IDS_PB_SELECT_NOTE;
    if (!readNote(keyOf(*notes_.GetTail()), second) || !second->note || second->handle == first->handle)
        return IDS_PB_NO_NOTE_TO_CONNECT;
    return 0;
}

bool CurveApplier::curveStatistics(CurveStatistics* stats) const {
    bool any = false;
    POSITION p = curve_.GetHeadPosition();
    CPos1* r = nullptr;
    while (curve_.GetNext(&p, &r)) {
        if (r == curve_.GetTail() || !isPitchBend(*r))
            continue;
        const int v = r->GetBendValue();
        if (!any) {
            stats->minimum = stats->maximum = stats->firstValue = v;
            any = true;
        }
        stats->minimum = std::min(stats->minimum, v);
        stats->maximum = std::max(stats->maximum, v);
        stats->lastValue = v;
    }
    return any && stats->minimum != stats->maximum;
}

void CurveApplier::mergeNotes(const BlockEvent& first, const BlockEvent& second) {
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

void CurveApplier::writeGlide(const Span& span, const Glide& glide, const Flags& flags) {
    CEditGroup step(&doc_, kAuditionStep);
    const CurveStatistics& stats = glide.stats;
    const int distance = std::abs(glide.target - glide.existing);
    const int low = std::min(glide.target, glide.existing);
    const bool rising =
        static_cast<long long>(stats.lastValue - stats.firstValue) * (glide.target - glide.existing) >= 0;
    RpnFollower rpn;
    POSITION p = curve_.GetHeadPosition();
    CPos1* r = nullptr;
    while (curve_.GetNext(&p, &r)) {
        if (r == curve_.GetTail())
            break;
        const LONG t = std::max<LONG>(0, addTicks(span.start, r->m_workingTime));
        if (isPitchBend(*r)) {
            int v = r->GetBendValue();
            if (glide.target != glide.existing) {
                const long long from = rising ? v - stats.minimum : stats.maximum - v;
                v = static_cast<int>(from * distance / (stats.maximum - stats.minimum)) + low;
            }
            CPos1* next = nullptr;
            if (curve_.GetAt(p, &next) && next->m_workingTime <= r->m_workingTime)
                continue;
            if (!addBend(t, v))
                break;
        } else if (r->m_kind == SEQEV_CONTROL && flags.rangeBefore) {
            // The data entry that sets the curve's range sets the connect
            // range instead.
            BYTE value = r->m_data[1];
            if (rpn.Take(SEQEV_CONTROL, r->m_data[0], r->m_data[1], 0) >= 0)
                value = static_cast<BYTE>(glide.range);
            if (!addEvent(SEQEV_CONTROL, t, r->m_data[0], value))
                break;
        }
    }
}

LONG CurveApplier::rebaseBendsAfter(const std::vector<BlockEvent>& events, const Span& span, const Glide& glide,
                                    const BlockEvent& second, const Flags& flags) {
    CEditGroup step(&doc_, kAuditionStep);
    const LONG noteEnd = model_.NoteEnd();
    LONG endOut = noteEnd;
    bool passedSecond = false;
    for (const BlockEvent& e : events) {
        if (e.handle == second.handle)
            continue;
        if (e.time > noteEnd && (e.note || passedSecond))
            break;
        if (e.note && e.time > second.time)
            passedSecond = true;
        if (e.kind != SEQEV_PITCHBEND || e.time <= span.end)
            continue;
        long long offset = e.BendValue() - static_cast<int>(PITCHBEND_CENTRE) - glide.lastOffset;
        // In semitones the bend stays where it was; with the range changed by
        // the curve the same interval needs another value.
        if (flags.rangeAfter || flags.rangeBefore)
            offset = offset * flags.trackRange / glide.range;
        const int value = static_cast<int>(std::clamp<long long>(glide.target + offset, 0, kLargestBend));
        rewriteEvent(e.handle, [value](SEQEVENT& rec) {
            rec.u44.bytes.key = static_cast<BYTE>(value & 0x7F);
            rec.u44.bytes.velocity = static_cast<BYTE>(value >> 7);
        });
        endOut = e.time;
    }
    return std::max({endOut, noteEnd, span.end});
}

void CurveApplier::returnToCentre(LONG endOut, const Flags& flags) {
    {
        CEditGroup step(&doc_, kAuditionStep);
        addBend(endOut, PITCHBEND_CENTRE);
    }
    if (flags.rangeBefore || flags.rangeAfter)
        setRangeAfter(endOut, flags.trackRange);
}

int CurveApplier::ConnectNotes(BOOL monitor) {
    // 1: the note, its block and the span the curve covers, as for Insert.
    std::vector<BlockEvent> events;
    Span span;
    if (const int message = readSpan(&events, &span))
        return message;
    // 2: the ranges.
    const Flags flags = rangeFlags(events);
    // 3: the two notes, read again from the host.
    BlockEvent first{};
    BlockEvent second{};
    if (const int message = readConnectNotes(&first, &second))
        return message;
    // 4: the connect range and where the curve must arrive.
    Glide glide;
    const int d = static_cast<int>(second.key) - static_cast<int>(first.key);
    glide.range = connectRange(d);
    if (glide.range == 0)
        return IDS_PB_TOO_LARGE_DIFFERENCE;
    glide.target = connectTarget(d, glide.range);
    // 5: the bend the curve starts from.
    glide.existing = existingBend(events, first);
    // 6: the curve's own span of values, its last record (the centre point)
    // left out; a flat curve connects nothing.
    if (!curveStatistics(&glide.stats))
        return 0;
    // 7: one undo step, or for an audition the preview.
    std::optional<CEditGroup> group;
    if (!openStep(&group, monitor))
        return 0;
    // 8: one note from the start of the first to the end of the second.
    mergeNotes(first, second);
    // 9-10: the offset of the last bend up to the span's end; clear the span.
    glide.lastOffset = lastOffsetUpTo(events, span.end);
    clearSpan(events, span, flags);
    // 11: the curve, its values mapped onto the way from the existing bend to
    // the target.
    writeGlide(span, glide, flags);
    // 12: the bends after the curve keep their shape around the target.
    // The block as it is now, with the curve just written: bends of the
    // curve that land after the span's end (a placement before the block's
    // start shifts the curve but not the end) move with the target too, and
    // the return to the centre comes after them.
    std::vector<BlockEvent> written;
    ReadBlockEvents(doc_, key_.track, key_.block, &written);
    const LONG endOut = rebaseBendsAfter(written, span, glide, second, flags);
    // 13: back to the centre, and to the track's own range.
    returnToCentre(endOut, flags);
    // 14: play it.
    if (monitor)
        startMonitor(model_.NoteStart(), std::max(model_.NoteEnd(), span.end));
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
