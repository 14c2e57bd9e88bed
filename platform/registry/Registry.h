#pragma once
// The registry: three hives (HKEY_CLASSES_ROOT, HKEY_LOCAL_MACHINE,
// HKEY_CURRENT_USER) kept in one text file, with the Win32 functions and
// return codes. Key and value names compare without regard to ASCII case and
// keep the case they were first written with. Narrow strings are UTF-8.
//
// Results beyond ERROR_SUCCESS: ERROR_FILE_NOT_FOUND for a missing key or
// value, ERROR_INVALID_HANDLE for a handle that is not open, ERROR_BADKEY for
// a handle whose key was deleted, ERROR_ACCESS_DENIED when the handle was
// opened without the access the call needs, ERROR_MORE_DATA when a buffer is
// too small, ERROR_NO_MORE_ITEMS past the end of an enumeration,
// ERROR_INVALID_PARAMETER for a malformed key path or missing argument, and
// ERROR_CANTWRITE when a change could not be saved (it is then not made).
// The handles are safe to use from several threads.

#include <cstddef>
#include <functional>
#include <string>

#include "platform/win32/WinError.h"

using REGSAM = DWORD;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000000u));
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000001u));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000002u));

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;
constexpr REGSAM MAXIMUM_ALLOWED = 0x02000000;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
// Accepted; volatile keys are saved like the others.
constexpr DWORD REG_OPTION_VOLATILE = 1;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// subKey: key names separated by "\"; null or "" is the key itself. Every
// missing key on the way is created.
LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                    void* security, PHKEY result, LPDWORD disposition);
LONG RegCreateKey(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM access, PHKEY result);
LONG RegOpenKey(HKEY key, LPCSTR subKey, PHKEY result);
LONG RegCloseKey(HKEY key);
// name null or "" is the key's default value. String values (REG_SZ,
// REG_EXPAND_SZ) are kept without their terminator, whether or not size
// counted it, and always read back with one.
LONG RegSetValueEx(HKEY key, LPCSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// *size: the buffer's size in bytes; on return the value's size (for strings
// with the terminator). A null data pointer asks for the size only; a buffer
// too small gives ERROR_MORE_DATA with the size needed and is left unchanged.
LONG RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
// The default value of key\subKey (created when missing), as REG_SZ.
LONG RegSetValue(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD size);
// A key without a default value reads as "".
LONG RegQueryValue(HKEY key, LPCSTR subKey, LPSTR data, PLONG size);
// Sub-keys and values are enumerated in name order without regard to case.
// *nameSize: the buffer's size in characters with the terminator; on success
// the name's length without it. Classes are empty and write times zero.
LONG RegEnumKey(HKEY key, DWORD index, LPSTR name, DWORD nameSize);
LONG RegEnumKeyEx(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPSTR keyClass,
                  LPDWORD classSize, FILETIME* lastWrite);
LONG RegEnumValue(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize, LPDWORD reserved, LPDWORD type, LPBYTE data,
                  LPDWORD dataSize);
// Deletes a key without sub-keys; ERROR_ACCESS_DENIED when it has some or is
// a hive. subKey "" deletes the key of the handle itself.
LONG RegDeleteKey(HKEY key, LPCSTR subKey);
LONG RegDeleteValue(HKEY key, LPCSTR name);

namespace lyra {

// Where the hives live: $LYRA_REGISTRY when set, else the user's data folder.
std::string registryFilePath();
// Points the registry at another file (tests); "" goes back to the default.
void setRegistryFilePath(const std::string& path);
// The whole registry as text, hive by hive, keys and values sorted, in the
// form of the registry file, for people and tests.
std::string registryDump();
// The key named by its full path ("HKEY_LOCAL_MACHINE\Software\...", or
// HKLM, HKCU, HKCR) and everything below it; false when there is no such key.
bool registryDumpKey(const std::string& keyPath, std::string* text);
// How many key handles are open (not counting the hives), so tests can show
// that every opened key is closed.
std::size_t registryOpenKeyCount();
// False when the registry file could not be parsed: the registry then runs
// empty and never writes over that file.
bool registryFileReadable();
// Runs body, which calls the Reg functions on this thread, as one change of
// the registry file: other processes and a kill see the registry as it was
// before or as body left it, never a part. When body answers anything but
// ERROR_SUCCESS its changes are undone. Returns body's answer, or
// ERROR_CANTWRITE when the file could not be written (nothing is changed).
// Other threads wait until body returns.
LONG registryTransaction(const std::function<LONG()>& body);

} // namespace lyra
