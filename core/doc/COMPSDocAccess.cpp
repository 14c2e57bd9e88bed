// The event-access operations of COMPSDoc: thin, checked wrappers of the
// host's ISeqSong, ISeqProperties, ISeqTime and ISeqPlayer.

#include "core/access/EventRecord.h"
#include "core/doc/COMPSDoc.h"
#include "platform/com/TaskMemory.h"
#include "platform/win32/WinInput.h"

namespace {

template <class Record>
void zero(Record* record) {
    if (record)
        *record = Record{};
}

// What differs between the song's three levels: the level, the handle a key
// carries for it, and how a record gives back what it owns. Tracks carry no
// times; blocks and events are put into ticks.
template <class Record>
struct Level;

template <>
struct Level<SEQTRACK> {
    static constexpr DWORD level = SEQLEVEL_TRACK;
    static constexpr bool timed = false;
    static DWORD handle(const SEQKEY& key) { return key.track; }
    static void drop(SEQTRACK& record) { lyra::freeTrackName(record); }
};

template <>
struct Level<SEQBLOCK> {
    static constexpr DWORD level = SEQLEVEL_BLOCK;
    static constexpr bool timed = true;
    static DWORD handle(const SEQKEY& key) { return key.block; }
    static void drop(SEQBLOCK& record) { lyra::freeBlockName(record); }
};

template <>
struct Level<SEQEVENT> {
    static constexpr DWORD level = SEQLEVEL_EVENT;
    static constexpr bool timed = true;
    static DWORD handle(const SEQKEY& key) { return key.event; }
    static void drop(SEQEVENT& record) { lyra::discardEvent(record); }
};

// first and next enumerate and need a cursor; item reads the one record its key names and takes
// none.
enum class Step { first, next, item };

// One host call into a fresh record; the record is dropped again when the
// call fails.
template <class Record>
bool ask(ISeqSong* song, Step step, SEQKEY* key, Record* found, DWORD* cursor, DWORD kindMask) {
    using L = Level<Record>;
    HRESULT hr = E_FAIL;
    switch (step) {
    case Step::first:
        hr = song->GetFirst(key, L::level, found, cursor, kindMask);
        break;
    case Step::next:
        hr = song->GetNext(key, L::level, found, cursor, kindMask);
        break;
    case Step::item:
        hr = song->GetItem(key, L::level, found, kindMask);
        break;
    }
    if (FAILED(hr)) {
        // The host may have stored a name, data block or object before it failed. Both callers
        // pass a zeroed record, so a pointer it did not set is null here and freeing it does
        // nothing.
        L::drop(*found);
        return false;
    }
    return true;
}

// Puts what the host answered into ticks; the end of an enumeration (handle
// 0) has no times. The record is dropped when that fails.
template <class Record>
bool toTicks(COMPSDoc& doc, Step step, const SEQKEY& key, Record* found) {
    using L = Level<Record>;
    if constexpr (L::timed) {
        // An item read is converted whatever its handle; an enumeration only when a record was
        // found. A next step answered with event 0 skips ToWorkingUnit and succeeds.
        if ((step == Step::item || L::handle(key) != 0) && !doc.ToWorkingUnit(L::level, found)) {
            // ToWorkingUnit has already freed and cleared the name or data block, so this second
            // drop is harmless; for an event it still has the object to release.
            L::drop(*found);
            return false;
        }
    }
    return true;
}

// A Find or Read step into the caller's record: it always hands over what
// the host filled (an empty record at the end of an enumeration), and the
// handle the key names for an enumeration.
template <class Record>
BOOL fetch(COMPSDoc& doc, ISeqSong* song, Step step, SEQKEY key, DWORD* handle, Record* record, DWORD* cursor,
           DWORD kindMask) {
    // Comes before the checks, so the record is empty after any FALSE. It frees nothing: a caller
    // that loops must free the previous record's name or data first, as TakeSnapshot does.
    zero(record);
    if (!song || !record || (step != Step::item && (!handle || !cursor)))
        return FALSE;
    // A local record keeps a half-filled answer from the caller. On success its pointers are
    // copied out as they are and ownership goes with them, so it is not dropped here.
    Record found{};
    // key is this function's own copy, so a failed call leaves the caller's handle where it was.
    if (!ask(song, step, &key, &found, cursor, kindMask) || !toTicks(doc, step, key, &found))
        return FALSE;
    // At the end of an enumeration this stores 0 and the answer is still TRUE, so loops must test
    // the handle as well.
    if (handle)
        *handle = Level<Record>::handle(key);
    *record = found;
    return TRUE;
}

// A Walk step: it hands over only a found event, but always moves the
// caller's handle once the host answered.
BOOL walk(COMPSDoc& doc, ISeqSong* song, Step step, SEQKEY key, DWORD* event, SEQEVENT* record, DWORD* cursor,
          DWORD kindMask) {
    if (!song || !event || !record || !cursor)
        return FALSE;
    SEQEVENT found{};
    if (!ask(song, step, &key, &found, cursor, kindMask))
        return FALSE;
    *event = key.event;
    // Handle 0 is the end, not an error: the answer is TRUE, the caller's handle is now 0 and its
    // record is untouched.
    if (key.event == 0) {
        lyra::discardEvent(found);
        return TRUE;
    }
    if (!toTicks(doc, step, key, &found))
        return FALSE;
    *record = found;
    return TRUE;
}

} // namespace

// ---- tracks ---------------------------------------------------------------------

BOOL COMPSDoc::FindFirstTrack(DWORD* track, SEQTRACK* record, DWORD* cursor, DWORD kindMask) {
    return fetch(*this, m_pSong, Step::first, {0, 0, 0}, track, record, cursor, kindMask);
}

BOOL COMPSDoc::FindNextTrack(DWORD* track, SEQTRACK* record, DWORD* cursor, DWORD kindMask) {
    // The old handle is read into the key before fetch overwrites it. A null track becomes 0 only
    // to avoid the dereference; fetch then refuses it.
    return fetch(*this, m_pSong, Step::next, {track ? *track : 0, 0, 0}, track, record, cursor, kindMask);
}

BOOL COMPSDoc::ReadTrack(DWORD track, SEQTRACK* record, DWORD kindMask) {
    return fetch(*this, m_pSong, Step::item, {track, 0, 0}, nullptr, record, nullptr, kindMask);
}

// ---- blocks ---------------------------------------------------------------------

BOOL COMPSDoc::FindFirstBlock(DWORD track, DWORD* block, SEQBLOCK* record, DWORD* cursor, DWORD kindMask) {
    return fetch(*this, m_pSong, Step::first, {track, 0, 0}, block, record, cursor, kindMask);
}

BOOL COMPSDoc::FindNextBlock(DWORD track, DWORD* block, SEQBLOCK* record, DWORD* cursor, DWORD kindMask) {
    return fetch(*this, m_pSong, Step::next, {track, block ? *block : 0, 0}, block, record, cursor, kindMask);
}

BOOL COMPSDoc::ReadBlock(DWORD track, DWORD block, SEQBLOCK* record, DWORD kindMask) {
    return fetch(*this, m_pSong, Step::item, {track, block, 0}, nullptr, record, nullptr, kindMask);
}

// ---- events ---------------------------------------------------------------------

BOOL COMPSDoc::FindFirstEvent(DWORD track, DWORD block, DWORD* event, SEQEVENT* record, DWORD* cursor, DWORD kindMask) {
    return fetch(*this, m_pSong, Step::first, {track, block, 0}, event, record, cursor, kindMask);
}

BOOL COMPSDoc::FindNextEvent(DWORD track, DWORD block, DWORD* event, SEQEVENT* record, DWORD* cursor, DWORD kindMask) {
    return fetch(*this, m_pSong, Step::next, {track, block, event ? *event : 0}, event, record, cursor, kindMask);
}

BOOL COMPSDoc::WalkFirstEvent(DWORD track, DWORD block, DWORD* event, SEQEVENT* record, DWORD* cursor, DWORD kindMask) {
    return walk(*this, m_pSong, Step::first, {track, block, 0}, event, record, cursor, kindMask);
}

BOOL COMPSDoc::WalkNextEvent(DWORD track, DWORD block, DWORD* event, SEQEVENT* record, DWORD* cursor, DWORD kindMask) {
    // Freed before the walk because a found record overwrites the old pointers. At the end or
    // after a failure the caller holds a discarded record, which it may discard again.
    if (record)
        lyra::discardEvent(*record);
    return walk(*this, m_pSong, Step::next, {track, block, event ? *event : 0}, event, record, cursor, kindMask);
}

BOOL COMPSDoc::ReadEvent(DWORD track, DWORD block, DWORD event, SEQEVENT* record, DWORD kindMask) {
    return fetch(*this, m_pSong, Step::item, {track, block, event}, nullptr, record, nullptr, kindMask);
}

BOOL COMPSDoc::IsEventSelected(DWORD track, DWORD block, DWORD event) {
    SEQEVENT record{};
    if (!ReadEvent(track, block, event, &record, SEQMASK_ALL))
        return FALSE;
    const BOOL selected = (record.flags & SEQEVF_SELECTED) != 0;
    lyra::discardEvent(record);
    return selected;
}

namespace {

// The record as it is written: in ticks, its time relative to the block when
// it was given as a song position.
bool recordToWrite(COMPSDoc& doc, DWORD track, DWORD block, const SEQEVENT& record, BOOL songTime, SEQEVENT* out) {
    *out = record;
    // Sets the unit without converting, so the caller's time must already be in ticks.
    out->unit = SEQUNIT_TICKS;
    if (!songTime)
        return true;
    SEQBLOCK blockRecord{};
    if (!doc.ReadBlock(track, block, &blockRecord, 0))
        return false;
    lyra::freeBlockName(blockRecord);
    // With a block start of 1920, song time 2400 becomes 480, while 1800 gives -120 and is raised
    // to 0.
    out->time -= blockRecord.start;
    if (out->time < 0)
        out->time = 0;
    return true;
}

} // namespace

BOOL COMPSDoc::WriteEvent(DWORD track, DWORD block, DWORD* event, const SEQEVENT* record, DWORD fieldMask,
                          BOOL songTime) {
    if (!m_pSong || !event || !record)
        return FALSE;
    // A shallow copy: the data block and object stay the caller's, so it is never discarded here.
    SEQEVENT toWrite;
    if (!recordToWrite(*this, track, block, *record, songTime, &toWrite))
        return FALSE;
    SEQKEY key{track, block, *event};
    if (FAILED(m_pSong->ModifyEvent(&key, SEQLEVEL_EVENT, &toWrite, fieldMask)))
        return FALSE;
    *event = key.event;
    return TRUE;
}

BOOL COMPSDoc::AddEvent(DWORD track, DWORD block, const SEQEVENT* record, DWORD* event, BOOL songTime) {
    if (!m_pSong || !record)
        return FALSE;
    SEQEVENT toWrite;
    if (!recordToWrite(*this, track, block, *record, songTime, &toWrite))
        return FALSE;
    // A new event has no handle yet, so 0 goes in and the host's answer is read back from key.
    SEQKEY key{track, block, 0};
    if (FAILED(m_pSong->InsertEvent(&key, SEQLEVEL_EVENT, &toWrite)))
        return FALSE;
    if (event)
        *event = key.event;
    return TRUE;
}

BOOL COMPSDoc::RemoveEvent(DWORD track, DWORD block, DWORD event) {
    if (!m_pSong)
        return FALSE;
    const SEQKEY key{track, block, event};
    return SUCCEEDED(m_pSong->DeleteEvent(SEQLEVEL_EVENT, &key));
}

// ---- locks and undo ---------------------------------------------------------------

BOOL COMPSDoc::BeginRead() {
    // Read lock and edit exclude each other: BeginEdit makes the mirrored test. CEditGroup
    // therefore ends a read lock before it opens its group.
    if (m_bEditing || !m_pSong)
        return FALSE;
    if (FAILED(m_pSong->Lock(0, nullptr)))
        return FALSE;
    m_bReading = TRUE;
    return TRUE;
}

BOOL COMPSDoc::EndRead() {
    if (!m_bReading || !m_pSong)
        return FALSE;
    // If the host refuses, m_bReading stays set, so the lock still counts as held and EndRead can
    // be tried again.
    if (FAILED(m_pSong->Unlock(0)))
        return FALSE;
    m_bReading = FALSE;
    return TRUE;
}

BOOL COMPSDoc::BeginEdit(LPCOLESTR name) {
    if (m_bReading || !m_pSong)
        return FALSE;
    if (FAILED(m_pSong->Lock(1, name)))
        return FALSE;
    m_bEditing = TRUE;
    return TRUE;
}

BOOL COMPSDoc::EndEdit(DWORD flag) {
    if (!m_bEditing || !m_pSong)
        return FALSE;
    if (FAILED(m_pSong->Unlock(flag)))
        return FALSE;
    m_bEditing = FALSE;
    return TRUE;
}

BOOL COMPSDoc::RunUndoRedo(DWORD redo) {
    if (!m_pSong)
        return FALSE;
    // The host may take a while over a long step: show that it is working.
    const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    const HRESULT hr = m_pSong->UndoRedo(redo);
    // Restored before the result is judged, so a refused step does not leave the wait cursor up.
    SetCursor(previous);
    return SUCCEEDED(hr);
}

BOOL COMPSDoc::GetUndoText(LPOLESTR* name, DWORD redo) {
    if (!name)
        return FALSE;
    *name = nullptr;
    if (!m_pSong)
        return FALSE;
    if (FAILED(m_pSong->GetUndoName(name, redo))) {
        CoTaskMemFree(*name);
        *name = nullptr;
        return FALSE;
    }
    return TRUE;
}

// ---- song position, transport, time -------------------------------------------------

BOOL COMPSDoc::GetSongPosition(LONG* ticks) {
    if (!m_pProperties || !ticks)
        return FALSE;
    // The unit is preset to ticks and the answer's value is taken as ticks. Its low 32 bits become
    // the LONG, so a 64-bit -1 still comes out as -1.
    SEQTIME position{0, SEQUNIT_TICKS, 0};
    if (FAILED(m_pProperties->GetProperty(SEQPROP_SONGPOS, 0, 0, 0, sizeof position, &position)))
        return FALSE;
    *ticks = static_cast<LONG>(static_cast<DWORD>(position.value & 0xFFFFFFFF));
    return TRUE;
}

BOOL COMPSDoc::SetSongPosition(LONG ticks) {
    if (!m_pProperties)
        return FALSE;
    const SEQTIME position{static_cast<INT64>(ticks), SEQUNIT_TICKS, 0};
    return SUCCEEDED(m_pProperties->SetProperty(SEQPROP_SONGPOS, 0, 0, sizeof position, &position));
}

BOOL COMPSDoc::GetTransport(DWORD* state) {
    if (!m_pProperties || !state)
        return FALSE;
    DWORD value = 0;
    if (FAILED(m_pProperties->GetProperty(SEQPROP_TRANSPORT, 0, 0, 0, sizeof value, &value)))
        return FALSE;
    *state = value;
    return TRUE;
}

BOOL COMPSDoc::SetTransport(DWORD state) {
    if (!m_pProperties)
        return FALSE;
    return SUCCEEDED(m_pProperties->SetProperty(SEQPROP_TRANSPORT, 0, 0, sizeof state, &state));
}

BOOL COMPSDoc::GetTicksPerQuarter(DWORD* ticks) {
    if (!m_pTime || !ticks)
        return FALSE;
    return SUCCEEDED(m_pTime->GetTimebase(SEQUNIT_TICKS, ticks));
}

BOOL COMPSDoc::PositionToTicks(LONG bar, LONG beat, LONG tick, SEQTIME* out, DWORD unit) {
    if (!m_pTime || !out)
        return FALSE;
    return SUCCEEDED(m_pTime->ConvertPosition(bar, beat, tick, out, unit, 0));
}

BOOL COMPSDoc::GetHostNames(LPOLESTR* songTitle, LPOLESTR* hostName) {
    if (!songTitle || !hostName)
        return FALSE;
    *songTitle = nullptr;
    *hostName = nullptr;
    if (!m_pProperties)
        return FALSE;
    if (FAILED(m_pProperties->GetNames(songTitle, hostName))) {
        // The host may have stored one name before it failed. Both pointers were set to null
        // first, so freeing the one it left alone does nothing.
        CoTaskMemFree(*songTitle);
        CoTaskMemFree(*hostName);
        *songTitle = nullptr;
        *hostName = nullptr;
        return FALSE;
    }
    return TRUE;
}

HRESULT COMPSDoc::PlayNow(const SEQEVENT* record, DWORD now) {
    // Without a player the event is silently skipped and counts as success, so callers need no
    // test of their own.
    if (!m_pPlayer)
        return S_OK;
    return m_pPlayer->SendEvent(record, now);
}

// ---- units ----------------------------------------------------------------------

namespace {

// Writes *out only on success. A missing time interface matters only for records not yet in ticks,
// since ToWorkingUnit returns before calling this for the others.
bool toTicks(ISeqTime* time, INT64 value, DWORD unit, INT64* out) {
    if (!time)
        return false;
    SEQTIME converted{};
    if (FAILED(time->ConvertTime(SEQTIME{value, unit, 0}, &converted, SEQUNIT_TICKS, 0)))
        return false;
    *out = converted.value;
    return true;
}

} // namespace

BOOL COMPSDoc::ToWorkingUnit(DWORD level, void* record) {
    if (level == SEQLEVEL_EVENT) {
        auto* event = static_cast<SEQEVENT*>(record);
        if (event->unit == SEQUNIT_TICKS)
            return TRUE;
        INT64 time = 0;
        if (!toTicks(m_pTime, event->time, event->unit, &time)) {
            lyra::freeEventData(*event);
            return FALSE;
        }
        event->time = time;
        event->unit = SEQUNIT_TICKS;
        return TRUE;
    }
    if (level == SEQLEVEL_BLOCK) {
        auto* block = static_cast<SEQBLOCK*>(record);
        if (block->unit == SEQUNIT_TICKS)
            return TRUE;
        INT64 start = 0;
        INT64 end = 0;
        // Both ends are converted before either is stored, so a failure at the second cannot leave
        // a block with start in ticks and end in its old unit.
        if (!toTicks(m_pTime, block->start, block->unit, &start) || !toTicks(m_pTime, block->end, block->unit, &end)) {
            lyra::freeBlockName(*block);
            return FALSE;
        }
        block->start = start;
        block->end = end;
        block->unit = SEQUNIT_TICKS;
        return TRUE;
    }
    return TRUE;
}

// ---- block snapshot ---------------------------------------------------------------

BOOL COMPSDoc::TakeSnapshot() {
    // Emptied before the first read, so a failure leaves an empty snapshot rather than an old one.
    m_snapshot.RemoveAll();
    DWORD track = 0;
    DWORD trackCursor = 0;
    SEQTRACK trackRecord{};
    if (!FindFirstTrack(&track, &trackRecord, &trackCursor, SEQMASK_OBJECTS))
        return FALSE;
    while (track != 0) {
        // Only the handle is needed. The name must go before the next Find call, which zeroes the
        // record without freeing it.
        lyra::freeTrackName(trackRecord);
        DWORD block = 0;
        DWORD blockCursor = 0;
        SEQBLOCK blockRecord{};
        // A failure here skips this track's blocks and goes on to the next track.
        BOOL blockRead = FindFirstBlock(track, &block, &blockRecord, &blockCursor, SEQMASK_OBJECTS);
        while (blockRead && block != 0) {
            lyra::freeBlockName(blockRecord);
            DWORD event = 0;
            DWORD eventCursor = 0;
            SEQEVENT eventRecord{};
            BOOL eventRead = WalkFirstEvent(track, block, &event, &eventRecord, &eventCursor, SEQMASK_EVENTS_ALL);
            if (eventRead && event != 0) {
                // Added only once a first event is known, so every set in the snapshot holds at
                // least one handle and IsEmpty below means no events were found.
                CBlockSnapshot::Events* events = m_snapshot.Add(track, block);
                while (eventRead && event != 0) {
                    events->Add(event);
                    lyra::discardEvent(eventRecord);
                    // A cursor of 0 means nothing follows. For events 5 and 9 the loop adds 5,
                    // walks on, adds 9 and then stops either here or, if the cursor is not 0, when
                    // the next walk answers handle 0.
                    if (eventCursor == 0)
                        break;
                    eventRead = WalkNextEvent(track, block, &event, &eventRecord, &eventCursor, SEQMASK_EVENTS_ALL);
                }
            }
            lyra::discardEvent(eventRecord);
            if (blockCursor == 0)
                break;
            blockRead = FindNextBlock(track, &block, &blockRecord, &blockCursor, SEQMASK_OBJECTS);
        }
        // Covers a loop ended by handle 0, where the host's last answer was handed over and not
        // freed inside; after the break the name is already null.
        lyra::freeBlockName(blockRecord);
        // A failed read ends the enumeration but keeps the sets gathered so far.
        if (trackCursor == 0 || !FindNextTrack(&track, &trackRecord, &trackCursor, SEQMASK_OBJECTS))
            break;
    }
    lyra::freeTrackName(trackRecord);
    return !m_snapshot.IsEmpty();
}

POSITION COMPSDoc::GetSnapshotStart() const { return m_snapshot.GetStartPosition(); }

BOOL COMPSDoc::NextSnapshotEntry(POSITION* pos, DWORD* track, DWORD* block,
                                 const CBlockSnapshot::Events** events) const {
    if (!pos || !*pos || !track || !block || !events)
        return FALSE;
    // *pos moves on here, so the last entry is still answered with TRUE and the call after it
    // returns FALSE.
    m_snapshot.GetNextAssoc(*pos, *track, *block, *events);
    return TRUE;
}
