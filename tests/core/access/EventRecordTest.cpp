/*
 * Checks what an event record owns: discarding it must free its data block and release its object
 * once, while kinds that store plain values own nothing. Live task memory and a counting object
 * make leaks visible. The last test covers the class relation between two notification messages.
 */
#include "core/access/EventRecord.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/access/CMPmsg.h"
#include "core/access/CStaffMPmsg.h"
#include "platform/com/TaskMemory.h"

namespace {

// An object reference as events carry them, counting its releases.
struct CountingObject final : IUnknown {
    STDMETHOD(QueryInterface)(REFIID, void** object) override {
        *object = nullptr;
        // The out pointer is cleared first, as COM requires of a failed query.
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++refs; }
    STDMETHOD_(ULONG, Release)() override { return --refs; }
    // Nothing is deleted when the count reaches zero, since the test keeps the object on the
    // stack.
    ULONG refs = 1;
};

// The bytes must come from the task allocator, because discarding a record frees them there and
// the test counts its live blocks.
BYTE* taskBytes(std::size_t n) {
    auto* p = static_cast<BYTE*>(CoTaskMemAlloc(n));
    std::memset(p, 0x7F, n);
    return p;
}

TEST(EventRecord, DiscardFreesTheDataBlockWhereverTheKindKeepsIt) {
    struct Case {
        DWORD kind;
        bool system;
    };
    for (const Case c : {Case{SEQEV_META, false}, Case{SEQEV_NOTEDATA, false}, Case{SEQEV_SYSTEM, true}}) {
        SCOPED_TRACE(c.kind);
        const std::size_t before = lyra::taskMemoryStats().liveBlocks;
        CountingObject object;
        // One reference for the record and one for the test, so a correct discard leaves exactly
        // 1.
        object.refs = 2;
        SEQEVENT record{};
        record.kind = c.kind;
        record.object = &object;
        if (c.system)
            record.u40.systemData = taskBytes(8);
        else
            record.u44.data = taskBytes(7);
        EXPECT_NE(lyra::eventData(record), nullptr);

        lyra::discardEvent(record);
        EXPECT_EQ(lyra::taskMemoryStats().liveBlocks, before);
        EXPECT_EQ(record.kind, SEQEV_DISCARDED);
        EXPECT_EQ(record.object, nullptr);
        EXPECT_EQ(object.refs, 1u);
        EXPECT_EQ(lyra::eventData(record), nullptr);

        lyra::discardEvent(record); // a second discard has nothing left to drop
        EXPECT_EQ(object.refs, 1u);
    }
}

TEST(EventRecord, ChannelKindsOwnNoDataBlock) {
    SEQEVENT note{};
    note.kind = SEQEV_NOTE;
    note.u44.bytes = {60, 100, 64};
    note.u40.duration = 480;
    // A note keeps its key and velocity in the same u44 that holds a pointer for other kinds, so
    // only the kind tells whether there is something to free.
    EXPECT_EQ(lyra::eventData(note), nullptr);
    lyra::freeEventData(note);
    EXPECT_EQ(note.u44.bytes.key, 60);
    EXPECT_EQ(note.u40.duration, 480u);
}

TEST(Hints, StaffMessagesAreNotificationMessagesOfTheirOwnClass) {
    SEQNOTIFY n{};
    n.flags = SEQNF_ADDED;
    CMPmsg song(n);
    CStaffMPmsg staff(n);
    EXPECT_TRUE(song.IsKindOf(RUNTIME_CLASS(CMPmsg)));
    EXPECT_FALSE(song.IsKindOf(RUNTIME_CLASS(CStaffMPmsg)));
    // A staff message also passes as a CMPmsg, so code that treats the two differently must test
    // for the derived class first.
    EXPECT_TRUE(staff.IsKindOf(RUNTIME_CLASS(CMPmsg)));
    EXPECT_TRUE(staff.IsKindOf(RUNTIME_CLASS(CStaffMPmsg)));
    EXPECT_EQ(staff.GetNotify().flags, SEQNF_ADDED);
}

} // namespace
