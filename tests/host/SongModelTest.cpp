// The song model under random edits: order, handles and the index stay
// right, and undo and redo replay exactly.

#include <map>
#include <random>
#include <set>

#include "HostFixture.h"
#include "host/song/SongSnapshot.h"

namespace lyra::host::test {
namespace {

// Compares the index with a plain set through 20000 rounds, about two insertions for each removal.
// The fixed seed makes every run the same.
TEST(EventIndex, FindsEveryLiveHandleThroughChurn) {
    EventIndex index;
    std::set<DWORD> live;
    std::mt19937 rng(7);
    DWORD next = 1;
    for (int round = 0; round < 20000; ++round) {
        if (live.empty() || rng() % 3 != 0) {
            // The block is computed from the handle, so the final check can work it out again
            // without a second table: handle 7 gives 7 % 5 + 1 = 3.
            index.insert(next, next % 5 + 1, {});
            live.insert(next++);
        } else {
            auto it = live.begin();
            std::advance(it, rng() % live.size());
            // Must come before live.erase(it), which would leave the iterator invalid.
            index.erase(*it);
            live.erase(it);
        }
    }
    EXPECT_EQ(index.size(), live.size());
    // Walks through every handle ever inserted, so that erased ones are checked to be gone as well
    // as live ones to be found.
    for (DWORD h = 1; h < next; ++h) {
        const EventIndex::Entry* e = index.find(h);
        ASSERT_EQ(e != nullptr, live.count(h) == 1) << h;
        if (e) {
            EXPECT_EQ(e->block, h % 5 + 1);
        }
    }
    // Neither value was ever inserted, as handles here start at 1 and stay far below the maximum.
    EXPECT_EQ(index.find(0), nullptr);
    EXPECT_EQ(index.find(0xFFFFFFFF), nullptr);
}

TEST(SongModel, RandomEditsKeepTimeOrderAndUndoReplaysExactly) {
    SeqHost host;
    const DWORD t = host.addTrack({});
    const DWORD a = host.addBlock(t, {SEQKIND_MIDI, 0, 100000, u"a"});
    const DWORD b = host.addBlock(t, {SEQKIND_MIDI, 500, 100000, u"b"});
    // Taken after the track and blocks exist but before the edit group opens, which is the state
    // that a single undo has to restore.
    const SongSnapshot empty = snapshot(host.song());
    std::mt19937 rng(42);
    // The reference: handle -> (block, time).
    std::map<DWORD, std::pair<DWORD, INT64>> ref;
    std::set<DWORD> everHanded;
    {
        // Makes all 3000 edits one undo step. The enclosing braces matter: the group has to close
        // before undo() is called.
        HostEdit edit(host, u"random");
        for (int i = 0; i < 3000; ++i) {
            // 0 to 5 inserts, 6 and 7 remove, 8 and 9 move. With nothing left to remove or move,
            // it always inserts.
            const unsigned op = rng() % 10;
            if (op < 6 || ref.empty()) {
                const DWORD blk = rng() % 2 ? a : b;
                // With only 2000 possible times, many events share one, which puts the order among
                // equal times to the test.
                const INT64 time = rng() % 2000;
                const DWORD h = host.addEvent(t, blk, EventDesc::control(time, BYTE(rng() % 128), 1));
                ASSERT_NE(h, 0u);
                ASSERT_TRUE(everHanded.insert(h).second) << "handles are never reused";
                ref[h] = {blk, time};
            } else {
                auto it = ref.begin();
                std::advance(it, rng() % ref.size());
                SEQKEY k{t, it->second.first, it->first};
                if (op < 8) {
                    ASSERT_EQ(host.removeEvent(k), S_OK);
                    ref.erase(it);
                } else {
                    const DWORD to = rng() % 2 ? a : b;
                    const INT64 time = rng() % 2000;
                    // moveEvent writes the resulting handle back into k, so the old one is still
                    // at hand in it->first for comparison.
                    ASSERT_EQ(host.moveEvent(k, t, to, time), S_OK);
                    // A move to the same block and time need not give a new handle, and recording
                    // a kept one as new would fail.
                    if (to != it->second.first || time != it->second.second) {
                        EXPECT_NE(k.event, it->first) << "a moved event gets a new handle";
                        ASSERT_TRUE(everHanded.insert(k.event).second);
                    }
                    // Erased before the new entry is written. In the other order, a move that kept
                    // its handle would delete its own entry.
                    ref.erase(it);
                    ref[k.event] = {to, time};
                }
            }
        }
    }
    // Every block in (time, creation) order, every handle found by the index.
    for (DWORD blk : {a, b}) {
        std::vector<std::pair<INT64, DWORD>> expected;
        for (const auto& [h, place] : ref)
            if (place.first == blk)
                expected.push_back({place.second, h});
        // Pairs sort by time and then by handle. Later handles are larger, so the handle stands
        // for the order of creation.
        std::sort(expected.begin(), expected.end());
        std::vector<std::pair<INT64, DWORD>> got;
        for (const auto& [k, e] : host.song().block(blk)->events) {
            got.push_back({k.time, k.handle});
            ASSERT_NE(host.song().event({t, blk, k.handle}), nullptr);
        }
        EXPECT_EQ(got, expected);
    }
    EXPECT_EQ(host.song().eventCount(), ref.size() + 2) << "and the conductor's tempo and meter";
    const SongSnapshot edited = snapshot(host.song());
    ASSERT_EQ(host.undo(), S_OK);
    EXPECT_EQ(snapshot(host.song()), empty);
    ASSERT_EQ(host.redo(), S_OK);
    EXPECT_EQ(snapshot(host.song()), edited) << describeDifference(snapshot(host.song()), edited);
}

// Removing a track takes its block and event along, and undo must bring back all three under the
// handles they had.
TEST(SongModel, RemovedBlocksComeBackWithTheirEventsAndHandles) {
    SeqHost host;
    const DWORD t = host.addTrack({});
    const DWORD blk = host.addBlock(t, {SEQKIND_MIDI, 0, 1920, u""});
    const DWORD e = host.addEvent(t, blk, EventDesc::note(0, 60, 1, 1));
    const SongSnapshot before = snapshot(host.song());
    {
        HostEdit edit(host, u"cut");
        ASSERT_EQ(host.removeTrack(t), S_OK);
    }
    EXPECT_EQ(host.song().event({t, blk, e}), nullptr);
    EXPECT_EQ(host.song().locate(e), nullptr) << "the index forgets the removed events";
    ASSERT_EQ(host.undo(), S_OK);
    EXPECT_EQ(snapshot(host.song()), before);
    EXPECT_NE(host.song().event({t, blk, e}), nullptr);
}

} // namespace
} // namespace lyra::host::test
