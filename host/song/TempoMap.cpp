/*
 * Converts between ticks, real time and bar positions using two lists of segments sorted by tick,
 * one for tempo and one for meter. Each segment stores its start in both units, so a conversion
 * finds the segment in force and works out only the distance from its start. The add functions
 * compute a new segment's start from the segments already there, so changes must be added in time
 * order.
 */
#include "host/song/TempoMap.h"

#include <algorithm>
#include <cassert>

namespace lyra::host {

namespace {
using Wide = __int128;

// Division rounding half away from zero.
INT64 divRound(Wide num, Wide den) {
    assert(den > 0);
    if (num >= 0)
        return static_cast<INT64>((num + den / 2) / den);
    return -static_cast<INT64>((-num + den / 2) / den);
}

// Floor division, so that positions before a segment's start still land in
// the right bar.
INT64 floorDiv(INT64 a, INT64 b) {
    // C++ division truncates towards zero: -1 / 4 is 0, which the step below corrects to -1.
    INT64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}
} // namespace

// A segment at tick 0 is present in both lists from the start, so back() and front() are valid
// everywhere below.
TempoMap::TempoMap(DWORD ticksPerQuarter) : tpq_(ticksPerQuarter ? ticksPerQuarter : 480) {
    tempos_.push_back({0, 0, kDefaultTempo});
    meters_.push_back({0, 0, tpq_, 4});
}

void TempoMap::addTempo(INT64 tick, DWORD tempo) {
    // A zero tempo must stay out, because the way back from time to ticks divides by it.
    if (tempo == 0 || tick < 0)
        return;
    assert(tick >= tempos_.back().tick);
    if (tick == tempos_.back().tick) {
        tempos_.back().tempo = tempo;
        return;
    }
    // Measured with the tempos in force before this change. At 480 ticks a quarter and the default
    // tempo, a change at tick 960 starts at 1000000 microseconds.
    const INT64 us = ticksToMicroseconds(tick);
    tempos_.push_back({tick, us, tempo});
}

void TempoMap::addTimeSignature(INT64 tick, int numerator, int denominatorPower) {
    if (numerator < 1 || denominatorPower < 0 || denominatorPower > 10 || tick < 0)
        return;
    // With 480 ticks a quarter and power 3, a beat is 1920 >> 3 = 240 ticks. A coarse timebase can
    // reach 0, as with 24 ticks and power 7; such a meter is ignored, since beat lengths are used
    // as divisors.
    const INT64 beatTicks = (INT64{tpq_} * 4) >> denominatorPower;
    if (beatTicks <= 0)
        return;
    MeterSegment& last = meters_.back();
    assert(tick >= last.tick);
    if (tick == last.tick) {
        last.beatTicks = beatTicks;
        last.beatsPerBar = numerator;
        return;
    }
    const INT64 barTicks = last.beatTicks * last.beatsPerBar;
    // A partial bar before the change still counts as a bar.
    const INT64 bars = (tick - last.tick + barTicks - 1) / barTicks;
    meters_.push_back({tick, last.bar + bars, beatTicks, numerator});
}

const TempoMap::TempoSegment& TempoMap::tempoSegmentAtTick(INT64 tick) const {
    auto it = std::upper_bound(tempos_.begin(), tempos_.end(), tick,
                               [](INT64 t, const TempoSegment& s) { return t < s.tick; });
    // Picks the last segment starting at or before the tick. Ticks before 0 use the first segment,
    // extended backwards.
    return it == tempos_.begin() ? tempos_.front() : *(it - 1);
}

const TempoMap::MeterSegment& TempoMap::meterSegmentAtTick(INT64 tick) const {
    auto it = std::upper_bound(meters_.begin(), meters_.end(), tick,
                               [](INT64 t, const MeterSegment& s) { return t < s.tick; });
    return it == meters_.begin() ? meters_.front() : *(it - 1);
}

INT64 TempoMap::ticksToMicroseconds(INT64 ticks) const {
    const TempoSegment& s = tempoSegmentAtTick(ticks);
    return s.microseconds + divRound(Wide{ticks - s.tick} * s.tempo, tpq_);
}

INT64 TempoMap::microsecondsToTicks(INT64 us) const {
    auto it = std::upper_bound(tempos_.begin(), tempos_.end(), us,
                               [](INT64 t, const TempoSegment& s) { return t < s.microseconds; });
    const TempoSegment& s = it == tempos_.begin() ? tempos_.front() : *(it - 1);
    return s.tick + divRound(Wide{us - s.microseconds} * tpq_, s.tempo);
}

INT64 TempoMap::ticksToMilliseconds(INT64 ticks) const {
    const TempoSegment& s = tempoSegmentAtTick(ticks);
    // Rounds once, from the full fraction. Going through whole microseconds could turn 499.6 into
    // 500 and then into 1 ms instead of 0.
    return divRound(Wide{s.microseconds} * tpq_ + Wide{ticks - s.tick} * s.tempo, Wide{tpq_} * 1000);
}

INT64 TempoMap::millisecondsToTicks(INT64 ms) const {
    const Wide us = Wide{ms} * 1000;
    auto it = std::upper_bound(tempos_.begin(), tempos_.end(), us,
                               [](Wide t, const TempoSegment& s) { return t < s.microseconds; });
    const TempoSegment& s = it == tempos_.begin() ? tempos_.front() : *(it - 1);
    return s.tick + divRound((us - s.microseconds) * tpq_, s.tempo);
}

DWORD TempoMap::tempoAt(INT64 tick) const { return tempoSegmentAtTick(tick).tempo; }

INT64 TempoMap::positionToTicks(INT64 bar, INT64 beat, INT64 tick) const {
    const INT64 bar0 = bar - 1;
    auto it = std::upper_bound(meters_.begin(), meters_.end(), bar0,
                               [](INT64 b, const MeterSegment& s) { return b < s.bar; });
    const MeterSegment& s = it == meters_.begin() ? meters_.front() : *(it - 1);
    // In 4/4 at 480 ticks, bar 3, beat 2, tick 10 gives 3840 + 480 + 10 = 4330.
    return s.tick + (bar0 - s.bar) * s.beatsPerBar * s.beatTicks + (beat - 1) * s.beatTicks + tick;
}

MusicalPosition TempoMap::ticksToPosition(INT64 ticks) const {
    const MeterSegment& s = meterSegmentAtTick(ticks);
    const INT64 barTicks = s.beatTicks * s.beatsPerBar;
    const INT64 offset = ticks - s.tick;
    // Flooring keeps rest within 0 to barTicks - 1. In 4/4 at 480, tick -1 becomes bar 0, beat 4,
    // tick 479.
    const INT64 bars = floorDiv(offset, barTicks);
    const INT64 rest = offset - bars * barTicks;
    return {s.bar + bars + 1, rest / s.beatTicks + 1, rest % s.beatTicks};
}

} // namespace lyra::host
