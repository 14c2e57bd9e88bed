#pragma once
// File search and file attributes over the Linux file system.
//
// Paths take "\" and "/" alike as the separator, so paths built the Windows
// way (a folder ending in "\" plus a name) work unchanged.
//
// Linux files carry no attribute word, so one is derived from each entry:
//   directory                              FILE_ATTRIBUTE_DIRECTORY (0x10)
//   regular file                           FILE_ATTRIBUTE_ARCHIVE   (0x20)
//   anything else (device, socket, pipe)   FILE_ATTRIBUTE_SYSTEM    (0x04)
// plus FILE_ATTRIBUTE_HIDDEN (0x02) for a name starting with "." (other
// than "." and ".." themselves) and FILE_ATTRIBUTE_READONLY (0x01) when the
// owner has no write permission. Symbolic links count as what they point to;
// a dangling link is not listed. So a plain folder is exactly 0x10 and a plain
// file exactly 0x20, as on Windows.

#include <string>

#include "platform/win32/WinError.h"

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x1;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x2;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x4;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x100;
constexpr DWORD FILE_ATTRIBUTE_COMPRESSED = 0x800;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

#ifndef INVALID_HANDLE_VALUE
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))
#endif

struct WIN32_FIND_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH]; // UTF-8
    CHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATA = WIN32_FIND_DATA*;

// pattern: a folder path, a separator and a name pattern in which "*" stands
// for any run of characters and "?" for one; letters match without regard to
// ASCII case, and a pattern ending in ".*" also matches names without a dot.
// The entries of the folder, "." and ".." included, are visited in name order.
// No match: INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND; a folder that
// cannot be read: INVALID_HANDLE_VALUE with ERROR_PATH_NOT_FOUND.
HANDLE FindFirstFile(LPCSTR pattern, LPWIN32_FIND_DATA data);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
BOOL FindNextFile(HANDLE find, LPWIN32_FIND_DATA data);
BOOL FindClose(HANDLE find);

// The attribute word of a file or folder, INVALID_FILE_ATTRIBUTES when it does
// not exist.
DWORD GetFileAttributes(LPCSTR path);

namespace lyra {

// The path with every "\" turned into "/".
std::string nativePath(const char* path);
// Whether name matches a FindFirstFile name pattern.
bool matchesFilePattern(const char* pattern, const char* name);

} // namespace lyra
