#include "host/song/EventIndex.h"

#include <bit>
#include <cassert>

namespace lyra::host {

namespace {
constexpr std::size_t kMinCapacity = 16;
// Grows when live and erased slots would pass three quarters.
bool overLoad(std::size_t used, std::size_t capacity) { return used * 4 > capacity * 3; }
} // namespace

std::size_t EventIndex::slotOf(DWORD handle) const {
    // Fibonacci hashing: the top bits of handle * 2^64/phi. Taking the handle
    // as it is (modulo the capacity) would put every new handle, once the
    // counter has gone round the table, inside the run of older live ones,
    // and each insert and lookup would scan that run.
    return static_cast<std::size_t>((UINT64{handle} * 0x9E3779B97F4A7C15ull) >> shift_);
}

std::size_t EventIndex::probeLength(DWORD handle) const {
    if (slots_.empty())
        return 0;
    const std::size_t mask = slots_.size() - 1;
    std::size_t n = 1;
    for (std::size_t i = slotOf(handle);; i = (i + 1) & mask, ++n)
        if (slots_[i].handle == handle || slots_[i].handle == kEmpty)
            return n;
}

EventIndex::Entry* EventIndex::find(DWORD handle) {
    return const_cast<Entry*>(static_cast<const EventIndex*>(this)->find(handle));
}

const EventIndex::Entry* EventIndex::find(DWORD handle) const {
    if (slots_.empty() || handle == kEmpty || handle == kErased)
        return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = slotOf(handle);; i = (i + 1) & mask) {
        const Entry& e = slots_[i];
        if (e.handle == handle)
            return &e;
        if (e.handle == kEmpty)
            return nullptr;
    }
}

void EventIndex::reserve(std::size_t count) {
    if (slots_.empty() || overLoad(used_ + count, slots_.size())) {
        std::size_t capacity = std::bit_ceil(std::max(kMinCapacity, (live_ + count) * 2));
        rehash(capacity);
    }
}

void EventIndex::insert(DWORD handle, DWORD block, EventMap::iterator at) {
    assert(handle != kEmpty && handle != kErased && !find(handle));
    reserve(1);
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = slotOf(handle);
    while (slots_[i].handle != kEmpty && slots_[i].handle != kErased)
        i = (i + 1) & mask;
    if (slots_[i].handle == kEmpty)
        ++used_;
    slots_[i] = {handle, block, at};
    ++live_;
}

void EventIndex::erase(DWORD handle) {
    Entry* e = find(handle);
    if (!e)
        return;
    e->handle = kErased;
    e->block = 0;
    --live_;
}

void EventIndex::clear() {
    slots_.clear();
    slots_.shrink_to_fit();
    shift_ = 64;
    live_ = used_ = 0;
}

void EventIndex::rehash(std::size_t capacity) {
    std::vector<Entry> old(capacity, Entry{kEmpty, 0, {}});
    old.swap(slots_);
    shift_ = 64 - std::countr_zero(capacity);
    live_ = used_ = 0;
    const std::size_t mask = slots_.size() - 1;
    for (const Entry& e : old) {
        if (e.handle == kEmpty || e.handle == kErased)
            continue;
        std::size_t i = slotOf(e.handle);
        while (slots_[i].handle != kEmpty)
            i = (i + 1) & mask;
        slots_[i] = e;
        ++live_;
        ++used_;
    }
}

} // namespace lyra::host
