#pragma once
// Curve files for the tests, built from their track bytes, and a scratch
// folder for files the tests write.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ScratchDir.h"

namespace bendtest {

using Bytes = std::vector<std::uint8_t>;

inline void putWord(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v >> 8));
    b.push_back(static_cast<std::uint8_t>(v));
}
inline void putDword(Bytes& b, std::uint32_t v) {
    putWord(b, v >> 16);
    putWord(b, v & 0xFFFF);
}

// A Standard MIDI File: the 14-byte header chunk and one track chunk holding
// track (its declared length is track's size unless given).
inline Bytes smf(unsigned division, const Bytes& track, unsigned format = 0, unsigned tracks = 1,
                 std::int64_t declaredLength = -1) {
    Bytes b = {'M', 'T', 'h', 'd'};
    putDword(b, 6);
    putWord(b, format);
    putWord(b, tracks);
    putWord(b, division);
    b.insert(b.end(), {'M', 'T', 'r', 'k'});
    putDword(b, declaredLength < 0 ? static_cast<std::uint32_t>(track.size())
                                   : static_cast<std::uint32_t>(declaredLength));
    b.insert(b.end(), track.begin(), track.end());
    return b;
}

using lyra::test::ScratchDir;

inline void writeFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace bendtest
