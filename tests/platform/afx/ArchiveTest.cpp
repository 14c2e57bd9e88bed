/*
 * Sends values through a CArchive laid over a CMemFile and checks both the exact bytes and what
 * comes back, then exercises CMemFile and CFile directly. The storing tests close the archive, or
 * let it go out of scope, before they look at the memory file, because bytes may sit in the
 * archive's buffer until then. The loading tests seek back to the start first, since writing
 * leaves the position at the end. The tests on real files work in a scratch directory and mostly
 * check the result with a plain ifstream, so that the check does not rest on CFile itself.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/afx/file/CArchive.h"
#include "platform/afx/file/CMemFile.h"
#include "support/ScratchDir.h"

namespace {

std::vector<BYTE> Bytes(const CMemFile& f) { return {f.GetData(), f.GetData() + f.GetLength()}; }

std::vector<BYTE> Stored(const CString& s) {
    CMemFile f;
    {
        // The inner scope ends the archive, and so flushes it, before the bytes are copied out of
        // f.
        CArchive ar(&f, CArchive::store);
        ar << s;
    }
    return Bytes(f);
}

// Reads one string from the given bytes. The target starts as "unchanged", so a caller that
// expects an empty string also proves that a failed read clears the target instead of leaving it
// alone.
CString Loaded(const std::vector<BYTE>& bytes, BOOL* failed) {
    CMemFile f;
    f.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    CString s("unchanged");
    ar >> s;
    *failed = ar.IsFailed();
    return s;
}

} // namespace

TEST(Archive, IntegersAreLittleEndian) {
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        // The widths add up to 1 + 2 + 4 + 4 + 8 = 19 bytes with no padding between them; the LONG
        // -2 is stored in two's complement as FE FF FF FF.
        ar << static_cast<BYTE>(0x01) << static_cast<WORD>(0x0302) << static_cast<DWORD>(0x07060504)
           << static_cast<LONG>(-2) << static_cast<ULONGLONG>(0x0F0E0D0C0B0A0908ull);
    }
    const std::vector<BYTE> want = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0xFE, 0xFF, 0xFF,
                                    0xFF, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
    EXPECT_EQ(Bytes(f), want);

    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    BYTE b;
    WORD w;
    DWORD d;
    LONG l;
    ULONGLONG q;
    ar >> b >> w >> d >> l >> q;
    EXPECT_FALSE(ar.IsFailed());
    EXPECT_EQ(b, 0x01);
    EXPECT_EQ(w, 0x0302);
    EXPECT_EQ(d, 0x07060504u);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(q, 0x0F0E0D0C0B0A0908ull);
}

// A full slot is the escape to the next width: FF in the one-byte slot announces a 16-bit length,
// and FFFF in that slot a 32-bit one. So 254 still fits one byte, 255 becomes FF then 00FF, 0xFFFE
// is the longest 16-bit length, and 0xFFFF already needs all seven bytes.
TEST(Archive, StringPrefixTakesTheShortestFormThatFits) {
    struct Case {
        int length;
        std::vector<BYTE> prefix;
    } cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFE, {0xFF, 0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345, {0xFF, 0xFF, 0xFF, 0x45, 0x23, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        const CString text('x', c.length);
        const std::vector<BYTE> bytes = Stored(text);
        // This must be an ASSERT: std::equal below reads as many bytes as the prefix has and would
        // run past the end of a shorter vector.
        ASSERT_EQ(bytes.size(), c.prefix.size() + static_cast<std::size_t>(c.length)) << c.length;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), bytes.begin())) << c.length;
        BOOL failed = TRUE;
        EXPECT_TRUE(Loaded(bytes, &failed) == text) << c.length;
        EXPECT_FALSE(failed) << c.length;
    }
}

TEST(Archive, StringsAreUtf8BytesWithoutTerminator) {
    const std::vector<BYTE> bytes = Stored("入力");
    // Two characters of three bytes each give the length 6: the prefix counts bytes, not
    // characters.
    const std::vector<BYTE> want = {6, 0xE5, 0x85, 0xA5, 0xE5, 0x8A, 0x9B};
    EXPECT_EQ(bytes, want);
}

// The cases run out of data at different stages: before the prefix, inside it, and inside the
// text. The last one announces 0xFFFFFFFF bytes and supplies three.
TEST(Archive, ShortDataFailsWithoutHugeAllocationsAndStaysFailed) {
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"no prefix", {}},
        {"short 16-bit prefix", {0xFF, 0x10}},
        {"text shorter than its length", {5, 'a', 'b'}},
        {"32-bit length of 4 GiB over 3 bytes", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a', 'b', 'c'}},
    };
    for (const auto& c : cases) {
        BOOL failed = FALSE;
        EXPECT_STREQ(Loaded(c.bytes, &failed), "") << c.what;
        EXPECT_TRUE(failed) << c.what;
    }

    CMemFile f;
    const BYTE two[] = {1, 2};
    f.Write(two, 2);
    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    DWORD d = 99;
    BYTE b = 99;
    // The DWORD needs four bytes and finds two, so it comes back as 0 rather than as a partial
    // value. The 99s would show a target that was left untouched.
    ar >> d >> b;
    EXPECT_TRUE(ar.IsFailed());
    EXPECT_EQ(d, 0u);
    EXPECT_EQ(b, 0); // nothing more is read once failed
    EXPECT_FALSE(ar.Close());
}

TEST(Archive, ValuesCrossBufferBoundaries) {
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store, 7);
        // Record i is the number i followed by i copies of a letter, so each string's length can
        // be checked against its number. Record 0 holds an empty string.
        for (DWORD i = 0; i < 100; ++i)
            ar << i << CString('a' + static_cast<char>(i % 26), static_cast<int>(i));
        EXPECT_TRUE(ar.Close());
    }
    f.SeekToBegin();
    // Storing used a buffer of 7 and loading uses 5, so values are split at different places on
    // the two sides.
    CArchive ar(&f, CArchive::load, 5);
    for (DWORD i = 0; i < 100; ++i) {
        DWORD got = 0;
        CString s;
        ar >> got >> s;
        ASSERT_EQ(got, i);
        ASSERT_EQ(s.GetLength(), static_cast<int>(i));
    }
    EXPECT_FALSE(ar.IsFailed());
    // Closing a loading archive gives the unread bytes back: the file is at
    // the end of what was read, not of the buffer.
    EXPECT_TRUE(ar.Close());
    EXPECT_EQ(f.GetPosition(), f.GetLength());
}

TEST(Archive, AStoringArchiveReportsAFailedWrite) {
    CFile closed; // never opened: every write fails
    CArchive ar(&closed, CArchive::store, 4);
    // Eight bytes are more than the four-byte buffer asked for, so a write need not wait for
    // Close; either way Close has to report the failure.
    ar << static_cast<DWORD>(1) << static_cast<DWORD>(2);
    EXPECT_FALSE(ar.Close());
}

TEST(MemFile, GrowsInStepsAndReadsBackWhatWasWritten) {
    CMemFile f;
    EXPECT_EQ(f.GetBufferSize(), 0u);
    const std::vector<BYTE> data(1500, 0xAB);
    ASSERT_TRUE(f.Write(data.data(), 10));
    // The buffer grows in steps of 1024: 10 bytes need one step, 1510 need two.
    EXPECT_EQ(f.GetBufferSize(), 1024u);
    ASSERT_TRUE(f.Write(data.data(), 1500));
    EXPECT_EQ(f.GetBufferSize(), 2048u);
    EXPECT_EQ(f.GetLength(), 1510u);

    // A write past the end leaves zeros in the gap.
    EXPECT_EQ(f.Seek(2000, CFile::begin), 2000);
    const BYTE one = 7;
    ASSERT_TRUE(f.Write(&one, 1));
    EXPECT_EQ(f.GetLength(), 2001u);
    std::vector<BYTE> back(600);
    f.Seek(1500, CFile::begin);
    // The length is 2001, so only 501 of the 600 bytes asked for are left after offset 1500.
    // back[9] is offset 1509, the last 0xAB; back[10] begins the gap; back[500] is offset 2000,
    // the 7.
    EXPECT_EQ(f.Read(back.data(), 600), 501u);
    EXPECT_EQ(back[9], 0xAB);
    EXPECT_EQ(back[10], 0);
    EXPECT_EQ(back[500], 7);
    EXPECT_EQ(f.Seek(-1, CFile::begin), -1);

    // Cutting the file to nothing also pulls the position back to 0, so it does not stay beyond
    // the new end.
    ASSERT_TRUE(f.SetLength(0));
    EXPECT_EQ(f.GetLength(), 0u);
    EXPECT_EQ(f.GetPosition(), 0u);
    EXPECT_EQ(f.Read(back.data(), 1), 0u);
}

class FileTest : public testing::Test {
protected:
    // A file that cannot be opened gives an empty string, just as an empty file does.
    std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Must stay declared before dir, which is initialised from it.
    lyra::test::ScratchDir scratch{"afx-file"};
    const std::string dir = scratch.string();
};

TEST_F(FileTest, BackslashPathsReachTheSameFile) {
    CFile f;
    // To a POSIX file system a backslash is an ordinary character in a name. Unless CFile converts
    // it, this would create an oddly named file next to the directory instead of one inside it.
    const std::string windowsStyle = dir + "\\sub.chd";
    ASSERT_TRUE(f.Open(windowsStyle.c_str(), CFile::modeCreate | CFile::modeWrite));
    ASSERT_TRUE(f.Write("CHD", 3));
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(Slurp(dir + "/sub.chd"), "CHD");

    CFile r;
    ASSERT_TRUE(r.Open((dir + "/sub.chd").c_str(), CFile::modeRead));
    char buffer[8] = {};
    EXPECT_EQ(r.Read(buffer, sizeof buffer), 3u);
    EXPECT_EQ(r.GetLength(), 3u);
    CFile missing;
    EXPECT_FALSE(missing.Open((dir + "/none").c_str(), CFile::modeRead));
}

TEST_F(FileTest, ARewrittenFileChangesOnlyWhenClosed) {
    const std::string path = dir + "/settings.stg";
    { std::ofstream(path) << "old"; }
    CFile f;
    // modeCreate without modeNoTruncate replaces the file, and the new content is kept apart until
    // Close puts it in place.
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite));
    ASSERT_TRUE(f.Write("new content", 11));
    EXPECT_EQ(Slurp(path), "old"); // readers still see the old file
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(Slurp(path), "new content");

    CFile aborted;
    ASSERT_TRUE(aborted.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite));
    aborted.Write("junk", 4);
    aborted.Abort();
    EXPECT_EQ(Slurp(path), "new content");
    // Nothing is left beside it.
    const auto left = std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator());
    EXPECT_EQ(left, 1);
}

TEST_F(FileTest, NoTruncateOpensInPlace) {
    const std::string path = dir + "/log";
    { std::ofstream(path) << "abc"; }
    CFile f;
    ASSERT_TRUE(f.Open(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite));
    // This seek is what makes the write an append; modeNoTruncate only keeps the old content.
    f.SeekToEnd();
    f.Write("d", 1);
    f.Close();
    EXPECT_EQ(Slurp(path), "abcd");
}
