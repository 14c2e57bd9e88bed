#pragma once
// Message boxes of the class library: the caption is the current module's
// application name, the owner the active window's top-level window (none
// when nothing is active). Answer the button pressed, as MessageBox does.

#include "platform/win32/WinDialogs.h"

int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text is the string resource nIDPrompt of the current module.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = UINT(-1));
