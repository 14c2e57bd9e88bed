/*
 * Searches, shrinks and numbers the sorted chunks that hold a block's events. A key is found by
 * two binary searches, first over the chunks' last keys and then inside one chunk; a handle is
 * found by scanning the chunk the caller names. The key search relies on no chunk being empty,
 * which extract keeps true. Ordinals may lag behind until find renumbers them.
 */
#include "host/song/EventStore.h"

namespace lyra::host {

std::size_t EventStore::chunkFor(const EventKey& key) const {
    const auto it = std::partition_point(
        chunks_.begin(), chunks_.end(), [&](const std::unique_ptr<Chunk>& c) { return c->records.back().first < key; });
    return static_cast<std::size_t>(it - chunks_.begin());
}

EventStore::const_iterator EventStore::lower_bound(const EventKey& key) const {
    const std::size_t c = chunkFor(key);
    if (c == chunks_.size())
        return end();
    const std::vector<EventRecord>& records = chunks_[c]->records;
    // The chunk's last key is not below key, so this lands on a record and never on the chunk's
    // end.
    const auto at = std::lower_bound(records.begin(), records.end(), key,
                                     [](const EventRecord& r, const EventKey& k) { return r.first < k; });
    return {this, c, static_cast<std::size_t>(at - records.begin())};
}

EventStore::iterator EventStore::find(const Chunk* chunk, DWORD handle) const {
    if (stale_ < chunks_.size()) {
        for (std::size_t i = stale_; i < chunks_.size(); ++i)
            chunks_[i]->ordinal = i;
    }
    stale_ = static_cast<std::size_t>(-1);
    // The pointer comparison turns away a chunk of another store; the chunk must still exist,
    // since its ordinal is read.
    if (!chunk || chunk->ordinal >= chunks_.size() || chunks_[chunk->ordinal].get() != chunk)
        return {this, chunks_.size(), 0};
    const std::vector<EventRecord>& records = chunk->records;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (records[i].first.handle == handle)
            return {this, chunk->ordinal, i};
    return {this, chunks_.size(), 0};
}

EventRecord EventStore::extract(const_iterator at) {
    std::vector<EventRecord>& records = chunks_[at.chunk_]->records;
    EventRecord r = std::move(records[at.index_]);
    records.erase(records.begin() + static_cast<std::ptrdiff_t>(at.index_));
    --size_;
    if (records.empty()) {
        // An emptied chunk must go, because chunkFor calls back() on each one it tests.
        chunks_.erase(chunks_.begin() + static_cast<std::ptrdiff_t>(at.chunk_));
        renumberFrom(at.chunk_);
    }
    return r;
}

EventStore::Chunk& EventStore::addChunk(std::size_t at) {
    auto chunk = std::make_unique<Chunk>();
    // With full capacity up front, appends up to kChunk never move the records, which the pointers
    // inside iterators depend on.
    chunk->records.reserve(kChunk);
    Chunk& c = *chunk;
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(at), std::move(chunk));
    renumberFrom(at);
    return c;
}

void EventStore::renumberFrom(std::size_t at) {
    if (at + 1 >= chunks_.size()) {
        // At the end (an append): cheap, and keeps appends from marking
        // anything stale.
        for (std::size_t i = at; i < chunks_.size(); ++i)
            chunks_[i]->ordinal = i;
        return;
    }
    // Marks at 5 and then 2 leave 2, so one pass covers both.
    stale_ = std::min(stale_, at);
}

std::size_t EventStore::memoryBytes() const {
    std::size_t n = chunks_.capacity() * sizeof(chunks_[0]);
    for (const auto& c : chunks_)
        n += sizeof(Chunk) + c->records.capacity() * sizeof(EventRecord);
    return n;
}

} // namespace lyra::host
