#pragma once
// One element of a compound file held in memory: a storage with its
// children or a stream with its bytes, plus what the open interfaces need to
// know about it.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/storage/StorageInterfaces.h"

namespace lyra {

struct StorageElement {
    std::u16string name;
    DWORD type = STGTY_STORAGE; // STGTY_STORAGE or STGTY_STREAM
    CLSID clsid{};
    DWORD stateBits = 0;
    FILETIME created{};
    FILETIME modified{};
    std::vector<std::byte> data;                           // a stream's bytes
    std::vector<std::shared_ptr<StorageElement>> children; // a storage's elements, in no order

    // Interfaces open on this element (clones count too).
    unsigned opens = 0;
    // Set when the element was destroyed or its root released: interfaces
    // still open on it answer STG_E_REVERTED.
    bool reverted = false;

    // The child of that name under the format's case rule, or null.
    std::shared_ptr<StorageElement> child(std::u16string_view childName) const;
    // The children in the format's sibling order.
    std::vector<std::shared_ptr<StorageElement>> sortedChildren() const;
    // Marks this element and everything below it reverted.
    void revertAll();
    // True when this element or one below it is open.
    bool inUse() const;
};

} // namespace lyra
