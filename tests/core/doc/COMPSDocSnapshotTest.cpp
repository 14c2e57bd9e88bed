/*
 * Compares the document's snapshot of event handles per block with a separate walk through tracks,
 * blocks and events. A snapshot is taken first, then read from its start position with repeated
 * calls until one returns false. The tests check its contents, its order and that taking it again
 * drops blocks whose events are gone.
 */
#include <algorithm>
#include <map>
#include <set>

#include "core/access/EventRecord.h"
#include "core/doc/CReadLock.h"
#include "core/doc/DocHostFixture.h"

namespace lyra::doctest {
namespace {

using host::EventDesc;
using Snapshot = ConnectedDoc<COMPSDoc>;

// The event handles of every block, walked through the document in song
// order.
std::vector<std::pair<std::pair<DWORD, DWORD>, std::set<DWORD>>> songBlocks(COMPSDoc& doc) {
    // A vector keeps the blocks in song order, which the order check needs. Blocks without events
    // are listed too, with an empty set.
    std::vector<std::pair<std::pair<DWORD, DWORD>, std::set<DWORD>>> out;
    DWORD track = 0, trackCursor = 0;
    SEQTRACK t{};
    // The walk ends on a failed call, on a zero handle, or on a zero cursor, which is tested
    // before asking for the next track. The two inner loops follow the same pattern.
    for (BOOL ok = doc.FindFirstTrack(&track, &t, &trackCursor, 0x1F); ok && track;
         ok = trackCursor && doc.FindNextTrack(&track, &t, &trackCursor, 0x1F)) {
        lyra::freeTrackName(t);
        DWORD block = 0, blockCursor = 0;
        SEQBLOCK b{};
        for (BOOL bok = doc.FindFirstBlock(track, &block, &b, &blockCursor, 0x1F); bok && block;
             bok = blockCursor && doc.FindNextBlock(track, &block, &b, &blockCursor, 0x1F)) {
            std::set<DWORD> events;
            DWORD event = 0, cursor = 0;
            SEQEVENT e{};
            for (BOOL eok = doc.FindFirstEvent(track, block, &event, &e, &cursor, SEQMASK_EVENTS_ALL); eok && event;
                 eok = cursor && doc.FindNextEvent(track, block, &event, &e, &cursor, SEQMASK_EVENTS_ALL)) {
                events.insert(event);
                // The same record is filled again by the next call, so what it owns is freed on
                // each pass.
                lyra::discardEvent(e);
            }
            // Covers a record filled by the call that ended the loop. After a zero cursor the
            // record was already discarded above, so discarding it twice has to be harmless.
            lyra::discardEvent(e);
            out.push_back({{track, block}, events});
        }
    }
    lyra::freeTrackName(t);
    return out;
}

TEST_F(Snapshot, HoldsTheEventsOfEveryBlockInHashOrder) {
    std::vector<DWORD> tracks;
    for (int i = 0; i < 4; ++i)
        tracks.push_back(host.addTrack({}));
    for (DWORD track : tracks) {
        // Block i gets i notes, so a track has blocks of 0 to 5 events, 15 in all. Block 3, for
        // instance, spans 5760 to 7680 and holds three.
        for (int i = 0; i < 6; ++i) {
            const DWORD block = host.addBlock(track, {SEQKIND_MIDI, 1920 * i, 1920 * (i + 1), u""});
            for (int n = 0; n < i; ++n) // the first block of each track stays empty
                host.addEvent(track, block, EventDesc::note(n * 10, 60, 100, 10));
        }
    }
    // Held for the rest of the test, so the walk and the snapshot describe the same state of the
    // song.
    CReadLock lock(doc.get());
    const auto song = songBlocks(*doc.get());
    ASSERT_TRUE(doc->TakeSnapshot());

    std::vector<std::pair<DWORD, DWORD>> order;
    POSITION pos = doc->GetSnapshotStart();
    DWORD track = 0, block = 0;
    const CBlockSnapshot::Events* events = nullptr;
    while (doc->NextSnapshotEntry(&pos, &track, &block, &events)) {
        order.push_back({track, block});
        const auto it = std::find_if(song.begin(), song.end(), [&](auto& s) { return s.first == order.back(); });
        ASSERT_NE(it, song.end());
        // Equal counts, together with every walked handle being found, mean that the two sets are
        // the same.
        EXPECT_EQ(events->GetCount(), static_cast<INT_PTR>(it->second.size()));
        for (DWORD e : it->second)
            EXPECT_TRUE(events->Contains(e));
    }
    const auto withEvents = std::count_if(song.begin(), song.end(), [](auto& s) { return !s.second.empty(); });
    EXPECT_EQ(static_cast<long>(order.size()), withEvents) << "every block with events, and only those";

    // Bucket by bucket; within a bucket the block met last in the song first.
    auto songIndex = [&](std::pair<DWORD, DWORD> key) {
        return std::find_if(song.begin(), song.end(), [&](auto& s) { return s.first == key; }) - song.begin();
    };
    for (std::size_t i = 1; i < order.size(); ++i) {
        // The bucket depends on the block handle alone; the track plays no part in it.
        const UINT prev = CBlockSnapshot::HashBucket(order[i - 1].second);
        const UINT cur = CBlockSnapshot::HashBucket(order[i].second);
        EXPECT_LE(prev, cur);
        if (prev == cur) {
            // If the blocks at song positions 2 and 9 share a bucket, 9 must come out before 2.
            EXPECT_GT(songIndex(order[i - 1]), songIndex(order[i]));
        }
    }
}

TEST_F(Snapshot, IsTakenAfreshEachTime) {
    const DWORD track = host.addTrack({});
    const DWORD block = host.addBlock(track, {SEQKIND_MIDI, 0, 1920, u""});
    const DWORD event = host.addEvent(track, block, EventDesc::note(0, 60, 100, 10));
    ASSERT_TRUE(doc->TakeSnapshot());
    POSITION pos = doc->GetSnapshotStart();
    ASSERT_NE(pos, nullptr);

    // Removes the block's only event; the block itself is not removed.
    host.removeEvent({track, block, event});
    doc->TakeSnapshot();
    // Fetched again because the earlier position belongs to the snapshot that has just been
    // replaced.
    pos = doc->GetSnapshotStart();
    DWORD t = 0, b = 0;
    const CBlockSnapshot::Events* events = nullptr;
    while (doc->NextSnapshotEntry(&pos, &t, &b, &events))
        EXPECT_NE(b, block) << "a block that lost its events is no longer in the snapshot";
    // A null position means the end of the walk, so a loop over an empty snapshot stops at its
    // first call.
    EXPECT_FALSE(doc->NextSnapshotEntry(nullptr, &t, &b, &events));
}

} // namespace
} // namespace lyra::doctest
