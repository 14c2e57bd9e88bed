/*
 * Checks the layout of the host records by writing named fields and reading the same storage
 * through other union members or as raw bytes and DWORDs.
 */
#include <gtest/gtest.h>

#include "core/host/SeqInterfaces.h"

namespace {

// On 64 bits the records keep their field order with natural alignment, and
// the overlapping fields share their storage.
TEST(SeqRecords, EventUnionsOverlapAsTheirFieldsSay) {
    SEQEVENT e{};
    e.u44.bytes.key = 60;
    e.u44.bytes.velocity = 100;
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&e.u44)[0], 60);
    EXPECT_EQ(reinterpret_cast<const BYTE*>(&e.u44)[1], 100);
    e.u40.duration = 480;
    EXPECT_EQ(e.u40.dataLength, 480u);
    EXPECT_LT(offsetof(SEQEVENT, time), offsetof(SEQEVENT, u40));
    EXPECT_LT(offsetof(SEQEVENT, u40), offsetof(SEQEVENT, u44));
}

TEST(SeqRecords, NotificationIsEighteenDwordsWithFlagsLevelAndAddressesInPlace) {
    SEQNOTIFY n{};
    n.flags = SEQNF_MOVED;
    n.level = SEQLEVEL_EVENT;
    n.address = {1, 2, 3};
    n.newAddress = {4, 5, 6};
    const auto* dw = reinterpret_cast<const DWORD*>(&n);
    EXPECT_EQ(dw[9], SEQNF_MOVED);
    EXPECT_EQ(dw[11], SEQLEVEL_EVENT);
    // An address is three DWORDs, so address covers indexes 12 to 14 and newAddress 15 to 17, the
    // last of the eighteen.
    EXPECT_EQ(dw[12], 1u);
    EXPECT_EQ(dw[14], 3u);
    EXPECT_EQ(dw[15], 4u);
    EXPECT_EQ(dw[17], 6u);
}

} // namespace
