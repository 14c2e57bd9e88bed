/*
 * Copies and compares event payloads. A clone gets its own data block, so either event can change
 * or go without the other, while comparison looks at the block's bytes but at the object's
 * identity.
 */
#include "host/song/Event.h"

#include <cstring>

namespace lyra::host {

Event Event::clone() const {
    Event e;
    e.kind = kind;
    e.value = value;
    e.data1 = data1;
    e.data2 = data2;
    e.data3 = data3;
    e.channel = channel;
    e.selected = selected;
    e.offAsNoteOn = offAsNoteOn;
    // A note's value is its duration, so value counts as a length only when there are bytes.
    if (bytes && value) {
        e.bytes = std::make_unique<BYTE[]>(value);
        std::memcpy(e.bytes.get(), bytes.get(), value);
    }
    e.object = object;
    return e;
}

bool Event::sameContent(const Event& o) const {
    if (kind != o.kind || value != o.value || data1 != o.data1 || data2 != o.data2 || data3 != o.data3 ||
        channel != o.channel || selected != o.selected || offAsNoteOn != o.offAsNoteOn ||
        object.get() != o.object.get())
        return false;
    // Kind and value already match, so one length serves both blocks.
    const DWORD n = dataLength();
    return n == 0 || (bytes && o.bytes && std::memcmp(bytes.get(), o.bytes.get(), n) == 0);
}

} // namespace lyra::host
