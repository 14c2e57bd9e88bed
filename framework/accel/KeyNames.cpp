#include "framework/accel/KeyNames.h"

#include "framework/accel/CAccelCommand.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/input/KeyboardLayout.h"

void FormatKeyName(BYTE flags, WORD key, CString& text) {
    if (flags & FCONTROL)
        text += "Ctrl+";
    if (flags & FSHIFT)
        text += "Shift+";
    if (flags & FALT)
        text += "Alt+";
    // The layout's name of the keypad slash depends on the extended bit,
    // which a stored VK_DIVIDE does not carry.
    if (key == VK_DIVIDE) {
        text += "Num /";
        return;
    }
    const UINT scan = MapVirtualKey(key, MAPVK_VK_TO_VSC);
    if (scan == 0 && key == VK_CAPITAL) {
        text += "Caps Lock";
        return;
    }
    LONG lParam = static_cast<LONG>(scan << 16);
    if (flags & FEXTKEY)
        lParam |= 1 << 24;
    char name[31] = {};
    GetKeyNameText(lParam, name, 30);
    text += name;
}

bool IsExtendedKey(WORD key) { return lyra::isNavigationExtendedKey(key); }
