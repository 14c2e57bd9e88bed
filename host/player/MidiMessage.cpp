/*
 * Classifies a message by the high nibble of its status byte, which gives the data byte count that
 * the text form prints by.
 */
#include "host/player/MidiMessage.h"

#include <cstdio>

namespace lyra::host {

int MidiMessage::dataBytes() const {
    const BYTE t = type();
    // Program change (C0) and channel pressure (D0) carry one data byte, so status C1 with data 05
    // prints as "C1 05".
    return t == 0xC0 || t == 0xD0 ? 1 : 2;
}

std::string toString(const MidiMessage& m) {
    char text[16];
    if (m.dataBytes() == 1)
        std::snprintf(text, sizeof text, "%02X %02X", m.status, m.data1);
    else
        std::snprintf(text, sizeof text, "%02X %02X %02X", m.status, m.data1, m.data2);
    return text;
}

} // namespace lyra::host
