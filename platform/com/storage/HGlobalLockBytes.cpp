#include "platform/com/storage/HGlobalLockBytes.h"

#include <algorithm>
#include <cstring>

#include "platform/com/storage/GlobalLockGuard.h"
#include "platform/com/storage/StreamHelpers.h"

namespace lyra {

HGlobalLockBytes::~HGlobalLockBytes() {
    if (deleteOnRelease_)
        GlobalFree(memory_);
}

HRESULT HGlobalLockBytes::QueryInterface(REFIID riid, void** object) {
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_ILockBytes)
        *object = static_cast<ILockBytes*>(this);
    else if (riid == IID_IGlobalMemoryAccess)
        *object = static_cast<IGlobalMemoryAccess*>(this);
    else {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG HGlobalLockBytes::AddRef() { return ++refs_; }

ULONG HGlobalLockBytes::Release() {
    const ULONG r = --refs_;
    if (r == 0)
        delete this;
    return r;
}

HRESULT HGlobalLockBytes::ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) {
    if (read)
        *read = 0;
    if (!buffer && count)
        return STG_E_INVALIDPOINTER;
    GlobalLockGuard lock(memory_);
    if (!lock.bytes())
        return STG_E_INVALIDHANDLE;
    const ULONGLONG size = GlobalSize(memory_);
    const ULONGLONG n = offset.QuadPart >= size ? 0 : std::min<ULONGLONG>(count, size - offset.QuadPart);
    if (n)
        std::memcpy(buffer, lock.bytes() + offset.QuadPart, static_cast<std::size_t>(n));
    if (read)
        *read = static_cast<ULONG>(n);
    return S_OK;
}

HRESULT HGlobalLockBytes::WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) {
    if (written)
        *written = 0;
    if (!buffer && count)
        return STG_E_INVALIDPOINTER;
    if (count == 0)
        return S_OK;
    if (offset.QuadPart > kMaxStreamBytes || offset.QuadPart + count > kMaxStreamBytes)
        return STG_E_MEDIUMFULL;
    const ULONGLONG end = offset.QuadPart + count;
    if (GlobalFlags(memory_) == GMEM_INVALID_HANDLE)
        return STG_E_INVALIDHANDLE;
    if (end > GlobalSize(memory_) && !resizeGlobal(memory_, end))
        return STG_E_MEDIUMFULL;
    GlobalLockGuard lock(memory_);
    std::memcpy(lock.bytes() + offset.QuadPart, buffer, count);
    if (written)
        *written = count;
    return S_OK;
}

HRESULT HGlobalLockBytes::Flush() { return S_OK; }

HRESULT HGlobalLockBytes::SetSize(ULARGE_INTEGER size) {
    if (size.QuadPart > kMaxStreamBytes)
        return STG_E_MEDIUMFULL;
    if (GlobalFlags(memory_) == GMEM_INVALID_HANDLE)
        return STG_E_INVALIDHANDLE;
    return resizeGlobal(memory_, size.QuadPart) ? S_OK : STG_E_MEDIUMFULL;
}

HRESULT HGlobalLockBytes::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT HGlobalLockBytes::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT HGlobalLockBytes::Stat(STATSTG* stat, DWORD statFlag) {
    return fillStat(stat, statFlag, {}, STGTY_LOCKBYTES, GlobalSize(memory_), STGM_READWRITE);
}

HGLOBAL HGlobalLockBytes::GetGlobalMemory() { return memory_; }

} // namespace lyra
