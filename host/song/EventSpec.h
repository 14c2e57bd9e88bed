#pragma once
// An event as the host's own code and tests describe it, with helpers for
// the common kinds. Time is in ticks relative to the block's start.

#include <vector>

#include "host/song/Event.h"

namespace lyra::host {

struct EventSpec {
    DWORD kind = SEQEV_NOTE;
    INT64 time = 0;
    DWORD channel = SEQCHANNEL_NONE; // 0..15, or SEQCHANNEL_NONE
    BYTE data1 = 0;
    BYTE data2 = 0;
    BYTE data3 = 0;
    DWORD duration = 0;     // notes
    std::vector<BYTE> data; // data kinds (meta: type byte first)
    bool selected = false;
    // The event carries an object reference that every read hands out.
    bool withObject = false;

    static EventSpec note(INT64 time, BYTE key, BYTE velocity, DWORD duration, DWORD channel = 0);
    static EventSpec control(INT64 time, BYTE controller, BYTE value, DWORD channel = 0);
    // value 0..16383, centre 8192.
    static EventSpec pitchBend(INT64 time, int value, DWORD channel = 0);
    static EventSpec program(INT64 time, BYTE program, DWORD channel = 0);
    static EventSpec meta(INT64 time, BYTE type, std::vector<BYTE> bytes);
    static EventSpec tempo(INT64 time, DWORD microsecondsPerQuarter);
    static EventSpec timeSignature(INT64 time, BYTE numerator, BYTE denominatorPower);
    static EventSpec system(INT64 time, std::vector<BYTE> bytes);

    // The payload (without the object, which the host makes).
    Event toEvent() const;
    static EventSpec fromEvent(INT64 time, const Event& event);
};

} // namespace lyra::host
