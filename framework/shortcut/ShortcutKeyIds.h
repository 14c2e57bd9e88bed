#pragma once
// The controls of the Shortcut Key dialog (resource IDD_SHORTCUT_KEY).

#include "platform/win32/WinTypes.h"

inline constexpr UINT IDC_SK_GENRES = 13001;   // list box of the genres
inline constexpr UINT IDC_SK_COMMANDS = 13002; // report list of the selected genre's commands
inline constexpr UINT IDC_SK_HOTKEY = 13003;   // the selected command's key
inline constexpr UINT IDC_SK_CONFLICT = 13004; // name of the command that already has the key
inline constexpr UINT IDC_SK_CONFLICT_LABEL = 13005;
inline constexpr UINT IDC_SK_CLEAR = 13006;
inline constexpr UINT IDC_SK_DEFAULT = 13007;
inline constexpr UINT IDC_SK_PROMPT = 13008; // prompt of the selected command
