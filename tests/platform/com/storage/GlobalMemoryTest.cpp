/*
 * Checks the handle rules of the Win32 global memory calls: fixed blocks whose handle is their
 * address, moveable blocks reached through GlobalLock and a lock count, resizing, dead handles and
 * oversized requests. Blocks are made and freed within a test, and several checks read the last
 * error straight after a call, so the order of calls matters.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/memory/GlobalMemory.h"

namespace {

TEST(GlobalMemory, FixedBlockHandleIsItsAddressAndCountsNoLocks) {
    HGLOBAL h = GlobalAlloc(GMEM_FIXED, 16);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalLock(h), h);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 0u);
    // Seeds a nonzero error, so the 0 read below shows that GlobalUnlock itself cleared it.
    SetLastError(1234);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_EQ(GlobalHandle(h), h);
    EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(GlobalMemory, MoveableBlockCountsLocksAndStartsZeroed) {
    const std::size_t before = lyra::liveGlobalBlocks();
    HGLOBAL h = GlobalAlloc(GHND, 100);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(lyra::liveGlobalBlocks(), before + 1);
    EXPECT_EQ(GlobalSize(h), 100u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    EXPECT_NE(static_cast<void*>(p), h);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(p[i], 0) << i;
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_EQ(GlobalFlags(h), 2u);
    EXPECT_EQ(GlobalHandle(p), h);
    // Two locks are held, so the count runs 2, 1, 0. The first unlock answers TRUE because a lock
    // remains, the second FALSE with error 0 on reaching zero, and the third FALSE with
    // ERROR_NOT_LOCKED. The last error alone tells the two FALSE results apart.
    EXPECT_TRUE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), 0u);
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(lyra::liveGlobalBlocks(), before);
}

TEST(GlobalMemory, ReAllocKeepsBytesAndZeroesGrowth) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(h), "abcd", 4);
    GlobalUnlock(h);
    ASSERT_EQ(GlobalReAlloc(h, 10000, 0), h) << "an unlocked moveable block moves under the same handle";
    EXPECT_EQ(GlobalSize(h), 10000u);
    auto* p = static_cast<const char*>(GlobalLock(h));
    EXPECT_EQ(std::memcmp(p, "abcd", 4), 0);
    for (int i = 4; i < 10000; ++i)
        ASSERT_EQ(p[i], 0) << i;
    // Locked, it may only shrink or grow within what it already holds.
    EXPECT_EQ(GlobalReAlloc(h, 1 << 20, 0), nullptr);
    EXPECT_EQ(GlobalSize(h), 10000u);
    EXPECT_EQ(GlobalReAlloc(h, 2, 0), h);
    // The same address proves the locked block shrank in place. This second lock is why two
    // unlocks follow.
    EXPECT_EQ(GlobalLock(h), p);
    GlobalUnlock(h);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalSize(h), 2u);
    GlobalFree(h);
}

TEST(GlobalMemory, FixedBlockMovesOnlyWhenAllowedAndChangesHandle) {
    HGLOBAL h = GlobalAlloc(GMEM_FIXED, 8);
    std::memcpy(h, "12345678", 8);
    EXPECT_EQ(GlobalReAlloc(h, 4096, 0), nullptr);
    EXPECT_EQ(GlobalSize(h), 8u);
    HGLOBAL moved = GlobalReAlloc(h, 4096, GMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(std::memcmp(moved, "12345678", 8), 0);
    // The block may have grown in place, so the old handle is tested only if it differs.
    if (moved != h) {
        EXPECT_EQ(GlobalSize(h), 0u) << "the old handle is dead";
    }
    EXPECT_EQ(GlobalFree(moved), nullptr);
}

TEST(GlobalMemory, BadHandlesAreRefusedNotFollowed) {
    HGLOBAL freed = GlobalAlloc(GMEM_MOVEABLE, 8);
    GlobalFree(freed);
    int local = 0;
    HGLOBAL madeUp = &local;
    for (HGLOBAL bad : {HGLOBAL{nullptr}, freed, madeUp}) {
        SetLastError(0);
        EXPECT_EQ(GlobalLock(bad), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(GlobalUnlock(bad));
        EXPECT_EQ(GlobalSize(bad), 0u);
        EXPECT_EQ(GlobalFlags(bad), GMEM_INVALID_HANDLE);
        EXPECT_EQ(GlobalReAlloc(bad, 16, GMEM_MOVEABLE), nullptr);
        EXPECT_EQ(GlobalFree(bad), bad) << "freeing twice answers the handle";
    }
}

TEST(GlobalMemory, AbsurdSizesFailCleanly) {
    SetLastError(0);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, SIZE_T{1} << 40), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(GlobalLock(h), nullptr) << "an empty block still has an address";
    GlobalUnlock(h);
    // A failed resize must leave the empty block alive, so its size is still 0 and it still needs
    // freeing.
    EXPECT_EQ(GlobalReAlloc(h, SIZE_T{1} << 40, 0), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    GlobalFree(h);
}

} // namespace
