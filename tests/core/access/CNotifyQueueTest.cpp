/*
 * Checks a queue of host notifications that owns its entries, and the folding that keeps waiting
 * entries correct when an object they name moves again. The tests wrap notifications in
 * CNotifyObjScr, append them with AddTail and pass a later move to FoldMove, which rewrites one
 * address in a matching entry and reports whether it changed anything. A table then runs one
 * queued entry per row against the same move.
 */
#include "core/access/CNotifyQueue.h"

#include <gtest/gtest.h>

#include "core/host/SeqIds.h"

namespace {

// The id is SEQNOTIFY_OBJECT here; a test that needs another kind overwrites it afterwards. Fields
// not set stay zero.
SEQNOTIFY notification(DWORD level, DWORD flags, SEQKEY address, SEQKEY newAddress) {
    SEQNOTIFY n{};
    n.id = SEQNOTIFY_OBJECT;
    n.level = level;
    n.flags = flags;
    n.address = address;
    n.newAddress = newAddress;
    return n;
}

// All three handles have to match, so a fold that rewrote only the track or the block would not
// pass for a whole new address.
bool operator==(const SEQKEY& a, const SEQKEY& b) {
    return a.track == b.track && a.block == b.block && a.event == b.event;
}

// Counts its deletions, so a test can see that the queue owns its entries.
struct CountedEntry : CNotifyObjScr {
    // The count lives with the test and is reached by pointer, because it must still be readable
    // after the entry is gone.
    CountedEntry(const SEQNOTIFY& n, int* deleted) : CNotifyObjScr(n), deleted_(deleted) {}
    ~CountedEntry() override { ++*deleted_; }
    int* deleted_;
};

TEST(NotifyQueue, KeepsEntriesInOrderAndDeletesWhatItRemoves) {
    int deleted = 0;
    {
        // The inner scope ends the queue's life before the last check, so that its destructor has
        // already run there.
        CNotifyQueue queue;
        POSITION second = nullptr;
        for (DWORD i = 1; i <= 3; ++i) {
            POSITION pos = queue.AddTail(
                std::make_unique<CountedEntry>(notification(3, SEQNF_ADDED, {1, 2, i}, {1, 2, i}), &deleted));
            if (i == 2)
                second = pos;
        }
        EXPECT_EQ(queue.GetCount(), 3);
        // Taking out the middle entry shows that its neighbours stay linked: the walk below then
        // finds 1 and 3.
        queue.RemoveAt(second);
        EXPECT_EQ(deleted, 1);

        std::vector<DWORD> events;
        for (POSITION pos = queue.GetHeadPosition(); pos;)
            events.push_back(queue.GetNext(pos)->m_notify.address.event);
        EXPECT_EQ(events, (std::vector<DWORD>{1, 3}));

        // Entries 1 and 3 go here, which brings the deletions from one to three.
        queue.RemoveAll();
        EXPECT_EQ(deleted, 3);
        EXPECT_TRUE(queue.IsEmpty());
        EXPECT_EQ(queue.GetHeadPosition(), nullptr);
        // This entry is left in the queue on purpose, so the fourth deletion can only come from
        // the destructor.
        queue.AddTail(std::make_unique<CountedEntry>(notification(1, 0, {}, {}), &deleted));
    }
    EXPECT_EQ(deleted, 4) << "destroying the queue deletes what is still queued";
}

TEST(NotifyQueue, EntryKeepsTheNotificationsOwnGuidUnlessGivenAnother) {
    SEQNOTIFY n = notification(3, SEQNF_ADDED, {1, 2, 3}, {1, 2, 3});
    n.id = SEQNOTIFY_DEE;
    CNotifyObjScr own(n);
    CNotifyObjScr other(n, SEQNOTIFY_DEC);
    EXPECT_EQ(own.m_kind, SEQNOTIFY_DEE);
    EXPECT_EQ(other.m_kind, SEQNOTIFY_DEC);
    EXPECT_EQ(own.m_dwTag, 0u);
    EXPECT_TRUE(own.IsKindOf(RUNTIME_CLASS(CObject)));
}

// One row: a queued entry, and what should become of it when the object at kFrom moves to kTo.
// Rows that expect no change repeat the queued addresses as the expected ones.
struct FoldCase {
    const char* what;
    // Used for both the queued entry and the incoming move, so the rows never mix levels; the
    // block test further down does.
    DWORD level;
    DWORD queuedFlags;
    SEQKEY queuedAddress;
    SEQKEY queuedNewAddress;
    // Also the result FoldMove should return.
    bool changed;
    SEQKEY expectedAddress;
    SEQKEY expectedNewAddress;
};

// The incoming move at every level: the object at {5, 6, 7} is now at
// {9, 10, 11}.
constexpr SEQKEY kFrom{5, 6, 7};
// The whole key is written whatever the level: a track entry {5, 0, 0} becomes {9, 10, 11}.
// Matching looks only as deep as the level, which is why {5, 0, 0} matches {5, 6, 7} for a track.
constexpr SEQKEY kTo{9, 10, 11};
// Shares no handle with kFrom, so it cannot match at any level.
constexpr SEQKEY kElse{1, 2, 3};

// An in-place change has its address rewritten and keeps its new address, as in kFrom, kFrom to
// kTo, kFrom. An addition or move is the reverse: kElse, kFrom becomes kElse, kTo. A selection
// change of an event carries SEQNF_MODIFIED but is matched by its new address, so the flags must
// be told apart with care.
const FoldCase kFoldCases[] = {
    // Tracks: changes in place follow by address, additions and moves by new address.
    {"track modified, same track", 1, SEQNF_MODIFIED | SEQNF_ATTRIBUTES, {5, 0, 0}, {5, 0, 0}, true, kTo, {5, 0, 0}},
    {"track attributes only", 1, SEQNF_ATTRIBUTES, {5, 0, 0}, {0, 0, 0}, true, kTo, {0, 0, 0}},
    {"track modified, other track", 1, SEQNF_MODIFIED, {4, 0, 0}, {4, 0, 0}, false, {4, 0, 0}, {4, 0, 0}},
    {"track channel change alone", 1, SEQNF_CHANNEL, {5, 0, 0}, {5, 0, 0}, false, {5, 0, 0}, {5, 0, 0}},
    {"track added, new address is the track", 1, SEQNF_ADDED, {5, 0, 0}, {5, 0, 0}, true, {5, 0, 0}, kTo},
    {"track reordered onto the track", 1, SEQNF_REORDERED, kElse, {5, 0, 0}, true, kElse, kTo},
    {"track moved elsewhere", 1, SEQNF_MOVED, {5, 0, 0}, {8, 0, 0}, false, {5, 0, 0}, {8, 0, 0}},
    // Blocks: only additions and moves, by new address.
    {"block moved onto the block", 2, SEQNF_MOVED, kElse, {5, 6, 0}, true, kElse, kTo},
    {"block added as the block", 2, SEQNF_ADDED, {5, 6, 0}, {5, 6, 0}, true, {5, 6, 0}, kTo},
    {"block added, other block", 2, SEQNF_ADDED, {5, 4, 0}, {5, 4, 0}, false, {5, 4, 0}, {5, 4, 0}},
    {"block modified in place", 2, SEQNF_MODIFIED, {5, 6, 0}, {5, 6, 0}, false, {5, 6, 0}, {5, 6, 0}},
    {"block removed", 2, SEQNF_REMOVED, {5, 6, 0}, {5, 6, 0}, false, {5, 6, 0}, {5, 6, 0}},
    // Events.
    {"event added as the event", 3, SEQNF_ADDED, kElse, kFrom, true, kElse, kTo},
    {"event added, other event", 3, SEQNF_ADDED, kFrom, kElse, false, kFrom, kElse},
    {"event data changed in place", 3, SEQNF_MODIFIED | SEQNF_DATA, kFrom, kFrom, true, kTo, kFrom},
    {"event removed", 3, SEQNF_REMOVED, kFrom, kFrom, false, kFrom, kFrom},
    {"event moved onto the event", 3, SEQNF_MOVED, kElse, kFrom, true, kElse, kTo},
    {"event re-keyed onto the event", 3, SEQNF_REKEYED, kElse, kFrom, true, kElse, kTo},
    {"event selection, old address only", 3, SEQNF_MODIFIED | SEQNF_SELECTION, kFrom, kElse, false, kFrom, kElse},
    {"event selection, new address", 3, SEQNF_MODIFIED | SEQNF_SELECTION, kElse, kFrom, true, kElse, kTo},
    // Other levels fold nothing.
    {"level 0", 0, SEQNF_ADDED, kFrom, kFrom, false, kFrom, kFrom},
};

TEST(NotifyQueue, FoldMoveFollowsEachKindOfQueuedEntry) {
    for (const FoldCase& c : kFoldCases) {
        SCOPED_TRACE(c.what);
        // A new queue for each row keeps the entry under test the only one, so the head is the
        // entry to inspect.
        CNotifyQueue queue;
        queue.AddTail(
            std::make_unique<CNotifyObjScr>(notification(c.level, c.queuedFlags, c.queuedAddress, c.queuedNewAddress)));
        const SEQNOTIFY move = notification(c.level, SEQNF_MOVED, kFrom, kTo);
        EXPECT_EQ(queue.FoldMove(c.level, move), c.changed ? TRUE : FALSE);
        const SEQNOTIFY& after = queue.GetAt(queue.GetHeadPosition())->m_notify;
        EXPECT_TRUE(after.address == c.expectedAddress);
        EXPECT_TRUE(after.newAddress == c.expectedNewAddress);
        EXPECT_EQ(after.flags, c.queuedFlags) << "folding never changes the flags";
    }
}

// The four entries differ in what disqualifies them: another block in the same track, nothing,
// another level, and the block as old address only.
TEST(NotifyQueue, FoldingABlockMoveChangesOnlyTheEntryThatNamesTheBlock) {
    CNotifyQueue queue;
    queue.AddTail(std::make_unique<CNotifyObjScr>(notification(2, SEQNF_ADDED, {5, 3, 0}, {5, 3, 0})));
    POSITION moved = queue.AddTail(std::make_unique<CNotifyObjScr>(notification(2, SEQNF_MOVED, {4, 1, 0}, {5, 6, 0})));
    queue.AddTail(std::make_unique<CNotifyObjScr>(notification(3, SEQNF_ADDED, {5, 6, 7}, {5, 6, 7})));
    // This entry says the block has left {5, 6, 0} for {7, 7, 0}; a match by old address would
    // wrongly send it to {9, 10, 0}.
    queue.AddTail(std::make_unique<CNotifyObjScr>(notification(2, SEQNF_MOVED, {5, 6, 0}, {7, 7, 0})));

    EXPECT_TRUE(queue.FoldMove(2, notification(2, SEQNF_MOVED, {5, 6, 0}, {9, 10, 0})));

    std::vector<SEQKEY> newAddresses;
    for (POSITION pos = queue.GetHeadPosition(); pos;)
        newAddresses.push_back(queue.GetNext(pos)->m_notify.newAddress);
    ASSERT_EQ(newAddresses.size(), 4u);
    EXPECT_TRUE(newAddresses[0] == (SEQKEY{5, 3, 0}));
    EXPECT_TRUE(newAddresses[1] == (SEQKEY{9, 10, 0}));
    EXPECT_TRUE(newAddresses[2] == (SEQKEY{5, 6, 7})) << "event entries are not folded by a block move";
    EXPECT_TRUE(newAddresses[3] == (SEQKEY{7, 7, 0}));
    // The old address stays, so the entry still tells where the block first came from.
    EXPECT_TRUE(queue.GetAt(moved)->m_notify.address == (SEQKEY{4, 1, 0}));
}

} // namespace
