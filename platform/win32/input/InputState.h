#pragma once
// Who has the focus, the activation and the mouse capture, where the cursor
// is and which keys are down right now. One set for the desktop: the
// window system serves one user-interface thread at a time.

#include <atomic>

#include "platform/win32/WinUser.h"

namespace lyra {

struct InputState {
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    POINT cursor{};
    HCURSOR cursorShape = nullptr;
    int cursorShown = 0;
    // Async key state: bit 0x80 down, 0x01 toggled.
    std::atomic<BYTE> keys[256] = {};

    // The last button press, for double clicks.
    HWND lastClickWindow = nullptr;
    UINT lastClickMessage = 0;
    std::uint64_t lastClickTime = 0;
    POINT lastClickPoint{};
};

InputState& inputState();

// Activates a top-level window (how: WA_ACTIVE or WA_CLICKACTIVE); null
// deactivates. Answers the window active before.
HWND activateWindow(HWND hwnd, WORD how);
// After the active window hid or went away: activates the topmost other
// visible top-level window that may be activated, or nothing.
void activateNext(HWND leaving);

} // namespace lyra
