#pragma once
// Resource and command identifiers the two plug-ins share, because the user
// interface built from them (the page's menu, shortcut keys, undo and redo,
// help and About) is shared.

#include "platform/afx/AfxRes.h"
#include "platform/win32/WinTypes.h"

// ---- resources -----------------------------------------------------------------------
inline constexpr UINT IDR_MENUBAR_TEMPLATE = 100;    // the menu bar's dialog template
inline constexpr UINT IDS_VERSION = 1001;            // the version string of About
inline constexpr UINT IDR_ACCEL_DEFAULT_KEYS = 4014; // the default accelerator table
inline constexpr UINT IDR_ACCEL_MENU = 4015;         // the page's menu
inline constexpr UINT IDD_ABOUT = 10023;
inline constexpr UINT IDD_SHORTCUT_KEY = 13000;

// ---- commands --------------------------------------------------------------------------
inline constexpr UINT ID_SHORTCUT_KEY = 32782;
inline constexpr UINT ID_EDIT_UNDO = 57643;
inline constexpr UINT ID_EDIT_REDO = 57644;
inline constexpr UINT ID_APP_ABOUT = 57664;
inline constexpr UINT ID_HELP_MANUAL = 57666;
inline constexpr UINT ID_HELP_INDEX = 57667;
// ID_CONTEXT_HELP (57669, Shift+F1) is the class library's own, in AfxRes.h.
