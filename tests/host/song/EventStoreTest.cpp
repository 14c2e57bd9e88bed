// A block's event store against a plain ordered map: the same order, the same
// lower bounds, every record found through the chunk the index was told of,
// through random insertions and removals that split and empty chunks; and the
// host on blocks of many chunks: moves announced as before, undo and redo
// exact, a walk that sees a change made between two of its steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <random>
#include <unordered_map>
#include <vector>

#include "host/HostFixture.h"
#include "host/song/EventStore.h"
#include "host/song/SongSnapshot.h"

namespace lyra::host::test {
namespace {

Event control(BYTE value) {
    Event e;
    e.kind = SEQEV_CONTROL;
    e.data1 = 7;
    e.data2 = value;
    return e;
}

struct Model {
    EventStore store;
    std::map<EventKey, BYTE> reference;
    std::unordered_map<DWORD, const EventStore::Chunk*> chunkOf; // what an index would keep

    void insert(EventKey k, BYTE value) {
        const auto at = store.insert({k, control(value)}, [&](DWORD h, const EventStore::Chunk* c) { chunkOf[h] = c; });
        chunkOf[k.handle] = at.chunk();
        ASSERT_EQ(at->first, k);
        reference[k] = value;
    }
    void remove(DWORD handle) {
        const auto at = store.find(chunkOf.at(handle), handle);
        ASSERT_NE(at, store.end()) << handle;
        const EventRecord r = store.extract(at);
        EXPECT_EQ(r.first.handle, handle);
        EXPECT_EQ(r.second.data2, reference.at(r.first));
        reference.erase(r.first);
        chunkOf.erase(handle);
    }
    void check() const {
        ASSERT_EQ(store.size(), reference.size());
        auto it = store.begin();
        for (const auto& [k, v] : reference) {
            ASSERT_NE(it, store.end());
            EXPECT_EQ(it->first, k);
            EXPECT_EQ(it->second.data2, v);
            ++it;
        }
        EXPECT_EQ(it, store.end());
        for (const auto& [h, chunk] : chunkOf) {
            const auto at = store.find(chunk, h);
            ASSERT_NE(at, store.end()) << "handle " << h << " is not where the index was told";
            EXPECT_EQ(at->first.handle, h);
        }
    }
};

TEST(EventStore, MatchesAnOrderedMapThroughRandomInsertsAndRemovals) {
    const struct {
        const char* name;
        int timeRange; // small: many events at one time
        int removeEvery;
    } cases[] = {{"spread times", 1 << 20, 3}, {"few times", 7, 2}, {"inserts only", 1 << 16, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Model m;
        std::mt19937 random(3);
        DWORD next = 1;
        std::vector<DWORD> live;
        for (int i = 0; i < 5000; ++i) {
            const EventKey k{static_cast<INT64>(random() % c.timeRange), next++};
            m.insert(k, static_cast<BYTE>(i & 0x7F));
            live.push_back(k.handle);
            if (c.removeEvery && i % c.removeEvery == 0) {
                const std::size_t at = random() % live.size();
                m.remove(live[at]);
                live[at] = live.back();
                live.pop_back();
            }
        }
        m.check();
        for (INT64 t : {INT64{-1}, INT64{0}, INT64{3}, INT64{c.timeRange / 2}, INT64{c.timeRange}}) {
            const auto expected = m.reference.lower_bound({t, 0});
            const auto got = std::as_const(m.store).lower_bound({t, 0});
            if (expected == m.reference.end())
                EXPECT_EQ(got, m.store.end()) << t;
            else
                EXPECT_EQ(got->first, expected->first) << t;
        }
        // Emptying the store takes every chunk away; it then fills again.
        for (DWORD h : live)
            m.remove(h);
        m.check();
        EXPECT_TRUE(m.store.empty());
        EXPECT_EQ(m.store.begin(), m.store.end());
        m.insert({5, next++}, 1);
        m.check();
    }
}

TEST(EventStore, AppendingInTimeOrderFillsChunksAndKeepsEarlierPositions) {
    EventStore store;
    std::vector<EventStore::iterator> positions;
    for (DWORD i = 1; i <= 3 * EventStore::kChunk + 5; ++i)
        positions.push_back(store.insert(EventRecord{EventKey{INT64{i / 3}, i}, control(static_cast<BYTE>(i & 0x7F))}));
    for (std::size_t i = 0; i < positions.size(); ++i)
        EXPECT_EQ(positions[i]->first.handle, i + 1) << "positions stay good while appending";
    // Full chunks: four of them hold the records, none split.
    EXPECT_EQ(positions[EventStore::kChunk - 1].chunk(), positions[0].chunk());
    EXPECT_NE(positions[EventStore::kChunk].chunk(), positions[0].chunk());
    EXPECT_LT(store.memoryBytes(), 4 * (EventStore::kChunk * sizeof(EventRecord) + 256));
}

// ---- through the host, on a block of many chunks ---------------------------------------

struct BigBlock : ::testing::Test {
    SeqHost host;
    DWORD track = 0, block = 0;
    std::vector<DWORD> events;
    void SetUp() override {
        track = host.addTrack({SEQKIND_MIDI, u"Strings", 0, 0});
        block = host.addBlock(track, {SEQKIND_MIDI, 0, 100000, u""});
        for (int i = 0; i < 2000; ++i)
            events.push_back(host.addEvent(track, block, EventDesc::note(i * 40, BYTE(40 + i % 30), 90, 30)));
    }
    SEQKEY key(DWORD e) const { return {track, block, e}; }
};

TEST_F(BigBlock, MovesAcrossChunksAreAnnouncedAndUndoneExactly) {
    Connection c(host);
    const SongSnapshot before = snapshot(host.song());
    ASSERT_EQ(c.song->Lock(1, u"Shuffle"), S_OK);
    std::mt19937 random(9);
    std::vector<std::pair<SEQKEY, SEQKEY>> moves;
    for (int i = 0; i < 300; ++i) {
        // Each to a random time: most go to another chunk, some split one.
        const DWORD e = events[random() % events.size()];
        SEQKEY k = key(e);
        if (!host.song().event(k))
            continue;
        SEQEVENT r{};
        r.unit = SEQUNIT_TICKS;
        r.time = random() % 80000;
        const SEQKEY from = k;
        ASSERT_EQ(c.song->ModifyEvent(&k, 3, &r, SEQFIELD_TIME), S_OK);
        if (k.event != from.event)
            moves.emplace_back(from, k);
    }
    ASSERT_EQ(c.song->Unlock(1), S_OK);
    const SongSnapshot after = snapshot(host.song());
    std::vector<std::pair<SEQKEY, SEQKEY>> announced;
    for (const SEQNOTIFY& n : c.sink.objectNotes())
        if (n.flags == SEQNF_REKEYED)
            announced.emplace_back(n.address, n.newAddress);
    ASSERT_EQ(announced.size(), moves.size());
    for (std::size_t i = 0; i < moves.size(); ++i) {
        EXPECT_EQ(announced[i].first.event, moves[i].first.event);
        EXPECT_EQ(announced[i].second.event, moves[i].second.event);
        EXPECT_TRUE(host.song().event(moves[i].second) || i + 1 < moves.size()) << "the last place is real";
    }
    // Every event is still found by its handle, in time order.
    INT64 last = -1;
    for (const auto& [k, e] : host.song().block(block)->events) {
        EXPECT_LE(last, k.time);
        last = k.time;
        ASSERT_TRUE(host.song().event(key(k.handle))) << k.handle;
    }
    for (int round = 0; round < 3; ++round) {
        ASSERT_EQ(host.undo(), S_OK);
        EXPECT_EQ(snapshot(host.song()), before) << describeDifference(snapshot(host.song()), before);
        ASSERT_EQ(host.redo(), S_OK);
        EXPECT_EQ(snapshot(host.song()), after) << describeDifference(snapshot(host.song()), after);
    }
}

TEST_F(BigBlock, AWalkSeesWhatChangedBetweenTwoOfItsSteps) {
    Connection c(host);
    SEQKEY k{track, block, 0};
    SEQEVENT r{};
    DWORD cursor = 0;
    ASSERT_EQ(c.song->GetFirst(&k, 3, &r, &cursor, SEQMASK_EVENTS_ALL), S_OK);
    for (int i = 0; i < 700; ++i) // well into the block, past several chunks
        ASSERT_EQ(c.song->GetNext(&k, 3, &r, &cursor, SEQMASK_EVENTS_ALL), S_OK);
    const DWORD current = k.event;
    const INT64 time = r.time;
    // An event put just before the current one moves it in its chunk: the
    // walk neither visits it again nor loses its place.
    host.addEvent(track, block, EventDesc::control(time - 1, 1, 0));
    SEQKEY peek = k;
    DWORD peekCursor = cursor;
    ASSERT_EQ(c.song->GetNext(&peek, 3, &r, &peekCursor, SEQMASK_EVENTS_ALL), S_OK);
    EXPECT_EQ(peek.event, cursor) << "the event after the current one";
    // The user adds an event just after the current one: the next step visits it.
    const DWORD added = host.addEvent(track, block, EventDesc::control(time, 64, 127));
    ASSERT_EQ(c.song->GetNext(&k, 3, &r, &cursor, SEQMASK_EVENTS_ALL), S_OK);
    EXPECT_EQ(k.event, added);
    // The added one, now current, is removed: the walk goes on at the item
    // its cursor named, the one that followed the event of before.
    const DWORD named = cursor;
    ASSERT_EQ(host.removeEvent(k), S_OK);
    ASSERT_EQ(c.song->GetNext(&k, 3, &r, &cursor, SEQMASK_EVENTS_ALL), S_OK);
    EXPECT_EQ(k.event, named);
    EXPECT_EQ(host.song().block(block)->events.lower_bound({time, current})->first.handle, current);
    // And the rest of the walk is the block in order: 701 events were visited
    // before the change, the other 1299 after it.
    std::size_t visited = 1;
    while (cursor && SUCCEEDED(c.song->GetNext(&k, 3, &r, &cursor, SEQMASK_EVENTS_ALL)) && k.event)
        ++visited;
    EXPECT_EQ(visited, 2000u - 701u);
}

} // namespace
} // namespace lyra::host::test

namespace lyra::host::test {
namespace {

// Random adds, removals and moves between two blocks of many chunks, in
// groups undone and redone at random, against a plain ordered map per block;
// after every step a walk that had stopped before the change goes on from its
// event, and a fresh walk through another connection sees the reference.
TEST(EventStoreHost, EditsUndoAndWalksMatchAnOrderedMap) {
    SeqHost host;
    const DWORD track = host.addTrack({SEQKIND_MIDI, u"Strings", 0, 0});
    const DWORD blocks[2] = {host.addBlock(track, {SEQKIND_MIDI, 0, 100000, u""}),
                             host.addBlock(track, {SEQKIND_MIDI, 0, 100000, u""})};
    using Reference = std::map<EventKey, int>; // key -> block index
    std::vector<std::array<Reference, 2>> history(1);
    std::size_t now = 0;
    const std::size_t others = host.song().eventCount(); // the conductor track's
    Connection walker(host), reader(host);
    std::mt19937 random(17);
    auto walk = [&](Connection& c, int b) {
        std::vector<EventKey> seen;
        SEQKEY k{track, blocks[b], 0};
        SEQEVENT r{};
        DWORD cursor = 0;
        HRESULT hr = c.song->GetFirst(&k, 3, &r, &cursor, SEQMASK_EVENTS_ALL);
        while (SUCCEEDED(hr) && k.event) {
            const EventRecord* e = host.song().event(k);
            if (!e)
                break;
            seen.push_back(e->first);
            hr = c.song->GetNext(&k, 3, &r, &cursor, SEQMASK_EVENTS_ALL);
        }
        return seen;
    };
    auto keysOf = [](const Reference& m) {
        std::vector<EventKey> v;
        for (const auto& [k, b] : m)
            v.push_back(k);
        return v;
    };
    for (int step = 0; step < 400; ++step) {
        // A walk of the walker stopped somewhere in one of the blocks.
        const int wb = static_cast<int>(random() % 2);
        SEQKEY wk{track, blocks[wb], 0};
        SEQEVENT wr{};
        DWORD wc = 0;
        if (walker.song->GetFirst(&wk, 3, &wr, &wc, SEQMASK_EVENTS_ALL) == S_OK && wk.event) {
            const int steps = static_cast<int>(random() % 300);
            for (int i = 0; i < steps && wc; ++i)
                ASSERT_EQ(walker.song->GetNext(&wk, 3, &wr, &wc, SEQMASK_EVENTS_ALL), S_OK);
        }
        const unsigned what = random() % 10;
        if (what == 0 && now > 0) {
            ASSERT_EQ(host.undo(), S_OK);
            --now;
        } else if (what == 1 && now + 1 < history.size()) {
            ASSERT_EQ(host.redo(), S_OK);
            ++now;
        } else {
            std::array<Reference, 2> ref = history[now];
            ASSERT_EQ(host.beginEdit(u"Edit"), S_OK);
            const int ops = 1 + static_cast<int>(random() % 40);
            for (int i = 0; i < ops; ++i) {
                const int b = static_cast<int>(random() % 2);
                const unsigned op = random() % 4;
                if (op <= 1 || ref[b].empty()) {
                    // Many at few times, so that equal times are common.
                    const INT64 t = static_cast<INT64>(random() % 50) * 480;
                    const DWORD h = host.addEvent(track, blocks[b], EventDesc::control(t, 7, BYTE(i)));
                    ASSERT_NE(h, 0u);
                    ref[b][EventKey{t, h}] = b;
                    continue;
                }
                auto it = std::next(ref[b].begin(), static_cast<std::ptrdiff_t>(random() % ref[b].size()));
                SEQKEY k{track, blocks[b], it->first.handle};
                if (op == 2) {
                    ASSERT_EQ(host.removeEvent(k), S_OK);
                    ref[b].erase(it);
                } else {
                    const int to = static_cast<int>(random() % 2);
                    const INT64 t = static_cast<INT64>(random() % 50) * 480;
                    ASSERT_EQ(host.moveEvent(k, track, blocks[to], t), S_OK);
                    ref[b].erase(it);
                    ASSERT_EQ(k.block, blocks[to]);
                    ref[to][EventKey{t, k.event}] = to;
                }
            }
            ASSERT_EQ(host.endEdit(), S_OK);
            history.resize(now + 1);
            history.push_back(ref);
            ++now;
        }
        const std::array<Reference, 2>& ref = history[now];
        // The stopped walk goes on after its event when that is still there.
        if (wk.event) {
            const auto at =
                std::find_if(ref[wb].begin(), ref[wb].end(), [&](const auto& r) { return r.first.handle == wk.event; });
            if (at != ref[wb].end()) {
                const auto next = std::next(at);
                const HRESULT hr = walker.song->GetNext(&wk, 3, &wr, &wc, SEQMASK_EVENTS_ALL);
                ASSERT_TRUE(SUCCEEDED(hr)) << step;
                ASSERT_EQ(wk.event, next == ref[wb].end() ? 0u : next->first.handle) << step;
            }
        }
        for (int b = 0; b < 2; ++b) {
            ASSERT_EQ(walk(reader, b), keysOf(ref[b])) << "block " << b << " step " << step;
            ASSERT_EQ(walk(walker, b), keysOf(ref[b])) << "block " << b << " step " << step;
        }
        ASSERT_EQ(host.song().eventCount(), others + ref[0].size() + ref[1].size());
    }
}

} // namespace
} // namespace lyra::host::test
