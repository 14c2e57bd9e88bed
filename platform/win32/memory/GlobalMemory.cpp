#include "platform/win32/memory/GlobalMemory.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

// A 32-bit process could never hold a block this large; refusing it up front
// also keeps a bad size from reaching the allocator.
constexpr SIZE_T kMaxBlock = 0x7FFFFFFF;

struct Block {
    std::unique_ptr<std::byte[]> bytes;
    SIZE_T size = 0;
    SIZE_T capacity = 0;
    bool moveable = false;
    UINT locks = 0;
};

struct Table {
    std::mutex mutex;
    // Keyed by handle: the bytes' address for a fixed block, the Block's own
    // address for a moveable one (distinct from any live bytes' address).
    std::unordered_map<HGLOBAL, std::unique_ptr<Block>> blocks;
};

Table& table() {
    static Table t;
    return t;
}

// Capacity 0 is never asked of the allocator, so every block has an address.
std::unique_ptr<std::byte[]> allocate(SIZE_T capacity) {
    return std::unique_ptr<std::byte[]>(new (std::nothrow) std::byte[capacity == 0 ? 1 : capacity]());
}

Block* find(Table& t, HGLOBAL mem) {
    if (!mem)
        return nullptr;
    auto it = t.blocks.find(mem);
    return it == t.blocks.end() ? nullptr : it->second.get();
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (bytes > kMaxBlock) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto block = std::make_unique<Block>();
    block->bytes = allocate(bytes);
    if (!block->bytes) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    block->size = bytes;
    block->capacity = bytes;
    block->moveable = (flags & GMEM_MOVEABLE) != 0;
    HGLOBAL handle = block->moveable ? static_cast<HGLOBAL>(block.get()) : static_cast<HGLOBAL>(block->bytes.get());
    Table& t = table();
    std::lock_guard lock(t.mutex);
    t.blocks.emplace(handle, std::move(block));
    return handle;
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    Block* b = find(t, mem);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (flags & GMEM_MODIFY)
        return mem;
    if (bytes > kMaxBlock) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (bytes <= b->capacity) {
        if (bytes > b->size)
            std::memset(b->bytes.get() + b->size, 0, bytes - b->size);
        b->size = bytes;
        return mem;
    }
    // Growing past what the block holds means moving it. A locked block
    // stays put, because its address is in use; a fixed block moves only
    // when the caller allows it, and then its handle changes with it.
    const bool mayMove = b->moveable ? b->locks == 0 : (flags & GMEM_MOVEABLE) != 0;
    if (!mayMove) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // Moveable blocks grow geometrically: streams on global memory grow
    // them by many small writes.
    SIZE_T capacity = bytes;
    if (b->moveable && b->capacity < kMaxBlock / 2)
        capacity = std::max(bytes, b->capacity * 2);
    auto fresh = allocate(capacity);
    if (!fresh) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::memcpy(fresh.get(), b->bytes.get(), b->size);
    b->bytes = std::move(fresh);
    b->size = bytes;
    b->capacity = capacity;
    if (b->moveable)
        return mem;
    auto node = t.blocks.extract(mem);
    HGLOBAL handle = b->bytes.get();
    node.key() = handle;
    t.blocks.insert(std::move(node));
    return handle;
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    Table& t = table();
    std::unique_ptr<Block> doomed;
    std::lock_guard lock(t.mutex);
    auto it = mem ? t.blocks.find(mem) : t.blocks.end();
    if (it == t.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return mem;
    }
    doomed = std::move(it->second);
    t.blocks.erase(it);
    return nullptr;
}

LPVOID GlobalLock(HGLOBAL mem) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    Block* b = find(t, mem);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (b->moveable && b->locks < GMEM_LOCKCOUNT)
        ++b->locks;
    return b->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL mem) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    Block* b = find(t, mem);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!b->moveable) {
        SetLastError(ERROR_SUCCESS);
        return FALSE;
    }
    if (b->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--b->locks > 0)
        return TRUE;
    SetLastError(ERROR_SUCCESS);
    return FALSE;
}

SIZE_T GlobalSize(HGLOBAL mem) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    Block* b = find(t, mem);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return b->size;
}

UINT GlobalFlags(HGLOBAL mem) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    Block* b = find(t, mem);
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return GMEM_INVALID_HANDLE;
    }
    return b->locks;
}

HGLOBAL GlobalHandle(LPCVOID address) {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    for (auto& [handle, block] : t.blocks)
        if (block->bytes.get() == address)
            return handle;
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

namespace lyra {

std::size_t liveGlobalBlocks() {
    Table& t = table();
    std::lock_guard lock(t.mutex);
    return t.blocks.size();
}

} // namespace lyra
