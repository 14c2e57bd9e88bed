/*
 * Finds the block and chunk of an event by splitting its handle into a page number and a slot
 * number. Slots are filled by insert and zeroed by erase, and a page's live count decides when it
 * leaves the table. Emptied pages and those reserve makes ahead share one spare list, which insert
 * draws on before it allocates a page.
 */
#include "host/song/EventIndex.h"

#include <algorithm>
#include <cassert>

namespace lyra::host {

EventIndex::Entry* EventIndex::find(DWORD handle) {
    return const_cast<Entry*>(static_cast<const EventIndex*>(this)->find(handle));
}

const EventIndex::Entry* EventIndex::find(DWORD handle) const {
    const std::size_t p = (handle >> kPageBits) - base_; // wraps to huge below the base
    // Free slots hold handle 0, so a lookup of 0 would otherwise match one.
    if (handle == 0 || p >= pages_.size() || !pages_[p])
        return nullptr;
    // With a base of 0, handle 600 is page 2, slot 88.
    const Entry& e = pages_[p]->slots[handle & (kPageSlots - 1)];
    return e.handle == handle ? &e : nullptr;
}

void EventIndex::reserve(std::size_t count, DWORD upTo) {
    // The result is at least 1, even when upTo lies below the base page; from base 0, upTo 600
    // needs 3 pages.
    const std::size_t top = (std::size_t{upTo} >> kPageBits) + 1 - std::min(base_, std::size_t{upTo} >> kPageBits);
    if (pages_.size() < top) {
        if (pages_.capacity() < top)
            pages_.reserve(std::max(top, pages_.capacity() * 2));
        pages_.resize(top);
    }
    // count new handles in a row reach at most this many pages not made yet.
    const std::size_t pages = std::min<std::size_t>(count / kPageSlots + 2, 64);
    while (spare_.size() < pages)
        spare_.push_back(std::make_unique<Page>());
}

std::unique_ptr<EventIndex::Page> EventIndex::takePage() {
    if (spare_.empty())
        return std::make_unique<Page>();
    // A spare page needs no clearing: it is either new or had its used slots zeroed by erase
    // before its live count reached 0.
    std::unique_ptr<Page> p = std::move(spare_.back());
    spare_.pop_back();
    return p;
}

void EventIndex::insert(DWORD handle, DWORD block, const EventStore::Chunk* chunk) {
    assert(handle != 0 && (handle >> kPageBits) >= base_ && !find(handle));
    const std::size_t p = (handle >> kPageBits) - base_;
    if (p >= pages_.size())
        pages_.resize(std::max(p + 1, pages_.size() * 2));
    if (!pages_[p])
        pages_[p] = takePage();
    Page& page = *pages_[p];
    page.slots[handle & (kPageSlots - 1)] = {handle, block, chunk};
    ++page.live;
    ++live_;
}

void EventIndex::moved(DWORD handle, const EventStore::Chunk* chunk) {
    if (Entry* e = find(handle))
        e->chunk = chunk;
}

void EventIndex::erase(DWORD handle) {
    Entry* e = find(handle);
    if (!e)
        return;
    *e = {};
    --live_;
    std::unique_ptr<Page>& page = pages_[(handle >> kPageBits) - base_];
    if (--page->live == 0) {
        // An empty page goes (kept as a spare while few are), so that the
        // handles left behind by editing cost nothing.
        if (spare_.size() < 2)
            spare_.push_back(std::move(page));
        page.reset();
    }
}

void EventIndex::clear() {
    pages_.clear();
    pages_.shrink_to_fit();
    spare_.clear();
    live_ = 0;
}

std::size_t EventIndex::memoryBytes() const {
    std::size_t n = pages_.capacity() * sizeof(pages_[0]) + spare_.size() * sizeof(Page);
    for (const auto& p : pages_)
        n += p ? sizeof(Page) : 0;
    return n;
}

} // namespace lyra::host
