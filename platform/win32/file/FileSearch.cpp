/*
 * Offers the Win32 file search and attribute calls on top of opendir, readdir and stat.
 * FindFirstFile splits the path into folder and name pattern, collects and sorts all matching
 * entries at once, and registers the list under a handle; FindNextFile steps through it and
 * FindClose drops it. A search is therefore a snapshot, and files created or deleted later do not
 * alter it. One mutex guards both the table of searches and the position within each.
 */
#include "platform/win32/file/FileSearch.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct FoundEntry {
    std::string name;
    DWORD attributes;
    std::uint64_t size;
    std::int64_t modified; // seconds since 1970
};

// An open search: the matching entries, taken when the search starts.
struct Search {
    std::vector<FoundEntry> entries;
    // Index of the entry FindNextFile hands out next; FindFirstFile delivers entry 0 itself and
    // sets this to 1.
    std::size_t next = 0;
};

// Open searches by handle, so a stale or foreign handle is refused rather
// than followed.
std::mutex g_searchesMutex;
std::map<HANDLE, std::unique_ptr<Search>> g_searches;

// Only A to Z are folded, without the locale, so the bytes of UTF-8 letters compare exactly.
char foldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool matchFrom(const char* p, const char* n) {
    // Iterative wildcard match with one back-tracking point per "*".
    const char* star = nullptr;
    const char* afterStar = nullptr;
    while (*n) {
        if (*p == '*') {
            star = p++;
            afterStar = n;
        } else if (*p == '?' || (*p && foldAscii(*p) == foldAscii(*n))) {
            ++p;
            ++n;
        } else if (star) {
            // The last "*" takes one more character and the rest is tried again. With "*.txt" on
            // "a.b.txt" the first dot matches, "t" fails against "b", and the retries move on
            // until the second dot fits. Earlier stars need no retry: a later one can absorb
            // whatever they would have.
            p = star + 1;
            n = ++afterStar;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which may stand for nothing, can be left over: "ab*"
    // matches "ab", "ab?" does not.
    while (*p == '*')
        ++p;
    return *p == 0;
}

// The name is passed apart from the path because the hidden attribute depends on it alone. out is
// untouched when stat fails.
bool attributesOf(const std::string& path, const std::string& name, FoundEntry& out) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return false;
    DWORD attributes = S_ISDIR(st.st_mode)   ? FILE_ATTRIBUTE_DIRECTORY
                       : S_ISREG(st.st_mode) ? FILE_ATTRIBUTE_ARCHIVE
                                             : FILE_ATTRIBUTE_SYSTEM;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        attributes |= FILE_ATTRIBUTE_HIDDEN;
    if ((st.st_mode & S_IWUSR) == 0)
        attributes |= FILE_ATTRIBUTE_READONLY;
    out.name = name;
    out.attributes = attributes;
    out.size = S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    out.modified = st.st_mtime;
    return true;
}

// Seconds since 1970 as a FILETIME: 100-nanosecond steps since 1601.
FILETIME fileTimeOf(std::int64_t seconds) {
    // 11644473600 is the number of seconds from 1601 to 1970. Second 0 gives 116444736000000000
    // ticks, split into high 0x019DB1DE and low 0xD53E8000.
    const std::uint64_t ticks = static_cast<std::uint64_t>(seconds + 11644473600LL) * 10000000ULL;
    return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
}

void fill(const FoundEntry& e, LPWIN32_FIND_DATA data) {
    std::memset(data, 0, sizeof *data);
    data->dwFileAttributes = e.attributes;
    // The modification time is the one time kept, so it stands in for creation and last access
    // too.
    data->ftCreationTime = data->ftLastAccessTime = data->ftLastWriteTime = fileTimeOf(e.modified);
    data->nFileSizeHigh = static_cast<DWORD>(e.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(e.size & 0xFFFFFFFF);
    // A longer name is cut to fit; the memset above already supplied the terminating zero.
    const std::size_t n = std::min(e.name.size(), sizeof data->cFileName - 1);
    std::memcpy(data->cFileName, e.name.data(), n);
}

} // namespace

namespace lyra {

std::string nativePath(const char* path) {
    std::string p = path ? path : "";
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

bool matchesFilePattern(const char* pattern, const char* name) {
    if (!pattern || !name)
        return false;
    if (matchFrom(pattern, name))
        return true;
    // "name.*" also matches "name": the empty extension.
    const std::size_t len = std::strlen(pattern);
    // "*.*" is tried again as "*", so it finds "Makefile". A name with a dot has had its chance
    // above.
    if (len >= 2 && pattern[len - 2] == '.' && pattern[len - 1] == '*' && !std::strchr(name, '.'))
        return matchFrom(std::string(pattern, len - 2).c_str(), name);
    return false;
}

} // namespace lyra

HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data) {
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const std::string path = lyra::nativePath(pattern);
    const std::size_t slash = path.rfind('/');
    // "\data\*.txt" gives folder "/data" and pattern "*.txt"; "*.txt" alone searches "."; "/x*"
    // searches the root, where cutting at the slash would leave an empty folder.
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string namePattern = slash == std::string::npos ? path : path.substr(slash + 1);
    if (namePattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_unique<Search>();
    while (const dirent* d = readdir(dir)) {
        if (!lyra::matchesFilePattern(namePattern.c_str(), d->d_name))
            continue;
        FoundEntry e;
        // An entry that stat cannot reach, such as one deleted since readdir, is left out without
        // failing the search.
        if (attributesOf(folder + "/" + d->d_name, d->d_name, e))
            search->entries.push_back(std::move(e));
    }
    closedir(dir);
    if (search->entries.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // readdir promises no order. Names compare by byte, so "B" comes before "a".
    std::sort(search->entries.begin(), search->entries.end(),
              [](const FoundEntry& a, const FoundEntry& b) { return a.name < b.name; });

    fill(search->entries[0], data);
    search->next = 1;
    // The address of the Search is its handle. It is read before the move empties the pointer, and
    // stays the same once the table owns the object.
    HANDLE handle = search.get();
    std::lock_guard lock(g_searchesMutex);
    g_searches.emplace(handle, std::move(search));
    return handle;
}

// The handle is looked up as a plain value before anything is followed. Null data reports
// ERROR_INVALID_HANDLE as well. The lock is held through fill(), so a FindClose on another thread
// cannot free the entry being copied.
BOOL FindNextFile(HANDLE find, LPWIN32_FIND_DATA data) {
    std::lock_guard lock(g_searchesMutex);
    const auto it = g_searches.find(find);
    if (it == g_searches.end() || !data) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Search& s = *it->second;
    if (s.next >= s.entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    fill(s.entries[s.next++], data);
    return TRUE;
}

BOOL FindClose(HANDLE find) {
    std::lock_guard lock(g_searchesMutex);
    if (g_searches.erase(find) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFileAttributes(LPCSTR path) {
    std::string p = lyra::nativePath(path);
    // "folder\" must become "folder", or the name after the last slash would be empty and the
    // hidden test would miss. The root "/" is kept whole.
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const std::size_t slash = p.rfind('/');
    FoundEntry e;
    if (p.empty() || !attributesOf(p, slash == std::string::npos ? p : p.substr(slash + 1), e)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    return e.attributes;
}
