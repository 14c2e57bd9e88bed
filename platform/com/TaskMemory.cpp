/*
 * Serves task memory from malloc while keeping running totals of live blocks and bytes. A Header
 * precedes each block and callers hold the address just past it; freeing or resizing steps back to
 * the Header to check it and learn the size. The totals and the failure countdown are atomics
 * shared by all threads.
 */
#include "platform/com/TaskMemory.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Each block carries its size in a header, so that the live-byte count is
// exact and Realloc knows what to copy. The header keeps the payload aligned
// for any type.
struct alignas(std::max_align_t) Header {
    std::size_t size;
    std::size_t magic;
};
constexpr std::size_t kMagic = 0x7A5C3E01u;

std::atomic<std::size_t> g_liveBlocks{0};
std::atomic<std::size_t> g_liveBytes{0};
std::atomic<std::size_t> g_failCountdown{0};

bool shouldFail() {
    std::size_t n = g_failCountdown.load();
    // A failed exchange reloads n, so concurrent callers each take a different count. Starting at
    // 3, two allocations pass, the third fails and the count rests at 0.
    while (n != 0) {
        if (g_failCountdown.compare_exchange_weak(n, n - 1))
            return n == 1;
    }
    return false;
}

Header* headerOf(void* block) {
    auto* h = static_cast<Header*>(block) - 1;
    if (h->magic != kMagic) {
        std::fprintf(stderr, "CoTaskMemFree: %p is not a task-memory block\n", block);
        std::abort();
    }
    return h;
}

} // namespace

void* CoTaskMemAlloc(SIZE_T size) {
    // The size cap keeps sizeof(Header) + size from wrapping round.
    if (shouldFail() || size > (SIZE_MAX / 2))
        return nullptr;
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
    if (!h)
        return nullptr;
    h->size = size;
    h->magic = kMagic;
    g_liveBlocks.fetch_add(1);
    g_liveBytes.fetch_add(size);
    return h + 1;
}

void* CoTaskMemRealloc(void* block, SIZE_T size) {
    if (!block)
        return CoTaskMemAlloc(size);
    if (size == 0) {
        CoTaskMemFree(block);
        return nullptr;
    }
    Header* old = headerOf(block);
    // Allocating before freeing keeps the old block intact on failure.
    void* fresh = CoTaskMemAlloc(size);
    if (!fresh)
        return nullptr;
    std::memcpy(fresh, block, old->size < size ? old->size : size);
    CoTaskMemFree(block);
    return fresh;
}

void CoTaskMemFree(void* block) {
    if (!block)
        return;
    Header* h = headerOf(block);
    g_liveBlocks.fetch_sub(1);
    g_liveBytes.fetch_sub(h->size);
    h->magic = 0;
    std::free(h);
}

namespace lyra {

TaskMemoryStats taskMemoryStats() { return {g_liveBlocks.load(), g_liveBytes.load()}; }

void failTaskMemoryAllocation(std::size_t nth) { g_failCountdown.store(nth); }

} // namespace lyra
