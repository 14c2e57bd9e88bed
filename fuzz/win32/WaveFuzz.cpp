// Feeds arbitrary bytes to the WAVE reader behind PlaySound. Whatever it
// accepts must be a format the player can play, with samples that lie inside
// the bytes it was given.
#include <cstdint>
#include <cstdlib>

#include "platform/win32/sound/Wave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto wave = lyra::parseWave({data, size});
    if (!wave)
        return 0;
    if (wave->samples.size() > size || wave->channels == 0 || wave->sampleRate == 0 ||
        (wave->bitsPerSample != 8 && wave->bitsPerSample != 16))
        std::abort();
    return 0;
}
