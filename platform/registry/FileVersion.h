#pragma once
// Telling one version of a file from another, and replacing a file whole.
//
// A version is the file's device, inode, size and modification time. Files
// written by writeFileReplacing get a modification time later than that of
// the version they replace, even within one clock tick, so that a new
// version never looks like the old one, even if it reuses the old inode and
// size. Files changed in place by other programs are told apart by size and
// time only.

#include <cstddef>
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

// Replaces one file whole. The new bytes go to an unnamed file in the folder
// of the file replaced, which is given a temporary name ("<name>.~<16 hex
// digits>.tmp") just before it is renamed over the file, so readers and a
// writer killed at any moment leave the old file or the new one and never a
// part. Where the file system has no unnamed files the temporary name is
// there from the start. A symbolic link is followed: the file it points to
// is replaced and the link stays. A path that exists and is not a regular
// file is refused.
//
// A writer holds an flock on its temporary file for as long as it lives; the
// first replacement of a file in a process removes the temporaries of that
// file whose writers are gone, so a killed writer's leftovers last only
// until the next writer runs.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // False with errno set: EINVAL when path (or what its links point to)
    // exists and is not a regular file, EISDIR for a folder, ELOOP for too
    // many links, or the error of creating the temporary file.
    bool begin(const std::string& path);
    // The temporary file, open for reading and writing.
    int descriptor() const { return fd_; }
    // The file that commit replaces: path with its links followed.
    const std::string& target() const { return target_; }
    bool write(std::string_view bytes);
    // Gives the file the permissions of the file it replaces (a new file
    // keeps those of an ordinary creation), syncs it when sync is true and
    // renames it over the target. previous, when given, is the version being
    // replaced: the new file's modification time is made later than its.
    // *written receives the new version. False with errno set, the target
    // unchanged and the temporary file gone.
    bool commit(bool sync, const FileVersion* previous = nullptr, FileVersion* written = nullptr);
    // Drops the new bytes; the target is left as it was.
    void abandon();

private:
    bool nameTemporary();

    int fd_ = -1;
    bool named_ = false;
    std::string target_;
    std::string temp_;
    unsigned targetMode_ = 0;
    bool targetExists_ = false;
};

// path with its symbolic links followed, also when the last one points to a
// file that does not exist yet. False with errno set (ELOOP after 40 links).
bool followLinks(const std::string& path, std::string* target);

// Whether name is a temporary file name FileReplacement gives when replacing
// a file named base (the last component only).
bool isReplacementTemporary(std::string_view name, std::string_view base);

// Writes text over path whole through a FileReplacement (no sync). previous
// is the version being replaced; *written receives the new one. False with
// errno set on failure, when path is unchanged.
bool writeFileReplacing(const std::string& path, std::string_view text, const FileVersion& previous,
                        FileVersion* written);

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
