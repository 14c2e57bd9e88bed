#pragma once
// The state one compound file shares between its root storage and every
// element opened below it: the byte array, the element tree and whether the
// tree has changes the byte array does not yet hold.

#include <memory>

#include "platform/com/Unknown.h"
#include "platform/com/storage/StorageElement.h"

namespace lyra {

class CompoundDocument {
public:
    // writable: whether changes may ever be written back.
    CompoundDocument(ComPtr<ILockBytes> bytes, bool writable);

    // Reads the byte array's structure into the tree; with lazy, each
    // stream's bytes stay in the byte array until the stream is used (the
    // array must not change under the tree: a disk file, which is replaced
    // rather than written in place), else they are read now.
    HRESULT load(bool lazy = false);
    // Writes the tree to the byte array when it changed, and flushes the
    // array (a disk file is replaced then).
    HRESULT flush();
    // The root was released: writes what changed and reverts every element.
    void close() noexcept;

    void changed() { dirty_ = true; }
    bool writable() const { return writable_; }
    const std::shared_ptr<StorageElement>& root() const { return root_; }

private:
    ComPtr<ILockBytes> bytes_;
    bool writable_;
    bool dirty_ = false;
    std::shared_ptr<StorageElement> root_ = std::make_shared<StorageElement>();
};

// The current time as FILETIME (100-nanosecond steps since 1601).
FILETIME currentFileTime();

} // namespace lyra
