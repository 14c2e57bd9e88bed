#pragma once
// The STGM rules that every open and create checks.

#include "platform/com/storage/StorageInterfaces.h"

namespace lyra {

inline bool modeWrites(DWORD mode) { return (mode & 3) == STGM_WRITE || (mode & 3) == STGM_READWRITE; }
inline bool modeReads(DWORD mode) { return (mode & 3) != STGM_WRITE; }

// STG_E_INVALIDFLAG for unknown bits, an access or share value that does
// not exist, or STGM_CONVERT (we never convert a file into a storage).
HRESULT checkRootMode(DWORD mode);
// Elements below the root must be opened STGM_SHARE_EXCLUSIVE and cannot be
// deleted on release or opened with priority.
HRESULT checkElementMode(DWORD mode);

} // namespace lyra
