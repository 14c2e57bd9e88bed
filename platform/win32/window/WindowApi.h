#pragma once
// What the window functions share. Only window/WindowApi*.cpp use it.

#include "platform/win32/WinUser.h"
#include "platform/win32/window/Window.h"

namespace lyra::windowapi {

// The window of a handle, or nullptr with ERROR_INVALID_WINDOW_HANDLE set.
Window* checked(HWND hwnd);

RECT screenRectOf(const Window& w);

// What a change of a window's place or visibility shows again: the screen
// for top-level windows, the parent's client area for children.
void exposeArea(const Window& w, const RECT& rectInParent);

// The whole window, frame included, to be painted again.
void invalidateAll(Window& w);

// Moves w in its parent's child list to after insertAfter (or an HWND_* place).
void placeInZOrder(Window& w, HWND insertAfter);

bool isSelfOrChild(HWND parent, HWND hwnd);

} // namespace lyra::windowapi
