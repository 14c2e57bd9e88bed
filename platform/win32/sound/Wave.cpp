/*
 * Reads a RIFF WAVE file from memory into its format fields and raw sample bytes. parseWave walks
 * the chunks in whatever order they come, skips unknown ones, and judges the format only after the
 * walk. The small readers do no bounds checks; parseWave makes sure the bytes are there first.
 */
#include "platform/win32/sound/Wave.h"

#include <cstring>

namespace lyra {

namespace {

// Built byte by byte, so host byte order and alignment do not matter: 44 AC 00 00 gives 44100.
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
           (std::uint32_t{b[at + 3]} << 24);
}
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
bool tag(std::span<const std::uint8_t> b, std::size_t at, const char* name) {
    return std::memcmp(&b[at], name, 4) == 0;
}

} // namespace

std::uint64_t Wave::duration() const {
    const std::uint64_t frame = std::uint64_t{channels} * (bitsPerSample / 8);
    if (!frame || !sampleRate)
        return 0;
    // 176400 bytes of 16-bit stereo at 44100 Hz are 44100 frames, so 1000 ms.
    return samples.size() / frame * 1000 / sampleRate;
}

std::optional<Wave> parseWave(std::span<const std::uint8_t> b) {
    if (b.size() < 12 || !tag(b, 0, "RIFF") || !tag(b, 8, "WAVE"))
        return std::nullopt;
    Wave wave;
    bool haveFormat = false, haveData = false;
    std::size_t at = 12;
    // Chunks: four-character id, 32-bit length, data padded to even length.
    while (at + 8 <= b.size()) {
        const std::uint32_t length = u32(b, at + 4);
        const std::size_t body = at + 8;
        // The loop condition keeps body within the file, so this subtraction cannot wrap.
        if (length > b.size() - body)
            return std::nullopt;
        if (tag(b, at, "fmt ")) {
            if (length < 16 || u16(b, body) != 1) // 1: PCM
                return std::nullopt;
            wave.channels = u16(b, body + 2);
            wave.sampleRate = u32(b, body + 4);
            wave.bitsPerSample = u16(b, body + 14);
            haveFormat = true;
        } else if (tag(b, at, "data")) {
            wave.samples.assign(b.begin() + static_cast<std::ptrdiff_t>(body),
                                b.begin() + static_cast<std::ptrdiff_t>(body + length));
            haveData = true;
        }
        // A chunk of length 5 takes 6 bytes; a missing final pad byte just ends the loop.
        at = body + length + (length & 1);
    }
    if (!haveFormat || !haveData || wave.channels < 1 || wave.channels > 8 || wave.sampleRate < 1000 ||
        wave.sampleRate > 384000 || (wave.bitsPerSample != 8 && wave.bitsPerSample != 16))
        return std::nullopt;
    const std::size_t frame = wave.channels * (wave.bitsPerSample / 8);
    // With 4-byte frames, 10 bytes become 8.
    wave.samples.resize(wave.samples.size() / frame * frame); // whole frames only
    return wave;
}

} // namespace lyra
