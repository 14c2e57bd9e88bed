#pragma once
// ILockBytes over a global memory block: the byte array that compound files
// on memory live in. Its size is the block's GlobalSize.

#include "platform/com/storage/GlobalMemoryAccess.h"

namespace lyra {

class HGlobalLockBytes final : public ILockBytes, public IGlobalMemoryAccess {
public:
    HGlobalLockBytes(HGLOBAL memory, bool deleteOnRelease) : memory_(memory), deleteOnRelease_(deleteOnRelease) {}

    STDMETHOD(QueryInterface)(REFIID riid, void** object) override;
    STDMETHOD_(ULONG, AddRef)() override;
    STDMETHOD_(ULONG, Release)() override;
    STDMETHOD(ReadAt)(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override;
    STDMETHOD(WriteAt)(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) override;
    STDMETHOD(Flush)() override;
    STDMETHOD(SetSize)(ULARGE_INTEGER size) override;
    STDMETHOD(LockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    STDMETHOD(Stat)(STATSTG* stat, DWORD statFlag) override;
    STDMETHOD_(HGLOBAL, GetGlobalMemory)() override;

private:
    ~HGlobalLockBytes();

    HGLOBAL memory_;
    bool deleteOnRelease_;
    ULONG refs_ = 1;
};

} // namespace lyra
