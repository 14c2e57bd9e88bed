#pragma once
// ILockBytes over a global memory block: the byte array that compound files
// on memory live in. Its size is the block's GlobalSize.

#include "platform/com/ComObject.h"
#include "platform/com/storage/GlobalMemoryAccess.h"

namespace lyra {

class HGlobalLockBytes final : public ComObject<SingleThreadedCount, ILockBytes, IGlobalMemoryAccess> {
public:
    HGlobalLockBytes(HGLOBAL memory, bool deleteOnRelease) : memory_(memory), deleteOnRelease_(deleteOnRelease) {}

    STDMETHOD(ReadAt)(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override;
    STDMETHOD(WriteAt)(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) override;
    STDMETHOD(Flush)() override;
    STDMETHOD(SetSize)(ULARGE_INTEGER size) override;
    STDMETHOD(LockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    STDMETHOD(Stat)(STATSTG* stat, DWORD statFlag) override;
    STDMETHOD_(HGLOBAL, GetGlobalMemory)() override;

private:
    ~HGlobalLockBytes() override;

    HGLOBAL memory_;
    bool deleteOnRelease_;
};

} // namespace lyra
