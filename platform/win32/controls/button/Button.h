#pragma once
// The "Button" class: push buttons, check boxes, radio buttons, group boxes,
// push-like and owner-drawn buttons, and buttons that show a bitmap.

#include <string>

#include "platform/win32/WinGdi.h"
#include "platform/win32/WinUser.h"

namespace lyra {

struct ButtonState {
    WPARAM check = BST_UNCHECKED; // BST_CHECKED, BST_INDETERMINATE
    bool pushed = false;          // drawn pressed: mouse held inside, Space held, or BM_SETSTATE
    bool focused = false;
    bool spaceDown = false;
    bool tracking = false; // the left button went down on it and it holds the capture
    HFONT font = nullptr;  // WM_SETFONT; null: the system font
    HBITMAP bitmap = nullptr;
    HICON icon = nullptr;
};

ButtonState* buttonState(HWND hwnd);
DWORD buttonType(HWND hwnd); // BS_PUSHBUTTON ... BS_OWNERDRAW

// Painting: the whole button, or what an owner-drawn button's parent is told
// changed (ODA_DRAWENTIRE, ODA_SELECT, ODA_FOCUS).
void paintButton(HWND hwnd, HDC dc, const ButtonState& state);
void drawOwnerButton(HWND hwnd, HDC dc, const ButtonState& state, UINT action);
// Where a check box's or radio button's box sits, in client coordinates.
RECT buttonBoxRect(HWND hwnd);

// A control's label: DrawText in the DC's font and colour, embossed when
// disabled; `drawn` (optional) gets where the text went.
void drawControlText(HDC dc, const std::string& text, RECT r, UINT format, bool enabled, RECT* drawn);

ATOM registerButtonClass();

} // namespace lyra
