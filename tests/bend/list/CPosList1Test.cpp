/*
 * Tests the record list that holds a curve and the bend value stored in a record. The list takes
 * over records passed as unique pointers and hands out plain pointers to them, while positions
 * serve as cursors for walking and inserting. The tests cover appending, walking in both
 * directions, inserting by position or by time, clearing, and searching the controllers for the
 * bend range.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bend/list/CPosList1.h"
#include "core/host/SeqRecords.h"

namespace {

using slurline::CPos1;
using slurline::CPosList1;

// The tag in the third data byte tells records with equal times apart, so the tests can see which
// of them came first.
std::unique_ptr<CPos1> at(LONG time, BYTE tag = 0) {
    auto r = std::make_unique<CPos1>();
    r->SetAllTimes(time);
    r->m_data[2] = tag;
    return r;
}

std::unique_ptr<CPos1> control(BYTE controller, BYTE value) {
    auto r = std::make_unique<CPos1>();
    r->m_kind = SEQEV_CONTROL;
    r->m_data[0] = controller;
    r->m_data[1] = value;
    return r;
}

// (time, tag) of every record, head to tail.
std::vector<std::pair<LONG, int>> contents(const CPosList1& list) {
    std::vector<std::pair<LONG, int>> out;
    POSITION p = list.GetHeadPosition();
    CPos1* r = nullptr;
    while (list.GetNext(&p, &r))
        out.emplace_back(r->m_loadedTime, r->m_data[2]);
    return out;
}

TEST(CPosList1Test, NewRecordsAreZeroedAndAppended) {
    CPosList1 list;
    CPos1* first = nullptr;
    ASSERT_TRUE(list.AddNew(&first));
    // Gives the first record a nonzero time, so the zeros checked in the second one can't simply
    // match its neighbour.
    first->SetAllTimes(5);
    CPos1* second = nullptr;
    ASSERT_TRUE(list.AddNew(&second));
    EXPECT_EQ(second->m_loadedTime, 0);
    EXPECT_EQ(second->m_kind, 0u);
    EXPECT_EQ(second->m_duration, 0u);
    // The combined value is zero only if each of the four bytes is.
    EXPECT_EQ(second->m_data[0] | second->m_data[1] | second->m_data[2] | second->m_data[3], 0);
    EXPECT_EQ(list.GetHead(), first);
    EXPECT_EQ(list.GetTail(), second);
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(CPosList1Test, WalksBothWaysAndRefusesNullPositions) {
    CPosList1 list;
    for (LONG t : {10, 20, 30})
        ASSERT_TRUE(list.AddTail(at(t)));
    std::vector<LONG> backwards;
    POSITION p = list.GetTailPosition();
    CPos1* r = nullptr;
    // GetPrev delivers the record at the position and then steps back. After the head it leaves
    // the position null, and the next call returns FALSE, which ends the loop.
    while (list.GetPrev(&p, &r))
        backwards.push_back(r->m_loadedTime);
    EXPECT_EQ(backwards, (std::vector<LONG>{30, 20, 10}));
    EXPECT_EQ(p, nullptr);
    // p is null after the walk, so this also shows that an exhausted position can't be used to
    // start over.
    EXPECT_FALSE(list.GetNext(&p, &r));
    EXPECT_FALSE(list.GetAt(nullptr, &r));
    ASSERT_TRUE(list.GetAt(list.GetHeadPosition(), &r));
    EXPECT_EQ(r->m_loadedTime, 10);

    CPosList1 empty;
    EXPECT_EQ(empty.GetHead(), nullptr);
    EXPECT_EQ(empty.GetHeadPosition(), nullptr);
}

TEST(CPosList1Test, InsertBeforeAPositionOrAtTheHead) {
    CPosList1 list;
    ASSERT_TRUE(list.AddTail(at(10, 1)));
    ASSERT_TRUE(list.AddTail(at(30, 3)));
    POSITION second = list.GetHeadPosition();
    CPos1* r = nullptr;
    // Reading the head moves the position on to the record at 30, which is where the next insert
    // goes in front.
    list.GetNext(&second, &r);
    ASSERT_TRUE(list.InsertBefore(second, at(20, 2)));
    // A null position means the head here, not the tail.
    ASSERT_TRUE(list.InsertBefore(nullptr, at(0, 9)));
    EXPECT_EQ(contents(list), (std::vector<std::pair<LONG, int>>{{0, 9}, {10, 1}, {20, 2}, {30, 3}}));
}

TEST(CPosList1Test, InsertSortedGoesAfterEqualTimesAndMovesTheCursor) {
    CPosList1 list;
    for (LONG t : {0, 480, 960})
        ASSERT_TRUE(list.AddTail(at(t)));
    // A null cursor makes the search begin at the head. The records at 0 and 480 are not later
    // than 480, so the search stops at 960 and the new record goes in before it, behind its equal.
    POSITION cursor = nullptr;
    ASSERT_TRUE(list.InsertSorted(&cursor, 480, at(480, 7)));
    EXPECT_EQ(contents(list), (std::vector<std::pair<LONG, int>>{{0, 0}, {480, 0}, {480, 7}, {960, 0}}));
    // The cursor stays on the record the new one went before.
    CPos1* r = nullptr;
    ASSERT_TRUE(list.GetAt(cursor, &r));
    EXPECT_EQ(r->m_loadedTime, 960);

    // Past every record: appended, the cursor on the new tail.
    ASSERT_TRUE(list.InsertSorted(&cursor, 2000, at(2000, 8)));
    ASSERT_TRUE(list.GetAt(cursor, &r));
    EXPECT_EQ(r->m_data[2], 8);
    EXPECT_EQ(list.GetTail(), r);

    // The search starts at the cursor, not the head: with the cursor on the
    // tail an early time goes just before the tail.
    ASSERT_TRUE(list.InsertSorted(&cursor, 100, at(100, 9)));
    EXPECT_EQ(contents(list),
              (std::vector<std::pair<LONG, int>>{{0, 0}, {480, 0}, {480, 7}, {960, 0}, {100, 9}, {2000, 8}}));

    CPosList1 empty;
    POSITION none = nullptr;
    // With nothing to search, the record is appended and the cursor moves from null to it.
    ASSERT_TRUE(empty.InsertSorted(&none, -5, at(-5)));
    EXPECT_EQ(none, empty.GetHeadPosition());
}

TEST(CPosList1Test, InsertSortedComparesSignedTimes) {
    CPosList1 list;
    ASSERT_TRUE(list.AddTail(at(-10, 1)));
    ASSERT_TRUE(list.AddTail(at(10, 2)));
    POSITION cursor = nullptr;
    // -20 is earlier than the head's -10, so the search stops at once and the new record becomes
    // the head.
    ASSERT_TRUE(list.InsertSorted(&cursor, -20, at(-20, 3)));
    EXPECT_EQ(contents(list), (std::vector<std::pair<LONG, int>>{{-20, 3}, {-10, 1}, {10, 2}}));
}

TEST(CPosList1Test, RemoveAllEmptiesALongListWithoutRecursion) {
    CPosList1 list;
    // If each record freed its successor from its own destructor, 200000 of them would nest that
    // many calls and could exhaust the stack.
    for (LONG t = 0; t < 200000; ++t)
        ASSERT_TRUE(list.AddTail(at(t)));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    // A cleared list must be usable again, with its count starting from zero.
    ASSERT_TRUE(list.AddTail(at(1)));
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(CPosList1Test, FindBendRangeFollowsRegisteredParameterZero) {
    struct Case {
        const char* name;
        std::vector<std::pair<BYTE, BYTE>> controls;
        bool found;
        BYTE range;
    };
    // The range is the first value of controller 6 that arrives while controllers 101 and 100 both
    // stand at 0. In the fourth case 100 goes to 1, so the 5 is skipped; setting it back to 0 is
    // enough to select again, as 101 still holds 0, and the 9 is taken. Controller 38 does not
    // count as a data entry.
    const Case cases[] = {
        {"first data entry after both selects", {{101, 0}, {100, 0}, {6, 12}, {6, 24}}, true, 12},
        {"LSB select alone", {{100, 0}, {6, 12}}, false, 0},
        {"order of the selects does not matter", {{100, 0}, {101, 0}, {6, 7}}, true, 7},
        {"another parameter deselects", {{101, 0}, {100, 0}, {100, 1}, {6, 5}, {100, 0}, {6, 9}}, true, 9},
        {"value masked to 7 bits", {{101, 0}, {100, 0}, {6, 0xFF}}, true, 127},
        {"no data entry", {{101, 0}, {100, 0}, {38, 3}}, false, 0},
    };
    for (const Case& c : cases) {
        CPosList1 list;
        CPos1* note = nullptr;
        list.AddNew(&note);
        note->m_kind = SEQEV_NOTE;
        note->m_data[0] = 6; // a note of key 6 is no data entry
        for (auto [controller, value] : c.controls)
            ASSERT_TRUE(list.AddTail(control(controller, value)));
        BYTE range = 0;
        EXPECT_EQ(list.FindBendRange(&range) != FALSE, c.found) << c.name;
        // The output is compared only on success, so the test makes no demand on it after a failed
        // search.
        if (c.found) {
            EXPECT_EQ(range, c.range) << c.name;
        }
    }
}

TEST(CPos1Test, BendValueSplitsIntoSevenBitHalvesAndClamps) {
    CPos1 r;
    // 12970 is 101 * 128 + 42, so the low byte holds 42 and the high byte 101.
    r.SetBendValue(12970);
    EXPECT_EQ(r.m_data[0], 12970 & 0x7F);
    EXPECT_EQ(r.m_data[1], 12970 >> 7);
    EXPECT_EQ(r.GetBendValue(), 12970);
    // 14 bits end at 16383. Values outside the range stop at its limits instead of wrapping into
    // another bend.
    r.SetBendValue(20000);
    EXPECT_EQ(r.GetBendValue(), 16383);
    r.SetBendValue(-1);
    EXPECT_EQ(r.GetBendValue(), 0);
}

} // namespace
