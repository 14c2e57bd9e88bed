/*
 * Turns the text of a key into virtual-key codes. parseKeyStroke takes modifier names off the
 * front, looks up what is left by name, and as a last resort asks keyForCharacter, which searches
 * the current keyboard layout for the key that types a character. Both answer nullopt for what
 * they cannot map, and neither sends any input.
 */
#include "host/app/KeyStroke.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/win32/WinInput.h"
#include "platform/win32/input/KeyboardLayout.h"

namespace lyra::host::app {

namespace {

bool same(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

struct Alias {
    const char* name;
    UINT vk;
};
constexpr Alias kAliases[] = {
    {"Esc", VK_ESCAPE},      {"Escape", VK_ESCAPE},  {"Return", VK_RETURN}, {"Enter", VK_RETURN}, {"Del", VK_DELETE},
    {"Delete", VK_DELETE},   {"Ins", VK_INSERT},     {"PgUp", VK_PRIOR},    {"PgDn", VK_NEXT},    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},   {"Backspace", VK_BACK}, {"Space", VK_SPACE},   {"Tab", VK_TAB},      {"Plus", VK_OEM_PLUS},
    {"Minus", VK_OEM_MINUS}, {"Up", VK_UP},          {"Down", VK_DOWN},     {"Left", VK_LEFT},    {"Right", VK_RIGHT},
    {"Home", VK_HOME},       {"End", VK_END},        {"Alt", VK_MENU},      {"Ctrl", VK_CONTROL}, {"Shift", VK_SHIFT},
};

std::optional<UINT> keyNamed(std::string_view name) {
    if (name.size() == 1) {
        // For letters and digits the virtual-key code equals the upper-case ASCII code, so "z"
        // gives 0x5A. Other single characters go on to the tables below.
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            return static_cast<UINT>(c);
    }
    for (const Alias& a : kAliases)
        if (same(a.name, name))
            return a.vk;
    // "F2" gives VK_F1 + 2 - 1, which is VK_F2. "F25" is out of range and falls through to the
    // layout's own names. The size test keeps a bare "F" from reaching stoi with no digits.
    if (name.size() >= 2 && (name[0] == 'F' || name[0] == 'f')) {
        const std::string digits(name.substr(1));
        if (std::all_of(digits.begin(), digits.end(),
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
            const int n = std::stoi(digits);
            if (n >= 1 && n <= 24)
                return static_cast<UINT>(VK_F1 + n - 1);
        }
    }
    for (const KeyEntry& k : keyboardLayout().keys)
        if (k.name && same(k.name, name))
            return k.vk;
    return std::nullopt;
}

} // namespace

std::optional<KeyStroke> parseKeyStroke(std::string_view text) {
    KeyStroke stroke;
    // "Ctrl+Plus" and "+" both name the plus key: split on '+' only between names.
    while (true) {
        // The search starts at index 1, so a leading '+' is taken as a key and not as a separator.
        // "Ctrl++" is cut at index 4 and leaves "+", where nothing more is found.
        const auto plus = text.find('+', 1);
        if (plus == std::string_view::npos)
            break;
        const std::string_view part = text.substr(0, plus);
        if (same(part, "Ctrl") || same(part, "Control"))
            stroke.modifiers.push_back(VK_CONTROL);
        else if (same(part, "Shift"))
            stroke.modifiers.push_back(VK_SHIFT);
        else if (same(part, "Alt"))
            stroke.modifiers.push_back(VK_MENU);
        else
            return std::nullopt;
        text.remove_prefix(plus + 1);
    }
    // Names win over characters: "Z" is the Z key without Shift, although keyForCharacter adds
    // Shift for a character on a key's shifted level.
    if (const auto vk = keyNamed(text)) {
        stroke.vk = *vk;
        return stroke;
    }
    // A character names the key that types it, with Shift where it needs it.
    if (text.size() == 1)
        if (const auto typed = keyForCharacter(text[0])) {
            stroke.vk = typed->vk;
            // A Shift already written by the user is not added again; a second one would be
            // pressed and released twice.
            for (UINT m : typed->modifiers)
                if (std::find(stroke.modifiers.begin(), stroke.modifiers.end(), m) == stroke.modifiers.end())
                    stroke.modifiers.push_back(m);
            return stroke;
        }
    return std::nullopt;
}

std::optional<KeyStroke> keyForCharacter(char c) {
    for (const KeyEntry& k : keyboardLayout().keys) {
        // The main block's keys before the keypad's, which type the same.
        if (k.vk >= VK_NUMPAD0 && k.vk <= VK_DIVIDE)
            continue;
        if (k.normal == c)
            return KeyStroke{k.vk, {}};
        if (k.shifted == c)
            return KeyStroke{k.vk, {VK_SHIFT}};
    }
    return std::nullopt;
}

} // namespace lyra::host::app
