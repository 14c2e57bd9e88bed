#pragma once
// Constants and rules of the compound file binary format that the reader
// and the writer share.

#include <cstdint>
#include <string_view>

namespace lyra::cfb {

inline constexpr std::uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
inline constexpr std::size_t kHeaderSize = 512;
inline constexpr std::size_t kSectorSize = 512; // version 3, which we write
inline constexpr std::size_t kMiniSectorSize = 64;
inline constexpr std::size_t kMiniStreamCutoff = 4096;
inline constexpr std::size_t kEntrySize = 128;
inline constexpr std::size_t kHeaderDifatCount = 109;

// Header field offsets.
inline constexpr std::size_t kOffMinorVersion = 0x18;
inline constexpr std::size_t kOffMajorVersion = 0x1A;
inline constexpr std::size_t kOffByteOrder = 0x1C;
inline constexpr std::size_t kOffSectorShift = 0x1E;
inline constexpr std::size_t kOffMiniSectorShift = 0x20;
inline constexpr std::size_t kOffDirSectorCount = 0x28;
inline constexpr std::size_t kOffFatSectorCount = 0x2C;
inline constexpr std::size_t kOffFirstDirSector = 0x30;
inline constexpr std::size_t kOffMiniCutoff = 0x38;
inline constexpr std::size_t kOffFirstMiniFatSector = 0x3C;
inline constexpr std::size_t kOffMiniFatSectorCount = 0x40;
inline constexpr std::size_t kOffFirstDifatSector = 0x44;
inline constexpr std::size_t kOffDifatSectorCount = 0x48;
inline constexpr std::size_t kOffDifat = 0x4C;

// Directory entry field offsets.
inline constexpr std::size_t kOffName = 0x00;
inline constexpr std::size_t kOffNameLength = 0x40;
inline constexpr std::size_t kOffType = 0x42;
inline constexpr std::size_t kOffColor = 0x43;
inline constexpr std::size_t kOffLeft = 0x44;
inline constexpr std::size_t kOffRight = 0x48;
inline constexpr std::size_t kOffChild = 0x4C;
inline constexpr std::size_t kOffClsid = 0x50;
inline constexpr std::size_t kOffStateBits = 0x60;
inline constexpr std::size_t kOffCreated = 0x64;
inline constexpr std::size_t kOffModified = 0x6C;
inline constexpr std::size_t kOffStart = 0x74;
inline constexpr std::size_t kOffSize = 0x78;

// Sector numbers with a meaning of their own.
inline constexpr std::uint32_t kMaxRegSect = 0xFFFFFFFA;
inline constexpr std::uint32_t kDifSect = 0xFFFFFFFC;
inline constexpr std::uint32_t kFatSect = 0xFFFFFFFD;
inline constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
inline constexpr std::uint32_t kFreeSect = 0xFFFFFFFF;
inline constexpr std::uint32_t kNoStream = 0xFFFFFFFF;

// Directory entry object types and colours.
inline constexpr std::uint8_t kTypeUnused = 0;
inline constexpr std::uint8_t kTypeStorage = 1;
inline constexpr std::uint8_t kTypeStream = 2;
inline constexpr std::uint8_t kTypeRoot = 5;
inline constexpr std::uint8_t kRed = 0;
inline constexpr std::uint8_t kBlack = 1;

// An element name holds at most 31 UTF-16 units (64 bytes with the
// terminator) and none of "/", "\", ":", "!".
inline constexpr std::size_t kMaxNameLength = 31;
bool isValidElementName(std::u16string_view name);

// The format's upper-case mapping of one UTF-16 unit (simple case mapping),
// for the Latin, Greek, Cyrillic and full-width letters; other units map to
// themselves.
char16_t upperCase(char16_t c);
// The order of siblings in the directory tree: shorter names first, names of
// equal length by their upper-cased units. 0 means the same element name.
int compareNames(std::u16string_view a, std::u16string_view b);

} // namespace lyra::cfb
