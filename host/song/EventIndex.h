#pragma once
// The song's index from an event handle to the block and store chunk that
// hold the event: a table addressed by the handle itself, in pages of 256
// slots that exist while they hold a live handle. A lookup is two loads
// whatever the editing history (handles are never reused, so the live ones
// drift upwards as the user edits; pages left empty behind them go), and
// handles given one after another, as an import gives them, sit side by side.

#include <cstddef>
#include <memory>
#include <vector>

#include "host/song/EventStore.h"

namespace lyra::host {

class EventIndex {
public:
    struct Entry {
        DWORD handle;
        DWORD block;
        const EventStore::Chunk* chunk; // the chunk of the block's store holding it
    };

    // Handles start at firstHandle (the song's first), so a song whose
    // handles continue another's pays nothing for those below.
    explicit EventIndex(DWORD firstHandle = 1) : base_(firstHandle >> kPageBits) {}

    Entry* find(DWORD handle);
    const Entry* find(DWORD handle) const;
    // Makes room so that inserting count handles below upTo allocates
    // nothing (a change prepares this before it touches the song).
    void reserve(std::size_t count, DWORD upTo);
    // handle is not in the index yet.
    void insert(DWORD handle, DWORD block, const EventStore::Chunk* chunk);
    // The event went to another chunk of its store.
    void moved(DWORD handle, const EventStore::Chunk* chunk);
    void erase(DWORD handle);
    void clear();
    std::size_t size() const { return live_; }
    std::size_t memoryBytes() const;

private:
    static constexpr unsigned kPageBits = 8;
    static constexpr std::size_t kPageSlots = std::size_t{1} << kPageBits;
    struct Page {
        Entry slots[kPageSlots] = {};
        std::size_t live = 0;
    };
    std::unique_ptr<Page> takePage();

    std::size_t base_;                         // the page of the first handle
    std::vector<std::unique_ptr<Page>> pages_; // by (handle >> kPageBits) - base_
    std::vector<std::unique_ptr<Page>> spare_; // made ahead by reserve
    std::size_t live_ = 0;
};

} // namespace lyra::host
