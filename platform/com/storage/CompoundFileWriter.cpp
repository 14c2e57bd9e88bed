/*
 * Turns an element tree into the bytes of a compound file, built in one memory buffer. The tree is
 * first flattened into numbered directory entries whose siblings are linked into search trees.
 * Layout then plans sector counts and positions, allocates a zeroed buffer of exactly that size,
 * and fills it region by region. Planning must come first, because the buffer size and the sector
 * numbers in the FAT, header and directory are read from it. Entries point into the element tree
 * without owning it, so the tree must stay unchanged until writing ends.
 */
#include "platform/com/storage/CompoundFileWriter.h"

#include <cstring>
#include <deque>

#include "platform/com/storage/CompoundFileFormat.h"

namespace lyra::cfb {

namespace {

// Stores the low 16 bits, least significant byte first, so the result does not depend on the
// host's byte order. Higher bits are dropped.
void put16(std::byte* p, std::uint32_t v) {
    p[0] = static_cast<std::byte>(v & 0xFF);
    p[1] = static_cast<std::byte>((v >> 8) & 0xFF);
}
void put32(std::byte* p, std::uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}
void putTime(std::byte* p, const FILETIME& t) {
    put32(p, t.dwLowDateTime);
    put32(p + 4, t.dwHighDateTime);
}
// The first three fields are little-endian numbers, while the last eight bytes are copied in order
// and must not be swapped.
void putClsid(std::byte* p, const CLSID& c) {
    put32(p, c.Data1);
    put16(p + 4, c.Data2);
    put16(p + 6, c.Data3);
    for (int i = 0; i < 8; ++i)
        p[8 + i] = static_cast<std::byte>(c.Data4[i]);
}

// Rounds up: 513 bytes in 512-byte sectors give 1024 / 512 = 2, and zero bytes give zero sectors.
// b must not be zero.
std::size_t ceilDiv(std::size_t a, std::size_t b) { return (a + b - 1) / b; }

// One directory slot. Its index in the vector is the number that left, right and child of other
// entries refer to, so entries must not be reordered once linked.
struct Entry {
    const StorageElement* element = nullptr;
    std::uint8_t type = kTypeUnused;
    std::uint8_t color = kBlack;
    std::uint32_t left = kNoStream;
    std::uint32_t right = kNoStream;
    std::uint32_t child = kNoStream;
    // A mini sector number for streams below the cutoff, a file sector number for larger ones and
    // for the root. An empty stream keeps the end-of-chain default.
    std::uint32_t start = kEndOfChain;
    // Bytes of a stream, or of the whole mini stream for the root; storages keep zero.
    std::size_t size = 0;
};

// Number of complete levels of a tree of n nodes built by halving.
std::size_t fullLevels(std::size_t n) {
    // For n = 5, sizes 1 and 3 fit but 7 does not, so the answer is 2: depths 0 and 1 are complete
    // and depth 2 is partial. For n = 3 the answer is also 2, which leaves no partial level and so
    // no red node.
    std::size_t levels = 0;
    while ((std::size_t{2} << levels) - 1 <= n)
        ++levels;
    return levels;
}

// Builds a balanced search tree over entries[first, first + count) (already
// in name order) and answers its root. Halving fills every level but the
// deepest; colouring that deepest level red and the rest black gives every
// path the same number of black nodes and no red node a red child.
std::uint32_t buildTree(std::vector<Entry>& entries, std::uint32_t first, std::size_t count, std::size_t depth,
                        std::size_t blackLevels) {
    if (count == 0)
        return kNoStream;
    // With an even count the right half gets the extra node: four entries give one on the left,
    // the middle at first + 1, and two on the right. The two sides never differ by more than one,
    // which keeps the recursion shallow.
    const std::size_t leftCount = (count - 1) / 2;
    const std::uint32_t mid = first + static_cast<std::uint32_t>(leftCount);
    entries[mid].color = depth < blackLevels ? kBlack : kRed;
    entries[mid].left = buildTree(entries, first, leftCount, depth + 1, blackLevels);
    entries[mid].right = buildTree(entries, mid + 1, count - 1 - leftCount, depth + 1, blackLevels);
    return mid;
}

// Numbers the elements breadth first. Handling one storage at a time puts its children in
// consecutive slots, which buildTree depends on, and the queue avoids recursion over nested
// storages.
std::vector<Entry> flatten(const StorageElement& root) {
    std::vector<Entry> entries(1);
    entries[0].element = &root;
    entries[0].type = kTypeRoot;
    std::deque<std::uint32_t> storages{0};
    while (!storages.empty()) {
        // Kept as an index, not a reference, because the push_back below may move the entries.
        const std::uint32_t parent = storages.front();
        storages.pop_front();
        const auto children = entries[parent].element->sortedChildren();
        const auto first = static_cast<std::uint32_t>(entries.size());
        for (const auto& c : children) {
            Entry e;
            e.element = c.get();
            e.type = c->type == STGTY_STREAM ? kTypeStream : kTypeStorage;
            e.size = c->type == STGTY_STREAM ? c->data.size() : 0;
            // Taken before the push_back, so the current size is the index this entry is about to
            // receive.
            if (e.type == kTypeStorage)
                storages.push_back(static_cast<std::uint32_t>(entries.size()));
            entries.push_back(e);
        }
        // Linking has to wait until the last sibling is in place. An empty storage gets kNoStream
        // as its child.
        entries[parent].child = buildTree(entries, first, children.size(), 0, fullLevels(children.size()));
    }
    return entries;
}

class Layout {
public:
    explicit Layout(const StorageElement& root) : entries_(flatten(root)) {}

    std::vector<std::byte> write() {
        plan();
        // The extra sector is the header, which precedes sector 0. The zero fill also supplies the
        // padding after stream data, the name terminators and the fields that are not written
        // explicitly.
        out_.assign((1 + totalSectors_) * kSectorSize, std::byte{0});
        writeFat();
        writeHeader();
        writeDirectory();
        writeMiniStreams();
        writeBigStreams();
        return std::move(out_);
    }

private:
    // Works out sizes first and positions second, since the streams' sectors lie behind a FAT
    // whose own length depends on the total.
    void plan() {
        std::size_t miniSectors = 0;
        std::size_t bigSectors = 0;
        for (Entry& e : entries_) {
            if (e.type != kTypeStream || e.size == 0)
                continue;
            if (e.size < kMiniStreamCutoff) {
                // Counts 64-byte units within the mini stream, not file sectors. A 100-byte stream
                // takes two units, so the next small stream starts two further on.
                e.start = static_cast<std::uint32_t>(miniSectors);
                miniSectors += ceilDiv(e.size, kMiniSectorSize);
            } else {
                bigSectors += ceilDiv(e.size, kSectorSize);
            }
        }
        dirSectors_ = ceilDiv(entries_.size() * kEntrySize, kSectorSize);
        miniFatSectors_ = ceilDiv(miniSectors * 4, kSectorSize);
        miniStreamSectors_ = ceilDiv(miniSectors * kMiniSectorSize, kSectorSize);
        const std::size_t data = dirSectors_ + miniFatSectors_ + miniStreamSectors_ + bigSectors;
        // The FAT must also cover its own sectors and the DIFAT's.
        fatSectors_ = ceilDiv(data, kSectorSize / 4);
        // Repeats until the FAT covers itself. With 128 entries per sector and 128 data sectors,
        // the first guess is 1; 128 + 1 sectors need 2, and 128 + 2 still need 2, so it stops
        // there. The count only grows, and one more FAT sector adds far more entries than it uses
        // up.
        for (;;) {
            // 110 FAT sectors are one more than the header can list, so they need one DIFAT
            // sector.
            difatSectors_ = fatSectors_ > kHeaderDifatCount ? ceilDiv(fatSectors_ - kHeaderDifatCount, 127) : 0;
            const std::size_t need = ceilDiv(data + fatSectors_ + difatSectors_, kSectorSize / 4);
            if (need <= fatSectors_)
                break;
            fatSectors_ = need;
        }
        totalSectors_ = fatSectors_ + difatSectors_ + data;
        std::size_t next = fatSectors_ + difatSectors_;
        dirStart_ = next;
        next += dirSectors_;
        miniFatStart_ = next;
        next += miniFatSectors_;
        miniStreamStart_ = next;
        next += miniStreamSectors_;
        // The root entry doubles as the owner of the mini stream: its start and size describe the
        // container that holds the small streams.
        entries_[0].start = miniSectors ? static_cast<std::uint32_t>(miniStreamStart_) : kEndOfChain;
        entries_[0].size = miniSectors * kMiniSectorSize;
        // Visits entries in the order that writeFat and writeBigStreams rely on through e.start,
        // and consumes exactly the bigSectors counted above.
        for (Entry& e : entries_) {
            if (e.type == kTypeStream && e.size >= kMiniStreamCutoff) {
                e.start = static_cast<std::uint32_t>(next);
                next += ceilDiv(e.size, kSectorSize);
            }
        }
    }

    // Sector numbers leave out the header, hence the added one: sector 0 begins at byte 512. Valid
    // only after write has sized out_.
    std::byte* sector(std::size_t s) { return out_.data() + (s + 1) * kSectorSize; }

    void writeFat() {
        std::vector<std::uint32_t> fat(fatSectors_ * (kSectorSize / 4), kFreeSect);
        for (std::size_t i = 0; i < fatSectors_; ++i)
            fat[i] = kFatSect;
        for (std::size_t i = 0; i < difatSectors_; ++i)
            fat[fatSectors_ + i] = kDifSect;
        // Chains consecutive sectors: run(10, 3) stores 11 in entry 10, 12 in entry 11 and the end
        // mark in entry 12. A count of zero touches nothing, so an absent mini FAT needs no
        // special case.
        auto run = [&](std::size_t start, std::size_t count) {
            for (std::size_t i = 0; i < count; ++i)
                fat[start + i] = i + 1 < count ? static_cast<std::uint32_t>(start + i + 1) : kEndOfChain;
        };
        run(dirStart_, dirSectors_);
        run(miniFatStart_, miniFatSectors_);
        run(miniStreamStart_, miniStreamSectors_);
        for (const Entry& e : entries_)
            if (e.type == kTypeStream && e.size >= kMiniStreamCutoff)
                run(e.start, ceilDiv(e.size, kSectorSize));
        // The FAT occupies the file from sector 0, so entry 300 goes to sector 2 at byte 4 * 44 =
        // 176. Entries beyond the last used sector remain marked free.
        for (std::size_t i = 0; i < fat.size(); ++i)
            put32(sector(i / (kSectorSize / 4)) + 4 * (i % (kSectorSize / 4)), fat[i]);

        // FAT sectors past the header's 109 are listed in DIFAT sectors of
        // 127 entries plus the number of the next DIFAT sector.
        for (std::size_t d = 0; d < difatSectors_; ++d) {
            std::byte* p = sector(fatSectors_ + d);
            for (std::size_t i = 0; i < 127; ++i) {
                // The second DIFAT sector (d = 1) continues at 109 + 127 = 236. Because the FAT
                // starts at sector 0, the index is also the sector number to store.
                const std::size_t fatIndex = kHeaderDifatCount + d * 127 + i;
                put32(p + 4 * i, fatIndex < fatSectors_ ? static_cast<std::uint32_t>(fatIndex) : kFreeSect);
            }
            put32(p + 4 * 127, d + 1 < difatSectors_ ? static_cast<std::uint32_t>(fatSectors_ + d + 1) : kEndOfChain);
        }
    }

    void writeHeader() {
        std::byte* h = out_.data();
        std::memcpy(h, kSignature, sizeof kSignature);
        put16(h + kOffMinorVersion, 0x003E);
        put16(h + kOffMajorVersion, 3);
        put16(h + kOffByteOrder, 0xFFFE);
        // Sector sizes are stored as powers of two: 9 means 512 bytes and the 6 below means 64.
        // They must agree with kSectorSize and kMiniSectorSize.
        put16(h + kOffSectorShift, 9);
        put16(h + kOffMiniSectorShift, 6);
        put32(h + kOffDirSectorCount, 0);
        put32(h + kOffFatSectorCount, static_cast<std::uint32_t>(fatSectors_));
        put32(h + kOffFirstDirSector, static_cast<std::uint32_t>(dirStart_));
        put32(h + kOffMiniCutoff, kMiniStreamCutoff);
        put32(h + kOffFirstMiniFatSector, miniFatSectors_ ? static_cast<std::uint32_t>(miniFatStart_) : kEndOfChain);
        put32(h + kOffMiniFatSectorCount, static_cast<std::uint32_t>(miniFatSectors_));
        put32(h + kOffFirstDifatSector, difatSectors_ ? static_cast<std::uint32_t>(fatSectors_) : kEndOfChain);
        put32(h + kOffDifatSectorCount, static_cast<std::uint32_t>(difatSectors_));
        for (std::size_t i = 0; i < kHeaderDifatCount; ++i)
            put32(h + kOffDifat + 4 * i, i < fatSectors_ ? static_cast<std::uint32_t>(i) : kFreeSect);
    }

    void writeDirectory() {
        // Covers the slots up to the end of the last directory sector, not just the used ones.
        // Unused slots need explicit kNoStream links, since a zero would refer to entry 0, the
        // root.
        for (std::size_t i = 0; i < dirSectors_ * (kSectorSize / kEntrySize); ++i) {
            std::byte* p =
                sector(dirStart_ + i / (kSectorSize / kEntrySize)) + (i % (kSectorSize / kEntrySize)) * kEntrySize;
            if (i >= entries_.size()) {
                put32(p + kOffLeft, kNoStream);
                put32(p + kOffRight, kNoStream);
                put32(p + kOffChild, kNoStream);
                continue;
            }
            const Entry& e = entries_[i];
            // The root is stored under the format's fixed name, whatever its element is called.
            const std::u16string_view name =
                e.type == kTypeRoot ? std::u16string_view(u"Root Entry") : std::u16string_view(e.element->name);
            const std::size_t units = std::min(name.size(), kMaxNameLength);
            for (std::size_t k = 0; k < units; ++k)
                put16(p + kOffName + 2 * k, name[k]);
            // Length in bytes including the terminator: the ten units of "Root Entry" give (10 +
            // 1) * 2 = 22.
            put16(p + kOffNameLength, static_cast<std::uint32_t>((units + 1) * 2));
            p[kOffType] = static_cast<std::byte>(e.type);
            p[kOffColor] = static_cast<std::byte>(e.color);
            put32(p + kOffLeft, e.left);
            put32(p + kOffRight, e.right);
            put32(p + kOffChild, e.child);
            // Streams carry no class, state or times; the root no creation time.
            if (e.type != kTypeStream) {
                putClsid(p + kOffClsid, e.element->clsid);
                put32(p + kOffStateBits, e.element->stateBits);
                if (e.type == kTypeStorage)
                    putTime(p + kOffCreated, e.element->created);
                putTime(p + kOffModified, e.element->modified);
            }
            put32(p + kOffStart, e.type == kTypeStorage ? 0 : e.start);
            put32(p + kOffSize, static_cast<std::uint32_t>(e.size));
        }
    }

    // Uses e.start twice, as an index into the mini FAT and as an offset into the mini stream. The
    // mini stream's sectors are consecutive, so one copy may cross sector boundaries.
    void writeMiniStreams() {
        std::vector<std::uint32_t> miniFat(miniFatSectors_ * (kSectorSize / 4), kFreeSect);
        for (const Entry& e : entries_) {
            if (e.type != kTypeStream || e.size == 0 || e.size >= kMiniStreamCutoff)
                continue;
            const std::size_t count = ceilDiv(e.size, kMiniSectorSize);
            for (std::size_t i = 0; i < count; ++i)
                miniFat[e.start + i] = i + 1 < count ? static_cast<std::uint32_t>(e.start + i + 1) : kEndOfChain;
            std::memcpy(sector(miniStreamStart_) + std::size_t{e.start} * kMiniSectorSize, e.element->data.data(),
                        e.size);
        }
        for (std::size_t i = 0; i < miniFat.size(); ++i)
            put32(sector(miniFatStart_) + 4 * i, miniFat[i]);
    }

    // One memcpy per stream is enough because plan gave each large stream consecutive sectors.
    void writeBigStreams() {
        for (const Entry& e : entries_)
            if (e.type == kTypeStream && e.size >= kMiniStreamCutoff)
                std::memcpy(sector(e.start), e.element->data.data(), e.size);
    }

    std::vector<Entry> entries_;
    std::vector<std::byte> out_;
    // Sector counts and first sectors of the regions, set by plan and only read afterwards.
    std::size_t dirSectors_ = 0;
    std::size_t miniFatSectors_ = 0;
    std::size_t miniStreamSectors_ = 0;
    std::size_t fatSectors_ = 0;
    std::size_t difatSectors_ = 0;
    std::size_t totalSectors_ = 0;
    std::size_t dirStart_ = 0;
    std::size_t miniFatStart_ = 0;
    std::size_t miniStreamStart_ = 0;
};

} // namespace

std::vector<std::byte> writeCompoundFile(const StorageElement& root) { return Layout(root).write(); }

} // namespace lyra::cfb
