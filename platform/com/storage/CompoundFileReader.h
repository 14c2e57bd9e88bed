#pragma once
// Parses a whole compound file (versions 3 and 4) into an element tree.
//
// The reader trusts nothing: every sector number is range-checked, no
// sector may belong to two chains or twice to one (which also ends loops),
// the directory is walked without recursion and no entry may be reached
// twice, a stream may not claim more bytes than its chain holds, and
// storages nest at most kMaxStorageDepth deep. What it allocates is bounded
// by the size of the input.

#include <span>

#include "platform/com/storage/StorageElement.h"

namespace lyra::cfb {

inline constexpr std::size_t kMaxStorageDepth = 256;

// S_OK with root filled in (root keeps its own name); STG_E_FILEALREADYEXISTS
// when the bytes do not start with the signature, STG_E_INVALIDHEADER for a
// header this reader cannot take, STG_E_DOCFILECORRUPT for broken structure.
HRESULT readCompoundFile(std::span<const std::byte> file, StorageElement& root);

// Whether the bytes start with the compound-file signature.
bool hasCompoundFileSignature(std::span<const std::byte> file);

} // namespace lyra::cfb
