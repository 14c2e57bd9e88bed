#pragma once
// An event as the host's own code and tests describe it, with helpers for
// the common kinds. Time is in ticks relative to the block's start.

#include <vector>

#include "host/song/Event.h"

namespace lyra::host {

struct EventDesc {
    DWORD kind = SEQEV_NOTE;
    INT64 time = 0;
    DWORD channel = SEQCHANNEL_NONE; // 0..15, or SEQCHANNEL_NONE
    BYTE data1 = 0;
    BYTE data2 = 0;
    BYTE data3 = 0;
    DWORD duration = 0;     // notes
    std::vector<BYTE> data; // data kinds (meta: type byte first)
    bool selected = false;
    bool offAsNoteOn = false; // notes: ended by a note-on of velocity 0 in a file
    // The event carries an object reference that every read hands out.
    bool withObject = false;

    static EventDesc note(INT64 time, BYTE key, BYTE velocity, DWORD duration, DWORD channel = 0);
    static EventDesc control(INT64 time, BYTE controller, BYTE value, DWORD channel = 0);
    // value 0..16383, centre 8192.
    static EventDesc pitchBend(INT64 time, int value, DWORD channel = 0);
    static EventDesc program(INT64 time, BYTE program, DWORD channel = 0);
    static EventDesc meta(INT64 time, BYTE type, std::vector<BYTE> bytes);
    static EventDesc tempo(INT64 time, DWORD microsecondsPerQuarter);
    static EventDesc timeSignature(INT64 time, BYTE numerator, BYTE denominatorPower);
    static EventDesc system(INT64 time, std::vector<BYTE> bytes);

    // The payload (without the object, which the host makes).
    Event toEvent() const;
    static EventDesc fromEvent(INT64 time, const Event& event);
};

} // namespace lyra::host
