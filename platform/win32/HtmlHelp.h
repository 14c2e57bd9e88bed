#pragma once
// The HTML Help interface shared by the help callers and the help viewer: the
// commands, the entry point's type, and where the viewer is registered.
// Only the declarations live here; the entry point itself is in the viewer
// library, which callers load at first use.

#include "platform/win32/WinTypes.h"

constexpr UINT HH_DISPLAY_TOPIC = 0x0000;
constexpr UINT HH_DISPLAY_TOC = 0x0001;
constexpr UINT HH_DISPLAY_INDEX = 0x0002;
constexpr UINT HH_HELP_CONTEXT = 0x000F;

// HtmlHelpA(caller, file, command, data): the help window, or null when
// nothing was shown.
using HTMLHELPPROCA = HWND (*)(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);

// The class whose InprocServer32 names the viewer library, the library's
// name when the class is not registered, and the entry point's ordinal.
constexpr const char* HTMLHELP_CLSID = "{ADB880A6-D8FF-11CF-9377-00AA003B7A11}";
constexpr const char* HTMLHELP_LIBRARY = "hhctrl.ocx";
constexpr WORD HTMLHELP_ORDINAL = 14;
