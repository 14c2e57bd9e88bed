#include "platform/com/storage/HGlobalStream.h"

#include <algorithm>
#include <cstring>

#include "platform/com/storage/GlobalLockGuard.h"
#include "platform/com/storage/StreamHelpers.h"

namespace lyra {

HGlobalStream::Shared::~Shared() {
    if (deleteOnRelease)
        GlobalFree(memory);
}

HRESULT HGlobalStream::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream)
        *object = static_cast<IStream*>(this);
    else if (riid == IID_IGlobalMemoryAccess)
        *object = static_cast<IGlobalMemoryAccess*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG HGlobalStream::AddRef() { return ++refs_; }

ULONG HGlobalStream::Release() {
    const ULONG r = --refs_;
    if (r == 0)
        delete this;
    return r;
}

HRESULT HGlobalStream::Read(void* buffer, ULONG count, ULONG* read) {
    if (read)
        *read = 0;
    if (!buffer && count)
        return STG_E_INVALIDPOINTER;
    GlobalLockGuard lock(shared_->memory);
    if (!lock.bytes())
        return STG_E_INVALIDHANDLE;
    const ULONGLONG size = GlobalSize(shared_->memory);
    const ULONGLONG n = position_ >= size ? 0 : std::min<ULONGLONG>(count, size - position_);
    if (n)
        std::memcpy(buffer, lock.bytes() + position_, static_cast<std::size_t>(n));
    position_ += n;
    if (read)
        *read = static_cast<ULONG>(n);
    return S_OK;
}

HRESULT HGlobalStream::Write(const void* buffer, ULONG count, ULONG* written) {
    if (written)
        *written = 0;
    if (!buffer && count)
        return STG_E_INVALIDPOINTER;
    if (count == 0)
        return S_OK;
    const ULONGLONG end = position_ + count;
    if (end > kMaxStreamBytes)
        return STG_E_MEDIUMFULL;
    if (GlobalFlags(shared_->memory) == GMEM_INVALID_HANDLE)
        return STG_E_INVALIDHANDLE;
    if (end > GlobalSize(shared_->memory) && !resizeGlobal(shared_->memory, end))
        return STG_E_MEDIUMFULL;
    GlobalLockGuard lock(shared_->memory);
    std::memcpy(lock.bytes() + position_, buffer, count);
    position_ = end;
    if (written)
        *written = count;
    return S_OK;
}

HRESULT HGlobalStream::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
    ULONGLONG target = 0;
    if (HRESULT hr = seekTarget(move, origin, position_, GlobalSize(shared_->memory), &target); FAILED(hr))
        return hr;
    position_ = target;
    if (newPosition)
        newPosition->QuadPart = position_;
    return S_OK;
}

HRESULT HGlobalStream::SetSize(ULARGE_INTEGER size) {
    if (size.QuadPart > kMaxStreamBytes)
        return STG_E_MEDIUMFULL;
    if (GlobalFlags(shared_->memory) == GMEM_INVALID_HANDLE)
        return STG_E_INVALIDHANDLE;
    return resizeGlobal(shared_->memory, size.QuadPart) ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT HGlobalStream::CopyTo(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) {
    return copyStreamBytes(this, target, count, read, written);
}

HRESULT HGlobalStream::Commit(DWORD) { return S_OK; }
HRESULT HGlobalStream::Revert() { return S_OK; }
HRESULT HGlobalStream::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT HGlobalStream::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT HGlobalStream::Stat(STATSTG* stat, DWORD statFlag) {
    return fillStat(stat, statFlag, {}, STGTY_STREAM, GlobalSize(shared_->memory), STGM_READWRITE);
}

HRESULT HGlobalStream::Clone(IStream** clone) {
    if (!clone)
        return STG_E_INVALIDPOINTER;
    auto* copy = new HGlobalStream(shared_);
    copy->position_ = position_;
    *clone = copy;
    return S_OK;
}

HGLOBAL HGlobalStream::GetGlobalMemory() { return shared_->memory; }

} // namespace lyra
