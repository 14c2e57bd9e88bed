#include "platform/registry/IniFile.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <new>
#include <string>

#include "platform/registry/FileVersion.h"
#include "platform/registry/IniDocument.h"
#include "platform/win32/file/FileSearch.h"

namespace {

using lyra::FileVersion;
using lyra::IniDocument;

// A few files at a time are in use; beyond that the least recently used
// one is dropped.
constexpr std::size_t kCachedFiles = 16;

struct CachedFile {
    IniDocument document;
    FileVersion version;
    unsigned long long lastUse = 0;
};

struct IniCache {
    std::mutex mutex;
    std::map<std::string, CachedFile> files;
    unsigned long long useCounter = 0;
};

// Never destroyed, so that static objects of unloading plug-ins can still
// write their files while the process exits.
IniCache& cache() {
    alignas(IniCache) static unsigned char storage[sizeof(IniCache)];
    static IniCache* const instance = ::new (storage) IniCache();
    return *instance;
}

// The file's document, read again when the file changed on disk. A file
// that does not exist or cannot be read is an empty document.
CachedFile& cachedFile(const std::string& path) {
    auto& files = cache().files;
    const FileVersion now = FileVersion::ofPath(path);
    auto it = files.find(path);
    if (it == files.end() || !(it->second.version == now)) {
        if (it == files.end() && files.size() >= kCachedFiles) {
            auto oldest = files.begin();
            for (auto i = files.begin(); i != files.end(); ++i)
                if (i->second.lastUse < oldest->second.lastUse)
                    oldest = i;
            files.erase(oldest);
        }
        CachedFile fresh;
        std::string text;
        if (lyra::readWholeFile(path, &text, &fresh.version))
            fresh.document = IniDocument::parse(text);
        else
            fresh.version = now;
        it = files.insert_or_assign(path, std::move(fresh)).first;
    }
    it->second.lastUse = ++cache().useCounter;
    return it->second;
}

DWORD errorFromErrno(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    default:
        return ERROR_WRITE_FAULT;
    }
}

DWORD copyText(std::string_view text, LPSTR buffer, DWORD size) {
    const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<DWORD>(n);
}

DWORD copyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
    if (size < 2) {
        buffer[0] = 0;
        return 0;
    }
    std::size_t at = 0;
    for (const std::string& name : names) {
        // Room for the name, its terminator and the list's terminator.
        if (at + name.size() + 2 > size) {
            if (at < size - 2)
                std::memcpy(buffer + at, name.data(), size - 2 - at);
            buffer[size - 2] = 0;
            buffer[size - 1] = 0;
            return size - 2;
        }
        std::memcpy(buffer + at, name.data(), name.size());
        at += name.size();
        buffer[at++] = 0;
    }
    buffer[at] = 0;
    return static_cast<DWORD>(at);
}

bool hasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool validSection(std::string_view s) { return !hasLineBreak(s) && s.find(']') == std::string_view::npos; }

bool validKey(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    return first != std::string_view::npos && s[first] != '[' && s[first] != ';' && !hasLineBreak(s) &&
           s.find('=') == std::string_view::npos;
}

// Writers of the files of one folder, in this process and in others, take
// turns: each holds an flock on the folder while it reads the file if it
// changed and writes it back.
lyra::FileLock lockFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    return lyra::FileLock(folder.empty() ? std::string(".") : folder, lyra::FileLock::Target::Folder);
}

} // namespace

DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName) {
    if (!buffer || size == 0 || !fileName)
        return 0;
    std::lock_guard lock(cache().mutex);
    const IniDocument& doc = cachedFile(lyra::nativePath(fileName)).document;
    if (!section)
        return copyList(doc.sectionNames(), buffer, size);
    if (!key)
        return copyList(doc.keyNames(section), buffer, size);
    if (const auto value = doc.value(section, key))
        return copyText(*value, buffer, size);
    std::string_view fallback = defaultValue ? defaultValue : "";
    while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t'))
        fallback.remove_suffix(1);
    return copyText(fallback, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    if (!section || !key || !fileName)
        return static_cast<UINT>(defaultValue);
    std::optional<std::string> value;
    {
        std::lock_guard lock(cache().mutex);
        value = cachedFile(lyra::nativePath(fileName)).document.value(section, key);
    }
    // An empty value counts as missing, as on the system; a value that is
    // not a number reads as 0.
    if (!value || value->empty())
        return static_cast<UINT>(defaultValue);
    std::string_view s = *value;
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    UINT n = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        n = n * 10 + static_cast<UINT>(c - '0');
    }
    return negative ? 0u - n : n;
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (!fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Nothing is held back, so there is nothing to flush.
    if (!section && !key && !value)
        return TRUE;
    if (!section || !validSection(section) || (key && !validKey(key)) || (value && hasLineBreak(value))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string path = lyra::nativePath(fileName);
    std::lock_guard lock(cache().mutex);
    // A folder that cannot be locked cannot be written either; the write
    // below then reports why.
    const lyra::FileLock folderLock = lockFolderOf(path);
    CachedFile& file = cachedFile(path);
    const bool changed = !key     ? file.document.removeSection(section)
                         : !value ? file.document.removeKey(section, key)
                                  : file.document.setValue(section, key, value);
    if (!changed)
        return TRUE;
    FileVersion written;
    if (!lyra::writeFileReplacing(path, file.document.text(), file.version, &written)) {
        const DWORD error = errorFromErrno(errno);
        cache().files.erase(path);
        SetLastError(error);
        return FALSE;
    }
    file.version = written;
    return TRUE;
}

namespace lyra {

void clearIniFileCache() {
    std::lock_guard lock(cache().mutex);
    cache().files.clear();
}

} // namespace lyra
