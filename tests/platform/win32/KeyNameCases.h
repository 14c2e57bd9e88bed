#pragma once
// The names GetKeyNameText gives the keys the shortcut-key texts use, on the
// US layout: the stand-in's tests and the Windows build's, against the real
// functions (tests/windows), share them.

#include "platform/win32/WinInput.h"

namespace lyra::test {

struct KeyNameCase {
    UINT vk;
    bool extended;
    const char* name;
};
// The keys the shortcut-key texts name, gray twins by the extended bit.
inline const KeyNameCase kKeyNameCases[] = {
    {VK_DOWN, true, "Down"},
    {VK_DOWN, false, "Num 2"},
    {VK_UP, true, "Up"},
    {VK_LEFT, true, "Left"},
    {VK_RIGHT, true, "Right"},
    {VK_HOME, true, "Home"},
    {VK_HOME, false, "Num 7"},
    {VK_END, true, "End"},
    {VK_PRIOR, true, "Page Up"},
    {VK_NEXT, true, "Page Down"},
    {VK_INSERT, true, "Insert"},
    {VK_DELETE, true, "Delete"},
    {VK_DELETE, false, "Num Del"},
    {VK_NUMLOCK, true, "Num Lock"},
    {VK_NUMLOCK, false, "Pause"},
    {VK_DIVIDE, false, "/"},
    {VK_DIVIDE, true, "Num /"},
    {VK_TAB, false, "Tab"},
    {VK_CAPITAL, false, "Caps Lock"},
    {VK_F2, false, "F2"},
    {VK_F12, false, "F12"},
    {'1', false, "1"},
    {'Z', false, "Z"},
    {VK_RETURN, false, "Enter"},
    {VK_SPACE, false, "Space"},
    {VK_ESCAPE, false, "Esc"},
    {VK_BACK, false, "Backspace"},
};

} // namespace lyra::test
