/*
 * Runs the COM structured storage calls on compound files in global memory and on disk. Most tests
 * create or open a root, write through it, then open the result again and compare names, types,
 * sizes, bytes or exact HRESULTs. Written data reaches the memory or file when the root is
 * committed or released, so writers are closed in an inner block before the result is checked. The
 * StorageRules tests share a small prepared root and check modes, names, reverted objects and
 * memory that the caller must free.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <set>
#include <span>

#include "StorageTestSupport.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/storage/CompoundFileReader.h"

using namespace storage_test;

namespace {

// The shape the documents and the settings file use: a compound file on
// global memory, created with 0x1012 and opened again with 0x12.
TEST(CompoundFileOnMemory, SaveThenLoadThroughGlobalMemory) {
    // The stream owns the memory, since it is created with TRUE, and GetHGlobalFromStream just
    // lends the handle. Declared first, it dies last, after the lock bytes and storages that use
    // the handle.
    ComPtr<IStream> hostStream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, hostStream.put()), S_OK);
    HGLOBAL memory = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(hostStream.get(), &memory), S_OK);
    {
        ComPtr<ILockBytes> bytes;
        // FALSE leaves ownership with hostStream. With TRUE the memory would be freed at the end
        // of this block, and the size check and second open would work on a dead handle.
        ASSERT_EQ(CreateILockBytesOnHGlobal(memory, FALSE, bytes.put()), S_OK);
        ComPtr<IStorage> stg;
        ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes.get(), 0x1012, 0, stg.put()), S_OK);
        ASSERT_EQ(writeStream(stg.get(), u"DOCPARAMS", std::string("\x01\0\0\0", 4)), S_OK);
    }
    // The block above has ended, so the root was released and its file written. The file is a
    // 512-byte header followed by whole 512-byte sectors, hence at least 1024 bytes and a multiple
    // of 512.
    const SIZE_T size = GlobalSize(memory);
    ASSERT_GE(size, 1024u);
    EXPECT_EQ(size % 512, 0u);
    EXPECT_EQ(std::memcmp(GlobalLock(memory), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), 0);
    GlobalUnlock(memory);

    ComPtr<ILockBytes> bytes;
    ASSERT_EQ(CreateILockBytesOnHGlobal(memory, FALSE, bytes.put()), S_OK);
    ComPtr<IStorage> stg;
    ASSERT_EQ(StgOpenStorageOnILockBytes(bytes.get(), nullptr, 0x12, nullptr, 0, stg.put()), S_OK);
    EXPECT_EQ(elements(stg.get()), (std::vector<Element>{{"DOCPARAMS", STGTY_STREAM, 4}}));
    EXPECT_EQ(readStream(stg.get(), u"docparams"), std::string("\x01\0\0\0", 4)) << "names match without case";
    HRESULT hr = S_OK;
    readStream(stg.get(), u"OTHER", &hr);
    EXPECT_EQ(hr, STG_E_FILENOTFOUND);
}

// Bytes without the eight-byte signature are no storage at all, which gives
// STG_E_FILEALREADYEXISTS from the open and S_FALSE from the check. The signature alone satisfies
// StgIsStorageILockBytes, but the open needs the whole 512-byte header and fails with
// STG_E_INVALIDHEADER.
TEST(CompoundFileOnMemory, MemoryWithoutACompoundFileIsRefused) {
    struct Case {
        const char* what;
        std::string bytes;
        HRESULT expected;
        HRESULT isStorage;
    } cases[] = {
        {"empty", "", STG_E_FILEALREADYEXISTS, S_FALSE},
        {"text", "just some text that is not a storage", STG_E_FILEALREADYEXISTS, S_FALSE},
        {"signature only", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8), STG_E_INVALIDHEADER, S_OK},
    };
    for (const auto& c : cases) {
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, c.bytes.size());
        if (!c.bytes.empty())
            std::memcpy(GlobalLock(h), c.bytes.data(), c.bytes.size());
        GlobalUnlock(h);
        ComPtr<ILockBytes> bytes;
        ASSERT_EQ(CreateILockBytesOnHGlobal(h, TRUE, bytes.put()), S_OK);
        ComPtr<IStorage> stg;
        EXPECT_EQ(StgOpenStorageOnILockBytes(bytes.get(), nullptr, 0x12, nullptr, 0, stg.put()), c.expected) << c.what;
        EXPECT_FALSE(stg) << c.what;
        EXPECT_EQ(StgIsStorageILockBytes(bytes.get()), c.isStorage) << c.what;
    }
}

// Three bytes of other content are enough to make a plain create fail. The two refused calls run
// while those bytes are still there; the last one, with STGM_CREATE and write access, may replace
// them.
TEST(CompoundFileOnMemory, CreatingOnUsedBytesNeedsStgmCreate) {
    ComPtr<ILockBytes> bytes;
    CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.put());
    bytes->WriteAt(ULARGE_INTEGER{}, "old", 3, nullptr);
    ComPtr<IStorage> stg;
    EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes.get(), kReadWrite, 0, stg.put()), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes.get(), STGM_CREATE | STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stg.put()),
              STG_E_INVALIDFLAG)
        << "a new file must be writable";
    EXPECT_EQ(StgCreateDocfileOnILockBytes(bytes.get(), kCreate, 0, stg.put()), S_OK);
}

// A tree with streams on both sides of the mini-stream cutoff, one larger
// than a FAT sector covers (128 sectors = 64 KiB), and nested storages.
struct Tree {
    // Parts before the last slash name storages and the last part names the stream:
    // Accel/inner/deep is stream deep in storage inner in storage Accel.
    std::vector<std::pair<std::u16string, std::string>> streams; // path with '/'
};

// The sizes sit on the format's boundaries. A stream of 4095 bytes still goes in the mini stream,
// one of 4096 gets its own sectors. 200000 bytes take 391 sectors, more than three FAT sectors
// describe (384). In the mini stream, 64 bytes fill one 64-byte mini sector exactly, while 77 need
// two.
Tree sampleTree() {
    return Tree{{
        {u"empty", ""},
        {u"tiny", "x"},
        {u"below cutoff", pattern(4095, 1)},
        {u"at cutoff", pattern(4096, 2)},
        {u"big", pattern(200000, 3)},
        {u"Accel/0", pattern(77, 4)},
        {u"Accel/1", pattern(64, 5)},
        {u"Accel/inner/deep", pattern(5000, 6)},
        {u"Accel/inner/more/deepest", pattern(1, 7)},
    }};
}

// Walks each path from the root, opening or creating one storage per slash, and writes the stream
// in the last one. A failing ASSERT leaves this helper but not the calling test, which goes on to
// its own checks.
void writeTree(IStorage* root, const Tree& tree) {
    for (const auto& [path, bytes] : tree.streams) {
        ComPtr<IStorage> at(root);
        std::u16string rest = path;
        for (auto slash = rest.find(u'/'); slash != std::u16string::npos; slash = rest.find(u'/')) {
            const std::u16string part = rest.substr(0, slash);
            ComPtr<IStorage> next;
            // Opening is tried first because a create with STGM_CREATE replaces an element of that
            // name. Accel is created for Accel/0 and must be found again for Accel/1, or the
            // second path would wipe out the first.
            if (FAILED(at->OpenStorage(part.c_str(), nullptr, kReadWrite, nullptr, 0, next.put()))) {
                ASSERT_EQ(at->CreateStorage(part.c_str(), kCreate, 0, 0, next.put()), S_OK);
            }
            // Drops the reference to the parent while its child stays open. That works for a
            // storage below the root; the caller keeps the root itself, whose release would revert
            // what is open under it.
            at = next;
            rest = rest.substr(slash + 1);
        }
        ASSERT_EQ(writeStream(at.get(), rest, bytes), S_OK);
    }
}

void expectTree(IStorage* root, const Tree& tree) {
    for (const auto& [path, bytes] : tree.streams) {
        ComPtr<IStorage> at(root);
        std::u16string rest = path;
        for (auto slash = rest.find(u'/'); slash != std::u16string::npos; slash = rest.find(u'/')) {
            ComPtr<IStorage> next;
            ASSERT_EQ(at->OpenStorage(rest.substr(0, slash).c_str(), nullptr, kRead, nullptr, 0, next.put()), S_OK);
            at = next;
            rest = rest.substr(slash + 1);
        }
        HRESULT hr = E_FAIL;
        const std::string got = readStream(at.get(), rest, &hr);
        EXPECT_EQ(hr, S_OK) << lyra::utf16ToUtf8(path);
        // The comparison sits inside EXPECT_TRUE so that a mismatch reports the two sizes and does
        // not print up to 200000 bytes of each string.
        EXPECT_TRUE(got == bytes) << lyra::utf16ToUtf8(path) << ": " << got.size() << " bytes, wanted " << bytes.size();
    }
}

// The final listing covers the top level: four of the nine streams live under Accel and show up as
// that one storage of size 0. Accel and empty both have five letters, so between them the letters
// decide the order.
TEST(CompoundFileOnDisk, TreeRoundTripsThroughAFile) {
    const ScratchDir scratch{"storage"};
    const auto file = scratch / "tree.stg";
    {
        ComPtr<IStorage> stg;
        ASSERT_EQ(StgCreateDocfile(u16(file).c_str(), kCreate, 0, stg.put()), S_OK);
        writeTree(stg.get(), sampleTree());
    }
    ComPtr<IStorage> stg;
    ASSERT_EQ(StgOpenStorage(u16(file).c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, stg.put()),
              S_OK);
    expectTree(stg.get(), sampleTree());
    // Enumeration lists types and sizes in the directory's name order:
    // shorter names first.
    EXPECT_EQ(elements(stg.get()), (std::vector<Element>{{"big", STGTY_STREAM, 200000},
                                                         {"tiny", STGTY_STREAM, 1},
                                                         {"Accel", STGTY_STORAGE, 0},
                                                         {"empty", STGTY_STREAM, 0},
                                                         {"at cutoff", STGTY_STREAM, 4096},
                                                         {"below cutoff", STGTY_STREAM, 4095}}));
}

// The huge stream has 7443424 bytes, which is 14538 sectors and needs at least 114 FAT sectors.
// The 300 small streams run from 0 to 2093 bytes, under the 4096-byte cutoff, and so share the
// mini stream. With the root and the huge stream they make 302 directory entries, 76 sectors at
// four entries each.
TEST(CompoundFileOnDisk, ManyElementsAndADifatWorthOfData) {
    const ScratchDir scratch{"storage"};
    const auto file = scratch / "large.stg";
    // More than 109 FAT sectors (109 * 128 * 512 bytes) need DIFAT sectors.
    const std::string huge = pattern(109 * 128 * 512 + 300000, 9);
    {
        ComPtr<IStorage> stg;
        ASSERT_EQ(StgCreateDocfile(u16(file).c_str(), kCreate, 0, stg.put()), S_OK);
        ASSERT_EQ(writeStream(stg.get(), u"huge", huge), S_OK);
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(writeStream(stg.get(), lyra::utf8ToUtf16(std::to_string(i)), pattern(i * 7, i)), S_OK);
    }
    ComPtr<IStorage> stg;
    ASSERT_EQ(StgOpenStorage(u16(file).c_str(), nullptr, kRead, nullptr, 0, stg.put()), S_OK);
    EXPECT_TRUE(readStream(stg.get(), u"huge") == huge);
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(readStream(stg.get(), lyra::utf8ToUtf16(std::to_string(i))) == pattern(i * 7, i)) << i;
}

TEST(CompoundFileOnDisk, CreateAndOpenFailures) {
    const ScratchDir scratch{"storage"};
    const auto dir = scratch.path();
    const auto existing = dir / "existing.stg";
    putFile(existing, "not a compound file");
    const auto folder = dir / "folder";
    std::filesystem::create_directory(folder);
    ComPtr<IStorage> stg;
    // The calls run while the array is initialised, in the order written, and the loop below just
    // compares stored results. Flags are judged before content: existing.stg holds no storage, yet
    // opening it with bad flags gives STG_E_INVALIDFLAG and not STG_E_FILEALREADYEXISTS.
    struct Case {
        const char* what;
        HRESULT got;
        HRESULT expected;
    } cases[] = {
        {"create over an existing file without STGM_CREATE",
         StgCreateDocfile(u16(existing).c_str(), kReadWrite, 0, stg.put()), STG_E_FILEALREADYEXISTS},
        {"create in a missing folder", StgCreateDocfile(u16(dir / "no" / "x.stg").c_str(), kCreate, 0, stg.put()),
         STG_E_PATHNOTFOUND},
        {"create over a folder", StgCreateDocfile(u16(folder).c_str(), kCreate, 0, stg.put()), STG_E_ACCESSDENIED},
        {"open a missing file", StgOpenStorage(u16(dir / "missing").c_str(), nullptr, kRead, nullptr, 0, stg.put()),
         STG_E_FILENOTFOUND},
        {"open a file that is no storage", StgOpenStorage(u16(existing).c_str(), nullptr, kRead, nullptr, 0, stg.put()),
         STG_E_FILEALREADYEXISTS},
        {"open with both write bits", StgOpenStorage(u16(existing).c_str(), nullptr, 3, nullptr, 0, stg.put()),
         STG_E_INVALIDFLAG},
        {"open with STGM_CREATE", StgOpenStorage(u16(existing).c_str(), nullptr, kCreate, nullptr, 0, stg.put()),
         STG_E_INVALIDFLAG},
        {"open with a null name", StgOpenStorage(nullptr, nullptr, kRead, nullptr, 0, stg.put()), STG_E_INVALIDNAME},
        {"is-storage of a missing file", StgIsStorageFile(u16(dir / "missing").c_str()), STG_E_FILENOTFOUND},
        {"is-storage of another file", StgIsStorageFile(u16(existing).c_str()), S_FALSE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_EQ(fileBytes(existing), "not a compound file") << "failed creates leave the file alone";
}

// Follows one file through its states: a write alone leaves the bytes on disk as they were, Commit
// brings the change to disk while the root stays open, and the release brings what was written
// after the commit.
TEST(CompoundFileOnDisk, FileIsReplacedWholeOnCommitAndRelease) {
    const ScratchDir scratch{"storage"};
    const auto dir = scratch.path();
    const auto file = dir / "settings.stg";
    {
        ComPtr<IStorage> stg;
        ASSERT_EQ(StgCreateDocfile(u16(file).c_str(), kCreate, 0, stg.put()), S_OK);
        EXPECT_EQ(StgIsStorageFile(u16(file).c_str()), S_OK) << "a new file is complete from the start";
        writeStream(stg.get(), u"0", "first");
    }
    const std::string first = fileBytes(file);
    {
        ComPtr<IStorage> stg;
        ASSERT_EQ(StgOpenStorage(u16(file).c_str(), nullptr, kReadWrite, nullptr, 0, stg.put()), S_OK);
        writeStream(stg.get(), u"0", "second");
        EXPECT_EQ(fileBytes(file), first) << "changes wait for commit or release";
        ASSERT_EQ(stg->Commit(STGC_DEFAULT), S_OK);
        const std::string committed = fileBytes(file);
        // Parses the bytes on disk directly. The writing root is still open for exclusive use, so
        // another StgOpenStorage of this path would be refused with a share violation.
        lyra::StorageElement root;
        ASSERT_EQ(lyra::cfb::readCompoundFile(std::as_bytes(std::span(committed)), root), S_OK);
        ASSERT_EQ(root.children.size(), 1u);
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(root.children[0]->data.data()), root.children[0]->data.size()),
            "second");
        writeStream(stg.get(), u"1", "third");
    }
    ComPtr<IStorage> stg;
    ASSERT_EQ(StgOpenStorage(u16(file).c_str(), nullptr, kRead, nullptr, 0, stg.put()), S_OK);
    EXPECT_EQ(readStream(stg.get(), u"1"), "third");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++entries;
    EXPECT_EQ(entries, 1u) << "no temporary file is left behind";
}

// A create at a new path puts a complete file there at once, but over an existing file the
// replacement has to wait. The commit then replaces the content as a whole and merges nothing: New
// can be read and Old is gone.
TEST(CompoundFileOnDisk, CreatingOverAnExistingFileKeepsItsOldContentUntilTheFirstCommit) {
    const ScratchDir scratch{"storage"};
    const auto file = scratch.path() / "song.stg";
    {
        ComPtr<IStorage> stg;
        ASSERT_EQ(StgCreateDocfile(u16(file).c_str(), kCreate, 0, stg.put()), S_OK);
        ASSERT_EQ(writeStream(stg.get(), u"Old", pattern(10000, 1)), S_OK);
    }
    const std::string old = fileBytes(file);
    ComPtr<IStorage> stg;
    ASSERT_EQ(StgCreateDocfile(u16(file).c_str(), kCreate, 0, stg.put()), S_OK);
    ASSERT_EQ(writeStream(stg.get(), u"New", pattern(20000, 2)), S_OK);
    // A process killed now leaves the old file: nothing has replaced it yet.
    EXPECT_EQ(fileBytes(file), old);
    ASSERT_EQ(stg->Commit(STGC_DEFAULT), S_OK);
    stg.reset();
    ASSERT_EQ(StgOpenStorage(u16(file).c_str(), nullptr, kRead, nullptr, 0, stg.put()), S_OK);
    EXPECT_EQ(readStream(stg.get(), u"New"), pattern(20000, 2));
    HRESULT hr = S_OK;
    readStream(stg.get(), u"Old", &hr);
    EXPECT_EQ(hr, STG_E_FILENOTFOUND);
}

TEST(CompoundFileOnDisk, ALinkIsWrittenThroughAndWhatIsNotAFileIsRefused) {
    const ScratchDir scratch{"storage"};
    const auto dir = scratch.path();
    std::filesystem::create_directory(dir / "real");
    // The link target is relative to dir and does not exist yet, so the first create has to follow
    // a dangling link and make song.stg in the folder real.
    std::filesystem::create_symlink("real/song.stg", dir / "link");
    {
        ComPtr<IStorage> stg;
        ASSERT_EQ(StgCreateDocfile(u16(dir / "link").c_str(), kCreate, 0, stg.put()), S_OK);
        ASSERT_EQ(writeStream(stg.get(), u"0", "through the link"), S_OK);
    }
    {
        ComPtr<IStorage> stg;
        ASSERT_EQ(StgOpenStorage(u16(dir / "link").c_str(), nullptr, kReadWrite, nullptr, 0, stg.put()), S_OK);
        ASSERT_EQ(writeStream(stg.get(), u"1", "again"), S_OK);
    }
    // Renaming a new file over the given path itself would have replaced the link with a regular
    // file. It must still be a link, with both streams in its target.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link"));
    ComPtr<IStorage> stg;
    ASSERT_EQ(StgOpenStorage(u16(dir / "real/song.stg").c_str(), nullptr, kRead, nullptr, 0, stg.put()), S_OK);
    EXPECT_EQ(readStream(stg.get(), u"0"), "through the link");
    EXPECT_EQ(readStream(stg.get(), u"1"), "again");
    stg.reset();

    // A blocking open of a pipe waits until the other end is opened too, which nobody does here.
    // The three calls have to refuse the pipe without such an open, or the test would hang.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    EXPECT_EQ(StgCreateDocfile(u16(dir / "pipe").c_str(), kCreate, 0, stg.put()), STG_E_ACCESSDENIED);
    EXPECT_EQ(StgOpenStorage(u16(dir / "pipe").c_str(), nullptr, kRead, nullptr, 0, stg.put()), STG_E_ACCESSDENIED);
    EXPECT_EQ(StgIsStorageFile(u16(dir / "pipe").c_str()), STG_E_ACCESSDENIED);
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe"));
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "real"))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"song.stg"});
}

// Streams are read from the file when first used, and from the version that
// was opened: a writer replacing the file meanwhile changes nothing for a
// root already open.
TEST(CompoundFileOnDisk, AnOpenRootReadsTheVersionItOpenedWhenTheFileIsReplaced) {
    // Big, with 50000 bytes, lies in sectors of its own and Small, with 300, in the mini stream,
    // so both ways of late reading are covered. Neither is read before the file is replaced.
    const ScratchDir scratch{"storage"};
    const auto file = scratch.path() / "song.stg";
    {
        ComPtr<IStorage> stg;
        ASSERT_EQ(StgCreateDocfile(u16(file).c_str(), kCreate, 0, stg.put()), S_OK);
        ASSERT_EQ(writeStream(stg.get(), u"Big", pattern(50000, 1)), S_OK);
        ASSERT_EQ(writeStream(stg.get(), u"Small", pattern(300, 2)), S_OK);
    }
    ComPtr<IStorage> open;
    ASSERT_EQ(StgOpenStorage(u16(file).c_str(), nullptr, kRead, nullptr, 0, open.put()), S_OK);
    {
        // Another writer's version, renamed over the file as writers do.
        const auto other = scratch.path() / "other.stg";
        ComPtr<IStorage> stg;
        ASSERT_EQ(StgCreateDocfile(u16(other).c_str(), kCreate, 0, stg.put()), S_OK);
        ASSERT_EQ(writeStream(stg.get(), u"Big", pattern(50000, 3)), S_OK);
        ASSERT_EQ(writeStream(stg.get(), u"Small", pattern(300, 4)), S_OK);
        stg.reset();
        // Renaming gives the path a new file, while on POSIX systems the old one lives on for
        // whoever has it open.
        std::filesystem::rename(other, file);
    }
    EXPECT_EQ(readStream(open.get(), u"Big"), pattern(50000, 1));
    EXPECT_EQ(readStream(open.get(), u"Small"), pattern(300, 2));
    open.reset();
    ASSERT_EQ(StgOpenStorage(u16(file).c_str(), nullptr, kRead, nullptr, 0, open.put()), S_OK);
    EXPECT_EQ(readStream(open.get(), u"Big"), pattern(50000, 3));
}

TEST(CompoundFileOnDisk, OpeningWithoutChangesLeavesTheBytesAlone) {
    const ScratchDir scratch{"storage"};
    const auto file = scratch / "f.stg";
    {
        ComPtr<IStorage> stg;
        StgCreateDocfile(u16(file).c_str(), kCreate, 0, stg.put());
        writeStream(stg.get(), u"a", "abc");
    }
    // Make the file differ from what we would write: an extra free sector.
    std::string bytes = fileBytes(file) + std::string(512, '\0');
    putFile(file, bytes);
    {
        // Opened for writing, so the release would be free to rewrite the file. A rewrite would
        // lose the extra sector and the comparison below would show it; reading a stream must not
        // count as a change.
        ComPtr<IStorage> stg;
        ASSERT_EQ(StgOpenStorage(u16(file).c_str(), nullptr, kReadWrite, nullptr, 0, stg.put()), S_OK);
        EXPECT_EQ(readStream(stg.get(), u"a"), "abc");
    }
    EXPECT_EQ(fileBytes(file), bytes);
}

// The second open succeeds only if each side tolerates the other's access. Two readers that deny
// just writing, or nothing, get along. A reader that denies writing blocks a writer even when that
// writer denies nothing, and an exclusive open conflicts whether it comes first or second.
TEST(CompoundFileOnDisk, ShareModesOfOneFileWithinTheProcess) {
    const ScratchDir scratch{"storage"};
    const auto file = scratch / "shared.stg";
    {
        ComPtr<IStorage> stg;
        StgCreateDocfile(u16(file).c_str(), kCreate, 0, stg.put());
    }
    const auto name = u16(file);
    const DWORD readDenyWrite = STGM_READ | STGM_SHARE_DENY_WRITE;
    const DWORD readDenyNone = STGM_READ | STGM_SHARE_DENY_NONE;
    struct Case {
        DWORD first, second;
        HRESULT expected;
    } cases[] = {
        {kReadWrite, kReadWrite, STG_E_SHAREVIOLATION},
        {kReadWrite, readDenyNone, STG_E_SHAREVIOLATION},
        {readDenyWrite, readDenyWrite, S_OK},
        {readDenyWrite, kRead, STG_E_SHAREVIOLATION},
        {readDenyNone, kReadWrite, STG_E_SHAREVIOLATION},
        {readDenyWrite, STGM_READWRITE | STGM_SHARE_DENY_NONE, STG_E_SHAREVIOLATION},
        {readDenyNone, readDenyNone, S_OK},
    };
    for (const auto& c : cases) {
        // Both pointers live for one round, so the opens of one pair are released before the next
        // pair is tried.
        ComPtr<IStorage> a, b;
        ASSERT_EQ(StgOpenStorage(name.c_str(), nullptr, c.first, nullptr, 0, a.put()), S_OK);
        EXPECT_EQ(StgOpenStorage(name.c_str(), nullptr, c.second, nullptr, 0, b.put()), c.expected)
            << std::hex << c.first << " then " << c.second;
    }
    // Once released, the file opens again.
    ComPtr<IStorage> a;
    EXPECT_EQ(StgOpenStorage(name.c_str(), nullptr, kReadWrite, nullptr, 0, a.put()), S_OK);
}

// Gives each test its own root, made without a file name, with the stream s holding the four bytes
// data and an empty storage sub. Both are closed when SetUp returns. If an ASSERT in SetUp fails,
// the test body does not run.
class StorageRules : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(StgCreateDocfile(nullptr, kCreate, 0, root.put()), S_OK);
        ASSERT_EQ(writeStream(root.get(), u"s", "data"), S_OK);
        ComPtr<IStorage> sub;
        ASSERT_EQ(root->CreateStorage(u"sub", kCreate, 0, 0, sub.put()), S_OK);
    }
    // Has to stay referenced while a test uses elements under it, because its release reverts
    // them.
    ComPtr<IStorage> root;
};

// The limit belongs to the element, not to the name or the pointer: s and S are the same stream,
// and a clone keeps it open after the first pointer is gone. Storages follow the same rule.
TEST_F(StorageRules, AnElementIsOpenAtMostOnce) {
    ComPtr<IStream> first, second;
    ASSERT_EQ(root->OpenStream(u"s", nullptr, kReadWrite, 0, first.put()), S_OK);
    EXPECT_EQ(root->OpenStream(u"S", nullptr, kRead, 0, second.put()), STG_E_ACCESSDENIED);
    EXPECT_FALSE(second);
    EXPECT_EQ(root->CreateStream(u"s", kCreate, 0, 0, second.put()), STG_E_ACCESSDENIED)
        << "an open stream cannot be replaced";
    ComPtr<IStream> clone;
    EXPECT_EQ(first->Clone(clone.put()), S_OK) << "clones are not second opens";
    first.reset();
    EXPECT_EQ(root->OpenStream(u"s", nullptr, kRead, 0, second.put()), STG_E_ACCESSDENIED) << "the clone is open";
    clone.reset();
    EXPECT_EQ(root->OpenStream(u"s", nullptr, kRead, 0, second.put()), S_OK);

    ComPtr<IStorage> a, b;
    ASSERT_EQ(root->OpenStorage(u"sub", nullptr, kReadWrite, nullptr, 0, a.put()), S_OK);
    EXPECT_EQ(root->OpenStorage(u"sub", nullptr, kRead, nullptr, 0, b.put()), STG_E_ACCESSDENIED);
}

// Each call in the table is expected to fail, so the root keeps its two elements. A name of the
// wrong kind counts as not found. A null name is a pointer error here, while StgOpenStorage
// reports it as a bad name.
TEST_F(StorageRules, ModesAndNamesAreChecked) {
    ComPtr<IStream> s;
    ComPtr<IStorage> st;
    const std::u16string longName(32, u'n');
    struct Case {
        const char* what;
        HRESULT got;
        HRESULT expected;
    } cases[] = {
        {"stream opened shared", root->OpenStream(u"s", nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, 0, s.put()),
         STG_E_INVALIDFLAG},
        {"storage opened shared", root->OpenStorage(u"sub", nullptr, STGM_READ, nullptr, 0, st.put()),
         STG_E_INVALIDFLAG},
        {"open with STGM_CREATE", root->OpenStream(u"s", nullptr, kCreate, 0, s.put()), STG_E_INVALIDFLAG},
        {"unknown mode bits", root->CreateStream(u"n", kCreate | 0x80, 0, 0, s.put()), STG_E_INVALIDFLAG},
        {"existing without STGM_CREATE", root->CreateStream(u"s", kReadWrite, 0, 0, s.put()), STG_E_FILEALREADYEXISTS},
        {"stream name of a storage", root->OpenStream(u"sub", nullptr, kRead, 0, s.put()), STG_E_FILENOTFOUND},
        {"storage name of a stream", root->OpenStorage(u"s", nullptr, kRead, nullptr, 0, st.put()), STG_E_FILENOTFOUND},
        {"empty name", root->CreateStream(u"", kCreate, 0, 0, s.put()), STG_E_INVALIDNAME},
        {"32 characters", root->CreateStream(longName.c_str(), kCreate, 0, 0, s.put()), STG_E_INVALIDNAME},
        {"slash", root->CreateStream(u"a/b", kCreate, 0, 0, s.put()), STG_E_INVALIDNAME},
        {"backslash", root->CreateStorage(u"a\\b", kCreate, 0, 0, st.put()), STG_E_INVALIDNAME},
        {"colon", root->CreateStream(u"a:b", kCreate, 0, 0, s.put()), STG_E_INVALIDNAME},
        {"exclamation mark", root->CreateStream(u"a!", kCreate, 0, 0, s.put()), STG_E_INVALIDNAME},
        {"null name", root->CreateStream(nullptr, kCreate, 0, 0, s.put()), STG_E_INVALIDPOINTER},
        {"null out", root->CreateStream(u"n", kCreate, 0, 0, nullptr), STG_E_INVALIDPOINTER},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_EQ(elements(root.get()).size(), 2u) << "nothing was created";
    // A directory entry has 64 bytes for the name, room for 32 UTF-16 units with the terminator.
    // 31 letters therefore fit and the 32 of longName do not.
    const std::u16string longest(31, u'n');
    EXPECT_EQ(root->CreateStream(longest.c_str(), kCreate, 0, 0, s.put()), S_OK);
}

// The root is writable here, so the refusals come from the mode of the opened element alone. The
// stream is closed halfway because readStream has to open it again at the end.
TEST_F(StorageRules, ReadOnlyOpensCannotWrite) {
    ComPtr<IStream> s;
    ASSERT_EQ(root->OpenStream(u"s", nullptr, kRead, 0, s.put()), S_OK);
    EXPECT_EQ(s->Write("x", 1, nullptr), STG_E_ACCESSDENIED);
    EXPECT_EQ(s->SetSize(ULARGE_INTEGER{}), STG_E_ACCESSDENIED);
    s.reset();
    ComPtr<IStorage> sub;
    ASSERT_EQ(root->OpenStorage(u"sub", nullptr, kRead, nullptr, 0, sub.put()), S_OK);
    ComPtr<IStream> inner;
    EXPECT_EQ(sub->CreateStream(u"x", kCreate, 0, 0, inner.put()), STG_E_ACCESSDENIED);
    EXPECT_EQ(sub->SetClass(CLSID{}), STG_E_ACCESSDENIED);
    EXPECT_EQ(readStream(root.get(), u"s"), "data");
}

// A child cannot have more access than its root. The mode asked for the stream would be valid in
// itself; the read-only root turns it down, and refuses to destroy or rename elements as well.
TEST_F(StorageRules, ChildrenOfAReadOnlyRootCannotBeWritten) {
    ComPtr<ILockBytes> bytes;
    CreateILockBytesOnHGlobal(nullptr, TRUE, bytes.put());
    {
        ComPtr<IStorage> stg;
        StgCreateDocfileOnILockBytes(bytes.get(), kCreate, 0, stg.put());
        writeStream(stg.get(), u"s", "abc");
    }
    ComPtr<IStorage> ro;
    ASSERT_EQ(StgOpenStorageOnILockBytes(bytes.get(), nullptr, kRead, nullptr, 0, ro.put()), S_OK);
    ComPtr<IStream> s;
    EXPECT_EQ(ro->OpenStream(u"s", nullptr, kReadWrite, 0, s.put()), STG_E_ACCESSDENIED);
    EXPECT_EQ(ro->DestroyElement(u"s"), STG_E_ACCESSDENIED);
    EXPECT_EQ(ro->RenameElement(u"s", u"t"), STG_E_ACCESSDENIED);
}

// Destroying succeeds although the elements are open, unlike renaming or replacing an open stream.
// The pointers stay usable but answer STG_E_REVERTED, and for a storage this reaches down to the
// streams created through it.
TEST_F(StorageRules, DestroyRevertsWhatIsOpenOnTheElement) {
    ComPtr<IStream> s;
    ASSERT_EQ(root->OpenStream(u"s", nullptr, kReadWrite, 0, s.put()), S_OK);
    ComPtr<IStorage> sub;
    ASSERT_EQ(root->OpenStorage(u"sub", nullptr, kReadWrite, nullptr, 0, sub.put()), S_OK);
    ComPtr<IStream> inner;
    ASSERT_EQ(sub->CreateStream(u"inner", kCreate, 0, 0, inner.put()), S_OK);
    EXPECT_EQ(root->DestroyElement(u"S"), S_OK);
    EXPECT_EQ(root->DestroyElement(u"sub"), S_OK);
    EXPECT_EQ(root->DestroyElement(u"sub"), STG_E_FILENOTFOUND);
    char c;
    EXPECT_EQ(s->Read(&c, 1, nullptr), STG_E_REVERTED);
    EXPECT_EQ(s->Write("x", 1, nullptr), STG_E_REVERTED);
    EXPECT_EQ(inner->Write("x", 1, nullptr), STG_E_REVERTED) << "elements below a destroyed storage go too";
    EXPECT_EQ(sub->CreateStream(u"more", kCreate, 0, 0, inner.put()), STG_E_REVERTED);
    EXPECT_TRUE(elements(root.get()).empty());
}

// Names clash without regard to case or kind: the stream s cannot become SUB while the storage sub
// exists. The element being renamed is left out of that check, or changing s to S would clash with
// itself.
TEST_F(StorageRules, RenameKeepsBytesAndRefusesClashes) {
    EXPECT_EQ(root->RenameElement(u"s", u"SUB"), STG_E_FILEALREADYEXISTS);
    EXPECT_EQ(root->RenameElement(u"missing", u"x"), STG_E_FILENOTFOUND);
    EXPECT_EQ(root->RenameElement(u"s", u"bad/name"), STG_E_INVALIDNAME);
    {
        // Even a read-only open blocks the rename. The block closes it before the renames that
        // should succeed.
        ComPtr<IStream> open;
        root->OpenStream(u"s", nullptr, kRead, 0, open.put());
        EXPECT_EQ(root->RenameElement(u"s", u"t"), STG_E_ACCESSDENIED);
    }
    EXPECT_EQ(root->RenameElement(u"s", u"S"), S_OK) << "a change of case is a rename";
    EXPECT_EQ(root->RenameElement(u"S", u"renamed"), S_OK);
    EXPECT_EQ(readStream(root.get(), u"renamed"), "data");
}

TEST_F(StorageRules, ReleasingTheRootRevertsOpenElements) {
    ComPtr<IStream> s;
    ASSERT_EQ(root->OpenStream(u"s", nullptr, kReadWrite, 0, s.put()), S_OK);
    root.reset();
    EXPECT_EQ(s->Write("x", 1, nullptr), STG_E_REVERTED);
    STATSTG st{};
    EXPECT_EQ(s->Stat(&st, STATFLAG_DEFAULT), STG_E_REVERTED);
}

TEST_F(StorageRules, StatReportsNamesModesAndClass) {
    constexpr CLSID kClass = lyra::guid("{12345678-9ABC-DEF0-1234-56789ABCDEF0}");
    ComPtr<IStorage> sub;
    ASSERT_EQ(root->OpenStorage(u"sub", nullptr, kReadWrite, nullptr, 0, sub.put()), S_OK);
    ASSERT_EQ(sub->SetClass(kClass), S_OK);
    // The second argument is a mask that picks the bits to change: 0xF0F0 & 0x00FF leaves 0xF0,
    // which Stat reports below.
    ASSERT_EQ(sub->SetStateBits(0xF0F0, 0x00FF), S_OK);
    // Baseline for the count of live blocks. Stat returns the name in task memory that the caller
    // must free, so the count comes back to this value only if STATFLAG_NONAME allocates nothing.
    const auto before = lyra::taskMemoryStats();
    STATSTG st{};
    ASSERT_EQ(sub->Stat(&st, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(lyra::oleToUtf8(st.pwcsName), "sub");
    EXPECT_EQ(st.type, STGTY_STORAGE);
    EXPECT_EQ(st.grfMode, kReadWrite);
    EXPECT_TRUE(st.clsid == kClass);
    EXPECT_EQ(st.grfStateBits, 0xF0u);
    CoTaskMemFree(st.pwcsName);
    ASSERT_EQ(sub->Stat(&st, STATFLAG_NONAME), S_OK);
    // st still held the freed pointer from the call before, so Stat has to set the field to null
    // itself.
    EXPECT_EQ(st.pwcsName, nullptr);
    EXPECT_EQ(lyra::taskMemoryStats().liveBlocks, before.liveBlocks);

    ComPtr<IStream> s;
    ASSERT_EQ(root->OpenStream(u"s", nullptr, kRead, 0, s.put()), S_OK);
    ASSERT_EQ(s->Stat(&st, STATFLAG_DEFAULT), S_OK);
    EXPECT_EQ(lyra::oleToUtf8(st.pwcsName), "s");
    EXPECT_EQ(st.cbSize.QuadPart, 4u);
    EXPECT_EQ(st.grfMode, kRead);
    CoTaskMemFree(st.pwcsName);
}

TEST_F(StorageRules, EnumeratorSnapshotsAndBalancesTaskMemory) {
    const auto before = lyra::taskMemoryStats();
    ComPtr<IEnumSTATSTG> e;
    ASSERT_EQ(root->EnumElements(0, nullptr, 0, e.put()), S_OK);
    writeStream(root.get(), u"later", "x");
    STATSTG items[3] = {};
    ULONG fetched = 0;
    EXPECT_EQ(e->Next(3, items, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 2u) << "the enumerator holds the elements of its making";
    EXPECT_EQ(lyra::oleToUtf8(items[0].pwcsName), "s");
    EXPECT_EQ(items[1].type, STGTY_STORAGE);
    for (ULONG i = 0; i < fetched; ++i)
        CoTaskMemFree(items[i].pwcsName);
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Skip(1), S_OK);
    ComPtr<IEnumSTATSTG> clone;
    // The clone takes over the position after the skipped s, so its first element is sub. It is
    // then at its end, and skipping five more gives S_FALSE.
    ASSERT_EQ(e->Clone(clone.put()), S_OK);
    ASSERT_EQ(clone->Next(1, items, nullptr), S_OK);
    EXPECT_EQ(lyra::oleToUtf8(items[0].pwcsName), "sub");
    CoTaskMemFree(items[0].pwcsName);
    EXPECT_EQ(clone->Skip(5), S_FALSE);

    // A name that cannot be had fails the call and leaves nothing behind.
    e->Reset();
    // Next(2) has two names to allocate. When that fails, a name already allocated must be freed
    // and fetched, which still holds 2 from the first call, set to 0. Passing 0 switches the
    // failure off again.
    lyra::failTaskMemoryAllocation(2);
    EXPECT_EQ(e->Next(2, items, &fetched), STG_E_INSUFFICIENTMEMORY);
    lyra::failTaskMemoryAllocation(0);
    EXPECT_EQ(fetched, 0u);
    e.reset();
    clone.reset();
    EXPECT_EQ(lyra::taskMemoryStats().liveBlocks, before.liveBlocks);
}

// CopyTo merges the root into a target that has elements of its own, descending into sub.
// MoveElementTo handles one element under a new name, and STGMOVE_MOVE also removes the source.
TEST_F(StorageRules, CopyToAndMoveElementTo) {
    ComPtr<IStorage> sub;
    ASSERT_EQ(root->OpenStorage(u"sub", nullptr, kReadWrite, nullptr, 0, sub.put()), S_OK);
    ASSERT_EQ(writeStream(sub.get(), u"inner", "in"), S_OK);
    sub.reset();

    ComPtr<IStorage> other;
    ASSERT_EQ(StgCreateDocfile(nullptr, kCreate, 0, other.put()), S_OK);
    ASSERT_EQ(writeStream(other.get(), u"s", "old"), S_OK);
    ASSERT_EQ(root->CopyTo(0, nullptr, nullptr, other.get()), S_OK);
    EXPECT_EQ(readStream(other.get(), u"s"), "data") << "streams of the same name are replaced";
    ASSERT_EQ(other->OpenStorage(u"sub", nullptr, kRead, nullptr, 0, sub.put()), S_OK);
    EXPECT_EQ(readStream(sub.get(), u"inner"), "in");
    sub.reset();

    ASSERT_EQ(root->MoveElementTo(u"s", other.get(), u"moved", STGMOVE_MOVE), S_OK);
    EXPECT_EQ(readStream(other.get(), u"moved"), "data");
    HRESULT hr = S_OK;
    readStream(root.get(), u"s", &hr);
    EXPECT_EQ(hr, STG_E_FILENOTFOUND);
    ASSERT_EQ(root->MoveElementTo(u"sub", root.get(), u"copy", STGMOVE_COPY), S_OK);
    ASSERT_EQ(root->OpenStorage(u"copy", nullptr, kRead, nullptr, 0, sub.put()), S_OK);
    EXPECT_EQ(readStream(sub.get(), u"inner"), "in");
}

// Seeking past the end is allowed. The one-byte write at offset 10 then grows the stream from 4 to
// 11 bytes and fills offsets 4 to 9 with zeros.
TEST_F(StorageRules, StreamsSeekSizeAndCopy) {
    ComPtr<IStream> s;
    ASSERT_EQ(root->OpenStream(u"s", nullptr, kReadWrite, 0, s.put()), S_OK);
    LARGE_INTEGER at;
    at.QuadPart = 10;
    ULARGE_INTEGER pos{};
    ASSERT_EQ(s->Seek(at, STREAM_SEEK_SET, &pos), S_OK);
    ASSERT_EQ(s->Write("!", 1, nullptr), S_OK);
    s.reset();
    EXPECT_EQ(readStream(root.get(), u"s"), std::string("data\0\0\0\0\0\0!", 11));
    ASSERT_EQ(root->OpenStream(u"s", nullptr, kReadWrite, 0, s.put()), S_OK);
    ULARGE_INTEGER size;
    size.QuadPart = 2;
    ASSERT_EQ(s->SetSize(size), S_OK);
    at.QuadPart = -1;
    // Must leave the position at 0, where the new open started, since CopyTo reads from the
    // current position and is expected to find both remaining bytes.
    EXPECT_EQ(s->Seek(at, STREAM_SEEK_SET, &pos), STG_E_INVALIDFUNCTION);
    ComPtr<IStream> target;
    CreateStreamOnHGlobal(nullptr, TRUE, target.put());
    size.QuadPart = 100;
    ULARGE_INTEGER read{}, written{};
    // Asks for 100 bytes of a stream cut to 2. Running into the end is no error: S_OK comes back
    // and written tells how much was copied.
    ASSERT_EQ(s->CopyTo(target.get(), size, &read, &written), S_OK);
    EXPECT_EQ(written.QuadPart, 2u);
    EXPECT_EQ(s->LockRegion(ULARGE_INTEGER{}, size, LOCK_WRITE), STG_E_INVALIDFUNCTION);
}

// Creation stops at the depth the reader accepts, so that a file which can be written can also be
// opened. The vector keeps each parent open; the storage at depth kMaxStorageDepth then refuses a
// child.
TEST(CompoundFileNesting, StoragesNestAsDeepAsTheReaderTakes) {
    ComPtr<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(nullptr, kCreate, 0, root.put()), S_OK);
    std::vector<ComPtr<IStorage>> chain{root};
    for (std::size_t depth = 1; depth <= lyra::cfb::kMaxStorageDepth; ++depth) {
        ComPtr<IStorage> next;
        ASSERT_EQ(chain.back()->CreateStorage(u"d", kCreate, 0, 0, next.put()), S_OK) << depth;
        chain.push_back(next);
    }
    ComPtr<IStorage> tooDeep;
    EXPECT_EQ(chain.back()->CreateStorage(u"d", kCreate, 0, 0, tooDeep.put()), STG_E_ACCESSDENIED);
}

} // namespace
