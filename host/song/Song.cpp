/*
 * Keeps a song's tree of tracks, blocks and events in step with its lookup tables. The tree owns
 * tracks and blocks through unique_ptr while the tables hold raw pointers, so a node can change
 * its place without its table entry changing. Inserting fills the tables and extracting clears
 * them; what is extracted keeps its handles and can be inserted again. Changes to the tree raise
 * the revision, which makes tempoMap rebuild its cached map at the next call.
 */
#include "host/song/Song.h"

#include <algorithm>
#include <atomic>
#include <cassert>

namespace lyra::host {

namespace {
constexpr DWORD kLastHandle = 0xFFFFFFFE; // 0xFFFFFFFF marks erased index slots
constexpr BYTE kMetaTempo = 0x51;
constexpr BYTE kMetaTimeSignature = 0x58;
} // namespace

UINT64 Song::firstRevision() {
    // Each song starts 2^32 revisions after the one before.
    static std::atomic<UINT64> next{0};
    return next.fetch_add(UINT64{1} << 32, std::memory_order_relaxed);
}

// A timebase or first handle of 0 is replaced here. index_ and tempo_ are built from nextHandle_
// and tpq_, so those two must stay declared before them in the class.
Song::Song(DWORD ticksPerQuarter, DWORD firstHandle)
    : tpq_(ticksPerQuarter ? ticksPerQuarter : kDefaultTimebase), title_(u"Untitled"),
      nextHandle_(firstHandle ? firstHandle : 1), index_(nextHandle_), tempo_(tpq_) {}

Song::~Song() = default;

const Track* Song::track(DWORD handle) const {
    auto it = trackIndex_.find(handle);
    return it == trackIndex_.end() ? nullptr : it->second;
}

const Block* Song::block(DWORD handle) const {
    auto it = blockIndex_.find(handle);
    return it == blockIndex_.end() ? nullptr : it->second;
}

const Block* Song::block(DWORD track, DWORD handle) const {
    const Block* b = block(handle);
    // Track 0 never matches, even if the block's own track field is 0.
    return b && b->track == track && track != 0 ? b : nullptr;
}

const EventRecord* Song::event(const SEQKEY& key) const {
    const EventIndex::Entry* e = index_.find(key.event);
    // The event handle alone finds the entry; the block and then the track are checked so that a
    // key with one wrong part finds nothing.
    if (!e || e->block != key.block)
        return nullptr;
    const Block* b = block(key.track, key.block);
    if (!b)
        return nullptr;
    const auto at = b->events.find(e->chunk, key.event);
    return at == b->events.end() ? nullptr : &*at;
}

Song::Located Song::locate(DWORD handle) const {
    const EventIndex::Entry* e = index_.find(handle);
    if (!e)
        return {};
    const Block* b = block(e->block);
    if (!b)
        return {};
    const auto at = b->events.find(e->chunk, handle);
    if (at == b->events.end())
        return {};
    return Located(Location{e->block, at});
}

std::size_t Song::trackIndex(DWORD handle) const {
    for (std::size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i]->handle == handle)
            return i;
    return npos;
}

std::size_t Song::blockIndex(const Track& track, DWORD handle) const {
    for (std::size_t i = 0; i < track.blocks.size(); ++i)
        if (track.blocks[i]->handle == handle)
            return i;
    return npos;
}

const TempoMap& Song::tempoMap() const {
    if (tempoRevision_ == revision_)
        return tempo_;
    TempoMap map(tpq_);
    if (!tracks_.empty()) {
        struct Change {
            INT64 tick;
            const Event* event;
        };
        std::vector<Change> changes;
        for (const auto& b : tracks_.front()->blocks)
            for (const auto& [key, ev] : b->events)
                if (ev.kind == SEQEV_META && ev.value >= 1 &&
                    (ev.bytes[0] == kMetaTempo || ev.bytes[0] == kMetaTimeSignature))
                    changes.push_back({b->props.start + key.time, &ev});
        // Event times are relative to their block, so overlapping blocks can give changes out of
        // order. The sort is stable, so changes at the same tick keep the order of the blocks.
        std::stable_sort(changes.begin(), changes.end(),
                         [](const Change& a, const Change& b) { return a.tick < b.tick; });
        for (const Change& c : changes) {
            const BYTE* d = c.event->bytes.get();
            // value counts the type byte too: a tempo needs 4 bytes and a time signature 3, and
            // shorter ones are passed over. Tempo bytes 07 A1 20 give 500000 microseconds per
            // quarter.
            if (d[0] == kMetaTempo && c.event->value >= 4)
                map.addTempo(c.tick, DWORD{d[1]} << 16 | DWORD{d[2]} << 8 | d[3]);
            else if (d[0] == kMetaTimeSignature && c.event->value >= 3)
                map.addTimeSignature(c.tick, d[1], d[2]);
        }
    }
    tempo_ = std::move(map);
    tempoRevision_ = revision_;
    return tempo_;
}

INT64 Song::endTick() const {
    INT64 end = 0;
    for (const auto& t : tracks_)
        for (const auto& b : t->blocks) {
            end = std::max(end, b->props.end);
            if (!b->events.empty()) {
                const auto& [key, ev] = b->events.back();
                // A note at time 240 with duration 120, in a block starting at 960, ends at 1320.
                // For a meta event value is a byte count, so only notes add it.
                end = std::max(end, b->props.start + key.time + (ev.kind == SEQEV_NOTE ? ev.value : 0));
            }
        }
    return end;
}

DWORD Song::newHandle() {
    // 0xFFFFFFFE is the last handle given out; nextHandle_ then stays at 0xFFFFFFFF and each later
    // call returns 0.
    if (nextHandle_ == 0 || nextHandle_ > kLastHandle)
        return 0;
    return nextHandle_++;
}

std::unique_ptr<Block> Song::makeBlock(DWORD handle, BlockProps props) const {
    return std::make_unique<Block>(handle, std::move(props));
}

Track* Song::mutableTrack(DWORD handle) { return const_cast<Track*>(track(handle)); }
Block* Song::mutableBlock(DWORD handle) { return const_cast<Block*>(block(handle)); }

EventStore::iterator Song::insertEvent(Block& block, EventRecord record) {
    // Read before record is moved from. The store goes first because the index needs the chunk the
    // record landed in; a split reports the older records it moved along the way.
    const DWORD handle = record.first.handle;
    const auto at =
        block.events.insert(std::move(record), [&](DWORD h, const EventStore::Chunk* c) { index_.moved(h, c); });
    index_.insert(handle, block.handle, at.chunk());
    touch();
    return at;
}

EventRecord Song::extractEvent(Block& block, EventStore::const_iterator at) {
    // Must come before extract, which invalidates at and may free the chunk the index entry points
    // to.
    index_.erase(at->first.handle);
    touch();
    return block.events.extract(at);
}

void Song::indexBlock(Block& block) {
    blockIndex_[block.handle] = &block;
    index_.reserve(block.events.size(), nextHandle_);
    block.events.forEach(
        [&](const EventRecord& r, const EventStore::Chunk* c) { index_.insert(r.first.handle, block.handle, c); });
}

void Song::unindexBlock(Block& block) {
    for (const auto& [key, ev] : block.events)
        index_.erase(key.handle);
    blockIndex_.erase(block.handle);
}

void Song::insertTrack(std::size_t index, std::unique_ptr<Track> track) {
    assert(index <= tracks_.size());
    // The raw pointer is taken here because the move into tracks_ leaves track null.
    trackIndex_[track->handle] = track.get();
    for (auto& b : track->blocks) {
        b->track = track->handle;
        indexBlock(*b);
    }
    tracks_.insert(tracks_.begin() + static_cast<std::ptrdiff_t>(index), std::move(track));
    touch();
}

std::unique_ptr<Track> Song::extractTrack(std::size_t index) {
    assert(index < tracks_.size());
    std::unique_ptr<Track> t = std::move(tracks_[index]);
    tracks_.erase(tracks_.begin() + static_cast<std::ptrdiff_t>(index));
    for (auto& b : t->blocks)
        unindexBlock(*b);
    trackIndex_.erase(t->handle);
    touch();
    return t;
}

void Song::insertBlock(Track& track, std::size_t index, std::unique_ptr<Block> block) {
    assert(index <= track.blocks.size());
    block->track = track.handle;
    indexBlock(*block);
    track.blocks.insert(track.blocks.begin() + static_cast<std::ptrdiff_t>(index), std::move(block));
    touch();
}

std::unique_ptr<Block> Song::extractBlock(Track& track, std::size_t index) {
    assert(index < track.blocks.size());
    std::unique_ptr<Block> b = std::move(track.blocks[index]);
    track.blocks.erase(track.blocks.begin() + static_cast<std::ptrdiff_t>(index));
    unindexBlock(*b);
    touch();
    return b;
}

void Song::moveTrack(std::size_t from, std::size_t to) {
    assert(from < tracks_.size() && to < tracks_.size());
    std::unique_ptr<Track> t = std::move(tracks_[from]);
    tracks_.erase(tracks_.begin() + static_cast<std::ptrdiff_t>(from));
    // to counts places after the removal: moving 0 to 2 in A B C D gives B C A D. A move into or
    // out of place 0 changes which track is the conductor.
    tracks_.insert(tracks_.begin() + static_cast<std::ptrdiff_t>(to), std::move(t));
    touch();
}

void Song::moveBlock(Track& from, std::size_t fromIndex, Track& to, std::size_t toIndex) {
    assert(fromIndex < from.blocks.size());
    std::unique_ptr<Block> b = std::move(from.blocks[fromIndex]);
    from.blocks.erase(from.blocks.begin() + static_cast<std::ptrdiff_t>(fromIndex));
    // Checked after the removal, since from and to may be the same track, which is now one block
    // shorter.
    assert(toIndex <= to.blocks.size());
    b->track = to.handle;
    to.blocks.insert(to.blocks.begin() + static_cast<std::ptrdiff_t>(toIndex), std::move(b));
    touch();
}

void Song::rekeyTrack(Track& track, DWORD newHandle) {
    // The old entry goes before the handle is overwritten. newHandle must not belong to another
    // track, whose entry would be replaced.
    trackIndex_.erase(track.handle);
    track.handle = newHandle;
    trackIndex_[newHandle] = &track;
    for (auto& b : track.blocks)
        b->track = newHandle;
    touch();
}

} // namespace lyra::host
