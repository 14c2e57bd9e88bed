/*
 * Exercises the IStream and ILockBytes objects that sit on a global memory block. Tests write
 * through the interface and then look at the block through its HGLOBAL, so growth, gaps and
 * truncation are seen from both sides. The block is either made by the stream or handed in, and
 * the delete-on-release flag decides whether it goes with the last stream on it. Clones share the
 * bytes but keep their own position, which is why reads of the whole content rewind first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/com/storage/Storage.h"

using lyra::ComPtr;

namespace {

LARGE_INTEGER offset(LONGLONG v) {
    LARGE_INTEGER li;
    li.QuadPart = v;
    return li;
}
ULARGE_INTEGER usize(ULONGLONG v) {
    ULARGE_INTEGER u;
    u.QuadPart = v;
    return u;
}

// Returns the new absolute position and expects success, so refused seeks must call Seek directly.
// A move of 0 from STREAM_SEEK_CUR reads the position without changing it.
ULONGLONG seek(IStream* s, LONGLONG move, DWORD origin) {
    ULARGE_INTEGER at{};
    EXPECT_EQ(s->Seek(offset(move), origin, &at), S_OK);
    return at.QuadPart;
}

// Reads at most 65536 bytes, so it suits short streams only, and leaves the position after the
// last byte read.
std::string readAll(IStream* s) {
    seek(s, 0, STREAM_SEEK_SET);
    std::string out(1 << 16, '\0');
    ULONG got = 0;
    EXPECT_EQ(s->Read(out.data(), static_cast<ULONG>(out.size()), &got), S_OK);
    out.resize(got);
    return out;
}

// Takes its length from GlobalSize, not from the stream, so a block larger than the stream would
// show up as extra bytes. The handle must be valid, because the string is built straight from the
// locked pointer.
std::string globalBytes(HGLOBAL h) {
    const auto* p = static_cast<const char*>(GlobalLock(h));
    std::string out(p, GlobalSize(h));
    GlobalUnlock(h);
    return out;
}

TEST(StreamOnHGlobal, WritesGrowTheMemoryWhichHoldsExactlyTheStream) {
    ComPtr<IStream> s;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, s.put()), S_OK);
    HGLOBAL h = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(s.get(), &h), S_OK);
    EXPECT_EQ(GlobalSize(h), 0u);
    ULONG n = 0;
    ASSERT_EQ(s->Write("hello world", 11, &n), S_OK);
    EXPECT_EQ(n, 11u);
    EXPECT_EQ(globalBytes(h), "hello world");

    // Overwrite in the middle, then write past the end after a gap.
    seek(s.get(), 6, STREAM_SEEK_SET);
    s->Write("WORLD", 5, nullptr);
    // Writing "WORLD" at 6 ended at 11, so moving 4 gives 15. The next one-byte write makes the
    // stream 16 bytes long, with zeros at 11 to 14.
    EXPECT_EQ(seek(s.get(), 4, STREAM_SEEK_CUR), 15u);
    s->Write("!", 1, nullptr);
    EXPECT_EQ(globalBytes(h), std::string("hello WORLD\0\0\0\0!", 16));

    STATSTG st{};
    ASSERT_EQ(s->Stat(&st, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(st.type, STGTY_STREAM);
    EXPECT_EQ(st.cbSize.QuadPart, 16u);
}

TEST(StreamOnHGlobal, SeekOriginsAndRefusals) {
    ComPtr<IStream> s;
    CreateStreamOnHGlobal(nullptr, TRUE, s.put());
    s->Write("0123456789", 10, nullptr);
    EXPECT_EQ(seek(s.get(), -3, STREAM_SEEK_END), 7u);
    EXPECT_EQ(seek(s.get(), -2, STREAM_SEEK_CUR), 5u);
    EXPECT_EQ(seek(s.get(), 100, STREAM_SEEK_SET), 100u) << "seeking past the end is allowed";
    char c = 'x';
    // Starts nonzero so that 0 afterwards shows Read stored the count, even with nothing to read.
    ULONG got = 7;
    EXPECT_EQ(s->Read(&c, 1, &got), S_OK);
    EXPECT_EQ(got, 0u);

    ULARGE_INTEGER at{};
    // With 10 bytes in the stream, -11 from the end would land at -1. The origin 3 below is
    // outside the three defined values 0 to 2.
    EXPECT_EQ(s->Seek(offset(-11), STREAM_SEEK_END, &at), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(s->Seek(offset(0), 3, &at), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(seek(s.get(), 0, STREAM_SEEK_CUR), 100u) << "a refused seek leaves the position";
}

TEST(StreamOnHGlobal, SetSizeTruncatesAndExtendsWithZeros) {
    ComPtr<IStream> s;
    CreateStreamOnHGlobal(nullptr, TRUE, s.put());
    s->Write("abcdef", 6, nullptr);
    ASSERT_EQ(s->SetSize(usize(3)), S_OK);
    EXPECT_EQ(readAll(s.get()), "abc");
    ASSERT_EQ(s->SetSize(usize(5)), S_OK);
    EXPECT_EQ(readAll(s.get()), std::string("abc\0\0", 5));
    // A size of 2 to the power 40 is refused, and the 5 bytes already there must survive the
    // failure.
    EXPECT_EQ(s->SetSize(usize(ULONGLONG{1} << 40)), STG_E_MEDIUMFULL);
    EXPECT_EQ(readAll(s.get()).size(), 5u);
}

TEST(StreamOnHGlobal, WrapsGivenMemoryAndFreesItOnlyWhenAsked) {
    for (BOOL deleteOnRelease : {FALSE, TRUE}) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 3);
        std::memcpy(GlobalLock(h), "xyz", 3);
        GlobalUnlock(h);
        IStream* s = nullptr;
        ASSERT_EQ(CreateStreamOnHGlobal(h, deleteOnRelease, &s), S_OK);
        EXPECT_EQ(readAll(s), "xyz") << "the stream starts as big as the memory";
        IStream* clone = nullptr;
        ASSERT_EQ(s->Clone(&clone), S_OK);
        // The clone holds its own reference to the shared memory, so releasing the first stream
        // must not free the block even when the flag is TRUE.
        s->Release();
        EXPECT_NE(GlobalFlags(h), GMEM_INVALID_HANDLE) << "a clone keeps the memory";
        clone->Release();
        // Once the last stream is gone, the handle is dead exactly when deletion was asked for.
        // Otherwise the block still belongs to the test, which frees it.
        EXPECT_EQ(GlobalFlags(h) == GMEM_INVALID_HANDLE, deleteOnRelease != FALSE);
        if (!deleteOnRelease)
            GlobalFree(h);
    }
}

TEST(StreamOnHGlobal, ClonesShareBytesButNotPosition) {
    ComPtr<IStream> s;
    CreateStreamOnHGlobal(nullptr, TRUE, s.put());
    s->Write("abc", 3, nullptr);
    ComPtr<IStream> c;
    ASSERT_EQ(s->Clone(c.put()), S_OK);
    // A clone starts at the position its source had when cloned, here 3, and moves independently
    // from then on.
    EXPECT_EQ(seek(c.get(), 0, STREAM_SEEK_CUR), 3u);
    seek(c.get(), 0, STREAM_SEEK_SET);
    c->Write("X", 1, nullptr);
    EXPECT_EQ(seek(s.get(), 0, STREAM_SEEK_CUR), 3u);
    EXPECT_EQ(readAll(s.get()), "Xbc");
}

TEST(StreamOnHGlobal, CopyToMovesBothPositions) {
    ComPtr<IStream> from, to;
    CreateStreamOnHGlobal(nullptr, TRUE, from.put());
    CreateStreamOnHGlobal(nullptr, TRUE, to.put());
    std::string big(200000, 'q');
    big[199999] = 'E';
    from->Write(big.data(), static_cast<ULONG>(big.size()), nullptr);
    seek(from.get(), 10, STREAM_SEEK_SET);
    ULARGE_INTEGER read{}, written{};
    // The largest possible count means copy to the end. Starting at 10 of 200000 bytes, 199990 are
    // read and written.
    ASSERT_EQ(from->CopyTo(to.get(), usize(~ULONGLONG{0}), &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, big.size() - 10);
    EXPECT_EQ(written.QuadPart, big.size() - 10);
    EXPECT_EQ(seek(to.get(), 0, STREAM_SEEK_CUR), big.size() - 10);
    EXPECT_EQ(from->CopyTo(nullptr, usize(1), nullptr, nullptr), STG_E_INVALIDPOINTER);
}

TEST(StreamOnHGlobal, GetHGlobalFromStreamRefusesOtherStreams) {
    // Starts as a non-null value so the check below can see that a failing call resets the output
    // to null.
    HGLOBAL h = reinterpret_cast<HGLOBAL>(1);
    EXPECT_EQ(GetHGlobalFromStream(nullptr, &h), E_INVALIDARG);
    EXPECT_EQ(h, nullptr);
    // A stream of a compound file is not on global memory.
    ComPtr<IStorage> stg;
    ASSERT_EQ(StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, stg.put()), S_OK);
    ComPtr<IStream> s;
    ASSERT_EQ(stg->CreateStream(u"s", STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, s.put()), S_OK);
    EXPECT_EQ(GetHGlobalFromStream(s.get(), &h), E_INVALIDARG);
    EXPECT_EQ(CreateStreamOnHGlobal(reinterpret_cast<HGLOBAL>(&h), FALSE, s.put()), E_INVALIDARG);
}

TEST(StreamOnHGlobal, FreedMemoryUnderneathGivesErrorsNotCrashes) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 4);
    ComPtr<IStream> s;
    ASSERT_EQ(CreateStreamOnHGlobal(h, FALSE, s.put()), S_OK);
    // The stream was created with FALSE and does not own the block, so the test can free it while
    // the stream lives. Later calls must notice the dead handle instead of using a remembered
    // address.
    GlobalFree(h);
    char buffer[4];
    EXPECT_EQ(s->Read(buffer, 4, nullptr), STG_E_INVALIDHANDLE);
    EXPECT_EQ(s->Write("ab", 2, nullptr), STG_E_INVALIDHANDLE);
    EXPECT_EQ(s->SetSize(usize(1)), STG_E_INVALIDHANDLE);
}

TEST(LockBytesOnHGlobal, ReadsWritesAndSizesTheSameMemory) {
    const std::size_t before = lyra::liveGlobalBlocks();
    {
        ComPtr<ILockBytes> b;
        ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, b.put()), S_OK);
        HGLOBAL h = nullptr;
        ASSERT_EQ(GetHGlobalFromILockBytes(b.get(), &h), S_OK);
        ULONG n = 0;
        // Writing 2 bytes at offset 5 of an empty block fills 0 to 4 with zeros and gives 7 bytes
        // in total.
        ASSERT_EQ(b->WriteAt(usize(5), "xy", 2, &n), S_OK);
        EXPECT_EQ(globalBytes(h), std::string("\0\0\0\0\0xy", 7));
        char buffer[8] = {};
        // Only offset 6 is left of the 7 bytes, so a request for 8 yields 1. A short read, even
        // one of 0 bytes past the end, is still S_OK.
        ASSERT_EQ(b->ReadAt(usize(6), buffer, 8, &n), S_OK);
        EXPECT_EQ(n, 1u);
        EXPECT_EQ(buffer[0], 'y');
        ASSERT_EQ(b->ReadAt(usize(100), buffer, 8, &n), S_OK);
        EXPECT_EQ(n, 0u);
        ASSERT_EQ(b->SetSize(usize(2)), S_OK);
        STATSTG st{};
        ASSERT_EQ(b->Stat(&st, STATFLAG_NONAME), S_OK);
        EXPECT_EQ(st.type, STGTY_LOCKBYTES);
        EXPECT_EQ(st.cbSize.QuadPart, 2u);
        EXPECT_EQ(b->LockRegion(usize(0), usize(1), LOCK_WRITE), STG_E_INVALIDFUNCTION);
    }
    EXPECT_EQ(lyra::liveGlobalBlocks(), before);
}

} // namespace
