/*
 * Checks a CFile that keeps its data in a COM stream, once through CArchive and once by direct
 * calls. Both tests run on a fresh memory stream from newStream, so nothing carries over between
 * them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/stream/CStreamFile.h"
#include "platform/afx/file/CArchive.h"
#include "platform/com/Unknown.h"
#include "platform/com/storage/Storage.h"

namespace {

// EXPECT rather than ASSERT, because ASSERT needs a function returning void. TRUE lets the stream
// free its memory on last release.
lyra::ComPtr<IStream> newStream() {
    lyra::ComPtr<IStream> stream;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
    return stream;
}

TEST(StreamFile, AnArchiveWrittenThroughItReadsBackFromTheSameStream) {
    lyra::ComPtr<IStream> stream = newStream();
    {
        CStreamFile file(stream.get());
        CArchive out(&file, CArchive::store);
        out << static_cast<DWORD>(0x12345678) << CString("DOCPARAMS");
        // Close flushes the archive's buffer; the length is only complete after it: 4 bytes of
        // DWORD, 1 length byte, 9 characters.
        out.Close();
        EXPECT_EQ(file.GetLength(), 4u + 1u + 9u);
        file.SeekToBegin();
        CArchive in(&file, CArchive::load);
        DWORD value = 0;
        CString text;
        in >> value >> text;
        EXPECT_EQ(value, 0x12345678u);
        EXPECT_STREQ(text, "DOCPARAMS");
    }
    // The file borrowed the stream: it is still there, at the end.
    LARGE_INTEGER none{};
    // A seek by zero from the current position moves nothing and reports where the stream stands.
    ULARGE_INTEGER position{};
    ASSERT_EQ(stream->Seek(none, STREAM_SEEK_CUR, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 14u);
}

TEST(StreamFile, ReadsNoMoreThanTheStreamHoldsAndAsksNothingOnceClosed) {
    lyra::ComPtr<IStream> stream = newStream();
    CStreamFile file(stream.get());
    ASSERT_TRUE(file.Write("abc", 3));
    EXPECT_TRUE(file.Write(nullptr, 0));
    // From offset 1 of three bytes only "bc" is left, so a request for 8 yields 2.
    ASSERT_EQ(file.Seek(1, CFile::begin), 1);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 2u);
    EXPECT_EQ(std::memcmp(buffer, "bc", 2), 0);
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u) << "at the end";
    EXPECT_TRUE(file.SetLength(1));
    EXPECT_EQ(file.GetLength(), 1u);

    file.Close();
    EXPECT_EQ(file.Read(buffer, 1), 0u);
    EXPECT_FALSE(file.Write("x", 1));
    EXPECT_EQ(file.Seek(0, CFile::begin), -1);
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_FALSE(file.SetLength(0));
}

} // namespace
