#pragma once
// Where the player's messages go. Outputs are called from the user-interface
// thread and the transport thread; each is safe for both.

#include "host/player/MidiMessage.h"

namespace lyra::host {

class PlayerOutput {
public:
    virtual ~PlayerOutput() = default;
    virtual void send(const MidiMessage& message) = 0;
};

} // namespace lyra::host
