#pragma once
// IStorage on a storage element of a compound file, the root included.

#include <memory>
#include <string>

#include "platform/com/ComObject.h"
#include "platform/com/storage/CompoundDocument.h"

namespace lyra {

class DocStorage final : public ComObject<SingleThreadedCount, IStorage> {
public:
    // Counts itself as an open of the element. The root writes the document
    // out and reverts every element when it is released. depth: how far
    // below the root the element is (the root is 0).
    DocStorage(std::shared_ptr<CompoundDocument> document, std::shared_ptr<StorageElement> element, DWORD mode,
               std::size_t depth, std::u16string rootName = {});

    STDMETHOD(CreateStream)
    (const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2, IStream** stream) override;
    STDMETHOD(OpenStream)(const OLECHAR* name, void* reserved1, DWORD mode, DWORD reserved2, IStream** stream) override;
    STDMETHOD(CreateStorage)
    (const OLECHAR* name, DWORD mode, DWORD reserved1, DWORD reserved2, IStorage** storage) override;
    STDMETHOD(OpenStorage)
    (const OLECHAR* name, IStorage* priority, DWORD mode, SNB exclude, DWORD reserved, IStorage** storage) override;
    STDMETHOD(CopyTo)(DWORD excludeIidCount, const IID* excludeIids, SNB exclude, IStorage* target) override;
    STDMETHOD(MoveElementTo)(const OLECHAR* name, IStorage* target, const OLECHAR* newName, DWORD flags) override;
    STDMETHOD(Commit)(DWORD flags) override;
    STDMETHOD(Revert)() override;
    STDMETHOD(EnumElements)(DWORD reserved1, void* reserved2, DWORD reserved3, IEnumSTATSTG** elements) override;
    STDMETHOD(DestroyElement)(const OLECHAR* name) override;
    STDMETHOD(RenameElement)(const OLECHAR* oldName, const OLECHAR* newName) override;
    STDMETHOD(SetElementTimes)
    (const OLECHAR* name, const FILETIME* created, const FILETIME* accessed, const FILETIME* modified) override;
    STDMETHOD(SetClass)(REFCLSID clsid) override;
    STDMETHOD(SetStateBits)(DWORD bits, DWORD mask) override;
    STDMETHOD(Stat)(STATSTG* stat, DWORD statFlag) override;

private:
    ~DocStorage() override;

    // STG_E_REVERTED once the element is gone; STG_E_ACCESSDENIED when
    // writing is asked of a storage opened for reading.
    HRESULT usable(bool forWriting) const;
    // Checks what creating or opening a child needs; on success *existing
    // holds the child of that name, if any.
    HRESULT prepareChild(const OLECHAR* name, DWORD mode, bool creating, void* out,
                         std::shared_ptr<StorageElement>* existing) const;
    std::shared_ptr<StorageElement> replaceChild(const std::shared_ptr<StorageElement>& old, std::u16string name,
                                                 DWORD type);

    std::shared_ptr<CompoundDocument> document_;
    std::shared_ptr<StorageElement> element_;
    DWORD mode_;
    std::size_t depth_;
    std::u16string rootName_;
};

} // namespace lyra
