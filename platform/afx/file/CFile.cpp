/*
 * Wraps one POSIX descriptor, m_fd, where -1 means closed, and the operations test it first. Open
 * takes one of two routes: a truncating create for writing goes to a lyra::FileReplacement, whose
 * descriptor is borrowed, while other opens own the descriptor they get from the system. Close and
 * Abort follow the same split, so m_replacement decides whether the file is committed, discarded
 * or plainly closed. Reads and writes loop until the count is met, so callers see short counts
 * just at end of file or on an error.
 */
#include "platform/afx/file/CFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/registry/FileVersion.h"

CString CFile::NativePath(LPCSTR path) {
    CString native(path);
    native.Replace('\\', '/');
    return native;
}

CFile::CFile() = default;

CFile::~CFile() {
    // Virtual calls in a destructor stay in this class, so this runs CFile::Close even for a
    // derived object.
    if (IsOpen())
        Close();
}

BOOL CFile::Open(LPCSTR fileName, UINT openFlags) {
    ASSERT(!IsOpen());
    if (!fileName || !*fileName)
        return FALSE;
    const CString path = NativePath(fileName);
    int access = O_RDONLY;
    // The low two bits hold the access mode. For example, modeCreate | modeWrite is 0x1001, and
    // 0x1001 & 3 gives 1, which is modeWrite.
    if ((openFlags & 3) == modeWrite)
        access = O_WRONLY;
    else if ((openFlags & 3) == modeReadWrite)
        access = O_RDWR;
    const bool create = (openFlags & modeCreate) != 0;
    const bool truncate = create && !(openFlags & modeNoTruncate);

    int fd;
    if (truncate && access != O_RDONLY) {
        // A replacement: written aside and renamed into place on Close. A
        // link is written through to its file; a device or pipe is refused.
        auto replacement = std::make_unique<lyra::FileReplacement>();
        if (!replacement->begin(static_cast<LPCSTR>(path)))
            return FALSE;
        fd = replacement->descriptor();
        // The replacement keeps ownership of the descriptor. m_fd is a copy of it and must not be
        // closed directly while m_replacement is set.
        m_replacement = std::move(replacement);
    } else {
        // Non-blocking, so that a pipe without a writer is refused rather
        // than waited on; only regular files are opened.
        int flags = access | O_CLOEXEC | O_NONBLOCK;
        if (create)
            flags |= O_CREAT;
        fd = ::open(path, flags, 0666);
        if (fd < 0)
            return FALSE;
        struct stat st {};
        // F_SETFL with no status flags drops O_NONBLOCK again, so later reads and writes on the
        // regular file behave normally.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, access) != 0) {
            ::close(fd);
            // Set after ::close, which may change errno itself.
            errno = EINVAL;
            return FALSE;
        }
    }
    m_fd = fd;
    m_strFileName = fileName;
    return TRUE;
}

UINT CFile::Read(void* buffer, UINT count) {
    if (!IsOpen() || !buffer)
        return 0;
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is end of file. An error also ends the loop, and the bytes already read are still
        // reported.
        if (n <= 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

BOOL CFile::Write(const void* buffer, UINT count) {
    if (!IsOpen() || (!buffer && count))
        return FALSE;
    UINT done = 0;
    while (done < count) {
        const ssize_t n = ::write(m_fd, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return FALSE;
        done += static_cast<UINT>(n);
    }
    return TRUE;
}

LONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    if (!IsOpen())
        return -1;
    const int whence = from == begin ? SEEK_SET : (from == current ? SEEK_CUR : SEEK_END);
    const off_t at = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    return at < 0 ? -1 : static_cast<LONGLONG>(at);
}

ULONGLONG CFile::GetPosition() const {
    if (!IsOpen())
        return 0;
    const off_t at = ::lseek(m_fd, 0, SEEK_CUR);
    return at < 0 ? 0 : static_cast<ULONGLONG>(at);
}

ULONGLONG CFile::GetLength() const {
    struct stat st {};
    if (!IsOpen() || ::fstat(m_fd, &st) != 0)
        return 0;
    return static_cast<ULONGLONG>(st.st_size);
}

BOOL CFile::SetLength(ULONGLONG length) { return IsOpen() && ::ftruncate(m_fd, static_cast<off_t>(length)) == 0; }

BOOL CFile::Flush() { return IsOpen() && ::fsync(m_fd) == 0; }

BOOL CFile::Close() {
    if (!IsOpen())
        return FALSE;
    BOOL ok = TRUE;
    if (m_replacement) {
        ok = m_replacement->commit(true);
        m_replacement.reset();
    } else {
        // The descriptor counts as gone even when ::close fails, so m_fd is reset either way.
        ok = ::close(m_fd) == 0;
    }
    m_fd = -1;
    return ok;
}

void CFile::Abort() {
    if (!IsOpen())
        return;
    if (m_replacement)
        m_replacement.reset();
    else
        ::close(m_fd);
    m_fd = -1;
}
