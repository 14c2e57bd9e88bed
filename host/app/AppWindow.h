#pragma once
// The base of the host's own windows: one object per window, found by the
// window procedure through the window's user data, its messages in one
// virtual function. The object outlives its window or destroys it.

#include "platform/win32/Windows.h"

namespace lyra::host::app {

class AppWindow {
public:
    AppWindow() = default;
    virtual ~AppWindow();
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    HWND hwnd() const { return hwnd_; }

    // Registers a class of the host's windows once (cursor: the arrow).
    static void registerClass(const char* name, UINT style = CS_DBLCLKS, int background = COLOR_WINDOW);

protected:
    bool create(const char* className, DWORD exStyle, const char* title, DWORD style, const RECT& rect, HWND parent,
                UINT id = 0);
    // Everything the window gets; the default is DefWindowProc.
    virtual LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    HWND hwnd_ = nullptr;
};

} // namespace lyra::host::app
