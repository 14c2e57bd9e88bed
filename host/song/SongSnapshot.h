#pragma once
// A plain copy of a song's content for comparing two songs: before and after
// an undo, a song and its round trip through a file. Handles are part of the
// snapshot only when asked for, since a file round trip gives new ones.

#include <string>
#include <vector>

#include "host/song/EventDesc.h"
#include "host/song/Song.h"

namespace lyra::host {

struct SongSnapshot {
    struct EventItem {
        DWORD handle;
        EventDesc event;
        const void* object; // identity only
        friend bool operator==(const EventItem& a, const EventItem& b) {
            return a.handle == b.handle && a.object == b.object && a.event.kind == b.event.kind &&
                   a.event.time == b.event.time && a.event.channel == b.event.channel &&
                   a.event.data1 == b.event.data1 && a.event.data2 == b.event.data2 && a.event.data3 == b.event.data3 &&
                   a.event.duration == b.event.duration && a.event.data == b.event.data &&
                   a.event.selected == b.event.selected && a.event.offAsNoteOn == b.event.offAsNoteOn;
        }
    };
    struct BlockItem {
        DWORD handle;
        BlockProps props;
        std::vector<EventItem> events;
        friend bool operator==(const BlockItem&, const BlockItem&) = default;
    };
    struct TrackItem {
        DWORD handle;
        TrackProps props;
        std::vector<BlockItem> blocks;
        friend bool operator==(const TrackItem&, const TrackItem&) = default;
    };
    DWORD ticksPerQuarter = 0;
    std::vector<TrackItem> tracks;
    friend bool operator==(const SongSnapshot&, const SongSnapshot&) = default;
};

// withHandles false: every handle is 0 and event objects are left out, so
// songs with the same content compare equal.
SongSnapshot snapshot(const Song& song, bool withHandles = true);
// The first difference in words, or "" when there is none.
std::string describeDifference(const SongSnapshot& a, const SongSnapshot& b);

} // namespace lyra::host
