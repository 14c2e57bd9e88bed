#include "platform/com/storage/CompoundFileFormat.h"

namespace lyra::cfb {

bool isValidElementName(std::u16string_view name) {
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    for (char16_t c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'!' || c == 0)
            return false;
    return true;
}

char16_t upperCase(char16_t c) {
    if (c >= u'a' && c <= u'z')
        return static_cast<char16_t>(c - 0x20);
    if (c < 0x80)
        return c;
    // Latin-1: à..þ except ÷; ÿ and µ map outside the block.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 0x20);
    if (c == 0xFF)
        return 0x178;
    if (c == 0xB5)
        return 0x39C;
    // Latin Extended-A: pairs of upper (even) and lower (odd) letters, with
    // the runs that pair odd with even and the dotless i aside.
    if (c == 0x131)
        return u'I';
    if (c == 0x17F)
        return u'S';
    if (c >= 0x100 && c <= 0x137)
        return static_cast<char16_t>(c & ~1u);
    if (c >= 0x139 && c <= 0x148)
        return (c & 1) ? c : static_cast<char16_t>(c - 1);
    if (c >= 0x14A && c <= 0x177)
        return static_cast<char16_t>(c & ~1u);
    if (c == 0x17A || c == 0x17C || c == 0x17E)
        return static_cast<char16_t>(c - 1);
    // Greek: α..ω less final sigma, and the accented vowels.
    if (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2)
        return static_cast<char16_t>(c - 0x20);
    if (c == 0x3C2)
        return 0x3A3;
    if (c == 0x3AC)
        return 0x386;
    if (c >= 0x3AD && c <= 0x3AF)
        return static_cast<char16_t>(c - 0x25);
    if (c == 0x3CC)
        return 0x38C;
    if (c == 0x3CD || c == 0x3CE)
        return static_cast<char16_t>(c - 0x3F);
    // Cyrillic: а..я and ѐ..џ.
    if (c >= 0x430 && c <= 0x44F)
        return static_cast<char16_t>(c - 0x20);
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<char16_t>(c - 0x50);
    // Full-width Latin letters.
    if (c >= 0xFF41 && c <= 0xFF5A)
        return static_cast<char16_t>(c - 0x20);
    return c;
}

int compareNames(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char16_t x = upperCase(a[i]);
        const char16_t y = upperCase(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace lyra::cfb
