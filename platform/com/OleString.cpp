/*
 * Converts between UTF-8 and UTF-16 and builds OLE strings in task memory. Malformed input does
 * not make a conversion fail: each bad byte or lone surrogate becomes U+FFFD and decoding goes on
 * after it.
 */
#include "platform/com/OleString.h"

#include <cstring>

#include "platform/com/TaskMemory.h"

namespace lyra {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Expects a code point up to 0x10FFFF that is not a surrogate, which utf16ToUtf8 ensures. U+20AC,
// for example, becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
} // namespace

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: one to three bytes give one UTF-16 unit, and four bytes give two.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        char32_t c = kReplacement;
        std::size_t len = 1;
        if (b < 0x80) {
            c = b;
        } else {
            int extra = 0;
            char32_t min = 0;
            if ((b & 0xE0) == 0xC0) {
                extra = 1, c = b & 0x1F, min = 0x80;
            } else if ((b & 0xF0) == 0xE0) {
                extra = 2, c = b & 0x0F, min = 0x800;
            } else if ((b & 0xF8) == 0xF0) {
                extra = 3, c = b & 0x07, min = 0x10000;
            }
            // A stray continuation byte or an invalid lead leaves extra at 0 and is refused, as is
            // a sequence cut off by the end of the text.
            bool ok = extra > 0 && i + static_cast<std::size_t>(extra) < n;
            for (int k = 1; ok && k <= extra; ++k) {
                if ((s[i + k] & 0xC0) != 0x80)
                    ok = false;
                else
                    c = (c << 6) | (s[i + k] & 0x3F);
            }
            // Refuses overlong forms, values past Unicode's range and encoded surrogates. C0 80
            // would decode to 0, below the minimum of 0x80, so it yields two replacements, one for
            // each byte.
            if (ok && (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
                ok = false;
            if (ok)
                len = 1 + extra;
            else
                c = kReplacement;
        }
        if (c >= 0x10000) {
            // Splits the value into a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving D83D
            // and DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        // After an error len is still 1, so a valid character right behind a broken lead byte is
        // not lost.
        i += len;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate counts only with a low one right after it; the pair is then consumed
        // together by the extra increment.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

// Counts UTF-16 units, not characters, and takes null as an empty string.
std::size_t oleLength(LPCOLESTR text) {
    std::size_t n = 0;
    if (text)
        while (text[n])
            ++n;
    return n;
}

LPOLESTR taskStringFromUtf16(std::u16string_view text) {
    // The extra unit is for the terminator. The caller owns the block and frees it with
    // CoTaskMemFree.
    auto* p = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
    if (!p)
        return nullptr;
    std::memcpy(p, text.data(), text.size() * sizeof(OLECHAR));
    p[text.size()] = 0;
    return p;
}

LPOLESTR taskStringFromUtf8(std::string_view text) { return taskStringFromUtf16(utf8ToUtf16(text)); }

std::string oleToUtf8(LPCOLESTR text) { return text ? utf16ToUtf8(std::u16string_view(text, oleLength(text))) : ""; }

} // namespace lyra
