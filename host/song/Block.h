#pragma once
// A block: a span of a track holding events in time order. Event times are
// relative to the block's start.

#include <memory>
#include <string>

#include "host/song/EventStore.h"

namespace lyra::host {

struct BlockProps {
    DWORD kind = SEQKIND_MIDI;
    INT64 start = 0; // ticks
    INT64 end = 0;   // ticks
    std::u16string name;
    friend bool operator==(const BlockProps&, const BlockProps&) = default;
};

struct Block {
    Block(DWORD handle, BlockProps props) : handle(handle), props(std::move(props)) {}
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    DWORD handle;
    DWORD track = 0; // the handle of the track that holds it
    BlockProps props;
    EventStore events;
};

} // namespace lyra::host
