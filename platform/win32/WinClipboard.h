#pragma once
// The clipboard: one for the desktop, holding global memory blocks by
// format. A window opens it, the opener empties it to become its owner and
// hands it blocks; the clipboard then owns those blocks and frees them when
// it is emptied again.

#include "platform/win32/memory/GlobalMemory.h"

constexpr UINT CF_TEXT = 1; // UTF-8 text (the stand-in's "ANSI"), terminated
constexpr UINT CF_UNICODETEXT = 13;

// Fails while another window holds it open. hwnd may be null.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Frees every block it holds; the window that opened it becomes its owner.
// Fails unless the clipboard is open.
BOOL EmptyClipboard();
// Takes the block (on success the caller must no longer free it) and
// answers it; null when the clipboard is not open or the block is not live.
HANDLE SetClipboardData(UINT format, HANDLE memory);
// The clipboard's own block (not to be freed); null unless open and held.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
int CountClipboardFormats();
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
