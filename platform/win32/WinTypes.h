#pragma once
// The Win32 base types, handles and small records the stand-in and the
// plug-ins use. Integer widths are those of Win32: DWORD and LONG are 32 bits
// everywhere; pointer-sized types (WPARAM, LPARAM, handles) follow the build.

#if defined(_WIN32)
// Built for Windows, the system's own definitions are the reference; code
// above the platform assumes no more of a type than they promise.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else

#include <cstddef>
#include <cstdint>

// Calling conventions and declaration decorations have no meaning here.
#define WINAPI
#define CALLBACK
#define APIENTRY
#define STDAPICALLTYPE
#define STDMETHODCALLTYPE

// ---- integers ---------------------------------------------------------------
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using ULONG = std::uint32_t;
using USHORT = std::uint16_t;
using INT = std::int32_t;
using LONG = std::int32_t;
using SHORT = std::int16_t;
using BOOL = std::int32_t;
using BOOLEAN = std::uint8_t;
using CHAR = char;
using WCHAR = char16_t;
using TCHAR = char;
using INT64 = std::int64_t;
using UINT64 = std::uint64_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using DWORD_PTR = std::uintptr_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;
using ULONG_PTR = std::uintptr_t;
using SIZE_T = std::size_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using COLORREF = DWORD;
using LCID = DWORD;
using LANGID = WORD;

using LPVOID = void*;
using LPCVOID = const void*;
using PVOID = void*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;
using LPLONG = LONG*;
using PLONG = LONG*;
using LPBOOL = BOOL*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPTSTR = char*;
using LPCTSTR = const char*;
using LPWSTR = char16_t*;
using LPCWSTR = const char16_t*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

#ifndef MAX_PATH
#define MAX_PATH 260
#endif

// ---- handles ----------------------------------------------------------------
// Each handle kind is a distinct pointer type, as with Win32's STRICT mode, so
// that handles of different kinds cannot be mixed by mistake.
#define LYRA_DECLARE_HANDLE(name)                                                                                      \
    struct name##__;                                                                                                   \
    using name = name##__*

using HANDLE = void*;
LYRA_DECLARE_HANDLE(HINSTANCE);
using HMODULE = HINSTANCE;
LYRA_DECLARE_HANDLE(HKEY);
LYRA_DECLARE_HANDLE(HWND);
LYRA_DECLARE_HANDLE(HMENU);
LYRA_DECLARE_HANDLE(HACCEL);
LYRA_DECLARE_HANDLE(HDC);
LYRA_DECLARE_HANDLE(HHOOK);
LYRA_DECLARE_HANDLE(HICON);
LYRA_DECLARE_HANDLE(HRSRC);
LYRA_DECLARE_HANDLE(HIMAGELIST);
LYRA_DECLARE_HANDLE(HBRUSH);
LYRA_DECLARE_HANDLE(HPEN);
LYRA_DECLARE_HANDLE(HFONT);
LYRA_DECLARE_HANDLE(HBITMAP);
LYRA_DECLARE_HANDLE(HRGN);
using HCURSOR = HICON;
// Any GDI object, as SelectObject and DeleteObject take it.
using HGDIOBJ = void*;
using HGLOBAL = HANDLE;
using HLOCAL = HANDLE;
using PHKEY = HKEY*;

// ---- word and byte packing --------------------------------------------------
constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
constexpr LONG MAKELONG(WORD lo, WORD hi) {
    return static_cast<LONG>(static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16));
}
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return static_cast<WORD>(lo | (hi << 8)); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(lo, hi))); }
constexpr int GET_X_LPARAM(LPARAM lp) { return static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp))); }
constexpr int GET_Y_LPARAM(LPARAM lp) { return static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lp))); }

// ---- resource names: a string, or a 16-bit number in a pointer -------------
#define MAKEINTRESOURCE(i) (reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(static_cast<WORD>(i))))
inline bool IS_INTRESOURCE(LPCSTR name) { return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0; }

// ---- geometry ---------------------------------------------------------------
struct POINT {
    LONG x;
    LONG y;
};
struct SIZE {
    LONG cx;
    LONG cy;
};
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
using LPPOINT = POINT*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPSIZE = SIZE*;

// ---- large integers as COM passes them ----------------------------------------
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};
union ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
};

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

#endif
