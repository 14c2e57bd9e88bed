/*
 * Gives random access to the bytes of a disk file. FileLockBytes::open checks the path, registers
 * the open in a table of share modes kept for the whole process, and then holds a descriptor or,
 * for a new file, an empty buffer. Reads use the descriptor until the first WriteAt or SetSize
 * pulls the file into bytes_; later calls work on that buffer, and Flush writes it out. Changes
 * not flushed before the last Release are lost, since the destructor writes nothing. The free
 * functions at the end look at a file without registering an open.
 */
#include "platform/com/storage/FileLockBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/com/OleString.h"
#include "platform/com/storage/StreamHelpers.h"
#include "platform/registry/FileVersion.h"
#include "platform/win32/ExceptionBarrier.h"
#include "platform/win32/file/FileSearch.h"

namespace lyra {

namespace {

// Callers must pass errno before another call can change it. writing matters only for errors not
// listed: EIO, for example, becomes STG_E_WRITEFAULT or STG_E_READFAULT.
HRESULT fromErrno(int error, bool writing) {
    switch (error) {
    case ENOENT:
        return STG_E_FILENOTFOUND;
    case ENOTDIR:
        return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return STG_E_ACCESSDENIED;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return STG_E_MEDIUMFULL;
    case EMFILE:
    case ENFILE:
        return STG_E_TOOMANYOPENFILES;
    case ENAMETOOLONG:
        return STG_E_INVALIDNAME;
    case ENOMEM:
        return STG_E_INSUFFICIENTMEMORY;
    default:
        return writing ? STG_E_WRITEFAULT : STG_E_READFAULT;
    }
}

// Owns a descriptor for one scope, so the early returns of readAll cannot leak it. Copying is
// deleted because two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now, so that a failing close can be reported.
    bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

// Reads count bytes at offset, fewer at the end of the file.
HRESULT readAt(int fd, std::uint64_t offset, std::byte* out, std::size_t count, std::size_t* got) {
    *got = 0;
    // pread may return less than asked, so the loop goes on from what it has. For 100 bytes at
    // offset 50, a first result of 60 leads to a second call for 40 bytes at offset 110.
    while (*got < count) {
        const ssize_t n = ::pread(fd, out + *got, count - *got, static_cast<off_t>(offset + *got));
        // A signal interrupted the call before it read anything; the same range is simply asked
        // for again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fromErrno(errno, false);
        // The end of the file is no error: the caller sees S_OK with *got below count.
        if (n == 0)
            break;
        *got += static_cast<std::size_t>(n);
    }
    return S_OK;
}

// Opens a regular file for reading; a pipe without a writer is refused, not
// waited on.
HRESULT openRegular(const std::string& path, int* fd, std::uint64_t* size) {
    *fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (*fd < 0)
        return fromErrno(errno, false);
    // Asks the open descriptor, not the path, so the type and size belong to the file really
    // opened even if the path has been given to another file meanwhile.
    struct stat st {};
    if (::fstat(*fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const HRESULT hr = S_ISREG(st.st_mode) ? fromErrno(errno, false) : STG_E_ACCESSDENIED;
        ::close(std::exchange(*fd, -1));
        return hr;
    }
    *size = static_cast<std::uint64_t>(st.st_size);
    return S_OK;
}

HRESULT readAll(const std::string& path, std::size_t limit, std::vector<std::byte>* out) {
    int raw = -1;
    std::uint64_t size = 0;
    if (HRESULT hr = openRegular(path, &raw, &size); FAILED(hr))
        return hr;
    FileDescriptor fd(raw);
    // Sized by the smaller of file and limit, so a huge file costs at most limit bytes of memory.
    out->resize(static_cast<std::size_t>(std::min<std::uint64_t>(size, limit)));
    std::size_t got = 0;
    if (HRESULT hr = readAt(fd.get(), 0, out->data(), out->size(), &got); FAILED(hr))
        return hr;
    // Drops the tail if the file became shorter after its size was taken.
    out->resize(got);
    return S_OK;
}

// The same file under any spelling of its path; the file need not exist yet.
std::string shareKey(const std::string& path) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    // Falls back to the path as given when it cannot be resolved; two spellings of such a path
    // then count as different files.
    return ec ? path : canonical.string();
}

} // namespace

// One open of a file, registered for as long as the byte array lives.
class FileShareSlot {
public:
    // Null with STG_E_SHAREVIOLATION when an open of the same file denies
    // what this one asks, or asks what this one denies.
    static std::unique_ptr<FileShareSlot> take(const std::string& path, DWORD mode, HRESULT* hr) {
        Opener self = opener(mode);
        // Held over both the check and the registration, so two threads opening the same file
        // cannot both pass the check before either is listed.
        std::lock_guard lock(mutex());
        auto& list = table()[shareKey(path)];
        for (const Opener& other : list) {
            // The test runs both ways: what this open wants against what earlier ones deny, and
            // what they use against what this one denies. A reader that denies writing can
            // therefore join another such reader, but not an existing writer.
            if ((self.read && other.denyRead) || (self.write && other.denyWrite) || (other.read && self.denyRead) ||
                (other.write && self.denyWrite)) {
                *hr = STG_E_SHAREVIOLATION;
                return nullptr;
            }
        }
        // The id tells apart opens with equal modes, so that the destructor removes its own entry
        // and no other.
        self.id = ++nextId();
        list.push_back(self);
        *hr = S_OK;
        return std::unique_ptr<FileShareSlot>(new FileShareSlot(shareKey(path), self.id));
    }

    ~FileShareSlot() {
        std::lock_guard lock(mutex());
        auto it = table().find(key_);
        if (it == table().end())
            return;
        std::erase_if(it->second, [&](const Opener& o) { return o.id == id_; });
        // Removes the key with its last open, so the table holds just the files now in use.
        if (it->second.empty())
            table().erase(it);
    }

private:
    struct Opener {
        bool read, write, denyRead, denyWrite;
        unsigned long id;
    };

    FileShareSlot(std::string key, unsigned long id) : key_(std::move(key)), id_(id) {}

    // Splits the mode into access bits (mask 3) and share bits (mask 0x70). STGM_READWRITE with
    // STGM_SHARE_EXCLUSIVE, 0x12, gives access 2 and share 0x10: all four flags are true, so it
    // conflicts with any other open. With no share bits set, nothing is denied. The id of 0 is
    // filled in by take.
    static Opener opener(DWORD mode) {
        const DWORD access = mode & 3;
        const DWORD share = mode & 0x70;
        return Opener{access != STGM_WRITE, access != STGM_READ,
                      share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_READ,
                      share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_WRITE, 0};
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::map<std::string, std::vector<Opener>>& table() {
        static std::map<std::string, std::vector<Opener>> t;
        return t;
    }
    static unsigned long& nextId() {
        static unsigned long id = 0;
        return id;
    }

    std::string key_;
    unsigned long id_;
};

HRESULT FileLockBytes::open(const std::u16string& name, DWORD mode, bool create, bool replace, ILockBytes** out) {
    *out = nullptr;
    const std::string path = nativePath(utf16ToUtf8(name).c_str());
    if (path.empty())
        return STG_E_INVALIDNAME;
    // STGM_READ is 0, so write and read-write access both count as writing.
    const bool writing = (mode & 3) != STGM_READ;
    struct stat st {};
    // A link stands for the file it points to, which is what gets replaced.
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return STG_E_ACCESSDENIED;
    if (create) {
        if (exists && !replace)
            return STG_E_FILEALREADYEXISTS;
        const auto folder = std::filesystem::path(path).parent_path();
        std::error_code ec;
        // An empty parent means a bare file name, which has no folder to check.
        if (!folder.empty() && !std::filesystem::is_directory(folder, ec))
            return STG_E_PATHNOTFOUND;
        // Whether the file can be replaced shows now, not at the first
        // commit; the old file stays until then.
        FileReplacement probe;
        if (!probe.begin(path))
            return fromErrno(errno, true);
    } else if (!exists) {
        // errno still holds the reason from the stat call above; nothing in between may overwrite
        // it.
        return fromErrno(errno, false);
    } else if (writing && ::access(path.c_str(), W_OK) != 0) {
        // Asked here because the file is opened read-only even for a writer; without this, a
        // missing permission would not show until Flush.
        return fromErrno(errno, true);
    } else if (writing && static_cast<ULONGLONG>(st.st_size) > kMaxStreamBytes) {
        // A change holds the whole file in memory; reading needs no more
        // than what is read.
        return STG_E_MEDIUMFULL;
    }

    HRESULT hr = S_OK;
    // From here on the slot owns the registration, so a later failure takes the entry out of the
    // table again.
    auto slot = FileShareSlot::take(path, mode, &hr);
    if (!slot)
        return hr;
    // The destructor is private, so the deleter calls Release; this covers the early return below.
    std::unique_ptr<FileLockBytes, void (*)(FileLockBytes*)> bytes(new FileLockBytes,
                                                                   [](FileLockBytes* b) { b->Release(); });
    bytes->name_ = name;
    bytes->path_ = path;
    bytes->mode_ = mode;
    bytes->share_ = std::move(slot);
    if (create) {
        // Marked dirty from the start so that Flush creates the file even if nothing was ever
        // written to it.
        bytes->dirty_ = true;
        bytes->inMemory_ = true;
    } else if (HRESULT openHr = openRegular(path, &bytes->fd_, &bytes->fileSize_); FAILED(openHr)) {
        return openHr;
    }
    *out = bytes.release();
    return S_OK;
}

// share_ is destroyed after this body, so the file is still registered while it is being unlinked.
FileLockBytes::~FileLockBytes() {
    if (fd_ >= 0)
        ::close(fd_);
    if (mode_ & STGM_DELETEONRELEASE)
        ::unlink(path_.c_str());
}

HRESULT FileLockBytes::holdInMemory() {
    if (inMemory_)
        return S_OK;
    if (fileSize_ > kMaxStreamBytes)
        return STG_E_MEDIUMFULL;
    // Read into a local vector first: if reading fails, the descriptor and the state stay as they
    // were and reads go on from the file.
    std::vector<std::byte> bytes(static_cast<std::size_t>(fileSize_));
    std::size_t got = 0;
    if (HRESULT hr = readAt(fd_, 0, bytes.data(), bytes.size(), &got); FAILED(hr))
        return hr;
    bytes.resize(got);
    bytes_ = std::move(bytes);
    inMemory_ = true;
    ::close(std::exchange(fd_, -1));
    return S_OK;
}

HRESULT FileLockBytes::ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) {
    return guardHresult([&]() -> HRESULT {
        if (inMemory_)
            return readBytesAt(bytes_, offset.QuadPart, buffer, count, read);
        if (read)
            *read = 0;
        if (!buffer)
            return STG_E_INVALIDPOINTER;
        // Reading at or past the end succeeds with a count of 0. This test also keeps the
        // subtraction below from wrapping around.
        if (offset.QuadPart >= fileSize_)
            return S_OK;
        // With a file of 1000 bytes, offset 900 and count 512, want is 100.
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(count, fileSize_ - offset.QuadPart));
        std::size_t got = 0;
        const HRESULT hr = readAt(fd_, offset.QuadPart, static_cast<std::byte*>(buffer), want, &got);
        // Set on failure too, so the caller learns how many bytes arrived before the error.
        if (read)
            *read = static_cast<ULONG>(got);
        return hr;
    });
}

HRESULT FileLockBytes::WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written) {
    return guardHresult([&]() -> HRESULT {
        if (written)
            *written = 0;
        if ((mode_ & 3) == STGM_READ)
            return STG_E_ACCESSDENIED;
        // Must come before the write: bytes_ is empty until the old contents are loaded, and Flush
        // replaces the whole file from it.
        if (HRESULT hr = holdInMemory(); FAILED(hr))
            return hr;
        ULONG n = 0;
        const HRESULT hr = writeBytesAt(bytes_, offset.QuadPart, buffer, count, &n);
        if (n)
            dirty_ = true;
        if (written)
            *written = n;
        return hr;
    });
}

HRESULT FileLockBytes::Flush() {
    return guardHresult([&]() -> HRESULT {
        if (!dirty_ || (mode_ & 3) == STGM_READ)
            return S_OK;
        FileReplacement replacement;
        if (!replacement.begin(path_) ||
            !replacement.write(std::string_view(reinterpret_cast<const char*>(bytes_.data()), bytes_.size())) ||
            !replacement.commit(true))
            return fromErrno(errno, true);
        // Reached only after a successful replacement; after a failure the flag stays set and the
        // next Flush tries again.
        dirty_ = false;
        return S_OK;
    });
}

HRESULT FileLockBytes::SetSize(ULARGE_INTEGER size) {
    return guardHresult([&]() -> HRESULT {
        if ((mode_ & 3) == STGM_READ)
            return STG_E_ACCESSDENIED;
        if (size.QuadPart > kMaxStreamBytes)
            return STG_E_MEDIUMFULL;
        if (HRESULT hr = holdInMemory(); FAILED(hr))
            return hr;
        // Growing adds zero bytes; shrinking cuts the tail.
        bytes_.resize(static_cast<std::size_t>(size.QuadPart));
        dirty_ = true;
        return S_OK;
    });
}

HRESULT FileLockBytes::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }
HRESULT FileLockBytes::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) { return STG_E_INVALIDFUNCTION; }

HRESULT FileLockBytes::Stat(STATSTG* stat, DWORD statFlag) {
    return guardHresult([&]() -> HRESULT {
        return fillStat(stat, statFlag, name_, STGTY_LOCKBYTES, inMemory_ ? bytes_.size() : fileSize_, mode_);
    });
}

bool fileExists(const std::u16string& name) {
    const std::string path = nativePath(utf16ToUtf8(name).c_str());
    struct stat st {};
    // Follows links, so a link whose target is gone counts as absent. Folders count as existing.
    return !path.empty() && ::stat(path.c_str(), &st) == 0;
}

HRESULT readFilePrefix(const std::u16string& name, std::size_t limit, std::vector<std::byte>* out) {
    const std::string path = nativePath(utf16ToUtf8(name).c_str());
    if (path.empty())
        return STG_E_INVALIDNAME;
    return readAll(path, limit, out);
}

} // namespace lyra
