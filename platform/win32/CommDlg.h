#pragma once
// The standard file dialogs: GetOpenFileName and GetSaveFileName, modal
// dialogs of the dialog manager over the Linux file system ("\" is taken as
// "/" in names typed or given). See docs/controls.md.

#include "platform/win32/WinUser.h"

using LPOFNHOOKPROC = UINT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter; // pairs of description and patterns ("*.CHD;*.TXT"), each ended by '\0', then '\0'
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // 1-based; 0 takes the first pair
    LPSTR lpstrFile;    // in: the initial name (may hold a folder or a pattern); out: the full path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle; // out: the name without its folder
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle; // null: "Open" / "Save As" in the user's language
    DWORD Flags;
    WORD nFileOffset;    // out: where the name starts in lpstrFile
    WORD nFileExtension; // out: where the extension starts (after the dot), 0 when none
    LPCSTR lpstrDefExt;  // appended (after a dot) to a name without extension
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
using LPOPENFILENAME = OPENFILENAME*;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002; // saving over an existing file asks first
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;    // there is no read-only check box, so always so
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;     // the current directory is never changed
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000; // implies OFN_PATHMUSTEXIST
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_EXPLORER = 0x00080000;

// TRUE when the user chose a file; FALSE for Cancel (CommDlgExtendedError 0)
// or an error (CommDlgExtendedError names it).
BOOL GetOpenFileName(LPOPENFILENAME ofn);
BOOL GetSaveFileName(LPOPENFILENAME ofn);
DWORD CommDlgExtendedError();

constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD FNERR_SUBCLASSFAILURE = 0x3001;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003; // the first two bytes of lpstrFile then hold the size needed
