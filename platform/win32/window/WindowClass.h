#pragma once
// Window classes: registered per module, or global (CS_GLOBALCLASS and the
// system's own classes, such as the standard controls). Each standard control
// is one more class registered through registerSystemClass.

#include <memory>
#include <string>

#include "platform/win32/WinUser.h"

namespace lyra {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    ATOM atom = 0;
};

// Registers a class every module can use (how the standard controls come in).
ATOM registerSystemClass(const WNDCLASS& wc);
// The class a window of `instance` would be created with, or null.
std::shared_ptr<const WindowClass> findWindowClass(HINSTANCE instance, LPCSTR name);

} // namespace lyra
