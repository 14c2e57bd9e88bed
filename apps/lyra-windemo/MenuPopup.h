#pragma once
// An owner-drawn drop-down menu in a window of its own: the owner measures
// and draws each item through WM_MEASUREITEM and WM_DRAWITEM (ODT_MENU), as
// the palettes' menus are drawn. The drop-down is never activated; it holds
// the mouse capture while open, and a click outside closes it.

#include "platform/win32/Windows.h"

namespace demo {

void registerMenuPopupClass(HINSTANCE instance);
// Opens the sub-menu at a screen point. The owner gets WM_COMMAND for the
// item chosen and WM_USER + 1 when the drop-down closes.
HWND openMenuPopup(HWND owner, HMENU menu, POINT screenTopLeft);
// Arrows, Enter and Esc while the drop-down is open.
void menuPopupKey(HWND popup, UINT vk);
void selectMenuPopupItem(HWND popup, int index);

constexpr UINT WM_MENUPOPUPCLOSED = WM_USER + 1;

} // namespace demo
