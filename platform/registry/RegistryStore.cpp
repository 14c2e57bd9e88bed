/*
 * Keeps the tree in memory in step with the registry file and hands out key handles. An operation
 * runs under the mutex after refresh() has brought path_ and tree_ up to date; for a regular file,
 * write() also takes the lock file before that refresh and keeps it until persist() is done.
 * During a transaction the tree runs ahead of the file, and the outermost call decides whether to
 * save it or read the file again. Handles store a hive and a path rather than a node pointer, so
 * they survive a reload.
 */
#include "platform/registry/RegistryStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

#include "platform/registry/AsciiCase.h"
#include "platform/registry/RegistryText.h"

namespace lyra {

namespace {

std::string defaultFilePath() {
    if (const char* p = std::getenv("LYRA_REGISTRY"); p && *p)
        return p;
    // The XDG base-directory rules ignore a relative XDG_DATA_HOME.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/')
        return std::string(x) + "/lyra/registry.reg";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h)
        home = h;
    else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    return home + "/.local/share/lyra/registry.reg";
}

} // namespace

RegistryStore& RegistryStore::instance() {
    // Never destroyed: plug-ins unloaded while the process exits still read
    // and write their profile after this file's statics would be gone.
    alignas(RegistryStore) static unsigned char storage[sizeof(RegistryStore)];
    // The static array has no destructor to run at exit, and the function-local pointer lets the
    // first call construct the store exactly once, even when several threads arrive together.
    static RegistryStore* const store = ::new (storage) RegistryStore();
    return *store;
}

LONG RegistryStore::read(const std::function<LONG(RegistryStore&)>& operation) {
    std::lock_guard lock(mutex_);
    refresh();
    return operation(*this);
}

LONG RegistryStore::write(const std::function<LONG(RegistryStore&, bool*)>& operation) {
    std::lock_guard lock(mutex_);
    // The outermost transaction has refreshed the tree and will do the saving, so only the flag is
    // gathered here. It is or-ed because a later call that changes nothing must not hide an
    // earlier change.
    if (transactionDepth_ > 0) {
        bool changed = false;
        const LONG rc = operation(*this, &changed);
        transactionChanged_ = transactionChanged_ || changed;
        return rc;
    }
    syncPath();
    // A device, folder or pipe is never locked or written: the registry runs
    // in memory, as with a file it cannot read.
    if (const FileVersion current = FileVersion::ofPath(path_); current.exists && !current.regular) {
        refresh();
        bool inMemory = false;
        return operation(*this, &inMemory);
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
    // The lock sits on a separate file because flock belongs to the open file, not to its name:
    // once a save replaced the registry file, a lock on the old one would no longer keep others
    // out.
    const FileLock fileLock(path_ + ".lock");
    // This must follow the lock. Another process may have saved while we waited, and writing the
    // whole tree from an older state would drop its changes.
    refresh();
    if (!fileLock.held() && !unreadable_)
        return ERROR_CANTWRITE;
    bool changed = false;
    const LONG rc = operation(*this, &changed);
    // The operation has already altered the tree, so after a failed save clearing loaded_ forces
    // refresh() to read the file even though its version is unchanged.
    if (changed && !unreadable_ && !persist()) {
        loaded_ = false;
        refresh();
        return ERROR_CANTWRITE;
    }
    return rc;
}

LONG RegistryStore::transaction(const std::function<LONG()>& body) {
    std::lock_guard lock(mutex_);
    // A nested transaction joins the outer one: its changes are saved or dropped with the outer
    // body's result.
    if (transactionDepth_ > 0)
        return body();
    syncPath();
    if (const FileVersion current = FileVersion::ofPath(path_); current.exists && !current.regular) {
        refresh();
        return body();
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
    const FileLock fileLock(path_ + ".lock");
    refresh();
    if (!fileLock.held() && !unreadable_)
        return ERROR_CANTWRITE;
    struct Depth {
        RegistryStore& store;
        explicit Depth(RegistryStore& s) : store(s) {
            store.transactionDepth_ = 1;
            store.transactionChanged_ = false;
        }
        ~Depth() { store.transactionDepth_ = 0; }
    };
    LONG rc;
    bool changed;
    {
        // This scope must close before the refresh() below, which returns at once while
        // transactionDepth_ is not 0. The destructor also resets the depth when body throws.
        const Depth depth(*this);
        try {
            rc = body();
        } catch (...) {
            loaded_ = false;
            throw;
        }
        changed = transactionChanged_;
    }
    if (!changed)
        return rc;
    if (rc == ERROR_SUCCESS && !unreadable_ && persist())
        return rc;
    // Nothing of a failed transaction stays: the tree is read again.
    if (!unreadable_) {
        loaded_ = false;
        refresh();
    }
    // With an unreadable file nothing was to be saved, so body's answer stands; otherwise a
    // success that reaches this point means persist() failed.
    return rc == ERROR_SUCCESS && !unreadable_ ? ERROR_CANTWRITE : rc;
}

void RegistryStore::syncPath() {
    // The default is worked out on each call, so a changed environment variable takes effect at
    // the next operation. A new path drops all that was known of the old file, but open handles
    // stay and are looked up in the new tree.
    std::string path = override_.empty() ? defaultFilePath() : override_;
    if (path == path_)
        return;
    path_ = std::move(path);
    loaded_ = false;
    unreadable_ = false;
    identity_ = {};
    reported_ = {};
    tree_ = RegistryTree();
}

void RegistryStore::refresh() {
    // A transaction's changes are not in the file yet.
    if (transactionDepth_ > 0)
        return;
    syncPath();
    if (loaded_ && FileVersion::ofPath(path_) == identity_)
        return;
    load();
}

void RegistryStore::load() {
    // Set before the outcome is known, so a file that fails to parse is not parsed again until its
    // version changes.
    loaded_ = true;
    std::string text;
    FileVersion read;
    std::string problem;
    if (readWholeFile(path_, &text, &read, kMaxRegistryFileSize)) {
        identity_ = read;
        std::string error;
        if (auto parsed = parseRegistryText(text, &error)) {
            tree_ = std::move(*parsed);
            unreadable_ = false;
            return;
        }
        problem = error;
    } else if (errno == ENOENT) {
        // A missing file counts as an empty registry, not an unreadable one, so write() may go on
        // to save it.
        identity_ = {};
        tree_ = RegistryTree();
        unreadable_ = false;
        return;
    } else {
        // Saved first, because the call on the next line may overwrite errno.
        const int error = errno;
        identity_ = FileVersion::ofPath(path_);
        problem = error == EINVAL ? "not a regular file" : error == EFBIG ? "larger than 16 MiB" : std::strerror(error);
    }
    // Changes made while the file is unreadable live in memory only; a file
    // that turns unreadable leaves an empty registry.
    if (!unreadable_)
        tree_ = RegistryTree();
    unreadable_ = true;
    if (!(reported_ == identity_)) {
        reported_ = identity_;
        std::fprintf(stderr,
                     "lyra: cannot use the registry file %s (%s); it is left untouched and the registry "
                     "is kept in memory only\n",
                     path_.c_str(), problem.c_str());
    }
}

bool RegistryStore::persist() {
    const std::string text = formatRegistryText(tree_);
    // A file this large would not be read again.
    if (text.size() > kMaxRegistryFileSize) {
        errno = EFBIG;
        return false;
    }
    return writeFileReplacing(path_, text, identity_, &identity_);
}

LONG RegistryStore::resolve(HKEY key, RegistryKeyRef* ref, RegistryKey** node) {
    std::lock_guard lock(mutex_);
    const auto value = reinterpret_cast<ULONG_PTR>(key);
    if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) {
        const Hive hive = key == HKEY_CLASSES_ROOT   ? Hive::ClassesRoot
                          : key == HKEY_CURRENT_USER ? Hive::CurrentUser
                                                     : Hive::LocalMachine;
        *ref = {hive, {}, KEY_ALL_ACCESS};
        *node = &tree_.hive(hive);
        return ERROR_SUCCESS;
    }
    auto it = handles_.find(value);
    if (it == handles_.end())
        return ERROR_INVALID_HANDLE;
    // Checked before the path look-up, which would otherwise find a key created later under the
    // same name. The node returned below points into tree_ and must not be kept beyond the
    // operation, as a reload replaces the tree.
    if (it->second.deleted)
        return ERROR_BADKEY;
    *ref = it->second.ref;
    *node = tree_.find(ref->hive, ref->path);
    return *node ? ERROR_SUCCESS : ERROR_BADKEY;
}

HKEY RegistryStore::openHandle(RegistryKeyRef ref) {
    std::lock_guard lock(mutex_);
    // Values run 0x1000, 0x1004, 0x1008 and so on; closing a handle does not move the counter
    // back.
    const ULONG_PTR value = nextHandle_;
    nextHandle_ += 4;
    handles_.emplace(value, OpenKey{std::move(ref), false});
    return reinterpret_cast<HKEY>(value);
}

LONG RegistryStore::closeHandle(HKEY key) {
    std::lock_guard lock(mutex_);
    if (key == HKEY_CLASSES_ROOT || key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE)
        return ERROR_SUCCESS;
    return handles_.erase(reinterpret_cast<ULONG_PTR>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

void RegistryStore::markDeleted(Hive hive, const std::vector<std::string>& path) {
    std::lock_guard lock(mutex_);
    for (auto& [value, open] : handles_) {
        if (open.ref.hive != hive || open.ref.path.size() != path.size())
            continue;
        bool same = true;
        // Only the exact path matches, without regard to case: deleting "Software\A" marks a
        // handle to "SOFTWARE\a" but not one to "Software\A\B".
        for (std::size_t i = 0; i < path.size() && same; ++i)
            same = foldAscii(open.ref.path[i]) == foldAscii(path[i]);
        if (same)
            open.deleted = true;
    }
}

std::string RegistryStore::filePath() {
    std::lock_guard lock(mutex_);
    syncPath();
    return path_;
}

void RegistryStore::setFilePathOverride(const std::string& path) {
    std::lock_guard lock(mutex_);
    override_ = path;
    syncPath();
}

bool RegistryStore::fileReadable() {
    std::lock_guard lock(mutex_);
    refresh();
    return !unreadable_;
}

std::size_t RegistryStore::openHandleCount() {
    std::lock_guard lock(mutex_);
    return handles_.size();
}

} // namespace lyra
