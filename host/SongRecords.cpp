/*
 * Converts between the song's tracks, blocks and events and the flat records of the host
 * interface. Reading starts from a zeroed record, copies the plain fields and puts names and data
 * blocks into fresh task memory. Writing goes through payloadFromRecord, which checks a record and
 * builds an event from it, and ticksFromRecord, which converts its time; mergeRecord uses both to
 * apply the masked fields to an existing event. The two directions share one layout of event data
 * per kind, so a change on one side needs its match on the other.
 */
#include "host/SongRecords.h"

#include <bit>
#include <cstring>

#include "core/host/SeqInterfaces.h"
#include "platform/com/TaskMemory.h"

namespace lyra::host {

namespace {

constexpr DWORD kWritableKinds = SEQMASK_EVENTS & ~SEQEV_DISCARDED;

// Copies the bytes behind an optional little-endian length that does not count itself: 300 bytes
// with a prefix of 4 begin 2C 01 00 00. The prefix may be at most 4, because a DWORD is shifted.
// At least one byte is requested, so an empty event still gets a block and null means failure
// alone.
BYTE* copyToTaskMemory(const BYTE* bytes, DWORD length, DWORD prefix) {
    auto* block = static_cast<BYTE*>(CoTaskMemAlloc(std::max<std::size_t>(1, std::size_t{length} + prefix)));
    if (!block)
        return nullptr;
    if (prefix)
        for (DWORD i = 0; i < prefix; ++i)
            block[i] = static_cast<BYTE>(length >> (8 * i));
    if (length)
        std::memcpy(block + prefix, bytes, length);
    return block;
}

INT64 blockStartMs(const Song& song, const Block& block) {
    return song.tempoMap().ticksToMilliseconds(block.props.start);
}

} // namespace

HRESULT fillTrackRecord(SEQTRACK& r, const Song& song, const Track& track) {
    r = {};
    r.kind = track.props.kind;
    const std::size_t index = song.trackIndex(track.handle);
    r.number = static_cast<DWORD>(index);
    r.playerData = track.props.playerData;
    r.channel = track.props.channel <= 15 ? track.props.channel : SEQCHANNEL_NONE;
    if (!track.props.name.empty()) {
        r.name = taskStringFromUtf16(track.props.name);
        if (!r.name) {
            r = {};
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

HRESULT fillBlockRecord(SEQBLOCK& r, const Song& song, const Block& block, DWORD mask, bool ms) {
    r = {};
    r.kind = block.props.kind;
    if (ms) {
        const TempoMap& tm = song.tempoMap();
        r.start = tm.ticksToMilliseconds(block.props.start);
        r.end = tm.ticksToMilliseconds(block.props.end);
        r.unit = SEQUNIT_MILLISECONDS;
    } else {
        r.start = block.props.start;
        r.end = block.props.end;
        r.unit = SEQUNIT_TICKS;
    }
    if ((mask & SEQMASK_WITH_NAME) && !block.props.name.empty()) {
        r.name = taskStringFromUtf16(block.props.name);
        if (!r.name) {
            r = {};
            return E_OUTOFMEMORY;
        }
    }
    return S_OK;
}

HRESULT fillEventRecord(SEQEVENT& r, const Song& song, const Track& track, const Block& block, const EventKey& key,
                        const Event& ev, bool ms) {
    r = {};
    r.kind = ev.kind;
    r.flags = ev.selected ? SEQEVF_SELECTED : 0;
    r.playerData = track.props.playerData;
    r.channel = ev.channel <= 15 ? ev.channel : SEQCHANNEL_NONE;
    r.track = track.handle;
    if (ms) {
        const TempoMap& tm = song.tempoMap();
        // Tempo can change along the song, so the offset is the difference of two absolute times
        // and not a conversion of key.time. If tick 960 lies at 1000 ms and tick 1440 at 1250 ms,
        // an event 480 ticks into a block at 960 reads 250.
        r.time = tm.ticksToMilliseconds(block.props.start + key.time) - blockStartMs(song, block);
        r.unit = SEQUNIT_MILLISECONDS;
    } else {
        r.time = key.time;
        r.unit = SEQUNIT_TICKS;
    }
    // u40 and u44 change meaning with the kind: a prefixed block, a length and a pointer, or a
    // duration and three bytes. Readers must look at kind first.
    if (ev.kind == SEQEV_SYSTEM) {
        r.u40.systemData = copyToTaskMemory(ev.bytes.get(), ev.value, SEQSYSTEM_LENGTH_PREFIX);
        if (!r.u40.systemData) {
            r = {};
            return E_OUTOFMEMORY;
        }
    } else if (ev.hasData()) {
        r.u40.dataLength = ev.value;
        r.u44.data = copyToTaskMemory(ev.bytes.get(), ev.value, 0);
        if (!r.u44.data) {
            r = {};
            return E_OUTOFMEMORY;
        }
    } else {
        r.u40.duration = ev.kind == SEQEV_NOTE ? ev.value : 0;
        r.u44.bytes.key = ev.data1;
        r.u44.bytes.velocity = ev.data2;
        r.u44.bytes.offVelocity = ev.data3;
    }
    // The reference is taken after the last failure exit, so a record zeroed on the way out never
    // loses one.
    if (ev.object) {
        r.object = ev.object.get();
        r.object->AddRef();
    }
    return S_OK;
}

HRESULT payloadFromRecord(const SEQEVENT& r, Event& out) {
    // Exactly one kind bit must be set: zero, combined kinds and SEQEV_DISCARDED are refused. out
    // is written only on success.
    if (std::popcount(r.kind) != 1 || (r.kind & kWritableKinds) == 0)
        return E_INVALIDARG;
    Event e;
    e.kind = r.kind;
    e.channel = r.channel <= 15 ? static_cast<BYTE>(r.channel) : kNoChannel;
    e.selected = (r.flags & SEQEVF_SELECTED) != 0;
    if (r.kind == SEQEV_SYSTEM) {
        const BYTE* block = r.u40.systemData;
        if (!block)
            return E_POINTER;
        // Reads the length back in the order copyToTaskMemory writes it: 2C 01 00 00 gives 0x2C +
        // (1 << 8) = 300. The limit is checked before anything is allocated.
        DWORD length = 0;
        for (DWORD i = 0; i < SEQSYSTEM_LENGTH_PREFIX; ++i)
            length |= DWORD{block[i]} << (8 * i);
        if (length > kMaxEventData)
            return E_INVALIDARG;
        e.value = length;
        if (length) {
            e.bytes = std::make_unique<BYTE[]>(length);
            std::memcpy(e.bytes.get(), block + SEQSYSTEM_LENGTH_PREFIX, length);
        }
    } else if (r.kind & SEQEV_DATAKINDS) {
        const DWORD length = r.u40.dataLength;
        if (length > kMaxEventData)
            return E_INVALIDARG;
        if (length && !r.u44.data)
            return E_POINTER;
        if (r.kind == SEQEV_META && length == 0)
            return E_INVALIDARG; // a meta event starts with its type byte
        e.value = length;
        if (length) {
            e.bytes = std::make_unique<BYTE[]>(length);
            std::memcpy(e.bytes.get(), r.u44.data, length);
        }
    } else {
        const auto& b = r.u44.bytes;
        if (b.key > 127 || b.velocity > 127 || b.offVelocity > 127)
            return E_INVALIDARG;
        e.data1 = b.key;
        e.data2 = b.velocity;
        e.data3 = b.offVelocity;
        e.value = r.kind == SEQEV_NOTE ? r.u40.duration : 0;
    }
    out = std::move(e);
    return S_OK;
}

HRESULT ticksFromRecord(const SEQEVENT& r, const Song& song, const Block& block, INT64& ticks) {
    INT64 t;
    if (r.unit == SEQUNIT_TICKS)
        t = r.time;
    else if (r.unit == SEQUNIT_MILLISECONDS)
        t = song.tempoMap().millisecondsToTicks(blockStartMs(song, block) + r.time) - block.props.start;
    else
        return E_INVALIDARG;
    // A time before the block's start, or more than 2^40 ticks after it, is refused and ticks
    // stays untouched.
    if (t < 0 || t > (INT64{1} << 40))
        return E_INVALIDARG;
    ticks = t;
    return S_OK;
}

// Works on a clone, so old stays as it is and out is set only on success. time is written earlier
// and may have changed when a later check fails; use it only after S_OK.
HRESULT mergeRecord(const Event& old, INT64 oldTime, const SEQEVENT& r, DWORD mask, const Song& song,
                    const Block& block, Event& out, INT64& time) {
    time = oldTime;
    if (mask & SEQFIELD_TIME) {
        if (HRESULT hr = ticksFromRecord(r, song, block, time); FAILED(hr))
            return hr;
    }
    Event e = old.clone();
    const bool kindChanges = (mask & SEQFIELD_KIND) && r.kind != old.kind;
    if (mask & (SEQFIELD_DATA | SEQFIELD_KIND)) {
        // Kind and data go together: the record's form of the data belongs to
        // its kind.
        SEQEVENT probe = r;
        // Data without a kind is read in the form of the event's present kind, whatever the
        // record's kind says.
        if (!(mask & SEQFIELD_KIND))
            probe.kind = old.kind;
        Event incoming;
        if (mask & SEQFIELD_DATA) {
            if (HRESULT hr = payloadFromRecord(probe, incoming); FAILED(hr))
                return hr;
            e.kind = incoming.kind;
            e.value = incoming.value;
            e.data1 = incoming.data1;
            e.data2 = incoming.data2;
            e.data3 = incoming.data3;
            e.bytes = std::move(incoming.bytes);
            // The duration has its own mask bit. New note data alone keeps the old note's length,
            // and an event that was no note before gets 0.
            if (e.kind == SEQEV_NOTE && !(mask & SEQFIELD_DURATION))
                e.value = old.kind == SEQEV_NOTE ? old.value : 0;
        } else if (kindChanges) {
            // A new kind without its data: only between kinds of the same form.
            const bool oldData = old.hasData(), newData = (r.kind & SEQEV_DATAKINDS) != 0;
            // System events are excluded both ways, even towards other data kinds, because their
            // record form differs.
            if (std::popcount(r.kind) != 1 || (r.kind & kWritableKinds) == 0 || oldData != newData ||
                r.kind == SEQEV_SYSTEM || old.kind == SEQEV_SYSTEM)
                return E_INVALIDARG;
            e.kind = r.kind;
            if (e.kind != SEQEV_NOTE && !newData)
                e.value = 0;
        }
    }
    // Tested against the final kind, so a duration sent along with a change to another kind is
    // ignored.
    if ((mask & SEQFIELD_DURATION) && e.kind == SEQEV_NOTE)
        e.value = r.u40.duration;
    if (mask & SEQFIELD_CHANNEL)
        e.channel = r.channel <= 15 ? static_cast<BYTE>(r.channel) : kNoChannel;
    if (mask & SEQFIELD_FLAGS)
        e.selected = (r.flags & SEQEVF_SELECTED) != 0;
    out = std::move(e);
    return S_OK;
}

} // namespace lyra::host
