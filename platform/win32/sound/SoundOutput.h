#pragma once
// Where PlaySound's samples go: the ALSA default device (in a build without
// ALSA, an output that never starts), or an output a test puts in place.

#include <memory>

#include "platform/win32/sound/Wave.h"

namespace lyra {

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts playing (returns at once); false when the device refuses.
    virtual bool start(const Wave& wave, bool loop) = 0;
    virtual void stop() = 0;
    virtual bool playing() const = 0;
};

std::unique_ptr<SoundOutput> makeAlsaOutput();
// Null: the ALSA output again.
void setSoundOutput(std::unique_ptr<SoundOutput> output);

} // namespace lyra
