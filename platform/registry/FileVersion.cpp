#include "platform/registry/FileVersion.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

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
    v.mode = static_cast<unsigned>(st.st_mode & 07777);
    v.regular = S_ISREG(st.st_mode);
    return v;
}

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

bool writeFileReplacing(const std::string& path, const std::string& tempPath, std::string_view text,
                        const FileVersion& previous, FileVersion* written) {
    const mode_t mode = previous.exists ? static_cast<mode_t>(previous.mode) : 0644;
    const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    const timespec times[2] = {{0, UTIME_OMIT}, laterThan(previous)};
    bool ok = writeAll(fd, text) && ::fchmod(fd, mode) == 0 && ::futimens(fd, times) == 0;
    if (ok)
        *written = FileVersion::ofDescriptor(fd);
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(tempPath.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        errno = error;
    }
    return ok;
}

FileLock::FileLock(const std::string& path, Target target)
    : fd_(target == Target::Folder ? ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                                   : ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
    if (fd_ < 0)
        return;
    int rc;
    do
        rc = ::flock(fd_, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

FileLock::~FileLock() {
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace lyra
