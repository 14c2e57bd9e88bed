#pragma once
// The caret's part in painting: BeginPaint takes it off the window and
// EndPaint puts it back, so that paint never draws over an inverted caret.

#include "platform/win32/WinTypes.h"

namespace lyra {

void hideCaretForPaint(HWND hwnd);
void showCaretAfterPaint(HWND hwnd);
// A window going away takes its caret with it.
void destroyCaretOf(HWND hwnd);
// The caret is on the screen now (tests).
bool caretDrawn();

} // namespace lyra
