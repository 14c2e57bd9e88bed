// A genre is one stream of the settings file: its bytes are the file format.

#include <gtest/gtest.h>

#include <string>

#include "AccelTestSupport.h"
#include "framework/accel/CAccelGenre.h"
#include "framework/accel/CAccelGenreList.h"
#include "platform/afx/file/CArchive.h"
#include "platform/afx/file/CMemFile.h"
#include "platform/win32/WinInput.h"

using accel_test::hex;

namespace {

// One Serialize both loads and stores and is therefore not const. The cast serves the storing
// direction, which this archive is opened for.
std::string stored(const CAccelGenre& genre) {
    CMemFile file;
    {
        // The archive buffers what is written, so it is closed inside this scope, before the bytes
        // are taken from the file.
        CArchive ar(&file, CArchive::store);
        const_cast<CAccelGenre&>(genre).Serialize(ar);
        EXPECT_TRUE(ar.Close());
    }
    return std::string(reinterpret_cast<const char*>(file.GetData()), static_cast<std::size_t>(file.GetLength()));
}

// Loads bytes into a fresh genre; answers whether the archive stayed good.
bool loadInto(CAccelGenre& genre, const std::string& bytes) {
    CMemFile file;
    file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    // Writing leaves the position at the end of the file; without going back, the load would find
    // no data.
    file.SeekToBegin();
    CArchive ar(&file, CArchive::load);
    genre.Serialize(ar);
    return !ar.IsFailed();
}

std::unique_ptr<CAccelGenre> sampleGenre() {
    auto genre = std::make_unique<CAccelGenre>("Edit");
    // In the stored bytes the flags are 1 + 2 + 8 + 0x40 = 0x4B, and command 57643 is 0xE12B,
    // written low byte first as 2B E1.
    genre->Add(std::make_unique<CAccelCommand>(FVIRTKEY | FNOINVERT | FCONTROL | FEXTKEY, VK_HOME, 57643, "&Undo"));
    // A name of 300 characters does not fit the one-byte length. It is stored as the mark FF
    // followed by a 16-bit length, 300 = 0x012C, so 2C 01.
    genre->Add(std::make_unique<CAccelCommand>(0, 0, 7, CString(std::string(300, 'x'))));
    return genre;
}

// name, count, then flags, key, cmd and name per command, little-endian.
const std::string kSampleBytes = std::string("\x04"
                                             "Edit"
                                             "\x02\x00\x00\x00"
                                             "\x4B"
                                             "\x24\x00"
                                             "\x2B\xE1"
                                             "\x05"
                                             "&Undo"
                                             "\x00"
                                             "\x00\x00"
                                             "\x07\x00"
                                             "\xFF\x2C\x01",
                                             24 + 1 + 3) +
                                 std::string(300, 'x');

} // namespace

TEST(AccelGenreStream, WritesNameCountAndCommandsInTheArchiveFormat) {
    // Both sides are turned into hex so that a mismatch shows as readable text and not as raw
    // control bytes.
    EXPECT_EQ(hex(stored(*sampleGenre())), hex(kSampleBytes));
}

TEST(AccelGenreStream, ReadsBackWhatItWrote) {
    CAccelGenre genre("old name");
    // The genre starts with another name and a command of its own. The count of 2 after loading
    // shows that loading replaces the contents and does not append to them.
    genre.Add(std::make_unique<CAccelCommand>(1, 2, 3, "replaced"));
    ASSERT_TRUE(loadInto(genre, kSampleBytes));
    EXPECT_EQ(genre.GetName(), "Edit");
    ASSERT_EQ(genre.GetCount(), 2);
    const CAccelCommand* undo = genre.GetAt(0);
    EXPECT_EQ(undo->m_fVirt, FVIRTKEY | FNOINVERT | FCONTROL | FEXTKEY);
    EXPECT_EQ(undo->m_key, VK_HOME);
    EXPECT_EQ(undo->m_cmd, 57643);
    EXPECT_EQ(undo->m_strName, "&Undo");
    EXPECT_EQ(genre.GetAt(1)->m_strName.GetLength(), 300);
}

TEST(AccelGenreStream, TruncatedDataFailsAndKeepsOnlyWholeCommands) {
    struct Case {
        std::size_t keep;
        INT_PTR commands;
    };
    // Cut inside the count, inside the first command's key, inside the
    // second command's long name.
    for (const Case c : {Case{6, 0}, Case{11, 0}, Case{200, 1}}) {
        // The name takes bytes 0 to 4, the count 5 to 8 and the first command 9 to 19. Keeping 6
        // bytes leaves one byte of the count, 11 leaves half of the first key, and 200 leaves the
        // first command whole but only 172 of the second name's 300 characters.
        CAccelGenre genre;
        EXPECT_FALSE(loadInto(genre, kSampleBytes.substr(0, c.keep))) << c.keep;
        EXPECT_EQ(genre.GetCount(), c.commands) << c.keep;
    }
}

TEST(AccelGenreStream, ACountBeyondTheDataFailsWithoutReservingIt) {
    // The count is FFFFFFFF, but only one command follows: flags 3, key 0x41, id 5 and the name
    // "N". The lengths 6 and 7 are given because the bytes contain zeros, which would end a plain
    // string early. The complete command is kept although the load fails.
    const std::string bytes = std::string("\x01G\xFF\xFF\xFF\xFF", 6) + std::string("\x03\x41\x00\x05\x00\x01N", 7);
    CAccelGenre genre;
    EXPECT_FALSE(loadInto(genre, bytes));
    ASSERT_EQ(genre.GetCount(), 1);
    EXPECT_EQ(genre.GetAt(0)->m_strName, "N");
}

TEST(AccelGenre, CloneIsDeep) {
    const auto genre = sampleGenre();
    auto copy = genre->Clone();
    // The key and the name are changed in the copy only; a shared command object would show the
    // new key in the original as well.
    copy->GetAt(0)->m_key = 'Q';
    copy->SetName("Other");
    EXPECT_EQ(genre->GetAt(0)->m_key, VK_HOME);
    EXPECT_EQ(genre->GetName(), "Edit");
    EXPECT_EQ(copy->GetCount(), 2);
}

TEST(AccelGenreList, FindsGenresByNameIgnoringCaseAndMovesThemWithoutDeleting) {
    CAccelGenreList list;
    CAccelGenre* edit = list.FindOrAdd("&Edit");
    // Comparing the pointers shows that the existing genre came back and no second one was made.
    // The ampersand belongs to the name, and a mere beginning such as "&Edi" does not match.
    EXPECT_EQ(list.FindOrAdd("&EDIT"), edit);
    EXPECT_EQ(list.Find("&Edi"), nullptr);
    list.FindOrAdd("Others");
    EXPECT_EQ(list.GetCount(), 2);

    CAccelGenreList target;
    target.FindOrAdd("First");
    // Moved genres go behind those already in the target, in their old order. "First" keeps index
    // 0, and the genre at index 1 has the same address as before, so the object itself changed
    // owner and was not copied.
    list.MoveAllTo(target);
    EXPECT_TRUE(list.IsEmpty());
    ASSERT_EQ(target.GetCount(), 3);
    EXPECT_EQ(target.GetAtIndex(1), edit);
    EXPECT_EQ(target.GetAtIndex(2)->GetName(), "Others");
}
