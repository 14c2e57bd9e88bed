#pragma once
// The song's items as the records of the host interface, and back: filling
// SEQTRACK, SEQBLOCK and SEQEVENT records for readers, and taking SEQEVENT
// records that writers pass in, every field checked.

#include "core/host/SeqRecords.h"
#include "host/song/Song.h"

namespace lyra::host {

// Largest data block an event may carry (meta data, system exclusive).
constexpr DWORD kMaxEventData = 1u << 20;

// Whether an enumeration with this kind mask visits an item of this kind:
// the kind bits select; SEQMASK_ALL without kind bits selects every kind.
inline bool maskVisits(DWORD kind, DWORD mask, DWORD kindBits) {
    if ((mask & kindBits) == 0)
        return (mask & SEQMASK_ALL) != 0;
    return (kind & mask & kindBits) != 0;
}

// Each fills a zeroed record; on failure (task memory) the record is zeroed
// again and nothing is left allocated.
HRESULT fillTrackRecord(SEQTRACK& record, const Song& song, const Track& track);
HRESULT fillBlockRecord(SEQBLOCK& record, const Song& song, const Block& block, DWORD mask, bool milliseconds);
HRESULT fillEventRecord(SEQEVENT& record, const Song& song, const Track& track, const Block& block, const EventKey& key,
                        const Event& event, bool milliseconds);

// The payload of a written record (kind, data, channel, selection).
HRESULT payloadFromRecord(const SEQEVENT& record, Event& out);
// The record's time as ticks from the block's start.
HRESULT ticksFromRecord(const SEQEVENT& record, const Song& song, const Block& block, INT64& ticks);
// ModifyEvent: the event after taking the fields of fieldMask from record.
HRESULT mergeRecord(const Event& old, INT64 oldTime, const SEQEVENT& record, DWORD fieldMask, const Song& song,
                    const Block& block, Event& out, INT64& time);

} // namespace lyra::host
