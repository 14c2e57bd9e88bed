#pragma once
// Tempo and time signatures of a song, as the conductor track's meta events
// (Standard MIDI File types 0x51 and 0x58) set them: converts ticks to real
// time and bar:beat:tick positions to ticks and back.

#include <vector>

#include "host/song/Event.h"

namespace lyra::host {

struct MusicalPosition {
    INT64 bar;  // from 1
    INT64 beat; // from 1
    INT64 tick;
};

class TempoMap {
public:
    static constexpr DWORD kDefaultTempo = 500000; // microseconds a quarter: 120 a minute

    explicit TempoMap(DWORD ticksPerQuarter = 480);
    // Changes must come in time order; a later change at the same tick wins.
    void addTempo(INT64 tick, DWORD microsecondsPerQuarter);
    void addTimeSignature(INT64 tick, int numerator, int denominatorPower);

    DWORD ticksPerQuarter() const { return tpq_; }
    INT64 ticksToMicroseconds(INT64 ticks) const;
    INT64 microsecondsToTicks(INT64 microseconds) const;
    // Rounded to the nearest millisecond or tick.
    INT64 ticksToMilliseconds(INT64 ticks) const;
    INT64 millisecondsToTicks(INT64 milliseconds) const;
    DWORD tempoAt(INT64 tick) const;

    // A time signature that starts inside a bar starts a new bar there.
    INT64 positionToTicks(INT64 bar, INT64 beat, INT64 tick) const;
    MusicalPosition ticksToPosition(INT64 ticks) const;

private:
    struct TempoSegment {
        INT64 tick;
        INT64 microseconds; // at tick
        DWORD tempo;
    };
    struct MeterSegment {
        INT64 tick;
        INT64 bar; // 0-based bar at tick
        INT64 beatTicks;
        INT64 beatsPerBar;
    };
    const TempoSegment& tempoSegmentAtTick(INT64 tick) const;
    const MeterSegment& meterSegmentAtTick(INT64 tick) const;

    DWORD tpq_;
    std::vector<TempoSegment> tempos_;
    std::vector<MeterSegment> meters_;
};

} // namespace lyra::host
