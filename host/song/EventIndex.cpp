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
    // Handles come from one counter, so the live ones are distinct numbers
    // from a range: taken as they are, consecutive handles fall into
    // consecutive slots, and a walk through a block reads the table in order.
    return handle & (slots_.size() - 1);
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
    live_ = used_ = 0;
}

void EventIndex::rehash(std::size_t capacity) {
    std::vector<Entry> old(capacity, Entry{kEmpty, 0, {}});
    old.swap(slots_);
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
