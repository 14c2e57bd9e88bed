#pragma once
// The keyboard layout: which scan code each virtual key has, the names
// GetKeyNameText gives, and the characters a key types. The US layout is the
// default; tests may put another in place (some behaviours depend on a layout
// in which a key has no scan code).

#include <span>

#include "platform/win32/WinTypes.h"

namespace lyra {

struct KeyEntry {
    BYTE scan;
    bool extended;    // the E0-prefixed twin of a scan code
    BYTE vk;          // what key messages carry
    BYTE sideVk;      // VK_LSHIFT, VK_RCONTROL ... for the modifiers, else 0
    const char* name; // what GetKeyNameText answers
    char normal;      // the character typed, 0 for none
    char shifted;     // with Shift (or Caps Lock for letters)
};

struct KeyboardLayout {
    std::span<const KeyEntry> keys;
};

const KeyboardLayout& usKeyboardLayout();
const KeyboardLayout& keyboardLayout();
void setKeyboardLayout(const KeyboardLayout* layout); // null: the US layout again

const KeyEntry* keyByVirtualKey(UINT vk);
const KeyEntry* keyByScanCode(UINT scan, bool extended);
// The gray navigation keys and Num Lock: extended keys whose scan code
// without the extended bit is another key (the keypad's digits and point,
// Pause), so their names need the bit. The shortcut-key settings mark
// exactly these.
bool isNavigationExtendedKey(UINT vk);
// Keys whose messages carry the extended-key bit: the keys above, and the
// right-hand modifiers, the Windows and menu keys, keypad Enter and /,
// Print Screen and Break.
bool isExtendedVirtualKey(UINT vk);
// The navigation key a keypad key gives while Num Lock is off (VK_NUMPAD2 ->
// VK_DOWN), else the key itself.
UINT keypadWithoutNumLock(UINT vk);

} // namespace lyra
