/*
 * Win32 registry calls carried out on the key tree of a single RegistryStore. A call checks its
 * arguments and then does its lookup or edit in a lambda that it hands to the store's read() or
 * write(). Inside the lambda the handle is resolved to a RegistryKeyRef (hive, path, access) and a
 * node of the tree, and the lambda's result becomes the call's error code. Edits report through
 * *changed whether the tree was modified. Handles for callers are opened after the lambda has
 * succeeded, from the reference it filled in.
 */
#include "platform/registry/Registry.h"

#include <cstring>
#include <optional>
#include <vector>

#include "platform/registry/RegistryStore.h"
#include "platform/registry/RegistryText.h"

using lyra::RegistryKey;
using lyra::RegistryKeyRef;
using lyra::RegistryStore;
using lyra::RegistryValue;

namespace {

// The longest key name the system allows.
constexpr std::size_t kMaxKeyNameLength = 255;

// Key names separated by "\"; null or "" is no name at all, a single trailing
// "\" is ignored, an empty name elsewhere makes the path malformed.
std::optional<std::vector<std::string>> splitSubKey(LPCSTR subKey) {
    std::vector<std::string> parts;
    // An empty list is a valid result and means the key itself; nullopt is kept for malformed
    // paths.
    if (!subKey || !*subKey)
        return parts;
    std::string_view rest(subKey);
    // back() needs a non-empty view, which the return above ensures. "A\B\" becomes "A\B" here,
    // while a lone "\" becomes "" and is then refused by the loop as an empty name.
    if (rest.back() == '\\')
        rest.remove_suffix(1);
    while (true) {
        const std::size_t sep = rest.find('\\');
        // Without a further separator sep is npos, and substr takes all that is left. "A\\B" gives
        // "A" and then an empty part, so the whole path is refused.
        const std::string_view part = rest.substr(0, sep);
        if (part.empty() || part.size() > kMaxKeyNameLength)
            return std::nullopt;
        parts.emplace_back(part);
        if (sep == std::string_view::npos)
            return parts;
        rest.remove_prefix(sep + 1);
    }
}

// Without MAXIMUM_ALLOWED every bit in needed must be present; a partial match is not enough.
bool granted(REGSAM access, REGSAM needed) { return (access & MAXIMUM_ALLOWED) || (access & needed) == needed; }

// The key behind an open handle, when the handle was opened with the access
// the call needs.
LONG resolveFor(RegistryStore& store, HKEY key, REGSAM needed, RegistryKey** node) {
    RegistryKeyRef ref;
    if (LONG rc = store.resolve(key, &ref, node); rc != ERROR_SUCCESS)
        return rc;
    // The access tested is the one stored with the handle when it was opened, not one passed in by
    // the current call.
    return granted(ref.access, needed) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// The access stored with a new handle. MAXIMUM_ALLOWED is turned into concrete rights here, so
// that later tests find the single bits they ask for.
REGSAM effectiveAccess(REGSAM access) { return (access & MAXIMUM_ALLOWED) ? KEY_ALL_ACCESS : access; }

bool isString(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// Hands out a value by the size rules of the query calls. Strings are stored without their
// terminator, so one byte is added for it: a REG_SZ "abc" holds 3 bytes and needs 4. The type is
// written first, so a caller whose buffer is too small still learns it.
LONG copyData(const RegistryValue& v, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (type)
        *type = v.type;
    const DWORD needed = static_cast<DWORD>(v.data.size() + (isString(v.type) ? 1 : 0));
    // A null buffer asks only for the size and counts as success.
    if (!data) {
        if (size)
            *size = needed;
        return ERROR_SUCCESS;
    }
    if (!size)
        return ERROR_INVALID_PARAMETER;
    // Nothing is copied in part: with room for 3 of 4 bytes the buffer stays untouched and *size
    // becomes 4 for the next try.
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (!v.data.empty())
        std::memcpy(data, v.data.data(), v.data.size());
    if (isString(v.type))
        data[v.data.size()] = 0;
    *size = needed;
    return ERROR_SUCCESS;
}

// *size means two things: on entry the room including the terminator, on return the length without
// it. "abc" needs 4 and returns 3. When the room is too small, *size is left as it was, unlike in
// copyData.
LONG copyName(const std::string& name, LPSTR out, LPDWORD size) {
    if (!out || !size)
        return ERROR_INVALID_PARAMETER;
    if (*size < name.size() + 1)
        return ERROR_MORE_DATA;
    std::memcpy(out, name.data(), name.size());
    out[name.size()] = 0;
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Looks up without creating: null as soon as one name is missing, and the starting key itself when
// parts is empty.
RegistryKey* walk(RegistryKey* key, const std::vector<std::string>& parts) {
    for (const std::string& part : parts)
        if (!(key = key->child(part)))
            return nullptr;
    return key;
}

// The base is taken by value so that callers can move their path in and assign the result back to
// it.
std::vector<std::string> joined(std::vector<std::string> base, const std::vector<std::string>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// Creates key\parts; *createdLast says whether the last key is new.
LONG createPath(RegistryStore& store, HKEY key, const std::vector<std::string>& parts, RegistryKeyRef* ref,
                RegistryKey** node, bool* changed, bool* createdLast) {
    RegistryKey* base = nullptr;
    if (LONG rc = store.resolve(key, ref, &base); rc != ERROR_SUCCESS)
        return rc;
    // The depth counts from the hive, so the handle's own path is included. Testing before the
    // first addChild keeps a refused path from leaving some of its keys behind.
    if (ref->path.size() + parts.size() > lyra::kMaxRegistryDepth)
        return ERROR_INVALID_PARAMETER;
    RegistryKey* k = base;
    std::size_t existing = 0;
    // Stops at the first missing name. For A\B\C with only A present, existing ends at 1 and B and
    // C are added below. A missing key has no children, so any missing name means that the last
    // key is new too.
    while (existing < parts.size() && k->child(parts[existing]))
        k = k->child(parts[existing++]);
    *createdLast = existing < parts.size();
    // The right to create is needed only when something is missing; a path that exists in full
    // passes without it.
    if (*createdLast && !granted(ref->access, KEY_CREATE_SUB_KEY))
        return ERROR_ACCESS_DENIED;
    for (std::size_t i = existing; i < parts.size(); ++i)
        k = &k->addChild(parts[i]);
    *changed = *changed || *createdLast;
    // The reference now names the final key, but its access is still that of the handle the call
    // came in with. Callers that open a new handle must replace it.
    ref->path = joined(std::move(ref->path), parts);
    *node = k;
    return ERROR_SUCCESS;
}

} // namespace

// The class, options and security arguments are ignored. Once result is known to be non-null it is
// cleared, so a later failure leaves a null handle rather than an old one.
LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM access, void*, PHKEY result,
                    LPDWORD disposition) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const auto parts = splitSubKey(subKey);
    if (!parts)
        return ERROR_INVALID_PARAMETER;
    RegistryStore& store = RegistryStore::instance();
    // Declared outside the lambda because the new handle is built from it after write() has
    // returned.
    RegistryKeyRef ref;
    bool created = false;
    const LONG rc = store.write([&](RegistryStore& s, bool* changed) {
        RegistryKey* node = nullptr;
        return createPath(s, key, *parts, &ref, &node, changed, &created);
    });
    if (rc != ERROR_SUCCESS)
        return rc;
    // The requested access replaces the one createPath took over from the parent handle.
    ref.access = effectiveAccess(access);
    *result = store.openHandle(std::move(ref));
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return ERROR_SUCCESS;
}

// MAXIMUM_ALLOWED ends up as KEY_ALL_ACCESS in the new handle, and the caller is not told whether
// the key was new.
LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result) {
    return RegCreateKeyEx(key, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, MAXIMUM_ALLOWED, nullptr, result, nullptr);
}

// Like RegCreateKeyEx, but under read() and without adding keys. A null or empty subKey opens
// another handle to the same key, with the access asked for here.
LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const auto parts = splitSubKey(subKey);
    if (!parts)
        return ERROR_INVALID_PARAMETER;
    RegistryStore& store = RegistryStore::instance();
    RegistryKeyRef ref;
    const LONG rc = store.read([&](RegistryStore& s) {
        RegistryKey* base = nullptr;
        if (LONG r = s.resolve(key, &ref, &base); r != ERROR_SUCCESS)
            return r;
        // The path is extended only after the walk has shown that the key exists.
        if (!walk(base, *parts))
            return ERROR_FILE_NOT_FOUND;
        ref.path = joined(std::move(ref.path), *parts);
        return ERROR_SUCCESS;
    });
    if (rc != ERROR_SUCCESS)
        return rc;
    ref.access = effectiveAccess(access);
    *result = store.openHandle(std::move(ref));
    return ERROR_SUCCESS;
}

LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result) { return RegOpenKeyEx(key, subKey, 0, MAXIMUM_ALLOWED, result); }

LONG RegCloseKey(HKEY key) { return RegistryStore::instance().closeHandle(key); }

LONG RegSetValueEx(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    // Null data is accepted with size 0 and stores an empty value.
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    std::vector<BYTE> bytes;
    if (size)
        bytes.assign(data, data + size);
    // Drops one terminator, since copyData adds one when reading. "abc" passed with size 4 or with
    // size 3 is stored as the same 3 bytes and reads back as 4.
    if (isString(type) && !bytes.empty() && bytes.back() == 0)
        bytes.pop_back();
    return RegistryStore::instance().write([&](RegistryStore& s, bool* changed) {
        RegistryKey* node = nullptr;
        if (LONG rc = resolveFor(s, key, KEY_SET_VALUE, &node); rc != ERROR_SUCCESS)
            return rc;
        *changed = node->setValue(name ? name : "", type, std::move(bytes));
        return ERROR_SUCCESS;
    });
}

LONG RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    return RegistryStore::instance().read([&](RegistryStore& s) {
        RegistryKey* node = nullptr;
        if (LONG rc = resolveFor(s, key, KEY_QUERY_VALUE, &node); rc != ERROR_SUCCESS)
            return rc;
        // A null name means the key's unnamed value, stored under "". If that was never set the
        // result is ERROR_FILE_NOT_FOUND, whereas RegQueryValue reports an empty string.
        const RegistryValue* v = node->value(name ? name : "");
        return v ? copyData(*v, type, data, size) : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD) {
    if (type != REG_SZ || !data)
        return ERROR_INVALID_PARAMETER;
    const auto parts = splitSubKey(subKey);
    if (!parts)
        return ERROR_INVALID_PARAMETER;
    // The length comes from strlen, as the size argument is ignored; the terminator is left out,
    // as copyData expects.
    const std::vector<BYTE> bytes(data, data + std::strlen(data));
    return RegistryStore::instance().write([&](RegistryStore& s, bool* changed) {
        RegistryKeyRef ref;
        RegistryKey* node = nullptr;
        bool created = false;
        // Creates missing keys on the way and sets *changed if it did. The result of setValue is
        // combined with that flag below, so that a newly added key is still reported when setValue
        // returns false.
        if (LONG rc = createPath(s, key, *parts, &ref, &node, changed, &created); rc != ERROR_SUCCESS)
            return rc;
        if (!granted(ref.access, KEY_SET_VALUE) && parts->empty())
            return ERROR_ACCESS_DENIED;
        *changed = node->setValue("", REG_SZ, bytes) || *changed;
        return ERROR_SUCCESS;
    });
}

LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR data, PLONG size) {
    const auto parts = splitSubKey(subKey);
    if (!parts)
        return ERROR_INVALID_PARAMETER;
    return RegistryStore::instance().read([&](RegistryStore& s) {
        RegistryKeyRef ref;
        RegistryKey* node = nullptr;
        if (LONG rc = s.resolve(key, &ref, &node); rc != ERROR_SUCCESS)
            return rc;
        node = walk(node, *parts);
        if (!node)
            return ERROR_FILE_NOT_FOUND;
        // Stands in for an unnamed value that was never set: the caller gets "" with a size of 1,
        // for the terminator.
        static const RegistryValue kEmpty{"", REG_SZ, {}};
        const RegistryValue* v = node->value("");
        if (!v)
            v = &kEmpty;
        if (!isString(v->type))
            return ERROR_INVALID_DATA;
        // The size is signed here, and a negative one would turn into a huge DWORD and pass the
        // room check in copyData.
        if (size && *size < 0)
            return ERROR_INVALID_PARAMETER;
        DWORD bytes = size ? static_cast<DWORD>(*size) : 0;
        const LONG rc = copyData(*v, nullptr, reinterpret_cast<LPBYTE>(data), size ? &bytes : nullptr);
        // Written back on ERROR_MORE_DATA as well, so the caller learns the size it needs.
        if (size)
            *size = static_cast<LONG>(bytes);
        return rc;
    });
}

LONG RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameSize) {
    // nameSize is this function's own copy, so the name's length is not returned; the caller
    // relies on the terminator.
    return RegEnumKeyEx(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPSTR keyClass, LPDWORD classSize,
                  FILETIME* lastWrite) {
    return RegistryStore::instance().read([&](RegistryStore& s) {
        RegistryKey* node = nullptr;
        if (LONG rc = resolveFor(s, key, KEY_ENUMERATE_SUB_KEYS, &node); rc != ERROR_SUCCESS)
            return rc;
        // Must come before std::next, which may not step past the end.
        if (index >= node->children().size())
            return ERROR_NO_MORE_ITEMS;
        // The index is a position among the children at the time of this call. Removing a key
        // moves the later ones down, so a loop that deletes while counting up skips keys.
        const RegistryKey& child = *std::next(node->children().begin(), index)->second;
        if (LONG rc = copyName(child.name(), name, nameSize); rc != ERROR_SUCCESS)
            return rc;
        // Keys have no class here: it is reported as an empty string of length 0, and the last
        // write time as zero.
        if (keyClass && classSize && *classSize > 0)
            keyClass[0] = 0;
        if (classSize)
            *classSize = 0;
        if (lastWrite)
            *lastWrite = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}

LONG RegEnumValue(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD, LPDWORD type, LPBYTE data,
                  LPDWORD dataSize) {
    return RegistryStore::instance().read([&](RegistryStore& s) {
        RegistryKey* node = nullptr;
        if (LONG rc = resolveFor(s, key, KEY_QUERY_VALUE, &node); rc != ERROR_SUCCESS)
            return rc;
        if (index >= node->values().size())
            return ERROR_NO_MORE_ITEMS;
        const RegistryValue& v = std::next(node->values().begin(), index)->second;
        // The name goes out before the data, so ERROR_MORE_DATA from copyData leaves *nameSize
        // already overwritten. For "Path" it is then 4, while copyName needs 5, so a retry must
        // set it to the full buffer size again.
        if (LONG rc = copyName(v.name, name, nameSize); rc != ERROR_SUCCESS)
            return rc;
        return copyData(v, type, data, dataSize);
    });
}

LONG RegDeleteKey(HKEY key, LPCSTR subKey) {
    // Null is refused, but "" is accepted and means the key behind the handle itself.
    if (!subKey)
        return ERROR_INVALID_PARAMETER;
    const auto parts = splitSubKey(subKey);
    if (!parts)
        return ERROR_INVALID_PARAMETER;
    RegistryStore& store = RegistryStore::instance();
    RegistryKeyRef target;
    const LONG rc = store.write([&](RegistryStore& s, bool* changed) {
        RegistryKey* base = nullptr;
        if (LONG r = s.resolve(key, &target, &base); r != ERROR_SUCCESS)
            return r;
        target.path = joined(std::move(target.path), *parts);
        // An empty path is the root of a hive, which has no parent to be removed from and cannot
        // be deleted. The test also keeps end() - 1 below valid.
        if (target.path.empty())
            return ERROR_ACCESS_DENIED;
        std::vector<std::string> parentPath(target.path.begin(), target.path.end() - 1);
        // Looked up from the hive's root, because a child is removed through its parent and the
        // handle's node may be the very key to delete.
        RegistryKey* parent = s.tree().find(target.hive, parentPath);
        RegistryKey* node = parent ? parent->child(target.path.back()) : nullptr;
        if (!node)
            return ERROR_FILE_NOT_FOUND;
        // Only a key without subkeys can be deleted, so a caller has to remove a whole branch from
        // the bottom up. Values do not stand in the way.
        if (!node->children().empty())
            return ERROR_ACCESS_DENIED;
        parent->removeChild(target.path.back());
        *changed = true;
        return ERROR_SUCCESS;
    });
    // The store is told of the deletion only after write() succeeded; a refused or failed delete
    // must not mark a key that still exists.
    if (rc == ERROR_SUCCESS)
        store.markDeleted(target.hive, target.path);
    return rc;
}

LONG RegDeleteValue(HKEY key, LPCSTR name) {
    return RegistryStore::instance().write([&](RegistryStore& s, bool* changed) {
        RegistryKey* node = nullptr;
        if (LONG rc = resolveFor(s, key, KEY_SET_VALUE, &node); rc != ERROR_SUCCESS)
            return rc;
        // Deleting a value that is not there is an error and leaves *changed alone.
        if (!node->removeValue(name ? name : ""))
            return ERROR_FILE_NOT_FOUND;
        *changed = true;
        return ERROR_SUCCESS;
    });
}

namespace lyra {

std::string registryFilePath() { return RegistryStore::instance().filePath(); }

void setRegistryFilePath(const std::string& path) { RegistryStore::instance().setFilePathOverride(path); }

std::string registryDump() {
    std::string text;
    // The text is built inside read(), while the tree is at hand, and carried out through the
    // captured string.
    RegistryStore::instance().read([&](RegistryStore& s) {
        text = formatRegistryText(s.tree());
        return ERROR_SUCCESS;
    });
    return text;
}

bool registryDumpKey(const std::string& keyPath, std::string* text) {
    std::string_view rest(keyPath);
    const std::size_t sep = rest.find('\\');
    const auto hive = hiveFromName(rest.substr(0, sep));
    if (!hive)
        return false;
    // The part after the first "\" is the path below the hive: for "X\A\B" sep is 1 and the path
    // starts at character 2. It is taken from c_str() because splitSubKey needs terminated text.
    // Without a separator the hive itself is meant.
    const auto parts = splitSubKey(sep == std::string_view::npos ? "" : keyPath.c_str() + sep + 1);
    if (!parts)
        return false;
    // Carries the outcome out of the lambda, which returns ERROR_SUCCESS even when the key is
    // missing. *text is written only when the key was found.
    std::optional<std::string> found;
    RegistryStore::instance().read([&](RegistryStore& s) {
        found = formatRegistrySubtree(s.tree(), *hive, *parts);
        return ERROR_SUCCESS;
    });
    if (found)
        *text = std::move(*found);
    return found.has_value();
}

bool registryFileReadable() { return RegistryStore::instance().fileReadable(); }

LONG registryTransaction(const std::function<LONG()>& body) { return RegistryStore::instance().transaction(body); }

std::size_t registryOpenKeyCount() { return RegistryStore::instance().openHandleCount(); }

} // namespace lyra
