#pragma once
// The hot key control ("msctls_hotkey32"): shows a key with its modifiers
// as "Ctrl + Shift + A" (key names from the keyboard layout, the extended
// twin with HOTKEYF_EXT: "Down", not "Num 2") and takes the next key typed
// into it, with the modifiers held then, applying the rules of HKM_SETRULES.
// Held modifiers alone show as "Ctrl + ". Backspace alone clears it. Each
// change the user makes is sent to the parent as EN_CHANGE.

#include <string>

#include "platform/win32/CommCtrl.h"

namespace lyra {

struct HotKey {
    HWND hwnd = nullptr;
    BYTE key = 0;
    BYTE modifiers = 0; // HOTKEYF_*
    WORD invalid = 0;   // HKCOMB_* the user may not enter
    BYTE replacement = 0;
    HFONT font = nullptr;
    bool focused = false;
};

// The text the control shows for a key and modifiers.
std::string hotKeyText(BYTE key, BYTE modifiers);
// The modifiers the rules leave of what was entered.
BYTE applyHotKeyRules(const HotKey& hk, BYTE modifiers);

constexpr int kHotKeyMargin = 1; // the text's inset from the client's top-left
void paintHotKey(HotKey& hk, HDC dc);
// Where the caret goes: right after the text.
POINT hotKeyCaret(HotKey& hk, HDC dc);

ATOM registerHotKeyClass();

} // namespace lyra
