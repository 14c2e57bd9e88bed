#pragma once
// One event of a block as the song keeps it, and the key that orders the
// events of a block (they are kept in an EventStore).

#include <compare>
#include <memory>

#include "core/host/SeqRecords.h"
#include "host/song/EventObject.h"

namespace lyra::host {

// Events of a block are ordered by time, then by handle: handles grow with
// every new event, so events at one time keep the order they were made in,
// and an event that comes back by undo takes its old place again.
struct EventKey {
    INT64 time;
    DWORD handle;
    friend auto operator<=>(const EventKey&, const EventKey&) = default;
};

// A channel byte that names no channel.
constexpr BYTE kNoChannel = 0xFF;

// The payload of an event. Kept small on purpose: with its key it is one
// 48-byte record of a block's store.
struct Event {
    DWORD kind = 0;
    DWORD value = 0; // note: duration in ticks; data kinds: length of bytes
    BYTE data1 = 0;  // note: key; channel kinds: data byte 1
    BYTE data2 = 0;  // note: velocity
    BYTE data3 = 0;  // note: note-off velocity
    BYTE channel = kNoChannel;
    bool selected = false;
    // note: the file ended it with a note-on of velocity 0, and so will an
    // export while its note-off velocity stays 64 (the file's style is kept).
    bool offAsNoteOn = false;
    std::unique_ptr<BYTE[]> bytes; // data kinds: the data block (meta: type byte first)
    // An object every read of the event hands out a reference to. Copies of
    // the event inside the host share it without taking COM references, so
    // the host's count of references handed out sees only the readers'.
    EventObject object;

    bool hasData() const { return (kind & SEQEV_DATAKINDS) != 0; }
    DWORD dataLength() const { return hasData() ? value : 0; }
    // A deep copy (the data block is copied, the object shared).
    Event clone() const;
    bool sameContent(const Event& other) const;
};

} // namespace lyra::host
