#pragma once
// Keys as a script names them: "8", "Ctrl+Z", "Alt+8", "Shift+F2", "Down",
// "Num 2", "Enter". The key's name is its name on the keyboard layout
// ("Down", "Page Down", "Num 2", "F2"), a letter or digit, or one of a few
// short forms ("Esc", "Del", "PgDn", "Return", "Plus").

#include <optional>
#include <string_view>
#include <vector>

#include "platform/win32/WinTypes.h"

namespace lyra::host::app {

struct KeyStroke {
    UINT vk = 0;
    std::vector<UINT> modifiers; // VK_CONTROL, VK_SHIFT, VK_MENU in the order written
};

std::optional<KeyStroke> parseKeyStroke(std::string_view text);
// The key and Shift that type a character on the keyboard layout.
std::optional<KeyStroke> keyForCharacter(char c);

} // namespace lyra::host::app
