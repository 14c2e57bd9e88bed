/*
 * Checks a map of event sets keyed by block and track: the order it is walked in, what adding a
 * key twice does, and how it is emptied. The tests fill it through Add, which returns the new set
 * to put events into, and read it back by walking positions or by Lookup.
 */
#include "core/access/CBlockSnapshot.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Each pair is block first, then track, the reverse of the arguments to Add. An empty snapshot has
// a null start position and gives an empty vector.
std::vector<std::pair<DWORD, DWORD>> entries(const CBlockSnapshot& snapshot) {
    std::vector<std::pair<DWORD, DWORD>> out;
    for (POSITION pos = snapshot.GetStartPosition(); pos;) {
        DWORD track = 0;
        DWORD block = 0;
        const CBlockSnapshot::Events* events = nullptr;
        snapshot.GetNextAssoc(pos, track, block, events);
        EXPECT_NE(events, nullptr);
        out.emplace_back(block, track);
    }
    return out;
}

TEST(BlockSnapshot, IteratesBucketByBucketNewestFirst) {
    // Buckets: (block >> 4) mod 17.
    static_assert((0x10 >> 4) % 17 == 1 && (0x20 >> 4) % 17 == 2);
    static_assert((0x110 >> 4) % 17 == 0 && (0x120 >> 4) % 17 == 1 && (0x1 >> 4) % 17 == 0);
    CBlockSnapshot snapshot;
    snapshot.Add(1, 0x10);
    snapshot.Add(1, 0x20);
    snapshot.Add(2, 0x110);
    snapshot.Add(2, 0x120);
    snapshot.Add(3, 0x1);
    snapshot.Add(3, 0x10); // same block handle in another track: a key of its own

    const std::vector<std::pair<DWORD, DWORD>> expected{
        {0x1, 3}, {0x110, 2}, {0x10, 3}, {0x120, 2}, {0x10, 1}, {0x20, 1},
    };
    EXPECT_EQ(entries(snapshot), expected);
    EXPECT_EQ(snapshot.GetCount(), 6);
}

TEST(BlockSnapshot, ReplacingAKeyMovesItToTheFrontWithAnEmptySet) {
    CBlockSnapshot snapshot;
    // Block 0x120 also lands in bucket 1, since 18 mod 17 is 1, so the walk shows which key was
    // added last.
    snapshot.Add(1, 0x10)->Add(100);
    snapshot.Add(1, 0x120)->Add(200);
    CBlockSnapshot::Events* again = snapshot.Add(1, 0x10);
    EXPECT_EQ(again->GetCount(), 0);
    EXPECT_EQ(snapshot.GetCount(), 2);
    EXPECT_EQ(entries(snapshot), (std::vector<std::pair<DWORD, DWORD>>{{0x10, 1}, {0x120, 1}}));
    ASSERT_NE(snapshot.Lookup(1, 0x120), nullptr);
    EXPECT_TRUE(snapshot.Lookup(1, 0x120)->Contains(200));
    EXPECT_EQ(snapshot.Lookup(2, 0x120), nullptr);
}

TEST(BlockSnapshot, RemoveAllEmptiesEveryBucket) {
    CBlockSnapshot snapshot;
    // Shifted right by 4, these blocks give 0 to 62, which reaches each of the 17 buckets. Block 1
    // goes in under track 1, the key looked up below.
    for (DWORD block = 1; block <= 1000; ++block)
        snapshot.Add(block % 7, block)->Add(block);
    snapshot.RemoveAll();
    EXPECT_TRUE(snapshot.IsEmpty());
    EXPECT_EQ(snapshot.GetStartPosition(), nullptr);
    EXPECT_EQ(snapshot.Lookup(1, 1), nullptr);
}

} // namespace
