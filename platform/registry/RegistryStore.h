#pragma once
// The process's view of the registry file: the tree in memory, the open key
// handles and the rules that keep several processes in step.
//
// Every operation runs under one (recursive) mutex. Before it, the file's
// version is checked and the file read again when another process replaced
// it. A change is made under an exclusive flock on "<file>.lock": the file is
// checked again under the lock, the change is applied, and the whole tree
// replaces the file through a FileReplacement. A transaction makes several
// changes under one lock and writes the file once.
//
// A file that cannot be read or parsed is reported once on stderr and never
// written over; the registry then works in memory only, starting empty, until
// the file is replaced by a readable one.

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/registry/FileVersion.h"
#include "platform/registry/Registry.h"
#include "platform/registry/RegistryTree.h"

namespace lyra {

// What a key handle stands for: a hive and a path of key names, so that it
// stays valid when the tree is read again.
struct RegistryKeyRef {
    Hive hive = Hive::ClassesRoot;
    std::vector<std::string> path;
    REGSAM access = KEY_ALL_ACCESS;
};

class RegistryStore {
public:
    static RegistryStore& instance();

    // The operation sees the tree as the file holds it now.
    LONG read(const std::function<LONG(RegistryStore&)>& operation);
    // The operation sets *changed when it altered the tree; the change is then
    // written to the file. A write that fails returns ERROR_CANTWRITE and the
    // tree goes back to what the file holds.
    LONG write(const std::function<LONG(RegistryStore&, bool* changed)>& operation);
    // Runs body, whose reads and writes (through the Reg functions, from this
    // thread) see its own changes, as one change: under one lock, with the
    // file written once at the end when body answered ERROR_SUCCESS. When
    // body fails, or the write does, the tree goes back to what the file
    // holds. Returns body's answer, or ERROR_CANTWRITE.
    LONG transaction(const std::function<LONG()>& body);

    // For operations (the mutex is held); the handle functions may also be
    // called on their own.
    RegistryTree& tree() { return tree_; }
    // ERROR_INVALID_HANDLE for a handle that is not open, ERROR_BADKEY for one
    // whose key no longer exists.
    LONG resolve(HKEY key, RegistryKeyRef* ref, RegistryKey** node);
    HKEY openHandle(RegistryKeyRef ref);
    LONG closeHandle(HKEY key);
    // Handles to the key at exactly this path answer ERROR_BADKEY from now on,
    // even if a key of that name is created again.
    void markDeleted(Hive hive, const std::vector<std::string>& path);

    std::string filePath();
    void setFilePathOverride(const std::string& path);
    bool fileReadable();
    std::size_t openHandleCount();

private:
    struct OpenKey {
        RegistryKeyRef ref;
        bool deleted = false;
    };

    RegistryStore() = default;
    void syncPath();
    void refresh();
    void load();
    bool persist();

    std::recursive_mutex mutex_;
    std::string override_;
    std::string path_;
    bool loaded_ = false;
    bool unreadable_ = false;
    int transactionDepth_ = 0;
    bool transactionChanged_ = false;
    FileVersion identity_;
    FileVersion reported_;
    RegistryTree tree_;
    std::map<ULONG_PTR, OpenKey> handles_;
    ULONG_PTR nextHandle_ = 0x1000;
};

} // namespace lyra
