/*
 * Turns virtual keys and scan codes into entries of the keyboard layout in force, and answers
 * fixed questions about extended and keypad keys. Both lookups read the layout through one atomic
 * pointer, which starts at the built-in US table and can be swapped while the program runs. They
 * scan from the top and take the first match, so the order of the rows decides which entry wins
 * when a key appears twice. The extended-key and keypad functions work from fixed lists and do not
 * change when another layout is put in place.
 */
#include "platform/win32/input/KeyboardLayout.h"

#include <atomic>

#include "platform/win32/WinInput.h"

namespace lyra {

namespace {

// The US layout, by scan code. Names are those Windows gives on that layout.
constexpr KeyEntry kUsKeys[] = {
    // scan ext  vk             side         name             char  shifted
    {0x01, false, VK_ESCAPE, 0, "Esc", 0x1B, 0x1B},
    {0x02, false, '1', 0, "1", '1', '!'},
    {0x03, false, '2', 0, "2", '2', '@'},
    {0x04, false, '3', 0, "3", '3', '#'},
    {0x05, false, '4', 0, "4", '4', '$'},
    {0x06, false, '5', 0, "5", '5', '%'},
    {0x07, false, '6', 0, "6", '6', '^'},
    {0x08, false, '7', 0, "7", '7', '&'},
    {0x09, false, '8', 0, "8", '8', '*'},
    {0x0A, false, '9', 0, "9", '9', '('},
    {0x0B, false, '0', 0, "0", '0', ')'},
    {0x0C, false, VK_OEM_MINUS, 0, "-", '-', '_'},
    {0x0D, false, VK_OEM_PLUS, 0, "=", '=', '+'},
    {0x0E, false, VK_BACK, 0, "Backspace", 0x08, 0x08},
    {0x0F, false, VK_TAB, 0, "Tab", '\t', '\t'},
    {0x10, false, 'Q', 0, "Q", 'q', 'Q'},
    {0x11, false, 'W', 0, "W", 'w', 'W'},
    {0x12, false, 'E', 0, "E", 'e', 'E'},
    {0x13, false, 'R', 0, "R", 'r', 'R'},
    {0x14, false, 'T', 0, "T", 't', 'T'},
    {0x15, false, 'Y', 0, "Y", 'y', 'Y'},
    {0x16, false, 'U', 0, "U", 'u', 'U'},
    {0x17, false, 'I', 0, "I", 'i', 'I'},
    {0x18, false, 'O', 0, "O", 'o', 'O'},
    {0x19, false, 'P', 0, "P", 'p', 'P'},
    {0x1A, false, VK_OEM_4, 0, "[", '[', '{'},
    {0x1B, false, VK_OEM_6, 0, "]", ']', '}'},
    {0x1C, false, VK_RETURN, 0, "Enter", '\r', '\r'},
    {0x1C, true, VK_RETURN, 0, "Num Enter", '\r', '\r'},
    {0x1D, false, VK_CONTROL, VK_LCONTROL, "Ctrl", 0, 0},
    {0x1D, true, VK_CONTROL, VK_RCONTROL, "Right Ctrl", 0, 0},
    {0x1E, false, 'A', 0, "A", 'a', 'A'},
    {0x1F, false, 'S', 0, "S", 's', 'S'},
    {0x20, false, 'D', 0, "D", 'd', 'D'},
    {0x21, false, 'F', 0, "F", 'f', 'F'},
    {0x22, false, 'G', 0, "G", 'g', 'G'},
    {0x23, false, 'H', 0, "H", 'h', 'H'},
    {0x24, false, 'J', 0, "J", 'j', 'J'},
    {0x25, false, 'K', 0, "K", 'k', 'K'},
    {0x26, false, 'L', 0, "L", 'l', 'L'},
    {0x27, false, VK_OEM_1, 0, ";", ';', ':'},
    {0x28, false, VK_OEM_7, 0, "'", '\'', '"'},
    {0x29, false, VK_OEM_3, 0, "`", '`', '~'},
    {0x2A, false, VK_SHIFT, VK_LSHIFT, "Shift", 0, 0},
    {0x2B, false, VK_OEM_5, 0, "\\", '\\', '|'},
    {0x2C, false, 'Z', 0, "Z", 'z', 'Z'},
    {0x2D, false, 'X', 0, "X", 'x', 'X'},
    {0x2E, false, 'C', 0, "C", 'c', 'C'},
    {0x2F, false, 'V', 0, "V", 'v', 'V'},
    {0x30, false, 'B', 0, "B", 'b', 'B'},
    {0x31, false, 'N', 0, "N", 'n', 'N'},
    {0x32, false, 'M', 0, "M", 'm', 'M'},
    {0x33, false, VK_OEM_COMMA, 0, ",", ',', '<'},
    {0x34, false, VK_OEM_PERIOD, 0, ".", '.', '>'},
    {0x35, false, VK_OEM_2, 0, "/", '/', '?'},
    {0x35, true, VK_DIVIDE, 0, "Num /", '/', '/'},
    {0x36, false, VK_SHIFT, VK_RSHIFT, "Right Shift", 0, 0},
    {0x37, false, VK_MULTIPLY, 0, "Num *", '*', '*'},
    {0x37, true, VK_SNAPSHOT, 0, "Prnt Scrn", 0, 0},
    {0x38, false, VK_MENU, VK_LMENU, "Alt", 0, 0},
    {0x38, true, VK_MENU, VK_RMENU, "Right Alt", 0, 0},
    {0x39, false, VK_SPACE, 0, "Space", ' ', ' '},
    {0x3A, false, VK_CAPITAL, 0, "Caps Lock", 0, 0},
    {0x3B, false, VK_F1, 0, "F1", 0, 0},
    {0x3C, false, VK_F2, 0, "F2", 0, 0},
    {0x3D, false, VK_F3, 0, "F3", 0, 0},
    {0x3E, false, VK_F4, 0, "F4", 0, 0},
    {0x3F, false, VK_F5, 0, "F5", 0, 0},
    {0x40, false, VK_F6, 0, "F6", 0, 0},
    {0x41, false, VK_F7, 0, "F7", 0, 0},
    {0x42, false, VK_F8, 0, "F8", 0, 0},
    {0x43, false, VK_F9, 0, "F9", 0, 0},
    {0x44, false, VK_F10, 0, "F10", 0, 0},
    {0x45, false, VK_PAUSE, 0, "Pause", 0, 0},
    {0x45, true, VK_NUMLOCK, 0, "Num Lock", 0, 0},
    {0x46, false, VK_SCROLL, 0, "Scroll Lock", 0, 0},
    {0x46, true, VK_CANCEL, 0, "Break", 0, 0},
    {0x47, false, VK_NUMPAD7, 0, "Num 7", '7', '7'},
    {0x47, true, VK_HOME, 0, "Home", 0, 0},
    {0x48, false, VK_NUMPAD8, 0, "Num 8", '8', '8'},
    {0x48, true, VK_UP, 0, "Up", 0, 0},
    {0x49, false, VK_NUMPAD9, 0, "Num 9", '9', '9'},
    {0x49, true, VK_PRIOR, 0, "Page Up", 0, 0},
    {0x4A, false, VK_SUBTRACT, 0, "Num -", '-', '-'},
    {0x4B, false, VK_NUMPAD4, 0, "Num 4", '4', '4'},
    {0x4B, true, VK_LEFT, 0, "Left", 0, 0},
    {0x4C, false, VK_NUMPAD5, 0, "Num 5", '5', '5'},
    {0x4D, false, VK_NUMPAD6, 0, "Num 6", '6', '6'},
    {0x4D, true, VK_RIGHT, 0, "Right", 0, 0},
    {0x4E, false, VK_ADD, 0, "Num +", '+', '+'},
    {0x4F, false, VK_NUMPAD1, 0, "Num 1", '1', '1'},
    {0x4F, true, VK_END, 0, "End", 0, 0},
    {0x50, false, VK_NUMPAD2, 0, "Num 2", '2', '2'},
    {0x50, true, VK_DOWN, 0, "Down", 0, 0},
    {0x51, false, VK_NUMPAD3, 0, "Num 3", '3', '3'},
    {0x51, true, VK_NEXT, 0, "Page Down", 0, 0},
    {0x52, false, VK_NUMPAD0, 0, "Num 0", '0', '0'},
    {0x52, true, VK_INSERT, 0, "Insert", 0, 0},
    {0x53, false, VK_DECIMAL, 0, "Num Del", '.', '.'},
    {0x53, true, VK_DELETE, 0, "Delete", 0, 0},
    {0x54, false, VK_SNAPSHOT, 0, "Sys Req", 0, 0},
    {0x57, false, VK_F11, 0, "F11", 0, 0},
    {0x58, false, VK_F12, 0, "F12", 0, 0},
    {0x5B, true, VK_LWIN, 0, "Left Windows", 0, 0},
    {0x5C, true, VK_RWIN, 0, "Right Windows", 0, 0},
    {0x5D, true, VK_APPS, 0, "Application", 0, 0},
};

// Keypad keys while Num Lock is off.
constexpr BYTE kKeypadNavigation[][2] = {
    {VK_NUMPAD0, VK_INSERT}, {VK_NUMPAD1, VK_END},   {VK_NUMPAD2, VK_DOWN},   {VK_NUMPAD3, VK_NEXT},
    {VK_NUMPAD4, VK_LEFT},   {VK_NUMPAD5, VK_CLEAR}, {VK_NUMPAD6, VK_RIGHT},  {VK_NUMPAD7, VK_HOME},
    {VK_NUMPAD8, VK_UP},     {VK_NUMPAD9, VK_PRIOR}, {VK_DECIMAL, VK_DELETE},
};

// A view over the static table above, so entry pointers taken from it stay valid while the program
// runs.
const KeyboardLayout kUsLayout{kUsKeys};
// Never null: it starts at the US layout, and setKeyboardLayout turns null back into that one.
// keyboardLayout relies on this and dereferences without a check.
std::atomic<const KeyboardLayout*> g_layout{&kUsLayout};

} // namespace

const KeyboardLayout& usKeyboardLayout() { return kUsLayout; }
const KeyboardLayout& keyboardLayout() { return *g_layout.load(); }
// Stores the address and copies nothing, so the layout and its key array must outlive their use
// here, including any KeyEntry pointers handed out from them.
void setKeyboardLayout(const KeyboardLayout* layout) { g_layout = layout ? layout : &kUsLayout; }

// Accepts the general code or the sided one: VK_SHIFT finds the left Shift row (scan 0x2A) because
// it comes first, while VK_RSHIFT finds scan 0x36 through sideVk. Likewise VK_RETURN gives the
// main Enter, not the keypad's. The test that sideVk is set keeps its 0, meaning no side, from
// matching a vk of 0.
const KeyEntry* keyByVirtualKey(UINT vk) {
    const auto keys = keyboardLayout().keys;
    for (const KeyEntry& k : keys)
        if (k.vk == vk || (k.sideVk && k.sideVk == vk))
            return &k;
    // An ordinary outcome, not only a bad argument: VK_CLEAR, for one, has no row in the US table.
    // Callers must check for null.
    return nullptr;
}

// Both parts are needed to name one key: in the US table scan 0x48 is Num 8 without the extended
// flag and Up with it.
const KeyEntry* keyByScanCode(UINT scan, bool extended) {
    for (const KeyEntry& k : keyboardLayout().keys)
        if (k.scan == scan && k.extended == extended)
            return &k;
    return nullptr;
}

// VK_NUMLOCK belongs here because it shares scan 0x45 with Pause, and only the extended flag tells
// the two apart.
bool isNavigationExtendedKey(UINT vk) {
    switch (vk) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE:
    case VK_NUMLOCK:
        return true;
    default:
        return false;
    }
}

// Decides by virtual key alone, so a right-hand modifier must come in as its sided code:
// VK_RCONTROL answers true, plain VK_CONTROL false. VK_SNAPSHOT answers true although the US table
// also has a row for it without the flag (scan 0x54).
bool isExtendedVirtualKey(UINT vk) {
    if (isNavigationExtendedKey(vk))
        return true;
    switch (vk) {
    case VK_DIVIDE:
    case VK_RCONTROL:
    case VK_RMENU:
    case VK_LWIN:
    case VK_RWIN:
    case VK_APPS:
    case VK_SNAPSHOT:
    case VK_CANCEL:
        return true;
    default:
        return false;
    }
}

// Keys outside the pair table, such as VK_ADD, come back unchanged. The result no longer tells the
// keypad from the gray keys: VK_NUMPAD2 becomes VK_DOWN, for which isExtendedVirtualKey answers
// true, so a caller that needs the difference must look at the key before mapping it.
UINT keypadWithoutNumLock(UINT vk) {
    for (const auto& pair : kKeypadNavigation)
        if (pair[0] == vk)
            return pair[1];
    return vk;
}

} // namespace lyra
