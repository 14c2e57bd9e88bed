/*
 * Presents a global memory block as a seekable stream. Reads and writes run at this stream's own
 * position and move it on by the bytes actually transferred, while the size is asked of the block
 * whenever it is needed. The block's handle sits in a record that a stream shares with its clones,
 * so they all work on the same bytes, and only the seek position is private to each.
 */
#include "platform/com/storage/HGlobalStream.h"

#include <algorithm>
#include <cstring>

#include "platform/com/storage/GlobalLockGuard.h"
#include "platform/com/storage/StreamHelpers.h"
#include "platform/win32/ExceptionBarrier.h"

namespace lyra {

HGlobalStream::Shared::~Shared() {
    // Runs when the last stream holding this record lets go, so releasing one clone cannot take
    // the memory from another. Without the flag the block outlives the streams and stays the
    // caller's to free.
    if (deleteOnRelease)
        GlobalFree(memory);
}

HRESULT HGlobalStream::Read(void* buffer, ULONG count, ULONG* read) {
    return guardHresult([&]() -> HRESULT {
        ULONG n = 0;
        const HRESULT hr = readGlobalAt(shared_->memory, position_, buffer, count, &n);
        // Moves on before the result is looked at: if the call fails after 10 of 40 bytes, the
        // position still advances by 10 and agrees with the count reported.
        position_ += n;
        if (read)
            *read = n;
        return hr;
    });
}

HRESULT HGlobalStream::Write(const void* buffer, ULONG count, ULONG* written) {
    return guardHresult([&]() -> HRESULT {
        ULONG n = 0;
        const HRESULT hr = writeGlobalAt(shared_->memory, position_, buffer, count, &n);
        position_ += n;
        if (written)
            *written = n;
        return hr;
    });
}

HRESULT HGlobalStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
    return guardHresult([&]() -> HRESULT {
        ULONGLONG target = 0;
        if (HRESULT hr = seekTarget(move, origin, position_, GlobalSize(shared_->memory), &target); FAILED(hr))
            return hr;
        position_ = target;
        if (newPosition)
            newPosition->QuadPart = position_;
        return S_OK;
    });
}

HRESULT HGlobalStream::SetSize(ULARGE_INTEGER size) {
    return guardHresult([&]() -> HRESULT {
        if (size.QuadPart > kMaxStreamBytes)
            return STG_E_MEDIUMFULL;
        // Tells a dead handle apart from a block that could not be resized, which would otherwise
        // both end as STG_E_MEDIUMFULL below. The position is left alone, so after a shrink it may
        // lie beyond the end.
        if (GlobalFlags(shared_->memory) == GMEM_INVALID_HANDLE)
            return STG_E_INVALIDHANDLE;
        return resizeGlobal(shared_->memory, size.QuadPart) ? S_OK : STG_E_MEDIUMFULL;
    });
}

HRESULT HGlobalStream::CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) {
    return guardHresult([&]() -> HRESULT { return copyStreamBytes(this, target, count, read, written); });
}

HRESULT HGlobalStream::Commit(DWORD) { return S_OK; }
HRESULT HGlobalStream::Revert() { return S_OK; }
HRESULT HGlobalStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT HGlobalStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT HGlobalStream::Stat(STATSTG* stat, DWORD statFlag) {
    return guardHresult([&]() -> HRESULT {
        return fillStat(stat, statFlag, {}, STGTY_STREAM, GlobalSize(shared_->memory), STGM_READWRITE);
    });
}

HRESULT HGlobalStream::Clone(IStream** clone) {
    return guardHresult([&]() -> HRESULT {
        if (!clone)
            return STG_E_INVALIDPOINTER;
        *clone = nullptr;
        auto* copy = new HGlobalStream(shared_);
        // The clone starts where this stream stands; from then on a seek on either leaves the
        // other's position unchanged.
        copy->position_ = position_;
        *clone = copy;
        return S_OK;
    });
}

HGLOBAL HGlobalStream::GetGlobalMemory() { return shared_->memory; }

} // namespace lyra
