// The handle index whatever the editing history: handles are never reused, so
// after long editing the live ones are scattered far above the number of
// events; every one must still be found, and the memory must follow the live
// handles, not the counter.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "host/SeqHost.h"
#include "host/song/EventIndex.h"
#include "host/song/SongSnapshot.h"

namespace lyra::host::test {
namespace {

TEST(EventIndex, FindsEveryHandleAndStaysSmallAfterTheCounterWentFarBeyondTheSong) {
    // A song of n events read in one go, then edited: each step gives one
    // event a new handle (a move or an undo cycle) while the rest keep theirs.
    constexpr DWORD n = 4000;
    EventIndex index;
    index.reserve(n, n + 1);
    std::vector<DWORD> live;
    for (DWORD h = 1; h <= n; ++h) {
        index.insert(h, 7, nullptr);
        live.push_back(h);
    }
    const std::size_t built = index.memoryBytes();
    std::mt19937 random(5);
    DWORD next = n + 1;
    // Touching a few events over and over, as editing one passage does; the
    // old handles stay in their run.
    std::vector<std::size_t> touched{10, 11, 12, 2000};
    for (int step = 0; step < 200000; ++step) {
        const std::size_t at = touched[random() % touched.size()];
        index.erase(live[at]);
        live[at] = next++;
        index.insert(live[at], 7, nullptr);
    }
    ASSERT_GT(next, 40u * n) << "the counter went far beyond the song";
    ASSERT_EQ(index.size(), n);
    for (DWORD h : live) {
        const EventIndex::Entry* e = index.find(h);
        ASSERT_TRUE(e) << h;
        EXPECT_EQ(e->handle, h);
        EXPECT_EQ(e->block, 7u);
    }
    EXPECT_EQ(index.find(n + 5), nullptr) << "an erased handle is not found";
    EXPECT_EQ(index.find(next), nullptr) << "nor one not given yet";
    EXPECT_EQ(index.find(0), nullptr);
    // The pages the moved handles passed through are gone again: what is left
    // is the song's own and the page table's growth (a pointer per 256
    // handles given).
    EXPECT_LE(index.memoryBytes(), built + next / 256 * sizeof(void*) + 16 * 1024);
}

TEST(EventIndex, SurvivesRandomChurnWithGrowthAndShrink) {
    EventIndex index;
    std::vector<DWORD> live;
    std::mt19937 random(11);
    DWORD next = 1;
    for (int round = 0; round < 6; ++round) {
        // Grow to a few thousand, then remove most at random.
        for (int i = 0; i < 3000; ++i) {
            index.insert(next, static_cast<DWORD>(round + 1), nullptr);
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
}

TEST(EventIndex, ASongWhoseHandlesContinueAnotherPaysNothingForThoseBelow) {
    const DWORD first = 0xFFFF0000u; // a long session's handles
    EventIndex index(first);
    index.reserve(10, first + 10);
    for (DWORD h = first; h < first + 10; ++h)
        index.insert(h, 3, nullptr);
    EXPECT_LT(index.memoryBytes(), 64u * 1024u);
    EXPECT_TRUE(index.find(first + 9));
    EXPECT_EQ(index.find(5), nullptr);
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
