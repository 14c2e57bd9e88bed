/*
 * Converts GUIDs to and from their 38-character registry text. guidToString and guidFromString do
 * the work on UTF-8, and the COM functions below wrap them for UTF-16 callers, adding null checks
 * and error codes.
 */
#include "platform/com/Guid.h"

#include <cstdio>

#include "platform/com/TaskMemory.h"
#include "platform/win32/ExceptionBarrier.h"

namespace lyra {

std::string guidToString(REFGUID g) {
    // 32 hex digits, four dashes and two braces make 38 characters, plus the terminator.
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3],
                  g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

bool guidFromString(const std::string& text, GUID* out) {
    // The exact length is checked first, so every fixed index used below lies inside the text.
    if (text.size() != 38 || text[0] != '{' || text[37] != '}')
        return false;
    static constexpr int dashes[] = {9, 14, 19, 24};
    for (int d : dashes)
        if (text[d] != '-')
            return false;
    // Reads a run of hex digits, most significant first: "00C0" gives 192. It fails at the first
    // character that is not a hex digit.
    auto field = [&](int at, int digits, unsigned long long* v) {
        *v = 0;
        for (int i = 0; i < digits; ++i) {
            const int h = detail::hexDigit(text[at + i]);
            if (h < 0)
                return false;
            *v = *v * 16 + static_cast<unsigned>(h);
        }
        return true;
    };
    // Fields are gathered in a local, so the caller's GUID stays unchanged when a later field
    // turns out to be bad.
    GUID g{};
    unsigned long long v = 0;
    if (!field(1, 8, &v))
        return false;
    g.Data1 = static_cast<DWORD>(v);
    if (!field(10, 4, &v))
        return false;
    g.Data2 = static_cast<WORD>(v);
    if (!field(15, 4, &v))
        return false;
    g.Data3 = static_cast<WORD>(v);
    for (int i = 0; i < 2; ++i) {
        if (!field(20 + 2 * i, 2, &v))
            return false;
        g.Data4[i] = static_cast<BYTE>(v);
    }
    // The last six bytes follow the dash at 24 and start at offsets 25, 27 and so on up to 35,
    // just before the closing brace at 37.
    for (int i = 0; i < 6; ++i) {
        if (!field(25 + 2 * i, 2, &v))
            return false;
        g.Data4[2 + i] = static_cast<BYTE>(v);
    }
    // A null out is allowed; the call then only checks the text.
    if (out)
        *out = g;
    return true;
}

} // namespace lyra

HRESULT StringFromCLSID(REFCLSID clsid, LPOLESTR* text) {
    return lyra::guardHresult([&]() -> HRESULT {
        if (!text)
            return E_POINTER;
        *text = lyra::taskStringFromUtf8(lyra::guidToString(clsid));
        return *text ? S_OK : E_OUTOFMEMORY;
    });
}

int StringFromGUID2(REFGUID g, LPOLESTR buffer, int cchMax) {
    return lyra::guardResult(0, [&] {
        const std::u16string text = lyra::utf8ToUtf16(lyra::guidToString(g));
        // cchMax must be at least 39, for 38 characters and the terminator. A shorter buffer is
        // left untouched.
        if (!buffer || cchMax < static_cast<int>(text.size()) + 1)
            return 0;
        std::copy(text.begin(), text.end(), buffer);
        buffer[text.size()] = 0;
        return static_cast<int>(text.size()) + 1;
    });
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
    return lyra::guardHresult([&]() -> HRESULT {
        if (!text || !clsid)
            return E_INVALIDARG;
        return lyra::guidFromString(lyra::oleToUtf8(text), clsid) ? S_OK : E_INVALIDARG;
    });
}

HRESULT IIDFromString(LPCOLESTR text, IID* iid) { return CLSIDFromString(text, iid); }
