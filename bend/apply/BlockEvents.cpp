/*
 * Converts host event records into plain copies that stay valid after the host's memory is
 * released. ReadBlockEvents reuses one record for the whole walk, so each event goes through
 * ToBlockEvent and is discarded before the next read overwrites it.
 */
#include "bend/apply/BlockEvents.h"

#include <cstring>

#include "core/access/EventRecord.h"
#include "core/doc/COMPSDoc.h"

namespace slurline {

namespace {

// A note carried in a data block: byte 0 is 0, then key, velocity, and the
// duration as a little-endian 32-bit value at offset 4.
constexpr DWORD kNoteDataLength = 9;

} // namespace

BlockEvent ToBlockEvent(DWORD handle, const SEQEVENT& r) {
    BlockEvent e{};
    e.handle = handle;
    e.kind = r.kind;
    e.flags = r.flags;
    e.time = static_cast<LONG>(r.time);
    if (r.kind == SEQEV_NOTE) {
        e.note = true;
        e.key = r.u44.bytes.key;
        e.velocity = r.u44.bytes.velocity;
        e.duration = r.u40.duration;
    } else if (r.kind == SEQEV_NOTEDATA) {
        const BYTE* d = r.u44.data;
        // Pointer and length are checked before any byte is read; a block that fails stays a
        // non-note with its fields zero.
        if (d && r.u40.dataLength >= kNoteDataLength && d[0] == 0) {
            e.note = true;
            e.key = d[1];
            e.velocity = d[2];
            // Bytes E0 01 00 00 give 0xE0 + 0x100 = 480 ticks.
            e.duration = static_cast<DWORD>(d[4]) | (static_cast<DWORD>(d[5]) << 8) | (static_cast<DWORD>(d[6]) << 16) |
                         (static_cast<DWORD>(d[7]) << 24);
        }
    } else if ((r.kind & SEQEV_DATAKINDS) == 0) {
        // Data kinds are kept out because their u44 holds a pointer, not these bytes.
        e.data[0] = r.u44.bytes.key;
        e.data[1] = r.u44.bytes.velocity;
        e.data[2] = r.u44.bytes.offVelocity;
    }
    if (e.note) {
        e.data[0] = e.key;
        e.data[1] = e.velocity;
    }
    return e;
}

BOOL ReadBlockEvents(COMPSDoc& doc, DWORD track, DWORD block, std::vector<BlockEvent>* events) {
    events->clear();
    SEQEVENT record;
    DWORD handle = 0;
    DWORD cursor = 0;
    if (!doc.FindFirstEvent(track, block, &handle, &record, &cursor, SEQMASK_EVENTS)) {
        lyra::discardEvent(record);
        return FALSE;
    }
    // A successful read with handle 0 yields TRUE and an empty list.
    while (handle != 0) {
        events->push_back(ToBlockEvent(handle, record));
        lyra::discardEvent(record);
        // A zero cursor marks the event just copied as the last.
        if (cursor == 0)
            break;
        if (!doc.FindNextEvent(track, block, &handle, &record, &cursor, SEQMASK_EVENTS)) {
            lyra::discardEvent(record);
            break;
        }
    }
    lyra::discardEvent(record);
    return TRUE;
}

} // namespace slurline
