/*
 * Creates a folder chain below a shell folder, one level at a time because CreateDirectory makes
 * only the last component, and leaves its path ending in a backslash.
 */
#include "framework/accel/AppDataPath.h"

#include "platform/win32/shell/ShellFolders.h"

BOOL MakeAppDataPath(CString& path, LPCSTR subPath, int folder) {
    if (!subPath || !*subPath)
        return FALSE;
    char base[MAX_PATH] = {};
    if (FAILED(SHGetFolderPath(nullptr, folder | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, base)))
        return FALSE;
    path = base;
    path += '\\';
    const CString components(subPath);
    // For "A\B" the passes take start 0 and 2; then start 4 exceeds the length 3 and ends the
    // loop.
    for (int start = 0; start <= components.GetLength();) {
        int end = components.Find('\\', start);
        if (end < 0)
            end = components.GetLength();
        if (end == start) { // "a\\b" or a trailing "\" adds no folder
            start = end + 1;
            continue;
        }
        path += components.Mid(start, end - start);
        if (!CreateDirectory(path, nullptr) && GetLastError() != static_cast<DWORD>(ERROR_ALREADY_EXISTS))
            return FALSE;
        path += '\\';
        start = end + 1;
    }
    return TRUE;
}
