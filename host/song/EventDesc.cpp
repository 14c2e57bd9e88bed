/*
 * Builds event descriptions and converts them to and from the payload a block stores. The helpers
 * fill in one kind each, with tempo and timeSignature going through meta. toEvent folds duration
 * and data length into the single value field, and fromEvent uses the kind to tell them apart
 * again. Time is not part of the payload, so fromEvent has to be given it.
 */
#include "host/song/EventDesc.h"

#include <algorithm>
#include <cstring>

namespace lyra::host {

namespace {
// A channel above 15 becomes kNoChannel, which fromEvent turns into SEQCHANNEL_NONE.
BYTE channelByte(DWORD channel) { return channel <= 15 ? static_cast<BYTE>(channel) : kNoChannel; }
} // namespace

EventDesc EventDesc::note(INT64 time, BYTE key, BYTE velocity, DWORD duration, DWORD channel) {
    EventDesc e;
    e.kind = SEQEV_NOTE;
    e.time = time;
    e.data1 = key;
    e.data2 = velocity;
    // At 64 the note can still be exported with its offAsNoteOn style.
    e.data3 = 64;
    e.duration = duration;
    e.channel = channel;
    return e;
}

EventDesc EventDesc::control(INT64 time, BYTE controller, BYTE value, DWORD channel) {
    EventDesc e;
    e.kind = SEQEV_CONTROL;
    e.time = time;
    e.data1 = controller;
    e.data2 = value;
    e.channel = channel;
    return e;
}

EventDesc EventDesc::pitchBend(INT64 time, int value, DWORD channel) {
    // Clamping keeps the value within the 14 bits split below: 8192 gives data1 0 and data2 64,
    // and 20000 is taken as 16383.
    value = std::clamp(value, 0, 16383);
    EventDesc e;
    e.kind = SEQEV_PITCHBEND;
    e.time = time;
    e.data1 = static_cast<BYTE>(value & 0x7F);
    e.data2 = static_cast<BYTE>(value >> 7);
    e.channel = channel;
    return e;
}

EventDesc EventDesc::program(INT64 time, BYTE program, DWORD channel) {
    EventDesc e;
    e.kind = SEQEV_PROGRAM;
    e.time = time;
    e.data1 = program;
    e.channel = channel;
    return e;
}

EventDesc EventDesc::meta(INT64 time, BYTE type, std::vector<BYTE> bytes) {
    EventDesc e;
    e.kind = SEQEV_META;
    e.time = time;
    e.data.reserve(bytes.size() + 1);
    e.data.push_back(type);
    e.data.insert(e.data.end(), bytes.begin(), bytes.end());
    return e;
}

EventDesc EventDesc::tempo(INT64 time, DWORD us) {
    // Three bytes, highest first: 500000 is 0x07A120 and gives 07 A1 20. Bits above the 24th are
    // lost.
    return meta(time, 0x51, {static_cast<BYTE>(us >> 16), static_cast<BYTE>(us >> 8), static_cast<BYTE>(us)});
}

EventDesc EventDesc::timeSignature(INT64 time, BYTE numerator, BYTE denominatorPower) {
    // The denominator is given as a power of two, so 6/8 is passed as 6 and 3.
    return meta(time, 0x58, {numerator, denominatorPower, 24, 8});
}

EventDesc EventDesc::system(INT64 time, std::vector<BYTE> bytes) {
    EventDesc e;
    e.kind = SEQEV_SYSTEM;
    e.time = time;
    e.data = std::move(bytes);
    return e;
}

Event EventDesc::toEvent() const {
    Event e;
    e.kind = kind;
    e.channel = channelByte(channel);
    e.selected = selected;
    e.offAsNoteOn = kind == SEQEV_NOTE && offAsNoteOn;
    // Data kinds leave data1 to data3 at 0, whatever the description holds.
    if (kind & SEQEV_DATAKINDS) {
        e.value = static_cast<DWORD>(data.size());
        if (!data.empty()) {
            e.bytes = std::make_unique<BYTE[]>(data.size());
            std::memcpy(e.bytes.get(), data.data(), data.size());
        }
    } else {
        e.data1 = data1;
        e.data2 = data2;
        e.data3 = data3;
        e.value = kind == SEQEV_NOTE ? duration : 0;
    }
    return e;
}

EventDesc EventDesc::fromEvent(INT64 time, const Event& ev) {
    EventDesc s;
    s.kind = ev.kind;
    s.time = time;
    s.channel = ev.channel == kNoChannel ? SEQCHANNEL_NONE : ev.channel;
    s.data1 = ev.data1;
    s.data2 = ev.data2;
    s.data3 = ev.data3;
    s.duration = ev.kind == SEQEV_NOTE ? ev.value : 0;
    // A data event with a nonzero value must have its bytes, as they are read unchecked.
    if (ev.hasData() && ev.value)
        s.data.assign(ev.bytes.get(), ev.bytes.get() + ev.value);
    s.selected = ev.selected;
    s.offAsNoteOn = ev.offAsNoteOn;
    // Only the fact that there is an object is kept, so toEvent cannot bring it back.
    s.withObject = static_cast<bool>(ev.object);
    return s;
}

} // namespace lyra::host
