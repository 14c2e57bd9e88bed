#pragma once
// The song: a timebase, tracks in order (the first is the conductor track),
// their blocks and events, and the indexes that find any of them by handle
// in O(1). Reading is free; changes go through SongChange, which keeps every
// change reversible. The primitives below keep the indexes right; room in the
// event index is reserved before a change (reserveEvents), a block's store
// may still allocate a chunk when an insertion splits one.

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/song/EventIndex.h"
#include "host/song/TempoMap.h"
#include "host/song/Track.h"

namespace lyra::host {

class Song {
public:
    static constexpr DWORD kDefaultTimebase = 480;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Handles start at firstHandle, so that a new song never reuses the
    // handles of the one it replaces.
    explicit Song(DWORD ticksPerQuarter = kDefaultTimebase, DWORD firstHandle = 1);
    ~Song();
    Song(const Song&) = delete;
    Song& operator=(const Song&) = delete;

    DWORD ticksPerQuarter() const { return tpq_; }
    const std::u16string& title() const { return title_; }
    // named false: a title only shown (that of a file that had none, or one
    // made from the file's name), which a file written from the song leaves out.
    void setTitle(std::u16string title, bool named = true) {
        title_ = std::move(title);
        named_ = named;
    }
    bool named() const { return named_; }

    // ---- reading -------------------------------------------------------------
    const std::vector<std::unique_ptr<Track>>& tracks() const { return tracks_; }
    const Track* track(DWORD handle) const;
    const Block* block(DWORD handle) const;
    // The block when it belongs to that track, else null.
    const Block* block(DWORD track, DWORD block) const;
    // The event at a full address (all three handles must match), else null.
    // Good until the next change of the song.
    const EventRecord* event(const SEQKEY& key) const;
    // Where an event is, by its handle alone: its block and its place in the
    // block's store (good until the next change).
    struct Location {
        DWORD block;
        EventStore::iterator at;
    };
    // A Location or none, read like a pointer.
    class Located {
    public:
        Located() = default;
        explicit Located(Location l) : location_(l), found_(true) {}
        explicit operator bool() const { return found_; }
        const Location* operator->() const { return &location_; }
        friend bool operator==(const Located& a, std::nullptr_t) { return !a.found_; }

    private:
        Location location_{};
        bool found_ = false;
    };
    Located locate(DWORD eventHandle) const;
    std::size_t trackIndex(DWORD track) const;
    std::size_t blockIndex(const Track& track, DWORD block) const;
    std::size_t eventCount() const { return index_.size(); }
    // The conductor track's tempo and time signatures; rebuilt after a change.
    const TempoMap& tempoMap() const;
    // The last tick the song uses: the end of its last block or event.
    INT64 endTick() const;
    // Memory the event index holds (the events are in their blocks' stores).
    std::size_t indexBytes() const { return index_.memoryBytes(); }

    // ---- handles and nodes ---------------------------------------------------------
    // A new handle, unique in the song; 0 when the handles are used up.
    DWORD newHandle();
    DWORD nextHandle() const { return nextHandle_; }
    std::unique_ptr<Block> makeBlock(DWORD handle, BlockProps props) const;

    // ---- primitives of SongChange -------------------------------------------------
    Track* mutableTrack(DWORD handle);
    Block* mutableBlock(DWORD handle);
    void reserveEvents(std::size_t count) { index_.reserve(count, nextHandle_); }
    EventStore::iterator insertEvent(Block& block, EventRecord record);
    EventRecord extractEvent(Block& block, EventStore::const_iterator at);
    void insertTrack(std::size_t index, std::unique_ptr<Track> track);
    std::unique_ptr<Track> extractTrack(std::size_t index);
    void insertBlock(Track& track, std::size_t index, std::unique_ptr<Block> block);
    std::unique_ptr<Block> extractBlock(Track& track, std::size_t index);
    // Moves without touching the event index, so a big track or block moves
    // in O(number of tracks or blocks).
    void moveTrack(std::size_t from, std::size_t to);
    void moveBlock(Track& from, std::size_t fromIndex, Track& to, std::size_t toIndex);
    // Gives a track a new handle (its blocks follow).
    void rekeyTrack(Track& track, DWORD newHandle);
    // Every change calls this, so cached views (the tempo map) are rebuilt.
    void touch() { ++revision_; }
    UINT64 revision() const { return revision_; }

private:
    void indexBlock(Block& block);
    void unindexBlock(Block& block);

    DWORD tpq_;
    std::u16string title_;
    bool named_ = true;
    DWORD nextHandle_;
    // Revisions of different songs never meet, so a cache keyed by a song's
    // address and revision cannot take a new song built where an old one
    // was for the old one.
    UINT64 revision_ = firstRevision();
    static UINT64 firstRevision();
    std::vector<std::unique_ptr<Track>> tracks_;
    std::unordered_map<DWORD, Track*> trackIndex_;
    std::unordered_map<DWORD, Block*> blockIndex_;
    EventIndex index_;
    mutable TempoMap tempo_;
    mutable UINT64 tempoRevision_ = ~UINT64{0};
};

} // namespace lyra::host
