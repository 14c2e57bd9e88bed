#pragma once
// OLE strings are UTF-16 (char16_t); the stand-in's narrow strings are UTF-8.

#include <string>
#include <string_view>

#include "platform/win32/WinTypes.h"

#if defined(_WIN32)
#include <objbase.h>
#else
using OLECHAR = char16_t;
using LPOLESTR = OLECHAR*;
using LPCOLESTR = const OLECHAR*;
using BSTR = OLECHAR*;
#endif

namespace lyra {

// Invalid UTF-8 sequences become U+FFFD; they are never dropped silently.
std::u16string utf8ToUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);
// The length of a zero-terminated OLE string; 0 for null.
std::size_t oleLength(LPCOLESTR text);
// A zero-terminated copy in task memory (CoTaskMemAlloc), or null when the
// allocation fails. The receiver frees it with CoTaskMemFree.
LPOLESTR taskStringFromUtf8(std::string_view text);
LPOLESTR taskStringFromUtf16(std::u16string_view text);
// UTF-8 of an OLE string; "" for null.
std::string oleToUtf8(LPCOLESTR text);

} // namespace lyra
