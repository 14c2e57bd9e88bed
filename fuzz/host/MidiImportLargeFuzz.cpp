// The MIDI importer on large, dense files under a memory bound: a few input
// bytes stand for a file of up to 16 MiB, so every run reaches sizes that
// plain fuzz inputs never do.
//
// Input: one byte of track count (1 to 16), two bytes of repeats (1 to
// 65,536), then event bytes. Each track holds the event bytes repeated, then
// an end of track. Whatever the importer does, what it keeps afterwards (the
// song) is bounded by the file's size; a refusal says why. Run under
// libFuzzer's -malloc_limit_mb and -rss_limit_mb (scripts/fuzz.sh does) a
// single huge allocation or a peak beyond the limit fails the run too.

#include <sanitizer/allocator_interface.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "host/midi/MidiImport.h"

namespace {

constexpr std::size_t kMaxFile = 16 * 1024 * 1024;
// What the song may keep per byte of file, and besides.
constexpr std::size_t kBytesPerFileByte = 64;
constexpr std::size_t kFixedBytes = 4 * 1024 * 1024;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lyra::host;
    if (size < 4)
        return 0;
    const unsigned tracks = (data[0] & 15) + 1u;
    const std::size_t repeats = ((std::size_t{data[1]} << 8) | data[2]) + 1;
    const std::uint8_t* events = data + 3;
    const std::size_t eventBytes = size - 3;
    const std::size_t trackBytes = std::min(eventBytes * repeats, kMaxFile / tracks) / eventBytes * eventBytes;

    std::vector<std::uint8_t> file = {'M',  'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, static_cast<std::uint8_t>(tracks),
                                      0x01, 0xE0};
    file.reserve(14 + tracks * (trackBytes + 12));
    for (unsigned t = 0; t < tracks; ++t) {
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        put32(file, static_cast<std::uint32_t>(trackBytes + 4));
        for (std::size_t at = 0; at < trackBytes; at += eventBytes)
            file.insert(file.end(), events, events + eventBytes);
        file.insert(file.end(), {0x00, 0xFF, 0x2F, 0x00});
    }

    const std::size_t before = __sanitizer_get_current_allocated_bytes();
    MidiImportResult r = importMidi(std::span<const BYTE>(file.data(), file.size()));
    if (!r.song) {
        if (r.error.empty() || r.errorOffset > file.size())
            std::abort(); // every refusal says why and where
        return 0;
    }
    const std::size_t after = __sanitizer_get_current_allocated_bytes();
    if (after > before && after - before > kBytesPerFileByte * file.size() + kFixedBytes)
        std::abort(); // the song keeps more than its file can justify
    return 0;
}
