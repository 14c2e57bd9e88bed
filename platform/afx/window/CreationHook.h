#pragma once
// Attaches a window object to its window at the window's first message,
// before its procedure sees it: the object to attach is noted for the
// calling thread and a WH_CALLWNDPROC hook catches the first message sent to
// a window without an object while the hook lives. One hook per thread
// serves nested creations (a child created in its parent's OnCreate).
// Whatever creates a window for an object (CWnd::CreateEx, the dialogs)
// holds one around the creating call.

#include "platform/win32/WinUser.h"

class CWnd;

namespace lyra::afx {

class CreationHook {
public:
    explicit CreationHook(CWnd* wnd);
    ~CreationHook();
    CreationHook(const CreationHook&) = delete;
    CreationHook& operator=(const CreationHook&) = delete;

    // Whether the object still waits for its window.
    static bool pending();

private:
    static LRESULT proc(int code, WPARAM wParam, LPARAM lParam);
    CWnd* previous_;
};

} // namespace lyra::afx
