#pragma once
// Lays out an element tree as a version 3 compound file: 512-byte sectors,
// FAT sectors first (listed in the header and, past 109 of them, in DIFAT
// sectors), then the directory, the mini FAT, the mini stream and the
// streams of 4096 bytes and more, each in consecutive sectors. Every
// storage's children form a red-black tree ordered by the format's name rule.

#include <vector>

#include "platform/com/storage/StorageElement.h"

namespace lyra::cfb {

std::vector<std::byte> writeCompoundFile(const StorageElement& root);

} // namespace lyra::cfb
