/*
 * Helpers without state of their own: one loads the system menu font, two read key characters out
 * of UTF-8 text through the same decoder, and one computes a drop-down's rectangle from
 * measurements the caller supplies. Text that can't be decoded yields 0, which callers read as no
 * character.
 */
#include "framework/menubar/MenuMetrics.h"

#include "platform/win32/WinSystem.h"

namespace lyra {

void CreateMenuFont(CFont& font) {
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    font.DeleteObject();
    font.CreateFontIndirect(&metrics.lfMenuFont);
}

namespace {

// The code point at s (UTF-8), 0 for a broken sequence or one beyond 16 bits.
unsigned decode(const unsigned char* s) {
    // Each continuation byte is tested before the next is read, so a string cut short stops at its
    // terminator. The bytes C3 A9 give (3 << 6) | 0x29 = 0xE9.
    if (s[0] < 0x80)
        return s[0];
    if ((s[0] & 0xE0) == 0xC0 && (s[1] & 0xC0) == 0x80)
        return ((s[0] & 0x1Fu) << 6) | (s[1] & 0x3Fu);
    if ((s[0] & 0xF0) == 0xE0 && (s[1] & 0xC0) == 0x80 && (s[2] & 0xC0) == 0x80)
        return ((s[0] & 0x0Fu) << 12) | ((s[1] & 0x3Fu) << 6) | (s[2] & 0x3Fu);
    return 0;
}

std::size_t length(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    return 4;
}

} // namespace

unsigned MnemonicOf(const char* text) {
    if (!text)
        return 0;
    for (const char* p = text; *p; ++p)
        if (*p == '&')
            return p[1] ? decode(reinterpret_cast<const unsigned char*>(p + 1)) : 0;
    return 0;
}

unsigned SingleCharacter(const char* name) {
    if (!name || !*name)
        return 0;
    const auto* s = reinterpret_cast<const unsigned char*>(name);
    const std::size_t n = length(s[0]);
    // Confirms that the terminator doesn't fall inside the sequence, so reading s[n] below stays
    // within the string.
    for (std::size_t i = 1; i < n; ++i)
        if (!s[i])
            return 0;
    return s[n] ? 0 : decode(s);
}

CRect PlaceDropDown(const MenuPlacement& p) {
    const int width = p.measured.cx + 5;
    const int height = p.measured.cy + 5;
    int x = p.child ? p.anchor.right : p.anchor.left;
    int y = p.child ? p.anchor.top : p.anchor.bottom + 1;
    // For a child whose item spans 900 to 920, with measured height 200 and a work area ending at
    // 1000, 900 + 205 is too low, so y becomes 920 - 200 = 720.
    if (y + height > p.workArea.bottom) {
        // Above the bar item, or up from the parent's item.
        y = p.child ? p.anchor.bottom - p.measured.cy : p.anchor.top - 5 - p.measured.cy;
        // With no room above either, the top is pinned to 0 and a bar drop-down shifts right by
        // the item's width, so as not to cover the item.
        if (y < 0) {
            y = 0;
            if (!p.child)
                x += p.anchor.Width();
        }
    }
    // A child moves to the far side of its parent: with anchor.right 900, width 205 and
    // parentWidth 300, x becomes 395 and the right edge 600, where the parent begins.
    if (x + width > p.workArea.right) {
        x -= width;
        if (p.child)
            x -= p.parentWidth;
    }
    return CRect(x, y, x + width, y + height);
}

} // namespace lyra
