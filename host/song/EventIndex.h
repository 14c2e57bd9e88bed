#pragma once
// The song's index from an event handle to where the event is: an
// open-addressing table of 16-byte slots, so that finding an event by its
// handle costs O(1) and a million events take 16 to 32 bytes each here.
// Handles are never reused, so the live ones drift upwards through the
// number range as the user edits; a multiplicative hash spreads any such
// set evenly, whatever the editing history.

#include <cstddef>
#include <vector>

#include "host/song/Event.h"

namespace lyra::host {

class EventIndex {
public:
    struct Entry {
        DWORD handle;
        DWORD block;
        EventMap::iterator at;
    };

    Entry* find(DWORD handle);
    const Entry* find(DWORD handle) const;
    // Makes room for count more entries, so that the next count inserts do
    // not allocate (a change prepares this before it touches the song).
    void reserve(std::size_t count);
    // handle is not in the index yet.
    void insert(DWORD handle, DWORD block, EventMap::iterator at);
    void erase(DWORD handle);
    void clear();
    std::size_t size() const { return live_; }
    std::size_t memoryBytes() const { return slots_.capacity() * sizeof(Entry); }
    // Slots a lookup of this handle reads (1 when it sits in its home slot).
    std::size_t probeLength(DWORD handle) const;

private:
    static constexpr DWORD kEmpty = 0;
    static constexpr DWORD kErased = 0xFFFFFFFF; // never handed out as a handle
    std::size_t slotOf(DWORD handle) const;
    void rehash(std::size_t capacity);

    std::vector<Entry> slots_;
    int shift_ = 64; // 64 - log2(capacity)
    std::size_t live_ = 0;
    std::size_t used_ = 0; // live and erased slots
};

} // namespace lyra::host
