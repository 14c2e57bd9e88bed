#pragma once
// The MIDI files the host's benchmarks and the peers' read: format 1, a
// conductor track and eight part tracks of notes (each ended by a note-on of
// velocity 0, in running status), controllers and pitch bends, generated to
// a size so that every program reads the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lyra::bench {

inline void putVlq(std::vector<std::uint8_t>& out, std::uint32_t v) {
    std::uint8_t buf[4];
    int n = 0;
    buf[n++] = v & 0x7F;
    while (v >>= 7)
        buf[n++] = static_cast<std::uint8_t>(0x80 | (v & 0x7F));
    while (n)
        out.push_back(buf[--n]);
}

inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> s));
}

// About `bytes` long (a little more: whole bars).
inline std::vector<std::uint8_t> generateMidiFile(std::size_t bytes) {
    constexpr int kParts = 8;
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, kParts + 1, 0x01, 0xE0};
    auto track = [&](const std::vector<std::uint8_t>& data) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        put32(out, static_cast<std::uint32_t>(data.size()));
        out.insert(out.end(), data.begin(), data.end());
    };
    track({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08, 0x00, 0xFF, 0x2F,
           0x00});
    const std::size_t perPart = bytes / kParts;
    for (int p = 0; p < kParts; ++p) {
        std::vector<std::uint8_t> d;
        d.reserve(perPart + 64);
        const std::uint8_t ch = static_cast<std::uint8_t>(p);
        d.insert(d.end(), {0x00, 0xFF, 0x03, 0x04, 'P', 'a', 'r', static_cast<std::uint8_t>('1' + p)});
        d.insert(d.end(), {0x00, static_cast<std::uint8_t>(0xC0 | ch), static_cast<std::uint8_t>(p * 8)});
        std::uint32_t i = 0;
        while (d.size() < perPart) {
            const std::uint8_t key = static_cast<std::uint8_t>(36 + (i * 7 + p * 5) % 48);
            // A note with a bend in it and, every fourth, a controller.
            d.insert(d.end(),
                     {0x00, static_cast<std::uint8_t>(0x90 | ch), key, static_cast<std::uint8_t>(64 + i % 60)});
            putVlq(d, 30);
            d.insert(d.end(), {static_cast<std::uint8_t>(0xE0 | ch), static_cast<std::uint8_t>(i & 0x7F), 0x40});
            d.insert(d.end(), {0x1E, static_cast<std::uint8_t>(0x7F - (i & 0x7F)), 0x40}); // running status
            putVlq(d, 60);
            d.insert(d.end(), {static_cast<std::uint8_t>(0x90 | ch), key, 0x00});
            if (i % 4 == 0)
                d.insert(d.end(),
                         {0x00, static_cast<std::uint8_t>(0xB0 | ch), 0x0B, static_cast<std::uint8_t>(i & 0x7F)});
            ++i;
        }
        d.insert(d.end(), {0x00, 0xFF, 0x2F, 0x00});
        track(d);
    }
    return out;
}

// A plain pass over a file's events, counting them: the least any reader
// must do with the bytes (chunk headers, delta times, status and running
// status, lengths).
inline std::size_t tokenizeMidi(const std::vector<std::uint8_t>& f) {
    std::size_t events = 0, at = 14;
    auto vlq = [&](std::size_t& i) {
        std::uint32_t v = 0;
        for (int k = 0; k < 4 && i < f.size(); ++k) {
            const std::uint8_t b = f[i++];
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                break;
        }
        return v;
    };
    while (at + 8 <= f.size()) {
        const std::size_t length =
            std::size_t{f[at + 4]} << 24 | std::size_t{f[at + 5]} << 16 | std::size_t{f[at + 6]} << 8 | f[at + 7];
        std::size_t i = at + 8;
        const std::size_t end = std::min(f.size(), i + length);
        std::uint8_t running = 0;
        while (i < end) {
            vlq(i);
            if (i >= end)
                break;
            std::uint8_t s = f[i];
            if (s & 0x80)
                ++i;
            else
                s = running;
            ++events;
            if (s == 0xFF) {
                i += 1;
                const std::uint32_t n = vlq(i);
                i += n;
                running = 0;
            } else if (s == 0xF0 || s == 0xF7) {
                const std::uint32_t n = vlq(i);
                i += n;
                running = 0;
            } else {
                running = s;
                i += (s & 0xE0) == 0xC0 ? 1 : 2;
            }
        }
        at = at + 8 + length;
    }
    return events;
}

struct FileSize {
    const char* name;
    std::size_t bytes;
};
inline constexpr FileSize kFileSizes[] = {
    {"50KB", 50'000}, {"2MB", 2'000'000}, {"11MB", 11'000'000}, {"100MB", 100'000'000}};

} // namespace lyra::bench
