#pragma once
// The calling thread's WH_CALLWNDPROC hooks, newest first: SendMessage shows
// them each message before the window procedure gets it.

#include "platform/win32/WinUser.h"

namespace lyra {

// Runs the thread's hook chain for a message about to be sent.
void callWindowProcHooks(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool fromThisThread);

} // namespace lyra
