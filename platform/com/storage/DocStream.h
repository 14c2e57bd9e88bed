/*
 * Declares a stream whose content belongs to a shared StorageElement; the object itself holds only
 * an access mode and a position, which is why clones can share bytes yet seek independently.
 */
#pragma once
// IStream on a stream element of a compound file.

#include <memory>

#include "platform/com/ComObject.h"
#include "platform/com/storage/CompoundDocument.h"

namespace lyra {

class DocStream final : public ComObject<SingleThreadedCount, IStream> {
public:
    // Counts itself as an open of the element.
    DocStream(std::shared_ptr<CompoundDocument> document, std::shared_ptr<StorageElement> element, DWORD mode);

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

private:
    // Private, so the stream ends through its reference count and cannot be deleted directly or
    // placed on the stack.
    ~DocStream() override;

    std::shared_ptr<CompoundDocument> document_;
    // Can outlive its place in the document: once its reverted flag is set, calls answer
    // STG_E_REVERTED.
    std::shared_ptr<StorageElement> element_;
    DWORD mode_;
    // Byte offset of the next Read or Write.
    ULONGLONG position_ = 0;
};

} // namespace lyra
