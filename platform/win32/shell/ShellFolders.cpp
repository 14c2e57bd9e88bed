/*
 * Works out per-user folders from environment variables and creates directories, translating POSIX
 * results into Win32 ones. SHGetFolderPath gets a path from xdgFolder, then either checks it or
 * creates it with its parents, and reports through its HRESULT alone. CreateDirectory makes a
 * single level and reports through the last-error code.
 */
#include "platform/win32/shell/ShellFolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string nativePath(LPCSTR path) {
    std::string p(path);
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}

// stat follows symbolic links, so a link to a directory counts as one.
bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The XDG folder: the variable when it holds an absolute path, else the
// fallback under $HOME; empty when neither can be had.
std::string xdgFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/')
        return {};
    std::string folder = home;
    // underHome starts with a slash, so "/home/u/" must lose its own to give "/home/u/.config".
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder + underHome;
}

// Creates every missing folder on the way to path.
bool createFolders(const std::string& path) {
    // The search starts at 1 to skip the root slash. "/home/u/.config" tries "/home", "/home/u",
    // then the whole path, when find answers npos.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string prefix = path.substr(0, slash);
        if (!prefix.empty() && ::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    // mkdir also says EEXIST for a plain file, so the end result is checked.
    return isDirectory(path);
}

} // namespace

HRESULT SHGetFolderPath(HWND, int folder, HANDLE, DWORD, LPSTR path) {
    if (!path)
        return E_INVALIDARG;
    path[0] = 0;
    std::string found;
    // The flags share the argument with the id: 0x801A is CSIDL_APPDATA with CSIDL_FLAG_CREATE.
    switch (folder & ~CSIDL_FLAG_MASK) {
    case CSIDL_LOCAL_APPDATA:
        found = xdgFolder("XDG_DATA_HOME", "/.local/share");
        break;
    case CSIDL_APPDATA:
        found = xdgFolder("XDG_CONFIG_HOME", "/.config");
        break;
    default:
        return E_INVALIDARG;
    }
    while (found.size() > 1 && found.back() == '/')
        found.pop_back();
    // A path of exactly MAX_PATH bytes is refused too, as the terminator needs one more.
    if (found.empty() || found.size() >= MAX_PATH)
        return E_FAIL;
    const bool exists = (folder & CSIDL_FLAG_CREATE) ? createFolders(found) : isDirectory(found);
    if (!exists)
        return E_FAIL;
    std::memcpy(path, found.c_str(), found.size() + 1);
    return S_OK;
}

BOOL CreateDirectory(LPCSTR path, void*) {
    if (!path || !*path) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::string native = nativePath(path);
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    if (::mkdir(native.c_str(), 0777) == 0) {
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    switch (errno) {
    case EEXIST:
        SetLastError(ERROR_ALREADY_EXISTS);
        break;
    // Either a parent is missing or something on the way is not a directory.
    case ENOENT:
    case ENOTDIR:
        SetLastError(ERROR_PATH_NOT_FOUND);
        break;
    case EACCES:
    case EPERM:
    case EROFS:
        SetLastError(ERROR_ACCESS_DENIED);
        break;
    default:
        SetLastError(ERROR_CANTWRITE);
        break;
    }
    return FALSE;
}
