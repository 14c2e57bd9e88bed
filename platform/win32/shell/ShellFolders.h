#pragma once
// The user's special folders, mapped onto the XDG base directories, and the
// directory creation they need. Paths take "\" and "/" alike as the
// separator, so folders built the Windows way work unchanged.

#include "platform/win32/WinError.h"

// ---- special folders (SHGetFolderPath) --------------------------------------------
constexpr int CSIDL_APPDATA = 0x001A;
constexpr int CSIDL_LOCAL_APPDATA = 0x001C; // $XDG_DATA_HOME, else ~/.local/share
constexpr int CSIDL_FLAG_CREATE = 0x8000;   // create the folder when it is missing
constexpr int CSIDL_FLAG_MASK = 0xFF00;

constexpr DWORD SHGFP_TYPE_CURRENT = 0;
constexpr DWORD SHGFP_TYPE_DEFAULT = 1;

// Writes the folder, without a trailing separator, into path (MAX_PATH
// bytes). CSIDL_APPDATA is $XDG_CONFIG_HOME, else ~/.config. A variable that
// is not an absolute path is ignored, as the XDG rules say. Answers S_OK;
// E_FAIL when the folder does not exist (and was not to be created) or
// cannot be made, or its path does not fit; E_INVALIDARG for another folder
// id or a null path.
HRESULT SHGetFolderPath(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);

// ---- directories -------------------------------------------------------------------
// Creates one directory; its parent must exist. FALSE with GetLastError:
// ERROR_ALREADY_EXISTS when the name exists (as a directory or not),
// ERROR_PATH_NOT_FOUND when the parent is missing, ERROR_ACCESS_DENIED.
// The security attributes are not used.
BOOL CreateDirectory(LPCSTR path, void* securityAttributes);
