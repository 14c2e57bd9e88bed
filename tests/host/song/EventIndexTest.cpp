// The handle index stays O(1) whatever the editing history: handles are never
// reused, so after long editing the live ones are scattered far above the
// table's size; they must neither be lost nor pile up in long probe runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "host/SeqHost.h"
#include "host/song/EventIndex.h"
#include "host/song/SongSnapshot.h"

namespace lyra::host::test {
namespace {

std::size_t longestProbe(const EventIndex& index, const std::vector<DWORD>& live) {
    std::size_t longest = 0;
    for (DWORD h : live)
        longest = std::max(longest, index.probeLength(h));
    return longest;
}

TEST(EventIndex, StaysShortAfterTheHandleCounterWentRoundTheTableManyTimes) {
    // A song of n events read in one go, then edited: each step gives one
    // event a new handle (a move or an undo cycle) while the rest keep theirs.
    constexpr DWORD n = 4000;
    EventIndex index;
    index.reserve(n);
    std::vector<DWORD> live;
    for (DWORD h = 1; h <= n; ++h) {
        index.insert(h, 7, {});
        live.push_back(h);
    }
    std::mt19937 random(5);
    DWORD next = n + 1;
    // Touching a few events over and over, as editing one passage does; the
    // old handles stay in their run.
    std::vector<std::size_t> touched{10, 11, 12, 2000};
    for (int step = 0; step < 200000; ++step) {
        const std::size_t at = touched[random() % touched.size()];
        index.erase(live[at]);
        live[at] = next++;
        index.insert(live[at], 7, {});
    }
    ASSERT_GT(next, 40u * n) << "the counter went round the table many times";
    ASSERT_EQ(index.size(), n);
    for (DWORD h : live) {
        const EventIndex::Entry* e = index.find(h);
        ASSERT_TRUE(e) << h;
        EXPECT_EQ(e->handle, h);
        EXPECT_EQ(e->block, 7u);
    }
    EXPECT_EQ(index.find(n + 5), nullptr) << "an erased handle is not found";
    // Open addressing at three quarters load: a probe of a few dozen slots
    // at worst, never the length of the run of older handles.
    EXPECT_LE(longestProbe(index, live), 64u);
    // What the next inserts and any lookup of a handle not in the table pay.
    std::vector<DWORD> coming;
    for (DWORD h = next; h < next + 4 * n; h += 7)
        coming.push_back(h);
    EXPECT_LE(longestProbe(index, coming), 64u);
}

TEST(EventIndex, SurvivesRandomChurnWithGrowthAndShrink) {
    EventIndex index;
    std::vector<DWORD> live;
    std::mt19937 random(11);
    DWORD next = 1;
    for (int round = 0; round < 6; ++round) {
        // Grow to a few thousand, then remove most at random.
        for (int i = 0; i < 3000; ++i) {
            index.insert(next, static_cast<DWORD>(round + 1), {});
            live.push_back(next++);
        }
        std::shuffle(live.begin(), live.end(), random);
        for (int i = 0; i < 2500; ++i) {
            index.erase(live.back());
            live.pop_back();
        }
        ASSERT_EQ(index.size(), live.size());
        for (DWORD h : live)
            ASSERT_TRUE(index.find(h)) << h;
    }
    EXPECT_LE(longestProbe(index, live), 64u);
}

// Through the host: many edits with undo and redo on one block keep handles
// unique and resolvable, and undo gives back exactly the song it had.
TEST(EventIndex, HostEditsWithUndoKeepHandlesUniqueAndTheSongExact) {
    SeqHost host;
    const DWORD track = host.addTrack({SEQKIND_MIDI, u"Piano", 0, 0});
    const DWORD block = host.addBlock(track, {SEQKIND_MIDI, 0, 96000, u""});
    for (int i = 0; i < 500; ++i)
        host.addEvent(track, block, EventDesc::note(i * 24, BYTE(40 + i % 40), 90, 12));
    const SongSnapshot start = snapshot(host.song());
    std::vector<DWORD> seen;
    for (int cycle = 0; cycle < 3000; ++cycle) {
        ASSERT_EQ(host.beginEdit(u"Chord"), S_OK);
        for (int k = 0; k < 3; ++k) {
            const DWORD h = host.addEvent(track, block, EventDesc::note(cycle % 400 * 24, BYTE(60 + k), 80, 24));
            ASSERT_NE(h, 0u);
            seen.push_back(h);
        }
        ASSERT_EQ(host.endEdit(), S_OK);
        ASSERT_EQ(host.undo(), S_OK);
        if (cycle % 2) {
            // Redo gives the same handles again.
            ASSERT_EQ(host.redo(), S_OK);
            for (std::size_t k = seen.size() - 3; k < seen.size(); ++k)
                ASSERT_TRUE(host.song().event({track, block, seen[k]})) << seen[k];
            ASSERT_EQ(host.undo(), S_OK);
        }
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "a handle was given twice";
    EXPECT_EQ(snapshot(host.song()), start) << describeDifference(snapshot(host.song()), start);
}

} // namespace
} // namespace lyra::host::test
