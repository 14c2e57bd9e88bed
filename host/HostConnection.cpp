/*
 * Serves one plug-in document's calls on the host's song: arguments are checked here, handles are
 * resolved against the Song, and changes, edit groups, previews and transport commands go on to
 * the SeqHost. LYRA_HOST_ENTRY holds the host's recursive mutex for the rest of the method, so the
 * Song references taken after it are used under that lock. A walk begins with GetFirst, which
 * returns a key and a cursor for GetNext, and walk_ carries the last event step between calls.
 * Inserting or modifying an event asks mayChange, builds the complete event, and only then calls
 * the host.
 */
#include "host/HostConnection.h"

#include "host/HostStaff.h"
#include "host/SeqHost.h"
#include "host/SongRecords.h"
#include "host/transport/Transport.h"
#include "platform/com/TaskMemory.h"
#include "platform/win32/ExceptionBarrier.h"

namespace lyra::host {

namespace {

using HostLock = std::lock_guard<std::recursive_timed_mutex>;

// The entry of every method: fails when the host is gone or the test asked
// for this call to fail.
#define LYRA_HOST_ENTRY(method)                                                                                        \
    if (!host_)                                                                                                        \
        return E_UNEXPECTED;                                                                                           \
    HostLock lock(host_->mutex());                                                                                     \
    if (host_->faults().failsNow(HostMethod::method))                                                                  \
    return E_FAIL

// The level tells which structure the untyped pointer leads to. With any other level the size is
// unknown, so the memory is left alone.
void zeroRecord(DWORD level, void* record) {
    switch (level) {
    case SEQLEVEL_TRACK:
        *static_cast<SEQTRACK*>(record) = {};
        break;
    case SEQLEVEL_BLOCK:
        *static_cast<SEQBLOCK*>(record) = {};
        break;
    case SEQLEVEL_EVENT:
        *static_cast<SEQEVENT*>(record) = {};
        break;
    default:
        break;
    }
}

// Gives the index of the first track at or after from that the mask admits. A from equal to the
// track count is allowed: with 3 tracks, from 3 skips the loop and gives npos, which is how a walk
// ends.
std::size_t visitTrack(const Song& song, std::size_t from, DWORD mask) {
    const auto& tracks = song.tracks();
    for (std::size_t i = from; i < tracks.size(); ++i)
        if (maskVisits(tracks[i]->props.kind, mask, SEQMASK_OBJECTS))
            return i;
    return Song::npos;
}

// Works as visitTrack does, on the blocks of one track; an empty track gives npos at once.
std::size_t visitBlock(const Track& track, std::size_t from, DWORD mask) {
    for (std::size_t i = from; i < track.blocks.size(); ++i)
        if (maskVisits(track.blocks[i]->props.kind, mask, SEQMASK_OBJECTS))
            return i;
    return Song::npos;
}

// Starts at it itself, so a caller that wants the following event must advance first. The iterator
// has to belong to this block, since it is compared with this block's end, and end is also the
// answer when nothing matches.
[[gnu::always_inline]] inline EventStore::const_iterator visitEvent(const Block& block, EventStore::const_iterator it,
                                                                    DWORD mask) {
    while (it != block.events.end() && !maskVisits(it->second.kind, mask, SEQMASK_EVENTS))
        ++it;
    return it;
}

// The handle of the item a walk visits after the one at i (0 at the end),
// which the cursor carries to the next call.
DWORD trackAfter(const Song& song, std::size_t i, DWORD mask) {
    // Starting at i + 1 is fine for the last track, because visitTrack then finds nothing. The 0
    // returned in that case is what GetNext tests before it looks a cursor up.
    const std::size_t n = visitTrack(song, i + 1, mask);
    return n == Song::npos ? 0 : song.tracks()[n]->handle;
}

DWORD blockAfter(const Track& track, std::size_t i, DWORD mask) {
    const std::size_t n = visitBlock(track, i + 1, mask);
    return n == Song::npos ? 0 : track.blocks[n]->handle;
}

// Ends a walk. Only the key part of the walked level is cleared, so a finished event walk still
// names its track and block. S_FALSE is a success code: a caller that tests only FAILED would take
// the cleared record for an item.
HRESULT none(SEQKEY* key, DWORD level, void* record, DWORD* cursor) {
    zeroRecord(level, record);
    if (level == SEQLEVEL_TRACK)
        key->track = 0;
    else if (level == SEQLEVEL_BLOCK)
        key->block = 0;
    else
        key->event = 0;
    *cursor = 0;
    return S_FALSE;
}

} // namespace

// Both connection points get this object as their container and a pointer to the host's fault
// switches. That pointer leads into the host, so hostGone has to clear it.
HostConnection::HostConnection(SeqHost* host, DWORD owner)
    : HostComObject(host->referenceCounter()), host_(host), owner_(owner),
      notify_(this, IID_ISeqNotifySink, &host->faults()), position_(this, IID_ISeqPositionSink, &host->faults()) {}

HostConnection::~HostConnection() = default;

// Plug-ins may still hold references to this object after the host has gone. Clearing host_ makes
// LYRA_HOST_ENTRY answer E_UNEXPECTED from then on, and detaching makes the points drop their
// pointers to the host's fault switches.
void HostConnection::hostGone() {
    host_ = nullptr;
    notify_.detach();
    position_.detach();
}

HRESULT HostConnection::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The switches live in the host, so without a host none applies and the query goes straight to
    // the base class. The result was set to null beforehand, so a refused caller does not keep an
    // old pointer.
    if (const HostFaults* f = host_ ? &host_->faults() : nullptr) {
        const bool refused = (riid == IID_ISeqProperties && f->refuseProperties) ||
                             (riid == IID_ISeqTime && f->refuseTime) ||
                             (riid == IID_ISeqStaffAccess && f->refuseStaffAccess) ||
                             (riid == IID_IConnectionPointContainer && f->refuseConnectionPoints);
        if (refused)
            return E_NOINTERFACE;
    }
    return HostComObject::QueryInterface(riid, object);
}

// ---- reading ------------------------------------------------------------------------

HRESULT HostConnection::fillRecord(const SEQKEY& key, DWORD level, void* record, DWORD kindMask) {
    const Song& song = host_->song();
    // Only block and event records take the time unit; the track record is filled without it.
    const bool ms = host_->faults().timesInMilliseconds;
    switch (level) {
    case SEQLEVEL_TRACK: {
        // An unknown handle gives null here, which becomes E_INVALIDARG; blocks and events are
        // handled in the same way.
        const Track* t = song.track(key.track);
        return t ? fillTrackRecord(*static_cast<SEQTRACK*>(record), song, *t) : E_INVALIDARG;
    }
    case SEQLEVEL_BLOCK: {
        const Block* b = song.block(key.track, key.block);
        return b ? fillBlockRecord(*static_cast<SEQBLOCK*>(record), song, *b, kindMask, ms) : E_INVALIDARG;
    }
    case SEQLEVEL_EVENT: {
        const EventRecord* ev = song.event(key);
        if (!ev)
            return E_INVALIDARG;
        // The block and the track are dereferenced without a null test, which relies on song.event
        // having matched the whole key and not just the event handle.
        const Block& b = *song.block(key.block);
        return fillEventRecord(*static_cast<SEQEVENT*>(record), song, *song.track(key.track), b, ev->first, ev->second,
                               ms);
    }
    default:
        return E_INVALIDARG;
    }
}

HRESULT HostConnection::answer(const SEQKEY& found, DWORD level, void* record, DWORD mask, DWORD next, SEQKEY* key,
                               DWORD* cursor) {
    // The record is filled before the key and the cursor are written, so on failure the caller's
    // place in the walk is unchanged.
    if (HRESULT hr = fillRecord(found, level, record, mask); FAILED(hr))
        return hr;
    *key = found;
    *cursor = next;
    return S_OK;
}

// Does for events what answer does for tracks and blocks, but takes the iterator already found, so
// that a step needs no lookup by handle.
HRESULT HostConnection::answerEvent(const Song& song, const Track& track, const Block& block,
                                    EventStore::const_iterator at, DWORD mask, void* record, SEQKEY* key,
                                    DWORD* cursor) {
    if (HRESULT hr = fillEventRecord(*static_cast<SEQEVENT*>(record), song, track, block, at->first, at->second,
                                     host_->faults().timesInMilliseconds);
        FAILED(hr))
        return hr;
    // The following event is found now, while the current one is still there. If the caller
    // deletes the current event before the next step, the cursor still says where to go on.
    const auto next = visitEvent(block, std::next(at), mask);
    *key = {track.handle, block.handle, at->first.handle};
    *cursor = next == block.events.end() ? 0 : next->first.handle;
    // The pointers and the iterator kept here are good only while the song is unchanged. GetNext
    // therefore compares the song and its revision first and follows walk_.block and walk_.track
    // only after both match.
    walk_ = {&song, song.revision(), &track, &block, at->first.handle, mask, next};
    return S_OK;
}

HRESULT HostConnection::GetFirst(SEQKEY* key, DWORD level, void* record, DWORD* cursor, DWORD mask) {
    return guardHresult([&]() -> HRESULT {
        LYRA_HOST_ENTRY(GetFirst);
        // Tested after the entry, so a host that is gone or a failure the test asked for is
        // reported ahead of a null pointer.
        if (!key || !record || !cursor)
            return E_POINTER;
        const Song& song = host_->song();
        switch (level) {
        case SEQLEVEL_TRACK: {
            const std::size_t i = visitTrack(song, 0, mask);
            if (i == Song::npos)
                return none(key, level, record, cursor);
            // The parts of the key below the walked level are 0, so a track key holds no block or
            // event handle left from an earlier call.
            const SEQKEY k{song.tracks()[i]->handle, 0, 0};
            return answer(k, level, record, mask, trackAfter(song, i, mask), key, cursor);
        }
        case SEQLEVEL_BLOCK: {
            // For a block walk the caller names the track in the key; for an event walk it names
            // the track and the block. An unknown parent is an error, while a known parent with
            // nothing to visit is an ended walk.
            const Track* t = song.track(key->track);
            if (!t)
                return E_INVALIDARG;
            const std::size_t i = visitBlock(*t, 0, mask);
            if (i == Song::npos)
                return none(key, level, record, cursor);
            const SEQKEY k{t->handle, t->blocks[i]->handle, 0};
            return answer(k, level, record, mask, blockAfter(*t, i, mask), key, cursor);
        }
        case SEQLEVEL_EVENT: {
            const Block* b = song.block(key->track, key->block);
            if (!b)
                return E_INVALIDARG;
            // In an empty block begin equals end, so the walk ends at once with S_FALSE.
            auto it = visitEvent(*b, b->events.begin(), mask);
            if (it == b->events.end())
                return none(key, level, record, cursor);
            return answerEvent(song, *song.track(key->track), *b, it, mask, record, key, cursor);
        }
        default:
            return E_INVALIDARG;
        }
    });
}

HRESULT HostConnection::GetNext(SEQKEY* key, DWORD level, void* record, DWORD* cursor, DWORD mask) {
    return guardHresult([&]() -> HRESULT {
        LYRA_HOST_ENTRY(GetNext);
        if (!key || !record || !cursor)
            return E_POINTER;
        const Song& song = host_->song();
        // The item after the current one; when the current one is gone, the one
        // the cursor names (the next the previous call saw), if it is still there.
        switch (level) {
        case SEQLEVEL_TRACK: {
            // With the current track at index 1 the search starts at 2. If that track has been
            // deleted and the cursor's track now stands at index 1, the search starts at 1 itself,
            // since that track has not been handed out yet.
            std::size_t i = song.trackIndex(key->track);
            if (i != Song::npos)
                i = visitTrack(song, i + 1, mask);
            else if (*cursor && (i = song.trackIndex(*cursor)) != Song::npos)
                i = visitTrack(song, i, mask);
            // When neither the key nor the cursor can be found, the walk ends with S_FALSE instead
            // of failing.
            if (i == Song::npos)
                return none(key, level, record, cursor);
            const SEQKEY k{song.tracks()[i]->handle, 0, 0};
            return answer(k, level, record, mask, trackAfter(song, i, mask), key, cursor);
        }
        case SEQLEVEL_BLOCK: {
            const Track* t = song.track(key->track);
            if (!t)
                return E_INVALIDARG;
            // Both lookups search only the track named in the key. The cursor's block is passed
            // through visitBlock again, so a mask that changed since the previous call is
            // respected.
            std::size_t i = song.blockIndex(*t, key->block);
            if (i != Song::npos)
                i = visitBlock(*t, i + 1, mask);
            else if (*cursor && (i = song.blockIndex(*t, *cursor)) != Song::npos)
                i = visitBlock(*t, i, mask);
            if (i == Song::npos)
                return none(key, level, record, cursor);
            const SEQKEY k{t->handle, t->blocks[i]->handle, 0};
            return answer(k, level, record, mask, blockAfter(*t, i, mask), key, cursor);
        }
        case SEQLEVEL_EVENT: {
            // A step of a walk of an unchanged song: the previous step found
            // the item that comes next already.
            if (walk_.song == &song && walk_.revision == song.revision() && walk_.event == key->event && walk_.event &&
                walk_.mask == mask && walk_.block->handle == key->block && walk_.track->handle == key->track) {
                // The last step leaves walk_ in place with next at the end, so repeating GetNext
                // with the key of the last event ends the walk again without a lookup.
                if (walk_.next == walk_.block->events.end())
                    return none(key, level, record, cursor);
                return answerEvent(song, *walk_.track, *walk_.block, walk_.next, mask, record, key, cursor);
            }
            // The slower way, used after a change to the song or when the key or mask differs from
            // the remembered step. It finds its place by handle, and answerEvent then renews
            // walk_, so the following steps are quick again.
            const Block* b = song.block(key->track, key->block);
            if (!b)
                return E_INVALIDARG;
            EventStore::const_iterator it = b->events.end();
            // locate takes only an event handle, so the block must be compared too: an event that
            // now sits in another block counts as gone from this walk. The search starts after the
            // current event, but at the cursor's event itself. If both lookups fail, it stays at
            // the end.
            if (auto e = song.locate(key->event); e && e->block == key->block) {
                it = visitEvent(*b, std::next(EventStore::const_iterator(e->at)), mask);
            } else if (*cursor && (e = song.locate(*cursor)) && e->block == key->block) {
                it = visitEvent(*b, e->at, mask);
            }
            if (it == b->events.end())
                return none(key, level, record, cursor);
            return answerEvent(song, *song.track(key->track), *b, it, mask, record, key, cursor);
        }
        default:
            return E_INVALIDARG;
        }
    });
}

HRESULT HostConnection::GetItem(SEQKEY* key, DWORD level, void* record, DWORD mask) {
    return guardHresult([&]() -> HRESULT {
        LYRA_HOST_ENTRY(GetItem);
        if (!key || !record)
            return E_POINTER;
        // The key is only read and walk_ is not touched, so a GetItem in the middle of a walk does
        // not disturb it.
        return fillRecord(*key, level, record, mask);
    });
}

// ---- writing -------------------------------------------------------------------------

HRESULT HostConnection::InsertEvent(SEQKEY* key, DWORD level, const SEQEVENT* record) {
    return guardHresult([&]() -> HRESULT {
        LYRA_HOST_ENTRY(InsertEvent);
        if (!key || !record)
            return E_POINTER;
        // Tracks and blocks can be read through this interface, but only events can be written.
        if (level != SEQLEVEL_EVENT)
            return E_INVALIDARG;
        // Asked before the record is looked at, so a connection that may not change the song gets
        // the host's reason even if its record is bad as well.
        if (HRESULT hr = host_->mayChange(owner_); FAILED(hr))
            return hr;
        const Song& song = host_->song();
        // Only the track and block of the key are input. Its event part is ignored and is
        // overwritten with the new handle on success.
        const Block* b = song.block(key->track, key->block);
        if (!b)
            return E_INVALIDARG;
        Event e;
        INT64 time = 0;
        if (HRESULT hr = payloadFromRecord(*record, e); FAILED(hr))
            return hr;
        // The time in the record is turned into ticks with the help of the song and the block. A
        // failure here returns before the host has been asked to change anything.
        if (HRESULT hr = ticksFromRecord(*record, song, *b, time); FAILED(hr))
            return hr;
        DWORD handle = 0;
        if (HRESULT hr = host_->doInsertEvent(key->track, key->block, time, std::move(e), &handle); FAILED(hr))
            return hr;
        key->event = handle;
        return S_OK;
    });
}

HRESULT HostConnection::ModifyEvent(SEQKEY* key, DWORD level, const SEQEVENT* record, DWORD fieldMask) {
    return guardHresult([&]() -> HRESULT {
        LYRA_HOST_ENTRY(ModifyEvent);
        if (!key || !record)
            return E_POINTER;
        if (level != SEQLEVEL_EVENT)
            return E_INVALIDARG;
        if (HRESULT hr = host_->mayChange(owner_); FAILED(hr))
            return hr;
        const Song& song = host_->song();
        // The whole key must name an existing event, because the merge needs the stored payload
        // and time as its starting point.
        const EventRecord* ev = song.event(*key);
        if (!ev)
            return E_INVALIDARG;
        Event merged;
        INT64 time = 0;
        // Combines the stored event with the record under fieldMask into separate variables. The
        // stored event is const here, so a failed merge leaves the song as it was.
        if (HRESULT hr = mergeRecord(ev->second, ev->first.time, *record, fieldMask, song, *song.block(key->block),
                                     merged, time);
            FAILED(hr))
            return hr;
        return host_->doModifyEvent(*key, std::move(merged), time);
    });
}

HRESULT HostConnection::DeleteEvent(DWORD level, const SEQKEY* key) {
    return guardHresult([&]() -> HRESULT {
        LYRA_HOST_ENTRY(DeleteEvent);
        if (!key)
            return E_POINTER;
        if (level != SEQLEVEL_EVENT)
            return E_INVALIDARG;
        if (HRESULT hr = host_->mayChange(owner_); FAILED(hr))
            return hr;
        // The key is not looked up first; the answer for an unknown event is whatever
        // doRemoveEvent returns.
        return host_->doRemoveEvent(*key);
    });
}

// ---- locks and undo ------------------------------------------------------------------------

HRESULT HostConnection::Lock(DWORD mode, LPCOLESTR name) {
    return guardHresult([&]() -> HRESULT {
        LYRA_HOST_ENTRY(Lock);
        // A connection holds one lock at a time. A second Lock before Unlock fails, and that
        // includes going from a read lock to an edit group.
        if (host_->lockState(owner_) != SeqHost::LockState::None)
            return E_UNEXPECTED;
        // Mode 0 takes a read lock, which is only a state noted for this owner. Mode 1 opens an
        // edit group, and only that can be refused by refuseEditGroups.
        if (mode == 0) {
            host_->setLockState(owner_, SeqHost::LockState::Read);
            return S_OK;
        }
        if (mode != 1)
            return E_INVALIDARG;
        if (host_->faults().refuseEditGroups)
            return E_FAIL;
        // A null name is allowed and becomes an empty one; constructing a string from a null
        // pointer would be undefined.
        return host_->openGroup(owner_, name ? std::u16string(name) : std::u16string());
    });
}

HRESULT HostConnection::Unlock(DWORD flag) {
    return guardHresult([&]() -> HRESULT {
        LYRA_HOST_ENTRY(Unlock);
        // The state noted for this owner decides what is ended. The flag matters only for an edit
        // group, where any nonzero value is passed on as true; for a read lock it is ignored.
        // Without a lock the call fails.
        switch (host_->lockState(owner_)) {
        case SeqHost::LockState::Read:
            host_->setLockState(owner_, SeqHost::LockState::None);
            return S_OK;
        case SeqHost::LockState::Edit:
            return host_->closeGroup(owner_, flag != 0);
        default:
            return E_UNEXPECTED;
        }
    });
}

HRESULT HostConnection::GetUndoName(LPOLESTR* name, DWORD redo) {
    return guardHresult([&]() -> HRESULT {
        LYRA_HOST_ENTRY(GetUndoName);
        if (!name)
            return E_POINTER;
        *name = nullptr;
        // An empty optional means there is no step to name, which is E_FAIL; the caller's pointer
        // is already null by then.
        const std::optional<std::u16string> step = host_->undoName(redo != 0);
        if (!step)
            return E_FAIL;
        *name = taskStringFromUtf16(*step);
        // On success the caller owns the string and frees it with CoTaskMemFree.
        return *name ? S_OK : E_OUTOFMEMORY;
    });
}

HRESULT HostConnection::UndoRedo(DWORD redo) {
    return guardHresult([&]() -> HRESULT {
        LYRA_HOST_ENTRY(UndoRedo);
        // Zero asks for undo and any other value for redo. Whether a step exists or may be taken
        // now is left to the host.
        return host_->undoRedo(owner_, redo != 0);
    });
}

// ---- properties ----------------------------------------------------------------------------

HRESULT HostConnection::GetNames(LPOLESTR* songTitle, LPOLESTR* hostName) {
    return guardHresult([&]() -> HRESULT {
        LYRA_HOST_ENTRY(GetNames);
        if (!songTitle || !hostName)
            return E_POINTER;
        *songTitle = taskStringFromUtf16(host_->song().title());
        *hostName = taskStringFromUtf16(u"LYRA");
        // The caller gets both strings or neither. CoTaskMemFree accepts null, so both can be
        // passed to it whichever allocation failed.
        if (!*songTitle || !*hostName) {
            CoTaskMemFree(*songTitle);
            CoTaskMemFree(*hostName);
            *songTitle = *hostName = nullptr;
            return E_OUTOFMEMORY;
        }
        return S_OK;
    });
}

HRESULT HostConnection::GetProperty(REFGUID id, DWORD, DWORD, DWORD, DWORD size, void* buffer) {
    return guardHresult([&]() -> HRESULT {
        LYRA_HOST_ENTRY(GetProperty);
        // A null buffer is accepted with size 0 and then fails on the size test of the property
        // asked for.
        if (!buffer && size)
            return E_POINTER;
        if (id == SEQPROP_SONGPOS) {
            // A larger buffer is accepted when reading, whereas SetProperty wants the exact size.
            if (size < sizeof(SEQTIME))
                return E_INVALIDARG;
            auto* t = static_cast<SEQTIME*>(buffer);
            const INT64 ticks = host_->songPosition();
            // The unit is input as well as output: the caller sets it before the call.
            // Milliseconds are converted through the tempo map; any other value, even an unknown
            // one, gives ticks and is overwritten with SEQUNIT_TICKS.
            if (t->unit == SEQUNIT_MILLISECONDS) {
                t->value = host_->song().tempoMap().ticksToMilliseconds(ticks);
            } else {
                t->value = ticks;
                t->unit = SEQUNIT_TICKS;
            }
            t->reserved = 0;
            return S_OK;
        }
        if (id == SEQPROP_TRANSPORT) {
            if (size < sizeof(DWORD))
                return E_INVALIDARG;
            *static_cast<DWORD*>(buffer) = host_->transport().state();
            return S_OK;
        }
        // Preview cannot be read in either case; the switch only changes the error from
        // E_INVALIDARG to E_NOTIMPL.
        if (id == SEQPROP_PREVIEW && host_->faults().refusePreview)
            return E_NOTIMPL;
        return E_INVALIDARG;
    });
}

HRESULT HostConnection::SetProperty(REFGUID id, DWORD, DWORD, DWORD size, const void* data) {
    return guardHresult([&]() -> HRESULT {
        LYRA_HOST_ENTRY(SetProperty);
        if (!data && size)
            return E_POINTER;
        if (id == SEQPROP_SONGPOS) {
            if (size != sizeof(SEQTIME))
                return E_INVALIDARG;
            const auto* t = static_cast<const SEQTIME*>(data);
            // The host takes the position in ticks, so milliseconds are converted first. Unlike in
            // GetProperty, an unknown unit is an error here.
            INT64 ticks;
            if (t->unit == SEQUNIT_TICKS)
                ticks = t->value;
            else if (t->unit == SEQUNIT_MILLISECONDS)
                ticks = host_->song().tempoMap().millisecondsToTicks(t->value);
            else
                return E_INVALIDARG;
            return host_->setSongPosition(ticks);
        }
        if (id == SEQPROP_TRANSPORT) {
            if (size != sizeof(DWORD))
                return E_INVALIDARG;
            return host_->transport().setState(*static_cast<const DWORD*>(data));
        }
        // A bare signal without data, so any size other than 0 is rejected.
        if (id == SEQPROP_BEFOREPLAY) {
            if (size != 0)
                return E_INVALIDARG;
            host_->noteBeforePlay();
            return S_OK;
        }
        // Both preview properties take the same record but number their modes differently. Mode 1
        // begins a simple preview but ends a full one; mode 0 ends a simple preview but begins a
        // full one. The last argument to the host tells it which form is meant.
        const bool simple = id == SEQPROP_PREVIEW_SIMPLE;
        if (id == SEQPROP_PREVIEW || simple) {
            // Each form has its own switch, so a test can refuse one and leave the other working.
            if ((simple && host_->faults().refusePreviewSimple) || (!simple && host_->faults().refusePreview))
                return E_NOTIMPL;
            if (size != sizeof(SEQPREVIEW))
                return E_INVALIDARG;
            const auto* p = static_cast<const SEQPREVIEW*>(data);
            const std::u16string name = p->name ? std::u16string(p->name) : std::u16string();
            if (simple) {
                if (p->mode == 1)
                    return host_->beginPreview(owner_, name, true);
                if (p->mode == 0)
                    return host_->endPreview(owner_, true, true);
                return E_INVALIDARG;
            }
            // Modes 1 and 2 both end the preview and differ only in the second argument. The
            // simple form has no counterpart to mode 2; its end passes true, as mode 1 does here.
            switch (p->mode) {
            case 0:
                return host_->beginPreview(owner_, name, false);
            case 1:
                return host_->endPreview(owner_, true, false);
            case 2:
                return host_->endPreview(owner_, false, false);
            default:
                return E_INVALIDARG;
            }
        }
        return E_INVALIDARG;
    });
}

// ---- time ------------------------------------------------------------------------------------

HRESULT HostConnection::ConvertTime(SEQTIME value, SEQTIME* out, DWORD toUnit, DWORD) {
    return guardHresult([&]() -> HRESULT {
        LYRA_HOST_ENTRY(ConvertTime);
        if (!out)
            return E_POINTER;
        if (host_->faults().refuseConversion)
            return E_NOTIMPL;
        const auto known = [](DWORD u) { return u == SEQUNIT_TICKS || u == SEQUNIT_MILLISECONDS; };
        if (!known(value.unit) || !known(toUnit))
            return E_INVALIDARG;
        const TempoMap& tm = host_->song().tempoMap();
        INT64 v = value.value;
        // Equal units skip the tempo map, so the value comes back exactly as given.
        if (value.unit != toUnit)
            v = toUnit == SEQUNIT_TICKS ? tm.millisecondsToTicks(v) : tm.ticksToMilliseconds(v);
        *out = {v, toUnit, 0};
        return S_OK;
    });
}

HRESULT HostConnection::ConvertPosition(LONG bar, LONG beat, LONG tick, SEQTIME* out, DWORD unit, DWORD) {
    return guardHresult([&]() -> HRESULT {
        LYRA_HOST_ENTRY(ConvertPosition);
        if (!out)
            return E_POINTER;
        // Bars and beats count from 1 and ticks from 0, so 1, 1, 0 is the lowest position
        // accepted. There is no upper limit here; a beat beyond the end of its bar goes to
        // positionToTicks as it is.
        if (bar < 1 || beat < 1 || tick < 0 || (unit != SEQUNIT_TICKS && unit != SEQUNIT_MILLISECONDS))
            return E_INVALIDARG;
        const TempoMap& tm = host_->song().tempoMap();
        const INT64 ticks = tm.positionToTicks(bar, beat, tick);
        *out = {unit == SEQUNIT_TICKS ? ticks : tm.ticksToMilliseconds(ticks), unit, 0};
        return S_OK;
    });
}

HRESULT HostConnection::GetTimebase(DWORD unit, DWORD* ticksPerQuarter) {
    return guardHresult([&]() -> HRESULT {
        LYRA_HOST_ENTRY(GetTimebase);
        if (!ticksPerQuarter)
            return E_POINTER;
        // The timebase is defined only for ticks, so milliseconds are refused although the other
        // time methods accept them.
        if (unit != SEQUNIT_TICKS)
            return E_INVALIDARG;
        *ticksPerQuarter = host_->song().ticksPerQuarter();
        return S_OK;
    });
}

// ---- staff and connection points --------------------------------------------------------------

HRESULT HostConnection::GetStaff(IUnknown** staff) {
    return guardHresult([&]() -> HRESULT {
        LYRA_HOST_ENTRY(GetStaff);
        if (!staff)
            return E_POINTER;
        *staff = nullptr;
        // QueryInterface adds the reference that the caller must release.
        return host_->staff().QueryInterface(IID_IUnknown, reinterpret_cast<void**>(staff));
    });
}

HRESULT HostConnection::EnumConnectionPoints(IEnumConnectionPoints** out) {
    return guardHresult([&]() -> HRESULT {
        if (out)
            *out = nullptr;
        // Listing the points is not supported; a client has to ask FindConnectionPoint for the
        // sink interface it wants. The host is not consulted.
        return E_NOTIMPL;
    });
}

HRESULT HostConnection::FindConnectionPoint(REFIID iid, IConnectionPoint** out) {
    return guardHresult([&]() -> HRESULT {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (!host_)
            return E_UNEXPECTED;
        // Governed by its own switch instead of a HostMethod entry, the same switch that makes
        // QueryInterface refuse the container.
        if (host_->faults().refuseConnectionPoints)
            return CONNECT_E_NOCONNECTION;
        HostConnectionPoint* p = iid == IID_ISeqNotifySink     ? &notify_
                                 : iid == IID_ISeqPositionSink ? &position_
                                                               : nullptr;
        if (!p)
            return CONNECT_E_NOCONNECTION;
        *out = p;
        // The point is a member of this object, but the pointer handed out still needs a reference
        // of its own, which the caller releases.
        p->AddRef();
        return S_OK;
    });
}

} // namespace lyra::host
