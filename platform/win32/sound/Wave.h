#pragma once
// A PCM WAVE file's samples, read with every length checked against the file.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace lyra {

struct Wave {
    unsigned channels = 0;
    unsigned sampleRate = 0;
    unsigned bitsPerSample = 0; // 8 (unsigned) or 16 (signed little-endian)
    std::vector<std::uint8_t> samples;
    // Length in milliseconds.
    std::uint64_t duration() const;
};

// The RIFF "WAVE" form with a PCM "fmt " chunk and a "data" chunk; nothing
// for anything else (other encodings, truncated or inconsistent chunks).
std::optional<Wave> parseWave(std::span<const std::uint8_t> bytes);

} // namespace lyra
