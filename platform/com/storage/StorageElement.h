#pragma once
// One element of a compound file held in memory: a storage with its
// children or a stream with its bytes, plus what the open interfaces need to
// know about it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/com/storage/StorageInterfaces.h"

namespace lyra {

// Bytes read on demand: a compound file on disk, or any byte array. Reads
// past the end give zeros (a file's last sector may be cut short).
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t size() const = 0;
    virtual HRESULT read(std::uint64_t offset, std::byte* out, std::size_t count) = 0;
};

// Where a stream's bytes are in its file while they have not been read:
// runs of bytes in order, which together hold the stream's size.
struct PendingData {
    struct Run {
        std::uint64_t offset;
        std::uint64_t length;
    };
    std::shared_ptr<ByteSource> source;
    std::vector<Run> runs;
    std::uint64_t size = 0;
};

struct StorageElement {
    std::u16string name;
    DWORD type = STGTY_STORAGE; // STGTY_STORAGE or STGTY_STREAM
    CLSID clsid{};
    DWORD stateBits = 0;
    FILETIME created{};
    FILETIME modified{};
    std::vector<std::byte> data; // a stream's bytes, once loaded
    // A stream's bytes still in the file (null once they are in data).
    std::shared_ptr<const PendingData> pending;
    std::vector<std::shared_ptr<StorageElement>> children; // a storage's elements, in no order

    // Interfaces open on this element (clones count too).
    unsigned opens = 0;
    // Set when the element was destroyed or its root released: interfaces
    // still open on it answer STG_E_REVERTED.
    bool reverted = false;

    // A stream's size, whether or not its bytes were read.
    std::uint64_t size() const { return pending ? pending->size : data.size(); }
    // Reads a stream's pending bytes into data (nothing when there are none).
    HRESULT load();
    // Loads this element and everything below it.
    HRESULT loadAll();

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
