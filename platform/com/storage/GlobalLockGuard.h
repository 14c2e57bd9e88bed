#pragma once
// Holds a global block locked for the guard's lifetime.

#include <cstddef>

#include "platform/win32/memory/GlobalMemory.h"

namespace lyra {

class GlobalLockGuard {
public:
    explicit GlobalLockGuard(HGLOBAL memory) : memory_(memory), bytes_(static_cast<std::byte*>(GlobalLock(memory))) {}
    ~GlobalLockGuard() {
        if (bytes_)
            GlobalUnlock(memory_);
    }
    GlobalLockGuard(const GlobalLockGuard&) = delete;
    GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;

    // Null when the handle is not a live block.
    std::byte* bytes() const { return bytes_; }

private:
    HGLOBAL memory_;
    std::byte* bytes_;
};

// Resizes a block in place or, when it is moveable and unlocked, by moving
// it; its handle never changes, so everyone who holds it keeps a valid one.
inline bool resizeGlobal(HGLOBAL memory, ULONGLONG size) {
    return size <= 0x7FFFFFFF && GlobalReAlloc(memory, static_cast<SIZE_T>(size), 0) == memory;
}

} // namespace lyra
