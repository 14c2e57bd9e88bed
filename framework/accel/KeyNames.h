#pragma once
// The texts of key combinations, as the menus and the Shortcut Key dialog
// show them.

#include "platform/afx/CString.h"

// Appends "Ctrl+", "Shift+", "Alt+" as the flags say, then the key's name
// from the keyboard layout; with FEXTKEY the name of the gray twin ("Home",
// not "Num 7").
void FormatKeyName(BYTE flags, WORD key, CString& text);
// The keys whose gray twin is meant when they are assigned: Page Up, Page
// Down, End, Home, the arrows, Insert, Delete and Num Lock (the input
// layer's list, lyra::isNavigationExtendedKey). The other keys that carry
// the extended bit are not marked: keypad / is named without it (see
// FormatKeyName), and a stored key keeps the settings file's rule.
bool IsExtendedKey(WORD key);
