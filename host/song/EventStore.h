#pragma once
// The events of one block in time order, in contiguous storage: a list of
// chunks, each a sorted array of at most kChunk records. A walk reads the
// records in address order, appending in time order (an import) fills each
// chunk to the brim, and an insertion moves at most a chunk's records. The
// song's index finds an event by handle through the chunk holding it; the
// records a split moves to a new chunk are announced, so the index can follow.
//
// Iterators are positions (chunk, record): any insertion or removal may move
// records, so an iterator or a record pointer is good until the next change.
// Appending at the end keeps every earlier iterator valid.

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/song/Event.h"

namespace lyra::host {

using EventRecord = std::pair<EventKey, Event>;

class EventStore {
public:
    // A split moves 64 records; finding a record by handle scans at most 128.
    static constexpr std::size_t kChunk = 128;
    using value_type = EventRecord;
    using size_type = std::size_t;

    struct Chunk {
        std::vector<EventRecord> records;
        std::size_t ordinal = 0; // its place in the store (brought up to date by find)
    };

    template <bool Const>
    class Iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = EventRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const EventRecord*, EventRecord*>;
        using reference = std::conditional_t<Const, const EventRecord&, EventRecord&>;

        Iterator() = default;
        Iterator(const EventStore* store, std::size_t chunk, std::size_t index)
            : store_(store), chunk_(chunk), index_(index) {
            point();
        }
        template <bool C = Const, typename = std::enable_if_t<C>>
        Iterator(const Iterator<false>& o) : store_(o.store_), chunk_(o.chunk_), index_(o.index_), at_(o.at_) {}

        reference operator*() const { return *at_; }
        pointer operator->() const { return at_; }
        Iterator& operator++() {
            // Within a chunk a step is a pointer increment.
            ++at_;
            if (++index_ == store_->chunks_[chunk_]->records.size()) {
                ++chunk_;
                index_ = 0;
                point();
            }
            return *this;
        }
        Iterator operator++(int) {
            Iterator t = *this;
            ++*this;
            return t;
        }
        Iterator& operator--() {
            if (index_ == 0)
                index_ = store_->chunks_[--chunk_]->records.size() - 1;
            else
                --index_;
            point();
            return *this;
        }
        Iterator operator--(int) {
            Iterator t = *this;
            --*this;
            return t;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) {
            return a.chunk_ == b.chunk_ && a.index_ == b.index_;
        }
        const Chunk* chunk() const { return store_->chunks_[chunk_].get(); }

    private:
        friend class EventStore;
        friend class Iterator<!Const>;
        void point() {
            at_ =
                store_ && chunk_ < store_->chunks_.size() ? store_->chunks_[chunk_]->records.data() + index_ : nullptr;
        }
        const EventStore* store_ = nullptr;
        std::size_t chunk_ = 0;
        std::size_t index_ = 0;
        EventRecord* at_ = nullptr; // the record, null at the end
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    EventStore() = default;
    EventStore(const EventStore&) = delete;
    EventStore& operator=(const EventStore&) = delete;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    iterator begin() { return {this, 0, 0}; }
    iterator end() { return {this, chunks_.size(), 0}; }
    const_iterator begin() const { return {this, 0, 0}; }
    const_iterator end() const { return {this, chunks_.size(), 0}; }
    const EventRecord& back() const { return chunks_.back()->records.back(); }

    // The first record whose key is not below key.
    const_iterator lower_bound(const EventKey& key) const;
    iterator lower_bound(const EventKey& key) { return unconst(std::as_const(*this).lower_bound(key)); }

    // The record with this handle in that chunk (one the index named), else end().
    iterator find(const Chunk* chunk, DWORD handle) const;

    // Inserts a record whose key is not in the store yet. moved(handle, chunk)
    // is called for each record a split puts into another chunk (never for
    // the new one, which the answer names).
    template <typename Moved>
    iterator insert(EventRecord record, Moved&& moved);
    iterator insert(EventRecord record) {
        return insert(std::move(record), [](DWORD, const Chunk*) {});
    }
    EventRecord extract(const_iterator at);

    // f(record, chunk) for every record in order.
    template <typename F>
    void forEach(F&& f) const {
        for (const auto& c : chunks_)
            for (const EventRecord& r : c->records)
                f(r, static_cast<const Chunk*>(c.get()));
    }

    // Bytes the store holds for its records and chunks.
    std::size_t memoryBytes() const;

private:
    iterator unconst(const_iterator it) const { return {this, it.chunk_, it.index_}; }
    // The first chunk whose last key is not below key (chunks_.size() if none).
    std::size_t chunkFor(const EventKey& key) const;
    Chunk& addChunk(std::size_t at);
    void renumberFrom(std::size_t at);

    std::vector<std::unique_ptr<Chunk>> chunks_; // none empty
    std::size_t size_ = 0;
    // Chunks from here on may have stale ordinals: splits in a row renumber
    // once, at the next find, not each time.
    mutable std::size_t stale_ = static_cast<std::size_t>(-1);
};

// The event store keeps the name the rest of the host reads it by.
using EventMap = EventStore;

template <typename Moved>
EventStore::iterator EventStore::insert(EventRecord record, Moved&& moved) {
    const EventKey key = record.first;
    // After every record (an import appends so), no search is needed.
    std::size_t c = !chunks_.empty() && chunks_.back()->records.back().first < key ? chunks_.size() : chunkFor(key);
    if (c == chunks_.size()) {
        // After every record: the last chunk, or a new one when it is full,
        // so that appending in time order fills chunks completely.
        if (chunks_.empty() || chunks_.back()->records.size() == kChunk)
            addChunk(chunks_.size());
        c = chunks_.size() - 1;
        chunks_[c]->records.push_back(std::move(record));
        ++size_;
        return {this, c, chunks_[c]->records.size() - 1};
    }
    if (chunks_[c]->records.size() == kChunk) {
        // Split in halves; the upper half goes to a new chunk after it.
        Chunk& full = *chunks_[c];
        Chunk& upper = addChunk(c + 1);
        const auto half = full.records.begin() + static_cast<std::ptrdiff_t>(kChunk / 2);
        upper.records.assign(std::make_move_iterator(half), std::make_move_iterator(full.records.end()));
        full.records.erase(half, full.records.end());
        for (const EventRecord& r : upper.records)
            moved(r.first.handle, static_cast<const Chunk*>(&upper));
        if (full.records.back().first < key)
            ++c;
    }
    std::vector<EventRecord>& records = chunks_[c]->records;
    const auto at = std::lower_bound(records.begin(), records.end(), key,
                                     [](const EventRecord& r, const EventKey& k) { return r.first < k; });
    const auto pos = records.insert(at, std::move(record));
    ++size_;
    return {this, c, static_cast<std::size_t>(pos - records.begin())};
}

} // namespace lyra::host
