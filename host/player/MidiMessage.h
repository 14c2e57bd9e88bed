#pragma once
// A short MIDI channel message as the player sends it to its outputs.

#include <string>

#include "platform/win32/WinTypes.h"

namespace lyra::host {

struct MidiMessage {
    BYTE status = 0; // 0x80..0xEF
    BYTE data1 = 0;
    BYTE data2 = 0;

    BYTE channel() const { return status & 0x0F; }
    BYTE type() const { return status & 0xF0; }
    // The number of data bytes the message type has (1 or 2).
    int dataBytes() const;
    bool isNoteOn() const { return type() == 0x90 && data2 > 0; }
    bool isNoteOff() const { return type() == 0x80 || (type() == 0x90 && data2 == 0); }
    friend bool operator==(const MidiMessage&, const MidiMessage&) = default;
};

// "90 3C 64" and the like, for logs and test messages.
std::string toString(const MidiMessage& message);

} // namespace lyra::host
