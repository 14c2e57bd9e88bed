#pragma once
// Menus and accelerator tables, built in code or loaded from a module's
// resources (see platform/win32/resource/Resources.h).

#include "platform/win32/WinInput.h"
#include "platform/win32/WinMessages.h"

// ---- menu item flags (AppendMenu, InsertMenu, ModifyMenu, GetMenuState) -----------
constexpr UINT MF_INSERT = 0x00000000;
constexpr UINT MF_CHANGE = 0x00000080;
constexpr UINT MF_APPEND = 0x00000100;
constexpr UINT MF_DELETE = 0x00000200;
constexpr UINT MF_REMOVE = 0x00001000;
constexpr UINT MF_BYCOMMAND = 0x00000000;
constexpr UINT MF_BYPOSITION = 0x00000400;
constexpr UINT MF_SEPARATOR = 0x00000800;
constexpr UINT MF_ENABLED = 0x00000000;
constexpr UINT MF_GRAYED = 0x00000001;
constexpr UINT MF_DISABLED = 0x00000002;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_CHECKED = 0x00000008;
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_BITMAP = 0x00000004;
constexpr UINT MF_OWNERDRAW = 0x00000100; // the "text" argument is the item data
constexpr UINT MF_POPUP = 0x00000010;     // the id argument is the sub-menu's HMENU
constexpr UINT MF_MENUBARBREAK = 0x00000020;
constexpr UINT MF_MENUBREAK = 0x00000040;
constexpr UINT MF_HILITE = 0x00000080;
constexpr UINT MF_DEFAULT = 0x00001000;
constexpr UINT MF_SYSMENU = 0x00002000;
constexpr UINT MF_HELP = 0x00004000;
constexpr UINT MF_RIGHTJUSTIFY = 0x00004000;

constexpr UINT MFS_ENABLED = 0x00000000;
constexpr UINT MFS_UNCHECKED = 0x00000000;
constexpr UINT MFS_GRAYED = 0x00000003;
constexpr UINT MFS_DISABLED = 0x00000003;
constexpr UINT MFS_CHECKED = 0x00000008;
constexpr UINT MFS_HILITE = 0x00000080;
constexpr UINT MFS_DEFAULT = 0x00001000;
constexpr UINT MFT_STRING = 0x00000000;
constexpr UINT MFT_BITMAP = 0x00000004;
constexpr UINT MFT_MENUBARBREAK = 0x00000020;
constexpr UINT MFT_MENUBREAK = 0x00000040;
constexpr UINT MFT_OWNERDRAW = 0x00000100;
constexpr UINT MFT_RADIOCHECK = 0x00000200;
constexpr UINT MFT_SEPARATOR = 0x00000800;
constexpr UINT MFT_RIGHTJUSTIFY = 0x00004000;

constexpr UINT MIIM_STATE = 0x0001;
constexpr UINT MIIM_ID = 0x0002;
constexpr UINT MIIM_SUBMENU = 0x0004;
constexpr UINT MIIM_CHECKMARKS = 0x0008;
constexpr UINT MIIM_TYPE = 0x0010; // fType and dwTypeData together
constexpr UINT MIIM_DATA = 0x0020;
constexpr UINT MIIM_STRING = 0x0040;
constexpr UINT MIIM_BITMAP = 0x0080;
constexpr UINT MIIM_FTYPE = 0x0100;

struct MENUITEMINFO {
    UINT cbSize;
    UINT fMask;
    UINT fType;
    UINT fState;
    UINT wID;
    HMENU hSubMenu;
    HBITMAP hbmpChecked;
    HBITMAP hbmpUnchecked;
    ULONG_PTR dwItemData;
    LPSTR dwTypeData; // text: filled up to cch - 1 bytes on Get, cch set to the length
    UINT cch;
    HBITMAP hbmpItem;
};
using LPMENUITEMINFO = MENUITEMINFO*;
using LPCMENUITEMINFO = const MENUITEMINFO*;

// ---- menus ----------------------------------------------------------------------
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU menu); // with its sub-menus
BOOL IsMenu(HMENU menu);
HMENU LoadMenu(HINSTANCE instance, LPCSTR name); // a fresh copy of the resource each time
BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text);
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags); // keeps a sub-menu alive
BOOL DeleteMenu(HMENU menu, UINT position, UINT flags); // destroys a sub-menu
int GetMenuItemCount(HMENU menu);                       // -1 for a bad menu
UINT GetMenuItemID(HMENU menu, int position);           // 0xFFFFFFFF for a sub-menu or none
HMENU GetSubMenu(HMENU menu, int position);
// Answers the length; with a null buffer, only the length.
int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags);
// The item's MF_ flags; for a sub-menu the item count in the high byte. -1 when absent.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check); // answers the old state or -1
BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
BOOL GetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPMENUITEMINFO info);
BOOL SetMenuItemInfo(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info);
BOOL InsertMenuItem(HMENU menu, UINT item, BOOL byPosition, LPCMENUITEMINFO info);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetSystemMenu(HWND hwnd, BOOL revert);
BOOL DrawMenuBar(HWND hwnd);

// ---- accelerators ----------------------------------------------------------------
constexpr BYTE FVIRTKEY = 0x01; // key is a virtual key, else a character
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
};
using LPACCEL = ACCEL*;

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// Copies up to count entries; with a null array answers the table's size.
int CopyAcceleratorTable(HACCEL table, LPACCEL entries, int count);
HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name);
// A matching WM_KEYDOWN / WM_SYSKEYDOWN (FVIRTKEY) or WM_CHAR / WM_SYSCHAR
// entry sends WM_COMMAND (high word 1) to hwnd; Shift, Ctrl and Alt must be
// held exactly as the entry says. Answers whether it translated.
int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg);
