/*
 * Converts between a song with its document states and the bytes of a compound file, working in
 * global memory throughout. Writing builds the storage tree on lock bytes that own their memory,
 * commits it and copies the result out. Reading copies the input into a block of its own, opens
 * that as a storage and checks it from the root down to each document. The helpers answer with an
 * HRESULT, and the two public functions turn the first failure into a text and false.
 */
#include "host/songfile/SongFileFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/com/TaskMemory.h"
#include "platform/com/storage/Storage.h"

namespace lyra::host {

namespace {

constexpr BYTE kCompoundSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr const char16_t* kSongStream = u"Song";
constexpr const char16_t* kDocumentsStorage = u"Documents";
constexpr const char16_t* kContentsStream = u"Contents";
// Elements below the root must be opened exclusively.
constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;

// Answers false so that a caller can set the text and leave in one statement; a null error pointer
// just drops the text.
bool fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

// Global memory freed when it goes, unless handed on.
class GlobalBlock {
public:
    explicit GlobalBlock(HGLOBAL memory) : memory_(memory) {}
    ~GlobalBlock() {
        if (memory_)
            GlobalFree(memory_);
    }
    // Two copies would free the same handle twice.
    GlobalBlock(const GlobalBlock&) = delete;
    GlobalBlock& operator=(const GlobalBlock&) = delete;
    HGLOBAL get() const { return memory_; }

private:
    HGLOBAL memory_;
};

// IStream::Write takes a 32-bit count, so the size is checked before the cast, which would
// otherwise cut it and store only part of the bytes.
HRESULT writeStream(IStorage* parent, const char16_t* name, std::span<const BYTE> bytes) {
    if (bytes.size() > std::numeric_limits<ULONG>::max())
        return STG_E_MEDIUMFULL;
    ComPtr<IStream> stream;
    HRESULT hr = parent->CreateStream(name, kCreateMode, 0, 0, stream.put());
    if (FAILED(hr))
        return hr;
    ULONG written = 0;
    hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    // A write can succeed and still store fewer bytes than asked; that counts as a failure here,
    // so no shortened stream is committed.
    if (SUCCEEDED(hr) && written != bytes.size())
        hr = STG_E_MEDIUMFULL;
    return hr;
}

// The whole stream; its size is bounded by the file the reader checked it against.
HRESULT readStream(IStorage* parent, const char16_t* name, std::vector<BYTE>* bytes) {
    ComPtr<IStream> stream;
    HRESULT hr = parent->OpenStream(name, nullptr, kReadMode, 0, stream.put());
    if (FAILED(hr))
        return hr;
    STATSTG stat{};
    hr = stream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr))
        return hr;
    // Checked before the vector is made, so a damaged size cannot ask for a huge allocation. It
    // also keeps the ULONG cast below exact, since 512 MiB is well under 4 GiB.
    if (stat.cbSize.QuadPart > kMaxSongFileBytes)
        return STG_E_DOCFILECORRUPT;
    std::vector<BYTE> data(static_cast<std::size_t>(stat.cbSize.QuadPart));
    ULONG read = 0;
    hr = stream->Read(data.data(), static_cast<ULONG>(data.size()), &read);
    if (FAILED(hr))
        return hr;
    if (read != data.size())
        return STG_E_DOCFILECORRUPT;
    *bytes = std::move(data);
    return S_OK;
}

// Leaves *clsid as it was when Stat fails, so callers test the result first.
HRESULT classOf(IStorage* storage, CLSID* clsid) {
    STATSTG stat{};
    const HRESULT hr = storage->Stat(&stat, STATFLAG_NONAME);
    if (SUCCEEDED(hr))
        *clsid = stat.clsid;
    return hr;
}

// The names of a storage's elements, by type.
HRESULT elementNames(IStorage* storage, std::vector<std::u16string>* streams, std::vector<std::u16string>* storages) {
    ComPtr<IEnumSTATSTG> elements;
    HRESULT hr = storage->EnumElements(0, nullptr, 0, elements.put());
    if (FAILED(hr))
        return hr;
    STATSTG stat{};
    ULONG fetched = 0;
    // At the end Next answers S_FALSE, which is no failure code; the return below turns it into
    // S_OK and passes on real errors.
    while ((hr = elements->Next(1, &stat, &fetched)) == S_OK && fetched == 1) {
        std::u16string name = stat.pwcsName ? std::u16string(stat.pwcsName) : std::u16string();
        // The enumerator allocates each name for the caller, so it is freed here once copied;
        // CoTaskMemFree accepts null.
        CoTaskMemFree(stat.pwcsName);
        (stat.type == STGTY_STORAGE ? storages : streams)->push_back(std::move(name));
    }
    return FAILED(hr) ? hr : S_OK;
}

// Decimal without leading zeros, so 10 becomes "10". Writer and reader both build their names here
// and so agree on them.
std::u16string indexName(std::size_t i) {
    const std::string digits = std::to_string(i);
    return std::u16string(digits.begin(), digits.end());
}

std::string damaged(const std::string& why) { return "damaged song file: " + why; }

} // namespace

bool looksLikeCompoundFile(std::span<const BYTE> bytes) {
    return bytes.size() >= sizeof kCompoundSignature &&
           std::memcmp(bytes.data(), kCompoundSignature, sizeof kCompoundSignature) == 0;
}

bool writeSongFileBytes(const SongFileContents& contents, std::vector<BYTE>* bytes, std::string* error) {
    ComPtr<ILockBytes> lockBytes;
    // With a null handle and TRUE the lock bytes allocate their own memory and free it on their
    // last release.
    HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, lockBytes.put());
    ComPtr<IStorage> root;
    if (SUCCEEDED(hr))
        hr = StgCreateDocfileOnILockBytes(lockBytes.get(), kCreateMode, 0, root.put());
    if (SUCCEEDED(hr))
        hr = root->SetClass(kSongFileClass);
    if (SUCCEEDED(hr))
        hr = writeStream(root.get(), kSongStream, contents.midi);
    if (SUCCEEDED(hr)) {
        // Both document pointers live only inside this block, so the child storages are released
        // before the root is committed.
        ComPtr<IStorage> documents;
        hr = root->CreateStorage(kDocumentsStorage, kCreateMode, 0, 0, documents.put());
        // The loop stops at the first failure and keeps its code in hr, which every later step
        // tests before doing anything.
        for (std::size_t i = 0; SUCCEEDED(hr) && i < contents.documents.size(); ++i) {
            ComPtr<IStorage> document;
            hr = documents->CreateStorage(indexName(i).c_str(), kCreateMode, 0, 0, document.put());
            if (SUCCEEDED(hr))
                hr = document->SetClass(contents.documents[i].clsid);
            if (SUCCEEDED(hr))
                hr = writeStream(document.get(), kContentsStream, contents.documents[i].bytes);
        }
    }
    // Commit flushes what the storage still buffers into the lock bytes, so it has to come before
    // their memory is read.
    if (SUCCEEDED(hr))
        hr = root->Commit(STGC_DEFAULT);
    // Borrowed from lockBytes, which still owns it: it must not be freed here and is valid only
    // while lockBytes lives.
    HGLOBAL memory = nullptr;
    if (SUCCEEDED(hr))
        hr = GetHGlobalFromILockBytes(lockBytes.get(), &memory);
    if (FAILED(hr)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
        // writeStream reports an oversized stream as STG_E_MEDIUMFULL, which gets words of its
        // own; other failures show their code, such as 0x8007000E for exhausted memory.
        return fail(error, hr == STG_E_MEDIUMFULL ? std::string("a stream is larger than a song file holds")
                                                  : std::string("the song file cannot be made (") + code + ")");
    }
    const SIZE_T size = GlobalSize(memory);
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(memory));
    if (size && !p)
        return fail(error, "the song file cannot be made (memory)");
    // Copied before the unlock, because p may be used only while the block is locked.
    bytes->assign(p, p + size);
    if (p)
        GlobalUnlock(memory);
    return true;
}

bool readSongFileBytes(std::span<const BYTE> bytes, SongFileContents* contents, std::string* error) {
    if (!looksLikeCompoundFile(bytes))
        return fail(error, "not a song file");
    if (bytes.size() > kMaxSongFileBytes)
        return fail(error, "larger than " + std::to_string(kMaxSongFileBytes >> 20) + " MB");
    // Declared before the lock bytes and the storage, so it is destroyed after them and they never
    // refer to freed memory. The size is not zero: the signature test above needs eight bytes.
    GlobalBlock memory(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    if (!memory.get())
        return fail(error, "not enough memory to read it");
    if (void* p = GlobalLock(memory.get())) {
        std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(memory.get());
    } else {
        return fail(error, "not enough memory to read it");
    }
    ComPtr<ILockBytes> lockBytes;
    // FALSE leaves the block to GlobalBlock; with TRUE it would be freed twice.
    if (FAILED(CreateILockBytesOnHGlobal(memory.get(), FALSE, lockBytes.put())))
        return fail(error, "not enough memory to read it");
    ComPtr<IStorage> root;
    if (FAILED(StgOpenStorageOnILockBytes(lockBytes.get(), nullptr, kReadMode, nullptr, 0, root.put())))
        return fail(error, damaged("its compound-file structure is broken"));
    CLSID rootClass{};
    if (FAILED(classOf(root.get(), &rootClass)) || rootClass != kSongFileClass)
        return fail(error, "a compound file, but not a LYRA song file");

    // Everything gathers here and moves to *contents in the last step, so each early return simply
    // discards it.
    SongFileContents read;
    if (FAILED(readStream(root.get(), kSongStream, &read.midi)))
        return fail(error, damaged("the song stream is missing or unreadable"));

    ComPtr<IStorage> documents;
    if (FAILED(root->OpenStorage(kDocumentsStorage, nullptr, kReadMode, nullptr, 0, documents.put())))
        return fail(error, damaged("the documents storage is missing"));
    // The storage names are only counted, not compared, so the order in which they are enumerated
    // does not matter. Names within a storage are unique, so if "0" to "n-1" all open among n
    // storages, there can be no others. With "0", "1" and "3" the count is 3 and opening "2"
    // fails.
    std::vector<std::u16string> streams, storages;
    if (FAILED(elementNames(documents.get(), &streams, &storages)))
        return fail(error, damaged("the documents storage is unreadable"));
    if (!streams.empty())
        return fail(error, damaged("the documents storage holds a stream"));
    // Stored as "0", "1", ...: any other set of names is not what a writer left.
    for (std::size_t i = 0; i < storages.size(); ++i) {
        const std::string which = "document " + std::to_string(i);
        ComPtr<IStorage> document;
        if (FAILED(documents->OpenStorage(indexName(i).c_str(), nullptr, kReadMode, nullptr, 0, document.put())))
            return fail(error, damaged("the documents are not numbered in order"));
        DocumentState state;
        // A storage whose class was never set reports GUID_NULL, so that value counts as missing.
        if (FAILED(classOf(document.get(), &state.clsid)) || state.clsid == GUID_NULL)
            return fail(error, damaged(which + " has no class"));
        if (FAILED(readStream(document.get(), kContentsStream, &state.bytes)))
            return fail(error, damaged(which + " has no contents"));
        read.documents.push_back(std::move(state));
    }
    *contents = std::move(read);
    return true;
}

} // namespace lyra::host
