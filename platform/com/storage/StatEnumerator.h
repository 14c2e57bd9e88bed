#pragma once
// IEnumSTATSTG over a snapshot of a storage's elements, taken when the
// enumerator was made.

#include <memory>
#include <string>
#include <vector>

#include "platform/com/ComObject.h"
#include "platform/com/storage/StorageInterfaces.h"

namespace lyra {

class StatEnumerator final : public ComObject<SingleThreadedCount, IEnumSTATSTG> {
public:
    struct Item {
        std::u16string name;
        DWORD type;
        ULONGLONG size;
        CLSID clsid;
        DWORD stateBits;
        FILETIME created;
        FILETIME modified;
    };

    explicit StatEnumerator(std::shared_ptr<const std::vector<Item>> items) : items_(std::move(items)) {}

    // Each name is task memory the caller frees. When a name cannot be had,
    // none of this call's names stays allocated and nothing is fetched.
    STDMETHOD(Next)(ULONG count, STATSTG* elements, ULONG* fetched) override;
    STDMETHOD(Skip)(ULONG count) override;
    STDMETHOD(Reset)() override;
    STDMETHOD(Clone)(IEnumSTATSTG** clone) override;

private:
    ~StatEnumerator() override = default;

    std::shared_ptr<const std::vector<Item>> items_;
    std::size_t at_ = 0;
};

} // namespace lyra
