#pragma once
// IStream over a global memory block, and its clones, which share the block
// and keep their own seek position.

#include <memory>

#include "platform/com/ComObject.h"
#include "platform/com/storage/GlobalMemoryAccess.h"

namespace lyra {

class HGlobalStream final : public ComObject<SingleThreadedCount, IStream, IGlobalMemoryAccess> {
public:
    // The block, and whether the last stream on it frees it.
    struct Shared {
        HGLOBAL memory = nullptr;
        bool deleteOnRelease = false;
        ~Shared();
    };

    explicit HGlobalStream(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

    STDMETHOD(Read)(void* buffer, ULONG count, ULONG* read) override;
    STDMETHOD(Write)(const void* buffer, ULONG count, ULONG* written) override;
    STDMETHOD(Seek)(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    STDMETHOD(SetSize)(ULARGE_INTEGER size) override;
    STDMETHOD(CopyTo)(IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override;
    STDMETHOD(Commit)(DWORD flags) override;
    STDMETHOD(Revert)() override;
    STDMETHOD(LockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD lockType) override;
    STDMETHOD(Stat)(STATSTG* stat, DWORD statFlag) override;
    STDMETHOD(Clone)(IStream** clone) override;
    STDMETHOD_(HGLOBAL, GetGlobalMemory)() override;

private:
    ~HGlobalStream() override = default;

    std::shared_ptr<Shared> shared_;
    ULONGLONG position_ = 0;
};

} // namespace lyra
