/*
 * Turns a compound file's bytes into a tree of StorageElements. After the signature check a Reader
 * works in a fixed order: the header gives the sector size and count, the FAT the links between
 * sectors, the directory the entries, and buildTree makes elements of the entries. Planning a
 * stream copies none of its contents; it lists the file runs that hold them in a PendingData,
 * which is loaded at once or left for later. A sector may be claimed by only one structure, which
 * both rejects overlapping chains and ends cyclic ones.
 */
#include "platform/com/storage/CompoundFileReader.h"

#include <algorithm>
#include <cstring>

#include "platform/com/storage/CompoundFileFormat.h"

namespace lyra::cfb {

namespace {

// Fields are little-endian; building them byte by byte works at any alignment and on any host.
std::uint16_t u16(const std::byte* p) {
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(p[0]) | (std::to_integer<unsigned>(p[1]) << 8));
}
std::uint32_t u32(const std::byte* p) {
    return static_cast<std::uint32_t>(u16(p)) | (static_cast<std::uint32_t>(u16(p + 2)) << 16);
}
std::uint64_t u64(const std::byte* p) { return static_cast<std::uint64_t>(u32(p)) | (std::uint64_t{u32(p + 4)} << 32); }

struct Entry {
    std::u16string name;
    std::uint8_t type = kTypeUnused;
    std::uint32_t left = kNoStream;
    std::uint32_t right = kNoStream;
    std::uint32_t child = kNoStream;
    CLSID clsid{};
    std::uint32_t stateBits = 0;
    FILETIME created{};
    FILETIME modified{};
    std::uint32_t start = kEndOfChain;
    std::uint64_t size = 0;
};

// The largest sector number; the few above it mark free and chain ends.
constexpr std::uint64_t kMaxRegularSector = 0xFFFFFFFA;

FILETIME fileTime(const std::byte* p) { return FILETIME{u32(p), u32(p + 4)}; }

// The first three fields are little-endian numbers, while the last eight bytes keep their file
// order.
CLSID clsidAt(const std::byte* p) {
    CLSID c{};
    c.Data1 = u32(p);
    c.Data2 = u16(p + 4);
    c.Data3 = u16(p + 6);
    for (int i = 0; i < 8; ++i)
        c.Data4[i] = std::to_integer<BYTE>(p[8 + i]);
    return c;
}

// Good for a single read: fat_, entries_ and the mini stream state are appended to and never
// reset.
class Reader {
public:
    Reader(std::shared_ptr<ByteSource> source, bool lazy)
        : source_(std::move(source)), fileSize_(source_->size()), lazy_(lazy) {}

    HRESULT read(StorageElement& root) {
        if (HRESULT hr = readHeader(); FAILED(hr))
            return hr;
        HRESULT hr = readFat();
        if (SUCCEEDED(hr))
            hr = readDirectory();
        if (SUCCEEDED(hr))
            hr = buildTree(root);
        // A sector that could not be read makes every later answer moot.
        return FAILED(ioError_) ? ioError_ : hr;
    }

private:
    static constexpr HRESULT kCorrupt = STG_E_DOCFILECORRUPT;

    HRESULT readHeader() {
        if (HRESULT hr = source_->read(0, header_, kHeaderSize); FAILED(hr))
            return hr;
        const std::byte* h = header_;
        if (u16(h + kOffByteOrder) != 0xFFFE)
            return STG_E_INVALIDHEADER;
        const std::uint16_t major = u16(h + kOffMajorVersion);
        const std::uint16_t shift = u16(h + kOffSectorShift);
        // Only two pairings are accepted: major version 3 with 2^9 = 512-byte sectors, and 4 with
        // 2^12 = 4096-byte sectors.
        if (!((major == 3 && shift == 9) || (major == 4 && shift == 12)))
            return STG_E_INVALIDHEADER;
        if (u16(h + kOffMiniSectorShift) != 6 || u32(h + kOffMiniCutoff) != kMiniStreamCutoff)
            return STG_E_INVALIDHEADER;
        version_ = major;
        sectorSize_ = std::size_t{1} << shift;
        // Sector 0 starts after the header's sector; a last sector that is
        // cut short reads as zero-padded.
        const std::uint64_t sectors = fileSize_ <= sectorSize_ ? 0 : (fileSize_ - 1) / sectorSize_;
        // Sector numbers are 32 bits wide, the largest few reserved.
        sectorCount_ = static_cast<std::size_t>(std::min<std::uint64_t>(sectors, kMaxRegularSector));
        owned_.assign(sectorCount_, false);
        return S_OK;
    }

    // The header takes up a whole sector, so with 512-byte sectors, sector 0 is at 512 and sector
    // 2 at 1536. A 1537-byte file has (1537 - 1) / 512 = 3 sectors, the last holding one byte.
    std::uint64_t sectorOffset(std::uint32_t s) const { return (std::uint64_t{s} + 1) * sectorSize_; }

    // Copies one sector; bytes past the end of the input read as zero. A
    // failed read gives zeros and is remembered.
    void copySector(std::uint32_t s, std::byte* out) {
        // Callers carry on with the zeros; read() later returns the first such error in place of
        // whatever verdict the zeros led to.
        if (HRESULT hr = source_->read(sectorOffset(s), out, sectorSize_); FAILED(hr)) {
            std::memset(out, 0, sectorSize_);
            if (SUCCEEDED(ioError_))
                ioError_ = hr;
        }
    }

    std::vector<std::uint32_t> sectorWords(std::uint32_t s) {
        std::vector<std::byte> buffer(sectorSize_);
        copySector(s, buffer.data());
        std::vector<std::uint32_t> words(sectorSize_ / 4);
        for (std::size_t i = 0; i < words.size(); ++i)
            words[i] = u32(buffer.data() + 4 * i);
        return words;
    }

    // Claims a sector for one structure; false if it is out of range or
    // already claimed.
    bool claim(std::uint32_t s) {
        // sectorCount_ never exceeds the reserved numbers, so the range test also rejects the free
        // and end-of-chain marks.
        if (s >= sectorCount_ || owned_[s])
            return false;
        owned_[s] = true;
        return true;
    }

    HRESULT readFat() {
        const std::byte* h = header_;
        const std::uint32_t fatCount = u32(h + kOffFatSectorCount);
        // Bounds the reservation and the loops below by what the file can hold.
        if (fatCount > sectorCount_)
            return kCorrupt;
        std::vector<std::uint32_t> fatSectors;
        fatSectors.reserve(fatCount);
        for (std::size_t i = 0; i < kHeaderDifatCount && fatSectors.size() < fatCount; ++i) {
            const std::uint32_t s = u32(h + kOffDifat + 4 * i);
            if (s == kFreeSect || s == kEndOfChain)
                break;
            fatSectors.push_back(s);
        }
        // The rest of the sector list is in a chain of DIFAT sectors, each
        // ending with the number of the next.
        std::uint32_t difat = u32(h + kOffFirstDifatSector);
        // Entered when the header's slots gave too few numbers. A 512-byte DIFAT sector holds 127
        // numbers and a link, so 200 FAT sectors are 109 from the header and 91 from one DIFAT
        // sector. The claim stops a chain that loops.
        while (fatSectors.size() < fatCount) {
            if (difat == kEndOfChain || difat == kFreeSect || !claim(difat))
                return kCorrupt;
            const auto words = sectorWords(difat);
            for (std::size_t i = 0; i + 1 < words.size() && fatSectors.size() < fatCount; ++i)
                if (words[i] != kFreeSect)
                    fatSectors.push_back(words[i]);
            difat = words.back();
        }
        fat_.reserve(std::min<std::size_t>(std::size_t{fatCount} * (sectorSize_ / 4), sectorCount_));
        for (std::uint32_t s : fatSectors) {
            if (!claim(s))
                return kCorrupt;
            for (std::uint32_t w : sectorWords(s)) {
                // The FAT may have more words than the file has sectors; the surplus is dropped.
                // The break leaves only the inner loop, so later FAT sectors are still claimed.
                if (fat_.size() == sectorCount_)
                    break;
                fat_.push_back(w);
            }
        }
        return S_OK;
    }

    // Follows a chain through the FAT. With needed > 0 it stops after that
    // many sectors (a longer chain is tolerated) and fails on a shorter one.
    HRESULT chain(std::uint32_t start, std::size_t needed, std::vector<std::uint32_t>& out) {
        std::uint32_t s = start;
        while (needed == 0 || out.size() < needed) {
            if (s == kEndOfChain)
                return needed == 0 ? S_OK : kCorrupt;
            if (s >= fat_.size() || !claim(s))
                return kCorrupt;
            out.push_back(s);
            s = fat_[s];
        }
        return S_OK;
    }

    // The runs of file bytes that hold size bytes along a chain.
    HRESULT planChain(std::uint32_t start, std::uint64_t size, std::vector<PendingData::Run>& runs) {
        // Tested first so that the rounding below cannot wrap and the file's size bounds the chain
        // length.
        if (size > fileSize_)
            return kCorrupt;
        if (size == 0)
            return S_OK;
        std::vector<std::uint32_t> sectors;
        // Rounds up: 1000 bytes in 512-byte sectors need (1000 + 511) / 512 = 2 sectors, giving
        // pieces of 512 and 488 bytes.
        const std::size_t needed = static_cast<std::size_t>((size + sectorSize_ - 1) / sectorSize_);
        if (HRESULT hr = chain(start, needed, sectors); FAILED(hr))
            return hr;
        std::uint64_t left = size;
        for (std::uint32_t sector : sectors) {
            const std::uint64_t n = std::min<std::uint64_t>(left, sectorSize_);
            addRun(runs, sectorOffset(sector), n);
            left -= n;
        }
        return S_OK;
    }

    // Merges a piece that starts where the previous run ends, so a stream in sectors 4 and 5
    // becomes one run.
    static void addRun(std::vector<PendingData::Run>& runs, std::uint64_t offset, std::uint64_t length) {
        if (!runs.empty() && runs.back().offset + runs.back().length == offset)
            runs.back().length += length;
        else
            runs.push_back({offset, length});
    }

    HRESULT readDirectory() {
        std::vector<std::uint32_t> sectors;
        if (HRESULT hr = chain(u32(header_ + kOffFirstDirSector), 0, sectors); FAILED(hr))
            return hr;
        if (sectors.empty())
            return kCorrupt;
        std::vector<std::byte> buffer(sectorSize_);
        entries_.reserve(sectors.size() * (sectorSize_ / kEntrySize));
        for (std::uint32_t s : sectors) {
            copySector(s, buffer.data());
            // Unused entries are kept too, because left, right and child are indexes into
            // entries_: with four entries to a 512-byte sector, entry 5 is the second one of the
            // second sector.
            for (std::size_t off = 0; off < sectorSize_; off += kEntrySize)
                entries_.push_back(parseEntry(buffer.data() + off));
        }
        if (entries_[0].type != kTypeRoot)
            return kCorrupt;
        return S_OK;
    }

    Entry parseEntry(const std::byte* p) const {
        Entry e;
        e.type = std::to_integer<std::uint8_t>(p[kOffType]);
        const std::uint16_t nameBytes = u16(p + kOffNameLength);
        // The length counts bytes including the terminator: "Data" has 10, so four units are read.
        // An unacceptable length leaves the name empty, which buildTree rejects if it reaches the
        // entry.
        if (nameBytes >= 2 && nameBytes <= 64 && nameBytes % 2 == 0)
            for (std::size_t i = 0; i + 1 < nameBytes / 2u; ++i)
                e.name.push_back(static_cast<char16_t>(u16(p + kOffName + 2 * i)));
        e.left = u32(p + kOffLeft);
        e.right = u32(p + kOffRight);
        e.child = u32(p + kOffChild);
        e.clsid = clsidAt(p + kOffClsid);
        e.stateBits = u32(p + kOffStateBits);
        e.created = fileTime(p + kOffCreated);
        e.modified = fileTime(p + kOffModified);
        e.start = u32(p + kOffStart);
        // Version 3 files may hold garbage in the high half of the size.
        e.size = version_ == 3 ? u32(p + kOffSize) : u64(p + kOffSize);
        return e;
    }

    // The mini stream is the root's chain; its sectors are claimed once and
    // its 64-byte sectors handed out through the mini FAT.
    HRESULT planMiniStream() {
        if (miniPlanned_)
            return S_OK;
        // Set before the work so that the chains are followed once; a second pass would find their
        // sectors already claimed. Planning waits for the first small stream, so without one the
        // mini stream is not checked.
        miniPlanned_ = true;
        const Entry& root = entries_[0];
        if (HRESULT hr = planChain(root.start, root.size, miniRuns_); FAILED(hr))
            return hr;
        miniStreamSize_ = root.size;
        std::vector<std::uint32_t> sectors;
        if (HRESULT hr = chain(u32(header_ + kOffFirstMiniFatSector), 0, sectors); FAILED(hr))
            return hr;
        for (std::uint32_t s : sectors)
            for (std::uint32_t w : sectorWords(s))
                miniFat_.push_back(w);
        // A mini sector is usable only if the mini FAT has a link for it and it lies wholly in the
        // mini stream: 128 links and 1000 bytes give min(128, 15) = 15.
        miniOwned_.assign(
            static_cast<std::size_t>(std::min<std::uint64_t>(miniFat_.size(), miniStreamSize_ / kMiniSectorSize)),
            false);
        return S_OK;
    }

    // Where a byte of the mini stream is in the file.
    std::uint64_t miniStreamOffset(std::uint64_t at) const {
        // Skips whole runs, reducing the offset as it goes: with runs of 512 and 1024 bytes,
        // offset 640 is byte 128 of the second.
        for (const PendingData::Run& run : miniRuns_) {
            if (at < run.length)
                return run.offset + at;
            at -= run.length;
        }
        return fileSize_; // never reached: mini sectors lie within the mini stream
    }

    HRESULT planMini(std::uint32_t start, std::uint64_t size, std::vector<PendingData::Run>& runs) {
        if (HRESULT hr = planMiniStream(); FAILED(hr))
            return hr;
        const std::size_t needed = static_cast<std::size_t>((size + kMiniSectorSize - 1) / kMiniSectorSize);
        std::uint64_t left = size;
        std::uint32_t s = start;
        for (std::size_t i = 0; i < needed; ++i) {
            if (s >= miniOwned_.size() || miniOwned_[s])
                return kCorrupt;
            miniOwned_[s] = true;
            const std::uint64_t n = std::min<std::uint64_t>(left, kMiniSectorSize);
            // Runs are whole sectors except perhaps the last, and 64 divides the sector size, so a
            // mini sector never straddles two runs.
            addRun(runs, miniStreamOffset(std::uint64_t{s} * kMiniSectorSize), n);
            left -= n;
            // The index is in range because miniOwned_ is no longer than miniFat_. The link after
            // the last needed mini sector is not checked, so a longer chain is tolerated here too.
            s = miniFat_[s];
        }
        return S_OK;
    }

    HRESULT planStream(const Entry& e, StorageElement& element) {
        if (e.size == 0)
            return S_OK;
        if (e.size > fileSize_)
            return kCorrupt;
        auto pending = std::make_shared<PendingData>();
        pending->source = source_;
        pending->size = e.size;
        // Size alone decides where a stream lives: 4095 bytes go through the mini FAT, 4096
        // through the FAT.
        HRESULT hr = e.size < kMiniStreamCutoff ? planMini(e.start, e.size, pending->runs)
                                                : planChain(e.start, e.size, pending->runs);
        if (FAILED(hr))
            return hr;
        // Even in lazy mode the chain has been followed and claimed by now, so a broken one shows
        // on opening.
        element.pending = std::move(pending);
        // Read now unless the caller reads on demand.
        return lazy_ ? S_OK : element.load();
    }

    // Walks each storage's sibling tree with explicit stacks, so neither a
    // long sibling chain nor deep nesting can exhaust the call stack.
    HRESULT buildTree(StorageElement& root) {
        const Entry& r = entries_[0];
        root.clsid = r.clsid;
        root.stateBits = r.stateBits;
        root.created = r.created;
        root.modified = r.modified;
        std::vector<bool> visited(entries_.size(), false);
        // Marked up front so that no link can lead back to the root. Reaching any other entry
        // twice is an error too, which ends cycles in the links.
        visited[0] = true;
        struct Pending {
            std::uint32_t treeRoot;
            // Not owning: the parent's children keep the element alive, and growth of that vector
            // moves the shared_ptr, not the element.
            StorageElement* storage;
            std::size_t depth;
        };
        std::vector<Pending> storages{{r.child, &root, 0}};
        std::vector<std::uint32_t> siblings;
        while (!storages.empty()) {
            const Pending p = storages.back();
            storages.pop_back();
            siblings.clear();
            if (p.treeRoot != kNoStream)
                siblings.push_back(p.treeRoot);
            while (!siblings.empty()) {
                const std::uint32_t id = siblings.back();
                siblings.pop_back();
                if (id >= entries_.size() || visited[id])
                    return kCorrupt;
                visited[id] = true;
                const Entry& e = entries_[id];
                if ((e.type != kTypeStorage && e.type != kTypeStream) || e.name.empty())
                    return kCorrupt;
                auto element = std::make_shared<StorageElement>();
                element->name = e.name;
                if (e.type == kTypeStream) {
                    element->type = STGTY_STREAM;
                    if (HRESULT hr = planStream(e, *element); FAILED(hr))
                        return hr;
                } else {
                    if (p.depth + 1 > kMaxStorageDepth)
                        return kCorrupt;
                    element->type = STGTY_STORAGE;
                    element->clsid = e.clsid;
                    element->stateBits = e.stateBits;
                    element->created = e.created;
                    element->modified = e.modified;
                    storages.push_back({e.child, element.get(), p.depth + 1});
                }
                p.storage->children.push_back(std::move(element));
                // The right link is pushed last and so taken first. Children therefore arrive in
                // walk order, not by name, and the file's own sort order and colours are not
                // checked.
                if (e.left != kNoStream)
                    siblings.push_back(e.left);
                if (e.right != kNoStream)
                    siblings.push_back(e.right);
            }
            if (hasDuplicateNames(*p.storage))
                return kCorrupt;
        }
        return S_OK;
    }

    static bool hasDuplicateNames(const StorageElement& storage) {
        // Comparing neighbours suffices only while sortedChildren orders by compareNames. Names
        // that differ only in case, such as "Data" and "DATA", count as duplicates.
        const auto sorted = storage.sortedChildren();
        for (std::size_t i = 1; i < sorted.size(); ++i)
            if (compareNames(sorted[i - 1]->name, sorted[i]->name) == 0)
                return true;
        return false;
    }

    std::shared_ptr<ByteSource> source_;
    std::uint64_t fileSize_;
    bool lazy_;
    HRESULT ioError_ = S_OK;
    std::byte header_[kHeaderSize]{};
    std::uint16_t version_ = 3;
    std::size_t sectorSize_ = kSectorSize;
    std::size_t sectorCount_ = 0;
    // One flag per file sector, shared by the DIFAT, FAT, directory, mini FAT and stream chains.
    std::vector<bool> owned_;
    std::vector<std::uint32_t> fat_;
    std::vector<Entry> entries_;
    bool miniPlanned_ = false;
    std::vector<PendingData::Run> miniRuns_;
    std::uint64_t miniStreamSize_ = 0;
    std::vector<std::uint32_t> miniFat_;
    std::vector<bool> miniOwned_;
};

} // namespace

bool hasCompoundFileSignature(std::span<const std::byte> file) {
    return file.size() >= sizeof kSignature && std::memcmp(file.data(), kSignature, sizeof kSignature) == 0;
}

namespace {

class SpanSource final : public ByteSource {
public:
    explicit SpanSource(std::span<const std::byte> bytes) : bytes_(bytes) {}
    std::uint64_t size() const override { return bytes_.size(); }
    // Fills count bytes whatever the offset, because a last sector that is cut short is still read
    // at full size.
    HRESULT read(std::uint64_t offset, std::byte* out, std::size_t count) override {
        const std::size_t n = offset >= bytes_.size()
                                  ? 0
                                  : static_cast<std::size_t>(std::min<std::uint64_t>(count, bytes_.size() - offset));
        if (n)
            std::memcpy(out, bytes_.data() + offset, n);
        std::memset(out + n, 0, count - n);
        return S_OK;
    }

private:
    std::span<const std::byte> bytes_;
};

} // namespace

HRESULT readCompoundFile(const std::shared_ptr<ByteSource>& source, StorageElement& root, bool lazy) {
    const std::uint64_t size = source->size();
    std::byte head[sizeof kSignature]{};
    if (size >= sizeof head) {
        if (HRESULT hr = source->read(0, head, sizeof head); FAILED(hr))
            return hr;
    }
    // Input under eight bytes fails here as well. This code sets data that is no compound file
    // apart from a damaged one.
    if (!hasCompoundFileSignature(std::span<const std::byte>(head, std::min<std::uint64_t>(size, sizeof head))))
        return STG_E_FILEALREADYEXISTS;
    if (size < kHeaderSize)
        return STG_E_INVALIDHEADER;
    // From here on root changes: a failure leaves it without children, but its class id, state
    // bits and times may already come from the file.
    root.children.clear();
    HRESULT hr = Reader(source, lazy).read(root);
    if (FAILED(hr))
        root.children.clear();
    return hr;
}

HRESULT readCompoundFile(std::span<const std::byte> file, StorageElement& root) {
    // The source lives only as long as this call: every stream is read now.
    return readCompoundFile(std::make_shared<SpanSource>(file), root, false);
}

} // namespace lyra::cfb
