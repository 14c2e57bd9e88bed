#pragma once
// A track: kind, name, channel, the player's DWORD and its blocks in order.

#include <memory>
#include <string>
#include <vector>

#include "host/song/Block.h"

namespace lyra::host {

struct TrackProps {
    DWORD kind = SEQKIND_MIDI;
    std::u16string name;
    BYTE channel = kNoChannel; // 0..15 or kNoChannel
    DWORD playerData = 0;
    friend bool operator==(const TrackProps&, const TrackProps&) = default;
};

struct Track {
    Track(DWORD handle, TrackProps props) : handle(handle), props(std::move(props)) {}
    DWORD handle;
    TrackProps props;
    // Where a file had the track's name: before this event (0: first), at
    // this tick; a file written from the track puts it there again.
    DWORD nameBefore = 0;
    INT64 nameTick = 0;
    std::vector<std::unique_ptr<Block>> blocks;
};

} // namespace lyra::host
