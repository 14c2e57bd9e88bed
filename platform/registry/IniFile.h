#pragma once
// Initialization files ("[section]" and "key=value" lines) with the Win32
// profile functions. Sections and keys compare without regard to ASCII case;
// see IniDocument.h for how lines are read. The file name is used as given,
// relative to the working folder when it has no folder; "\" separates folders
// as well as "/".
//
// Each file read is kept in memory between calls and read again only when it
// changed on disk, so a run of writes costs one file write each. Every write
// leaves the complete file on disk: it is written to a temporary file beside
// it and renamed over it, under an flock on the file's folder, after reading
// the file again if another process changed it.

#include "platform/win32/WinError.h"

// Copies the key's value, or the default (null: "", trailing blanks removed)
// when the section or key is missing, truncated to size - 1 characters and
// terminated; returns the number of characters copied. A null key copies
// the section's key names, a null section the section names, each
// terminated and the list ended by a second terminator; a list that does
// not fit is cut and ends in two terminators, and size - 2 is returned.
#if !defined(_WIN32)
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                              LPCSTR fileName);

// The value read as a decimal number (leading sign, digits up to the first
// other character, 0 without digits, negative numbers as their UINT bits), or
// the default when the key is missing.
UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);

// Sets the key to the value: its line is replaced in place, a new key goes
// after the last key of its section, a new section at the end of the file. A
// null value deletes the key, a null key the whole section. Names and values
// that would change the file's lines (line breaks, "=" or a leading "[" or
// ";" in a key, "]" in a section) are refused with ERROR_INVALID_PARAMETER.
// FALSE with GetLastError when the file cannot be written.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);
#endif

namespace lyra {

// Forgets every file kept in memory (tests).
#if defined(_WIN32)
// The system reads a private profile afresh on every call: nothing to drop.
inline void clearIniFileCache() {}
#else
void clearIniFileCache();
#endif

} // namespace lyra
