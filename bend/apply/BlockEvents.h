#pragma once
// The events of one block as the pitch-bend logic needs them: read once, in
// event order, each record discarded as soon as it is copied, so that the
// operations can walk, count and delete without holding host records.

#include <vector>

#include "core/host/SeqRecords.h"

class COMPSDoc;

namespace slurline {

struct BlockEvent {
    DWORD handle;
    DWORD kind;
    DWORD flags;
    LONG time; // ticks from the block's start
    BYTE data[3];
    DWORD duration;
    // A note: kind 0x40, or a note carried in a data block of at least nine
    // bytes that starts with 0 (key, velocity and duration taken from it).
    bool note;
    BYTE key;
    BYTE velocity;

    int BendValue() const { return data[1] * 128 + data[0]; }
    LONG End() const { return static_cast<LONG>(time + static_cast<long long>(duration)); }
};

// Every event of the block, in event order. A failed read ends the walk
// there; FALSE only when not even the first read could be made.
BOOL ReadBlockEvents(COMPSDoc& doc, DWORD track, DWORD block, std::vector<BlockEvent>* events);

// Copies what the pitch-bend logic uses of a host record, notes carried in
// data blocks decoded; the record is not changed.
BlockEvent ToBlockEvent(DWORD handle, const SEQEVENT& record);

} // namespace slurline
