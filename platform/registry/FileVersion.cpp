/*
 * Identifies file versions by their stat data and replaces files whole, by writing a temporary in
 * the target's folder and renaming it over the target. A replacement runs begin, then writes, then
 * commit; abandon, which the destructor also calls, discards one that was not committed. The
 * writer holds an flock on the temporary's descriptor from begin until it is closed, and the
 * clean-up of leftovers deletes a file only after getting that same lock. Errors travel in errno,
 * so it is saved around clean-up calls that could overwrite it.
 */
#include "platform/registry/FileVersion.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <set>
#include <utility>

namespace lyra {

namespace {

FileVersion versionOf(const struct stat& st) {
    FileVersion v;
    v.exists = true;
    v.device = static_cast<unsigned long long>(st.st_dev);
    v.inode = static_cast<unsigned long long>(st.st_ino);
    v.size = static_cast<long long>(st.st_size);
    v.mtimeSec = static_cast<long long>(st.st_mtim.tv_sec);
    v.mtimeNsec = static_cast<long long>(st.st_mtim.tv_nsec);
    // Carried along for callers but left out of operator==, so a chmod alone does not make a new
    // version.
    v.mode = static_cast<unsigned>(st.st_mode & 07777);
    v.regular = S_ISREG(st.st_mode);
    return v;
}

// write may take only part of the text, so each round drops what went out and sends the rest. A
// result of 0 sets no errno, and EIO is put in its place so that the caller does not read a stale
// one.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Now, or just after previous when the clock has not moved past it.
timespec laterThan(const FileVersion& previous) {
    timespec when{};
    clock_gettime(CLOCK_REALTIME, &when);
    // Also covers a clock that was set back. If previous is at 100 s and 999999999 ns and the
    // clock is not past it, the nanoseconds would reach 1000000000, so the result carries over to
    // 101 s and 0 ns.
    if (previous.exists &&
        (when.tv_sec < previous.mtimeSec || (when.tv_sec == previous.mtimeSec && when.tv_nsec <= previous.mtimeNsec))) {
        when.tv_sec = static_cast<time_t>(previous.mtimeSec);
        when.tv_nsec = static_cast<long>(previous.mtimeNsec + 1);
        if (when.tv_nsec >= 1000000000) {
            ++when.tv_sec;
            when.tv_nsec = 0;
        }
    }
    return when;
}

} // namespace

FileVersion FileVersion::ofPath(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? versionOf(st) : FileVersion{};
}

FileVersion FileVersion::ofDescriptor(int fd) {
    struct stat st {};
    return ::fstat(fd, &st) == 0 ? versionOf(st) : FileVersion{};
}

bool readWholeFile(const std::string& path, std::string* text, FileVersion* version, std::size_t maxSize) {
    // Non-blocking, so that opening a pipe does not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    *version = FileVersion::ofDescriptor(fd);
    text->clear();
    // The checks use the open descriptor and not the path, so the version and the bytes come from
    // the same file even if another is renamed over path meanwhile.
    if (!version->regular || static_cast<unsigned long long>(version->size) > maxSize) {
        ::close(fd);
        errno = version->regular ? EFBIG : EINVAL;
        return false;
    }
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // close may change errno, so the error of the read is put back after it.
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        if (n == 0)
            break;
        // The file may grow while it is read.
        if (static_cast<std::size_t>(n) > maxSize - text->size()) {
            ::close(fd);
            errno = EFBIG;
            return false;
        }
        text->append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return true;
}

namespace {

// The longest temporary name is 200 + 2 + 16 + 4 = 222 bytes. Longer base names are cut, so two
// files that share their first 200 bytes also share a pattern for leftovers.
constexpr std::size_t kTemporaryBaseBytes = 200; // leaves room under NAME_MAX
constexpr std::string_view kTemporaryMark = ".~";
constexpr std::string_view kTemporaryEnd = ".tmp";
constexpr std::size_t kTemporaryDigits = 16;

// "a.ini" gives "." and "/etc/a.ini" gives "/etc". A file right under the root has its slash at
// index 0, where the cut would leave an empty string, hence the special case.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string temporaryName(const std::string& target) {
    unsigned long long random = 0;
    // Without random bytes, the clock and the process id stand in. The name need not be unique:
    // both callers create it in a way that fails with EEXIST when it is taken, and then ask for
    // another.
    if (::getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        random = static_cast<unsigned long long>(now.tv_nsec) ^ (static_cast<unsigned long long>(getpid()) << 32);
    }
    char digits[kTemporaryDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", random);
    const std::string base = baseOf(target).substr(0, kTemporaryBaseBytes);
    const std::string folder = folderOf(target);
    return (target.find('/') == std::string::npos ? std::string() : folder + "/") + base + std::string(kTemporaryMark) +
           digits + std::string(kTemporaryEnd);
}

// Removes the temporaries of target whose writers are gone: a live writer
// holds an flock on its file, so a lock this process gets means no one
// writes there any more.
void removeStaleTemporaries(const std::string& target) {
    const std::string folder = folderOf(target);
    const std::string base = baseOf(target);
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    // On success the DIR owns dirFd and closedir closes it; the descriptor is closed by hand only
    // when fdopendir fails. Until then it also serves the openat, fstatat and unlinkat calls
    // below.
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (!isReplacementTemporary(entry->d_name, base))
            continue;
        // The name could belong to a link or a pipe: O_NOFOLLOW refuses the one and O_NONBLOCK
        // keeps the open from waiting on the other.
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat held {};
        struct stat named {};
        // LOCK_NB skips files whose writer still holds the lock. The name is then looked up again,
        // because the writer may have committed or the name been reused since the open; only if it
        // still leads to the locked inode is it removed.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == held.st_ino &&
            named.st_dev == held.st_dev)
            ::unlinkat(dirFd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(dir);
}

// Once per file and process: the scan reads the whole folder.
void removeStaleTemporariesOnce(const std::string& target) {
    static std::mutex mutex;
    static std::set<std::string> done;
    {
        std::lock_guard lock(mutex);
        // The target is marked before the scan, so other threads neither wait for it nor repeat
        // it, and a scan that fails is not tried again. The mutex is released before the slow
        // folder walk.
        if (!done.insert(target).second)
            return;
    }
    removeStaleTemporaries(target);
}

bool lockExclusive(int fd) {
    int rc;
    do
        rc = ::flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

} // namespace

bool followLinks(const std::string& path, std::string* target) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // A failing lstat ends the walk with success too; this is how a link to a file not yet
        // created yields that file's path.
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *target = current;
            return true;
        }
        // One byte more than the link's stated length, so a completely filled buffer shows that
        // the link has grown. Some links, such as those under /proc, state a length of 0 and get
        // 255 instead.
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
        if (n < 0)
            return false;
        if (static_cast<std::size_t>(n) >= link.size()) {
            // The link changed while it was read; read it again.
            continue;
        }
        link.resize(static_cast<std::size_t>(n));
        if (link.empty()) {
            errno = ENOENT;
            return false;
        }
        // A relative link counts from the folder that holds it: "/a/b/link" pointing to "../c"
        // becomes "/a/b/../c". When current has no slash, the link text already is relative to the
        // working directory.
        current = link.front() == '/' || current.find('/') == std::string::npos ? link : folderOf(current) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

bool isReplacementTemporary(std::string_view name, std::string_view base) {
    base = base.substr(0, kTemporaryBaseBytes);
    // The exact length comes first, so the mark, the digits and the ending cannot overlap. For
    // base "a.ini" only names of 5 + 22 = 27 characters pass. The digits must be lower case, as
    // temporaryName prints them.
    if (name.size() != base.size() + kTemporaryMark.size() + kTemporaryDigits + kTemporaryEnd.size() ||
        !name.starts_with(base) || name.substr(base.size(), kTemporaryMark.size()) != kTemporaryMark ||
        !name.ends_with(kTemporaryEnd))
        return false;
    const std::string_view digits = name.substr(base.size() + kTemporaryMark.size(), kTemporaryDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

FileReplacement::~FileReplacement() { abandon(); }

bool FileReplacement::begin(const std::string& path) {
    // Drops a replacement still under way, so one object can serve several files in turn.
    abandon();
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    if (!followLinks(path, &target_))
        return false;
    struct stat st {};
    targetExists_ = ::stat(target_.c_str(), &st) == 0;
    if (targetExists_) {
        if (S_ISDIR(st.st_mode)) {
            errno = EISDIR;
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            errno = EINVAL;
            return false;
        }
        targetMode_ = static_cast<unsigned>(st.st_mode & 07777);
    }
    removeStaleTemporariesOnce(target_);

    // An unnamed file leaves nothing behind when the writer is killed; it
    // needs /proc to be given a name later.
    if (::access("/proc/self/fd", X_OK) == 0) {
        // Opened in the target's own folder because neither linkat nor rename works across file
        // systems. O_EXCL must stay out: with O_TMPFILE it would forbid naming the file later. If
        // the open fails, the named way below is used.
        fd_ = ::open(folderOf(target_).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            if (lockExclusive(fd_))
                return true;
            const int error = errno;
            abandon();
            errno = error;
            return false;
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = temporaryName(target_);
        fd_ = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0) {
            if (errno == EEXIST)
                continue;
            temp_.clear();
            return false;
        }
        named_ = true;
        // A writer cleaning up may have taken the file for a leftover
        // between its creation and the lock: then it is gone, try another.
        struct stat held {};
        struct stat named {};
        if (lockExclusive(fd_) && ::fstat(fd_, &held) == 0 && ::lstat(temp_.c_str(), &named) == 0 &&
            held.st_ino == named.st_ino && held.st_dev == named.st_dev)
            return true;
        ::close(std::exchange(fd_, -1));
        named_ = false;
        temp_.clear();
    }
    errno = EEXIST;
    return false;
}

bool FileReplacement::write(std::string_view bytes) {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    return writeAll(fd_, bytes);
}

bool FileReplacement::nameTemporary() {
    // The /proc entry is a link to the open file, and AT_SYMLINK_FOLLOW makes linkat name that
    // file and not the entry. linkat cannot replace an existing file, which is why the target is
    // reached through a temporary name and a rename.
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_ = temporaryName(target_);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            named_ = true;
            return true;
        }
        if (errno != EEXIST) {
            temp_.clear();
            return false;
        }
    }
    temp_.clear();
    errno = EEXIST;
    return false;
}

bool FileReplacement::commit(bool sync, const FileVersion* previous, FileVersion* written) {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    bool ok = !targetExists_ || ::fchmod(fd_, static_cast<mode_t>(targetMode_)) == 0;
    if (ok && previous) {
        // Set after the last write, since writing would move the modification time again. The
        // access time is left as it is.
        const timespec times[2] = {{0, UTIME_OMIT}, laterThan(*previous)};
        ok = ::futimens(fd_, times) == 0;
    }
    if (ok && sync)
        ok = ::fsync(fd_) == 0;
    // Taken from the descriptor before the rename, which changes neither inode, size nor
    // modification time, so the version also holds for the file under its final name.
    if (ok && written)
        *written = FileVersion::ofDescriptor(fd_);
    ok = ok && (named_ || nameTemporary()) && ::rename(temp_.c_str(), target_.c_str()) == 0;
    if (!ok) {
        const int error = errno;
        abandon();
        errno = error;
        return false;
    }
    // The temporary name now no longer exists; with named_ cleared, a later abandon or the
    // destructor does not try to unlink it.
    named_ = false;
    temp_.clear();
    ::close(std::exchange(fd_, -1));
    // The target is already replaced here, so a folder that cannot be opened or synced does not
    // turn the result into false.
    if (sync) {
        // The rename itself reaches the disk with the folder.
        if (const int dir = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}

void FileReplacement::abandon() {
    // Unlinked while the lock is still held, so no clean-up competes for the name. An unnamed file
    // needs only the close below to vanish.
    if (named_)
        ::unlink(temp_.c_str());
    named_ = false;
    temp_.clear();
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
}

bool writeFileReplacing(const std::string& path, std::string_view text, const FileVersion& previous,
                        FileVersion* written) {
    FileReplacement replacement;
    // The first failing step ends the chain, and the destructor then discards the temporary.
    return replacement.begin(path) && replacement.write(text) && replacement.commit(false, &previous, written);
}

FileLock::FileLock(const std::string& path, Target target)
    : fd_(target == Target::Folder ? ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                   : ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ < 0)
        return;
    int rc;
    // Waits until any other holder lets go. If locking fails, fd_ becomes -1 and held() tells the
    // caller.
    do
        rc = ::flock(fd_, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

// Closing the descriptor releases the flock. A lock file stays on disk for the next user.
FileLock::~FileLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace lyra
