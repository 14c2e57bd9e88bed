#pragma once
// The classic non-client area that DefWindowProc gives a window: borders,
// 3-D frames, the caption with its close button, and the client edge.

#include "platform/win32/WinUser.h"

namespace lyra {

// How far the client area lies inside the window rectangle on each side.
RECT nonClientInsets(DWORD style, DWORD exStyle, bool menu);
// Takes the window's own scroll bars (WS_VSCROLL, WS_HSCROLL) off a client
// rectangle: they lie inside the frame and the client edge.
void removeScrollBars(DWORD style, RECT& client);
// The caption bar in window coordinates (empty without WS_CAPTION).
RECT captionRect(HWND hwnd);
RECT closeButtonRect(HWND hwnd);
void paintNonClient(HWND hwnd);
LRESULT hitTestNonClient(HWND hwnd, POINT screen);

} // namespace lyra
