/*
 * Checks the MFC-style lists, maps and arrays, including details that callers can come to depend
 * on, such as iteration order, the reuse of nodes and the zeros in new elements. The pointer
 * collections hold bare pointer values, so most tests store small numbers cast to pointers and
 * compare those. A POSITION works as a cursor: GetNext and GetPrev answer the current entry and
 * move the cursor on, and null means the end.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/afx/collections/CDWordArray.h"
#include "platform/afx/collections/CMapPtrToPtr.h"
#include "platform/afx/collections/CMapStringToPtr.h"
#include "platform/afx/collections/CMapWordToPtr.h"
#include "platform/afx/collections/CObList.h"
#include "platform/afx/collections/CPtrList.h"
#include "platform/afx/collections/CStringArray.h"

namespace {

void* P(std::uintptr_t v) { return reinterpret_cast<void*>(v); }

std::vector<std::uintptr_t> Forward(const CPtrList& list) {
    std::vector<std::uintptr_t> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(reinterpret_cast<std::uintptr_t>(list.GetNext(pos)));
    return out;
}

// Follows the links the other way, so that a node with only one of its two links mended shows up
// as a difference from Forward.
std::vector<std::uintptr_t> Backward(const CPtrList& list) {
    std::vector<std::uintptr_t> out;
    for (POSITION pos = list.GetTailPosition(); pos;)
        out.push_back(reinterpret_cast<std::uintptr_t>(list.GetPrev(pos)));
    return out;
}

using V = std::vector<std::uintptr_t>;

} // namespace

TEST(PtrList, InsertsAndRemovesAtPositionsKeepingBothDirections) {
    CPtrList list;
    // A POSITION stays good while other entries come and go, so two and four can be kept for
    // later.
    POSITION two = list.AddTail(P(2));
    list.AddHead(P(1));
    POSITION four = list.AddTail(P(4));
    // The list is 1, 2, 4 here; the three inserts cover the middle, the head and the tail.
    list.InsertAfter(two, P(3));
    list.InsertBefore(list.GetHeadPosition(), P(0));
    list.InsertAfter(four, P(5));
    EXPECT_EQ(Forward(list), (V{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Backward(list), (V{5, 4, 3, 2, 1, 0}));

    // Takes 2 from the middle, then 0 from the head and 5 from the tail.
    list.RemoveAt(two);
    list.RemoveAt(list.GetHeadPosition());
    list.RemoveAt(list.GetTailPosition());
    EXPECT_EQ(Forward(list), (V{1, 3, 4}));
    EXPECT_EQ(Backward(list), (V{4, 3, 1}));
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetHead(), P(1));
    EXPECT_EQ(list.GetTail(), P(4));
    EXPECT_EQ(list.RemoveHead(), P(1));
    EXPECT_EQ(list.RemoveTail(), P(4));
    EXPECT_EQ(Forward(list), (V{3}));
}

TEST(PtrList, FindAndFindIndex) {
    CPtrList list;
    for (std::uintptr_t v : {7, 8, 7, 9})
        list.AddTail(P(v));
    POSITION first = list.Find(P(7));
    ASSERT_NE(first, nullptr);
    // The search begins after the given position, so it finds the 7 at index 2 and not the first
    // one again.
    POSITION second = list.Find(P(7), first);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(list.Find(P(7), second), nullptr);
    EXPECT_EQ(list.Find(P(1)), nullptr);
    EXPECT_EQ(list.FindIndex(3), list.GetTailPosition());
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
}

TEST(PtrList, AllocatesInBlocksAndReleasesThemWhenTheLastEntryGoes) {
    // With ten nodes to a block, ten entries fill the first block and the eleventh needs a second.
    CPtrList list(10);
    std::vector<POSITION> positions;
    for (int i = 0; i < 10; ++i)
        positions.push_back(list.AddTail(P(i)));
    EXPECT_EQ(list.GetAllocatedBlockCount(), 1);
    list.AddTail(P(10));
    EXPECT_EQ(list.GetAllocatedBlockCount(), 2);
    // A freed node is reused before a new block is taken.
    list.RemoveAt(positions[3]);
    list.AddTail(P(11));
    EXPECT_EQ(list.GetAllocatedBlockCount(), 2);
    while (!list.IsEmpty())
        list.RemoveAt(list.GetHeadPosition());
    EXPECT_EQ(list.GetAllocatedBlockCount(), 0);
    // The list is usable again afterwards.
    list.AddTail(P(1));
    EXPECT_EQ(Forward(list), (V{1}));
}

TEST(ObList, HoldsButNeverDeletesItsObjects) {
    struct Tracked : CObject {
        explicit Tracked(int* alive) : alive(alive) { ++*alive; }
        ~Tracked() override { --*alive; }
        int* alive;
    };
    int alive = 0;
    Tracked a(&alive), b(&alive);
    {
        CObList list;
        list.AddTail(&a);
        list.AddTail(&b);
        // Covers both ways for an entry to leave: a is taken out here, b is dropped with the list.
        list.RemoveHead();
    }
    EXPECT_EQ(alive, 2);
}

TEST(Maps, IterateInBucketOrderNewestFirstWithinABucket) {
    // Pointer keys hash as key >> 4: 0x10 and 0x120 share bucket 1 of 17,
    // 0x20 is bucket 2, 0x00 bucket 0.
    CMapPtrToPtr map;
    map[P(0x10)] = P(1);
    map[P(0x20)] = P(2);
    // 0x120 >> 4 is 18, and 18 % 17 is 1, which is how it meets 0x10.
    map[P(0x120)] = P(3);
    map[P(0x00)] = P(4);
    V keys;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        void* key = nullptr;
        void* value = nullptr;
        map.GetNextAssoc(pos, key, value);
        keys.push_back(reinterpret_cast<std::uintptr_t>(key));
    }
    // Buckets come in rising order; in bucket 1 the later 0x120 stands ahead of 0x10.
    EXPECT_EQ(keys, (V{0x00, 0x120, 0x10, 0x20}));
    EXPECT_EQ(map.GetHashTableSize(), 17u);
}

TEST(Maps, LookupSetAtAndRemoveKey) {
    CMapWordToPtr words;
    void* value = nullptr;
    EXPECT_FALSE(words.Lookup(5, value));
    EXPECT_FALSE(words.RemoveKey(5));
    words.SetAt(5, P(50));
    // Setting a key again replaces its value, so the count below is 2 and not 3.
    words.SetAt(5, P(55));
    words.SetAt(300, P(3));
    EXPECT_EQ(words.GetCount(), 2);
    ASSERT_TRUE(words.Lookup(5, value));
    EXPECT_EQ(value, P(55));
    EXPECT_TRUE(words.RemoveKey(5));
    EXPECT_FALSE(words.Lookup(5, value));
    EXPECT_TRUE(words.RemoveKey(300));
    EXPECT_TRUE(words.IsEmpty());
    EXPECT_EQ(words.GetStartPosition(), nullptr);

    CMapStringToPtr names;
    names["Accel"] = P(1);
    EXPECT_TRUE(names.Lookup("Accel", value));
    EXPECT_FALSE(names.Lookup("accel", value)); // string keys keep their case
}

TEST(Arrays, GrowInsertAndRemove) {
    CDWordArray a;
    a.SetSize(3);
    EXPECT_EQ(a.GetAt(2), 0u);
    a.SetAt(0, 10);
    a.Add(40);
    // Two copies of 20 go in at index 1 and push the rest of 10, 0, 0, 40 to the right.
    a.InsertAt(1, 20, 2);
    EXPECT_EQ(a.GetSize(), 6);
    const DWORD want[] = {10, 20, 20, 0, 0, 40};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a[i], want[i]) << i;
    // Removes three elements from index 1 on (20, 20, 0), leaving 10, 0, 40.
    a.RemoveAt(1, 3);
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[1], 0u);
    // Index 5 lies beyond the size of 3, so the array grows to six elements; the upper bound is
    // the last index, one less than the size.
    a.SetAtGrow(5, 9);
    EXPECT_EQ(a.GetUpperBound(), 5);
    EXPECT_EQ(a[5], 9u);

    CStringArray s;
    s.Add("Hi");
    s.InsertAt(0, "Lo");
    s.Add(CString("Custom"));
    EXPECT_STREQ(s[0], "Lo");
    EXPECT_STREQ(s[2], "Custom");
}
