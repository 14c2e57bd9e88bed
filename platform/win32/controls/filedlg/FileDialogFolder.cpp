// What the file dialogs list, and paths.

#include <algorithm>
#include <cstring>

#include "platform/win32/controls/filedlg/FileDialog.h"
#include "platform/win32/file/FileSearch.h"

namespace lyra {

// Turns a filter string into patterns, keeps paths in one "/" form, and lists the folders and
// files the dialog shows. Both listings go through entries, which joins folder and pattern with
// joinPath and lets a callback choose by attributes. The parser never returns an empty list, so
// callers may take front() or index 0 unchecked. "Charts\0*.CHD; *.TXT\0\0" gives one filter with
// "*.CHD" and "*.TXT"; a description without a pattern string is dropped.
std::vector<FileFilter> parseFileFilter(LPCSTR filter) {
    std::vector<FileFilter> out;
    // Pairs of strings, each ended by '\0', the list ended by an empty one.
    for (const char* p = filter; p && *p;) {
        FileFilter f;
        f.description = p;
        p += std::strlen(p) + 1;
        if (!*p)
            break;
        std::string patterns = p;
        p += std::strlen(p) + 1;
        std::size_t start = 0;
        while (start <= patterns.size()) {
            const std::size_t end = std::min(patterns.find(';', start), patterns.size());
            std::string one = patterns.substr(start, end - start);
            // For a piece of blanks only, find_first_not_of gives npos, so the erase empties it
            // and it is skipped.
            one.erase(0, one.find_first_not_of(' '));
            if (!one.empty())
                f.patterns.push_back(one);
            start = end + 1;
        }
        out.push_back(std::move(f));
    }
    if (out.empty())
        out.push_back(FileFilter{"*.*", {"*.*"}});
    return out;
}

std::string normalPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    std::string out;
    for (char c : path)
        if (c != '/' || out.empty() || out.back() != '/')
            out += c;
    // Stopping at one character keeps the root "/" from becoming empty.
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

// Expects the form normalPath gives: "/a/b" yields "/a", while "/a" and a bare "a" both yield "/".
std::string parentFolder(const std::string& folder) {
    const std::size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return folder.substr(0, slash);
}

// A name starting with a slash replaces the folder, and an empty name gives the folder itself.
// Only a name that is exactly ".." goes up; "../x" is merely appended.
std::string joinPath(const std::string& folder, const std::string& name) {
    const std::string n = normalPath(name);
    if (!n.empty() && n.front() == '/')
        return n;
    if (n == "..")
        return parentFolder(folder);
    return normalPath(folder + "/" + n);
}

bool isFolder(const std::string& path) {
    const DWORD a = GetFileAttributes(path.c_str());
    // INVALID_FILE_ATTRIBUTES has the directory bit set too, so it must be ruled out first.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool isFile(const std::string& path) {
    const DWORD a = GetFileAttributes(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool hasWildcard(const std::string& name) { return name.find_first_of("*?") != std::string::npos; }

namespace {

template <class Keep>
std::vector<std::string> entries(const std::string& folder, const std::string& pattern, Keep keep) {
    std::vector<std::string> out;
    WIN32_FIND_DATA data{};
    HANDLE find = FindFirstFile(joinPath(folder, pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return out;
    // FindFirstFile has already delivered the first entry, hence the test at the end.
    do {
        const std::string name = data.cFileName;
        if (name != "." && name != ".." && !(data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) &&
            keep(data.dwFileAttributes))
            out.push_back(name);
    } while (FindNextFile(find, &data));
    FindClose(find);
    return out;
}

} // namespace

std::vector<std::string> listFolders(const std::string& folder) {
    std::vector<std::string> out = entries(folder, "*", [](DWORD a) { return (a & FILE_ATTRIBUTE_DIRECTORY) != 0; });
    std::sort(out.begin(), out.end());
    // Added after the sort, since a name such as "!x" would sort ahead of "..".
    if (folder != "/")
        out.insert(out.begin(), "..");
    return out;
}

std::vector<std::string> listFiles(const std::string& folder, const std::vector<std::string>& patterns) {
    std::vector<std::string> out;
    // A file that matches several patterns is listed once.
    for (const std::string& p : patterns)
        for (std::string& name : entries(folder, p, [](DWORD a) { return !(a & FILE_ATTRIBUTE_DIRECTORY); }))
            if (std::find(out.begin(), out.end(), name) == out.end())
                out.push_back(std::move(name));
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace lyra
