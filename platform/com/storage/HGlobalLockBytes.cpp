/*
 * Presents a global memory block as a byte array. No copy is kept: reads, writes and resizing work
 * on the block itself through its handle, so other holders of the handle see the changes.
 */
#include "platform/com/storage/HGlobalLockBytes.h"

#include <algorithm>
#include <cstring>

#include "platform/com/storage/GlobalLockGuard.h"
#include "platform/com/storage/StreamHelpers.h"
#include "platform/win32/ExceptionBarrier.h"

namespace lyra {

// Without deleteOnRelease_ the block outlives this object and freeing it is left to others.
HGlobalLockBytes::~HGlobalLockBytes() {
    if (deleteOnRelease_)
        GlobalFree(memory_);
}

HRESULT HGlobalLockBytes::ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) {
    return guardHresult([&]() -> HRESULT { return readGlobalAt(memory_, offset.QuadPart, buffer, count, read); });
}

HRESULT HGlobalLockBytes::WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) {
    return guardHresult([&]() -> HRESULT { return writeGlobalAt(memory_, offset.QuadPart, buffer, count, written); });
}

// Nothing is buffered, so there is nothing to write out.
HRESULT HGlobalLockBytes::Flush() { return S_OK; }

HRESULT HGlobalLockBytes::SetSize(ULARGE_INTEGER size) {
    return guardHresult([&]() -> HRESULT {
        if (size.QuadPart > kMaxStreamBytes)
            return STG_E_MEDIUMFULL;
        // Checked first so that a dead handle is told apart from a failed resize, which would
        // otherwise both end as STG_E_MEDIUMFULL.
        if (GlobalFlags(memory_) == GMEM_INVALID_HANDLE)
            return STG_E_INVALIDHANDLE;
        return resizeGlobal(memory_, size.QuadPart) ? S_OK : STG_E_MEDIUMFULL;
    });
}

HRESULT HGlobalLockBytes::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT HGlobalLockBytes::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT HGlobalLockBytes::Stat(STATSTG* stat, DWORD statFlag) {
    return guardHresult([&]() -> HRESULT {
        return fillStat(stat, statFlag, {}, STGTY_LOCKBYTES, GlobalSize(memory_), STGM_READWRITE);
    });
}

HGLOBAL HGlobalLockBytes::GetGlobalMemory() { return memory_; }

} // namespace lyra
