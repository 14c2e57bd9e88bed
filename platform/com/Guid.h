#pragma once
// GUIDs as COM lays them out, with their registry text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (braces, upper-case hex).

#include <compare>
#include <cstring>
#include <string>

#include "platform/com/OleString.h"
#include "platform/win32/WinError.h"

#if !defined(_WIN32)
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];

    friend constexpr bool operator==(const GUID& a, const GUID& b) {
        if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
            return false;
        for (int i = 0; i < 8; ++i)
            if (a.Data4[i] != b.Data4[i])
                return false;
        return true;
    }
};
static_assert(sizeof(GUID) == 16);

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using LPCLSID = CLSID*;

constexpr GUID GUID_NULL{};

inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }
inline bool IsEqualIID(REFIID a, REFIID b) { return a == b; }
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) { return a == b; }
#endif

namespace lyra {

namespace detail {
constexpr int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
constexpr unsigned long long hexField(const char* s, int digits) {
    unsigned long long v = 0;
    for (int i = 0; i < digits; ++i) {
        const int d = hexDigit(s[i]);
        if (d < 0)
            throw "GUID text holds a character that is not a hex digit";
        v = v * 16 + static_cast<unsigned>(d);
    }
    return v;
}
} // namespace detail

// A GUID from its registry text, at compile time, so that identifiers in the
// source read exactly as they are published: guid("{0958ECA8-...}").
consteval GUID guid(const char (&text)[39]) {
    const char* s = text;
    if (s[0] != '{' || s[9] != '-' || s[14] != '-' || s[19] != '-' || s[24] != '-' || s[37] != '}')
        throw "GUID text must look like {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    GUID g{};
    g.Data1 = static_cast<DWORD>(detail::hexField(s + 1, 8));
    g.Data2 = static_cast<WORD>(detail::hexField(s + 10, 4));
    g.Data3 = static_cast<WORD>(detail::hexField(s + 15, 4));
    g.Data4[0] = static_cast<BYTE>(detail::hexField(s + 20, 2));
    g.Data4[1] = static_cast<BYTE>(detail::hexField(s + 22, 2));
    for (int i = 0; i < 6; ++i)
        g.Data4[2 + i] = static_cast<BYTE>(detail::hexField(s + 25 + 2 * i, 2));
    return g;
}

// The registry text of a GUID, in UTF-8.
std::string guidToString(REFGUID g);
// Parses "{...}" (case-insensitive hex); false when the text is not a GUID.
bool guidFromString(const std::string& text, GUID* out);

} // namespace lyra

#if !defined(_WIN32)
// StringFromCLSID: the text form in task memory, which the caller frees with
// CoTaskMemFree.
HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text);
// StringFromGUID2: the text form into a caller buffer; answers the number of
// characters written including the terminator, or 0 when the buffer is short.
int StringFromGUID2(REFGUID g, LPOLESTR buffer, int cchMax);
// CLSIDFromString: E_INVALIDARG (CO_E_CLASSSTRING on Windows) for bad text.
HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid);
HRESULT IIDFromString(LPCOLESTR text, IID* iid);
#endif
