#pragma once
// Parses a compound file (versions 3 and 4) into an element tree: the
// header, the FAT, the directory and the mini FAT at once, and the streams'
// bytes either at once or, lazily, when each stream is first used.
//
// The reader trusts nothing: every sector number is range-checked, no
// sector may belong to two chains or twice to one (which also ends loops),
// the directory is walked without recursion and no entry may be reached
// twice, a stream may not claim more bytes than its chain holds, and
// storages nest at most kMaxStorageDepth deep. What it allocates is bounded
// by the size of the input; lazily, by what is read.

#include <memory>
#include <span>

#include "platform/com/storage/StorageElement.h"

namespace lyra::cfb {

inline constexpr std::size_t kMaxStorageDepth = 256;

// S_OK with root filled in (root keeps its own name); STG_E_FILEALREADYEXISTS
// when the bytes do not start with the signature, STG_E_INVALIDHEADER for a
// header this reader cannot take, STG_E_DOCFILECORRUPT for broken structure.
HRESULT readCompoundFile(std::span<const std::byte> file, StorageElement& root);
// The same over a source; lazy leaves each stream's bytes in the source
// (StorageElement::pending) until it is loaded, so the source must stay as
// it is while the tree lives. A source that fails to read gives its error.
HRESULT readCompoundFile(const std::shared_ptr<ByteSource>& source, StorageElement& root, bool lazy);

// Whether the bytes start with the compound-file signature.
bool hasCompoundFileSignature(std::span<const std::byte> file);

} // namespace lyra::cfb
