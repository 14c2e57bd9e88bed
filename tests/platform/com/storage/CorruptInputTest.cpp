// Damaged compound files end with a clean failure code, never a crash, a
// hang or a huge allocation. Each case damages one structure of a small
// valid file.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "StorageTestSupport.h"
#include "platform/com/storage/CompoundFileReader.h"

using namespace storage_test;

namespace {

// In the FAT this marks a sector that belongs to no chain; in a directory entry's links it means
// that there is no such sibling or child. kEnd closes a sector chain.
constexpr std::uint32_t kFree = 0xFFFFFFFF;
constexpr std::uint32_t kEnd = 0xFFFFFFFE;

// A compound file in a string, with accessors for the structures the cases
// damage. Sector and entry positions are found through the header, the FAT
// and the directory, as any reader finds them.
class File {
public:
    explicit File(std::string bytes) : b(std::move(bytes)) {}

    // The accessors check no bounds and follow the structures as they stand, so a case must look
    // up positions before it damages what the lookup needs.
    std::uint32_t u32(std::size_t off) const {
        std::uint32_t v;
        std::memcpy(&v, b.data() + off, 4);
        return v;
    }
    void put32(std::size_t off, std::uint32_t v) { std::memcpy(b.data() + off, &v, 4); }
    void put16(std::size_t off, std::uint16_t v) { std::memcpy(b.data() + off, &v, 2); }

    // The header takes the first 512 bytes, so sector 0 starts at 512 and sector 3 at 2048.
    static std::size_t sector(std::uint32_t s) { return (std::size_t{s} + 1) * 512; }
    // Uses the first FAT sector alone, whose number stands at 0x4C in the header. Its 128 entries
    // cover sectors 0 to 127, enough for the fixture.
    std::size_t fatEntry(std::uint32_t s) const { return sector(u32(0x4C)) + 4 * s; }
    std::uint32_t fat(std::uint32_t s) const { return u32(fatEntry(s)); }
    std::size_t miniFatEntry(std::uint32_t m) const { return sector(u32(0x3C)) + 4 * m; }

    // Each directory sector holds four 128-byte entries: entry 6 is one step along the chain, at
    // offset 256 of that sector.
    std::size_t entry(std::uint32_t id) const {
        std::uint32_t s = u32(0x30);
        for (std::uint32_t i = 0; i < id / 4; ++i)
            s = fat(s);
        return sector(s) + (id % 4) * 128;
    }
    // Counts slots, used or not, in steps of four. The loop ends at kEnd alone, so the directory
    // chain must be intact.
    std::uint32_t entryCount() const {
        std::uint32_t n = 0;
        for (std::uint32_t s = u32(0x30); s != kEnd; s = fat(s))
            n += 4;
        return n;
    }
    // Scans the slots in stored order, not through the sibling tree, and respects case. The length
    // at 0x40 is in bytes and includes the terminator: st has 6, so the loop takes k = 0 and 2.
    std::uint32_t find(const std::u16string& name) const {
        for (std::uint32_t i = 0; i < entryCount(); ++i) {
            const std::size_t e = entry(i);
            std::u16string n;
            for (std::size_t k = 0; k + 2 < static_cast<std::uint16_t>(u32(e + 0x40)); k += 2)
                n.push_back(static_cast<char16_t>(static_cast<unsigned char>(b[e + k]) |
                                                  (static_cast<unsigned char>(b[e + k + 1]) << 8)));
            if (n == name)
                return i;
        }
        // The test has failed by now; 0, the root, just gives the caller a valid entry to go on
        // with.
        ADD_FAILURE() << "no entry " << lyra::utf16ToUtf8(name);
        return 0;
    }
    std::size_t field(const std::u16string& name, std::size_t offset) const { return entry(find(name)) + offset; }
    std::uint32_t start(const std::u16string& name) const { return u32(field(name, 0x74)); }

    std::string b;
};

// The lock bytes own h and go out of scope on return, so an opened root has to keep alive what it
// still needs for later reads.
HRESULT openBytes(const std::string& bytes, ComPtr<IStorage>* out) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!bytes.empty())
        std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    ComPtr<ILockBytes> lb;
    CreateILockBytesOnHGlobal(h, TRUE, lb.put());
    return StgOpenStorageOnILockBytes(lb.get(), nullptr, kRead, nullptr, 0, out->put());
}

// Root: stream "other" (10 bytes) and storage "st" holding "small" (100
// bytes, in the mini stream) and "big" (5000 bytes, in sectors).
std::string fixture() {
    ComPtr<ILockBytes> lb;
    CreateILockBytesOnHGlobal(nullptr, TRUE, lb.put());
    {
        // st is declared after root and so released before it; the root's release then writes the
        // file into the memory that is read below.
        ComPtr<IStorage> root;
        StgCreateDocfileOnILockBytes(lb.get(), kCreate, 0, root.put());
        writeStream(root.get(), u"other", "0123456789");
        ComPtr<IStorage> st;
        root->CreateStorage(u"st", kCreate, 0, 0, st.put());
        writeStream(st.get(), u"small", pattern(100, 1));
        writeStream(st.get(), u"big", pattern(5000, 2));
    }
    HGLOBAL h = nullptr;
    GetHGlobalFromILockBytes(lb.get(), &h);
    std::string out(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
    GlobalUnlock(h);
    return out;
}

// Shows that the undamaged file opens, so that a failure in the cases below comes from the damage.
TEST(CorruptInput, TheFixtureItselfReads) {
    ComPtr<IStorage> root;
    ASSERT_EQ(openBytes(fixture(), &root), S_OK);
    EXPECT_EQ(readStream(root.get(), u"other"), "0123456789");
}

TEST(CorruptInput, EachDamageGivesACleanFailure) {
    struct Case {
        const char* what;
        std::function<void(File&)> damage;
        HRESULT expected;
    };
    const HRESULT corrupt = STG_E_DOCFILECORRUPT;
    // The codes follow the kind of damage. A wrong signature means no storage at all, a bad format
    // field in the header gives STG_E_INVALIDHEADER, and broken chains, sizes or directory links
    // give the corrupt code.
    const Case cases[] = {
        {"file shorter than a header", [](File& f) { f.b.resize(300); }, STG_E_INVALIDHEADER},
        {"wrong signature", [](File& f) { f.b[0] = 'M'; }, STG_E_FILEALREADYEXISTS},
        {"wrong byte order", [](File& f) { f.put16(0x1C, 0xFEFF); }, STG_E_INVALIDHEADER},
        {"unknown sector size", [](File& f) { f.put16(0x1E, 10); }, STG_E_INVALIDHEADER},
        {"version 4 with 512-byte sectors", [](File& f) { f.put16(0x1A, 4); }, STG_E_INVALIDHEADER},
        {"other mini-stream cutoff", [](File& f) { f.put32(0x38, 100); }, STG_E_INVALIDHEADER},
        {"absurd FAT sector count", [](File& f) { f.put32(0x2C, 0x7FFFFFFF); }, corrupt},
        {"FAT sector out of range", [](File& f) { f.put32(0x4C, 5000); }, corrupt},
        {"FAT sector listed twice",
         [](File& f) {
             f.put32(0x2C, 2);
             f.put32(0x50, f.u32(0x4C));
         },
         corrupt},
        {"DIFAT chain that loops",
         [](File& f) {
             // The header is one of the 512-byte blocks and sector numbers start at 0, so with 10
             // blocks the last sector is 8. It becomes a DIFAT sector whose slot 127, the link to
             // the next one, names itself.
             const auto last = static_cast<std::uint32_t>(f.b.size() / 512 - 2);
             for (std::size_t i = 0; i < 128; ++i)
                 f.put32(File::sector(last) + 4 * i, kFree);
             f.put32(File::sector(last) + 4 * 127, last);
             f.put32(0x4C, kFree);
             f.put32(0x44, last);
             f.put32(0x48, 1);
         },
         corrupt},
        {"directory out of range", [](File& f) { f.put32(0x30, 9999); }, corrupt},
        {"directory chain that loops", [](File& f) { f.put32(f.fatEntry(f.u32(0x30)), f.u32(0x30)); }, corrupt},
        {"stream chain that loops", [](File& f) { f.put32(f.fatEntry(f.start(u"big") + 1), f.start(u"big")); },
         corrupt},
        {"stream chain that leaves the file", [](File& f) { f.put32(f.fatEntry(f.start(u"big")), 0x00FFFFFF); },
         corrupt},
        {"stream chain shorter than its size", [](File& f) { f.put32(f.fatEntry(f.start(u"big") + 2), kEnd); },
         corrupt},
        {"stream size beyond the file", [](File& f) { f.put32(f.field(u"big", 0x78), 0x7FFFFFF0); }, corrupt},
        {"small stream longer than its mini chain", [](File& f) { f.put32(f.field(u"small", 0x78), 4000); }, corrupt},
        {"mini chain that loops", [](File& f) { f.put32(f.miniFatEntry(f.start(u"small")), f.start(u"small")); },
         corrupt},
        {"mini sector beyond the mini stream", [](File& f) { f.put32(f.field(u"other", 0x74), 0x00FFFFFF); }, corrupt},
        {"two streams in the same sectors",
         [](File& f) {
             // At 5000 bytes other passes the 4096-byte cutoff, so its start is read as an
             // ordinary sector. Size and chain would fit, as big has 5000 bytes too; what is wrong
             // is the shared use.
             f.put32(f.field(u"other", 0x78), 5000);
             f.put32(f.field(u"other", 0x74), f.start(u"big"));
         },
         corrupt},
        {"sibling out of range", [](File& f) { f.put32(f.entry(f.u32(f.entry(0) + 0x4C)) + 0x44, 500); }, corrupt},
        {"sibling that is itself",
         [](File& f) {
             const std::uint32_t top = f.u32(f.entry(0) + 0x4C);
             f.put32(f.entry(top) + 0x48, top);
         },
         corrupt},
        {"storage whose child is the root", [](File& f) { f.put32(f.field(u"st", 0x4C), 0); }, corrupt},
        {"storage that is its own child", [](File& f) { f.put32(f.field(u"st", 0x4C), f.find(u"st")); }, corrupt},
        {"first entry not the root", [](File& f) { f.b[f.entry(0) + 0x42] = 1; }, corrupt},
        {"unused entry in the tree", [](File& f) { f.b[f.field(u"other", 0x42)] = 0; }, corrupt},
        {"name length too long", [](File& f) { f.put16(f.field(u"other", 0x40), 66); }, corrupt},
        {"two elements of one name",
         [](File& f) {
             // Turns other into ST, two letters plus terminator in 6 bytes, which equals st
             // because names ignore case.
             const std::size_t e = f.field(u"other", 0);
             std::memcpy(f.b.data() + e, "S\0T\0\0\0", 6);
             f.put16(e + 0x40, 6);
         },
         corrupt},
    };
    const std::string base = fixture();
    const ScratchDir dir{"corrupt"};
    const auto onDisk = dir / "damaged.stg";
    for (const auto& c : cases) {
        File f(base);
        c.damage(f);
        ComPtr<IStorage> root;
        EXPECT_EQ(openBytes(f.b, &root), c.expected) << c.what;
        EXPECT_FALSE(root) << c.what;
        // A file on disk is opened lazily, its streams read later: the
        // structure is checked all the same when it opens.
        putFile(onDisk, f.b);
        EXPECT_EQ(StgOpenStorage(u16(onDisk).c_str(), nullptr, kRead, nullptr, 0, root.put()), c.expected)
            << c.what << " on disk";
        EXPECT_FALSE(root) << c.what;
    }
}

// In version 3 files a stream size has 32 bits. The four bytes after it, at 0x7C, may hold
// anything, and the 10 bytes of other must still be read.
TEST(CorruptInput, GarbageInTheHighHalfOfAVersion3SizeIsIgnored) {
    File f(fixture());
    f.put32(f.field(u"other", 0x7C), 0xDEADBEEF);
    ComPtr<IStorage> root;
    ASSERT_EQ(openBytes(f.b, &root), S_OK);
    EXPECT_EQ(readStream(root.get(), u"other"), "0123456789");
}

TEST(CorruptInput, NestingBeyondTheLimitIsRefused) {
    // The deepest allowed nesting, then one more level through a free entry.
    ComPtr<ILockBytes> lb;
    CreateILockBytesOnHGlobal(nullptr, TRUE, lb.put());
    {
        // Releasing the root would revert its descendants, so all stay open.
        std::vector<ComPtr<IStorage>> chain(1);
        StgCreateDocfileOnILockBytes(lb.get(), kCreate, 0, chain[0].put());
        for (std::size_t depth = 0; depth < lyra::cfb::kMaxStorageDepth; ++depth) {
            ComPtr<IStorage> next;
            ASSERT_EQ(chain.back()->CreateStorage(u"d", kCreate, 0, 0, next.put()), S_OK);
            chain.push_back(next);
        }
        // Pops from the back so that the deepest storage goes first and the root last. Clearing
        // the vector would not promise that order.
        while (!chain.empty())
            chain.pop_back();
    }
    HGLOBAL h = nullptr;
    GetHGlobalFromILockBytes(lb.get(), &h);
    File f(std::string(static_cast<const char*>(GlobalLock(h)), GlobalSize(h)));
    GlobalUnlock(h);
    ComPtr<IStorage> root;
    ASSERT_EQ(openBytes(f.b, &root), S_OK);
    root.reset();

    // The root and the storages take entries 0 to kMaxStorageDepth, so this is the first free
    // index. The assertion makes sure that the directory has a slot to spare.
    const std::uint32_t used = static_cast<std::uint32_t>(lyra::cfb::kMaxStorageDepth + 1);
    ASSERT_LT(used, f.entryCount());
    std::uint32_t deepest = 0;
    // Each storage has a single child, so the child links alone lead to the deepest one.
    while (f.u32(f.entry(deepest) + 0x4C) != kFree)
        deepest = f.u32(f.entry(deepest) + 0x4C);
    const std::size_t extra = f.entry(used);
    // Fills the free slot as a storage named d: 4 bytes of name with its terminator, type 1 at
    // 0x42 and the colour at 0x43. The link set last hangs it below the deepest storage, one level
    // too far.
    std::memcpy(f.b.data() + extra, "d\0\0\0", 4);
    f.put16(extra + 0x40, 4);
    f.b[extra + 0x42] = 1;
    f.b[extra + 0x43] = 1;
    f.put32(f.entry(deepest) + 0x4C, used);
    EXPECT_EQ(openBytes(f.b, &root), STG_E_DOCFILECORRUPT);
}

} // namespace
