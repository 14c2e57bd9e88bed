#pragma once
// Telling one version of a file from another, and replacing a file whole.
//
// A version is the file's device, inode, size and modification time. Files
// written by writeFileReplacing get a modification time later than that of
// the version they replace, even within one clock tick, so that a new
// version never looks like the old one, even if it reuses the old inode and
// size. Files changed in place by other programs are told apart by size and
// time only.

#include <string>
#include <string_view>

namespace lyra {

struct FileVersion {
    bool exists = false;
    unsigned long long device = 0, inode = 0;
    long long size = 0, mtimeSec = 0, mtimeNsec = 0;
    unsigned mode = 0;    // permission bits, kept when the file is replaced
    bool regular = false; // a regular file, not a device, folder or pipe

    bool operator==(const FileVersion& other) const {
        return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
               mtimeSec == other.mtimeSec && mtimeNsec == other.mtimeNsec;
    }

    // A missing file gives a version that does not exist.
    static FileVersion ofPath(const std::string& path);
    static FileVersion ofDescriptor(int fd);
};

// Reads the whole file; *version is the version that was read. False with
// errno set when the file cannot be opened or read: EINVAL when it is not a
// regular file (never waiting on a pipe), EFBIG when it holds more than
// maxSize bytes.
bool readWholeFile(const std::string& path, std::string* text, FileVersion* version,
                   std::size_t maxSize = static_cast<std::size_t>(-1));

// Writes text to tempPath and renames it over path, so that readers see the
// old file or the new one and never a part. previous is the version being
// replaced; *written receives the new one. False with errno set on failure,
// when path is unchanged and tempPath is gone.
bool writeFileReplacing(const std::string& path, const std::string& tempPath, std::string_view text,
                        const FileVersion& previous, FileVersion* written);

// Holds an exclusive flock for its lifetime on a lock file, created when
// missing, or on a folder, which leaves no file behind.
class FileLock {
public:
    enum class Target { LockFile, Folder };
    explicit FileLock(const std::string& path, Target target = Target::LockFile);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

} // namespace lyra
