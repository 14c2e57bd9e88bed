#pragma once
// MessageBox as a modal dialog of the dialog manager: the icon, the wrapped
// text and the buttons of the type, with button texts in the user's language.

#include "platform/win32/WinUser.h"

namespace lyra {

// The buttons of a message box type, left to right.
struct MessageBoxButtons {
    int ids[3] = {};
    int count = 0;
};
MessageBoxButtons messageBoxButtons(UINT type);
// A button's text in the user's language ("&Yes" / "はい(&Y)").
const char* messageBoxButtonText(int id);

// Draws the icon of MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION or
// MB_ICONASTERISK in the 32 x 32 square at x, y.
void drawMessageBoxIcon(HDC dc, int x, int y, UINT icon);

} // namespace lyra
