#pragma once
// Device input: what a keyboard or a mouse delivers, routed as Win32 routes
// it. Keys go to the focus window (to the active window as WM_SYSKEY* when
// nothing has the focus); mouse input goes to the capture window, else to
// the window under the cursor, after WM_MOUSEACTIVATE and WM_SETCURSOR; a
// disabled window never gets any, which is decided here and only here. The
// input is queued at once and routed when the program takes it, so that a
// press that takes the capture or the focus decides where what follows goes.
// Display backends and tests call these on the user-interface thread.

#include <initializer_list>
#include <optional>

#include "platform/win32/WinUser.h"

namespace lyra {

enum class MouseButton { Left, Right, Middle };

// A key with the scan code and extended bit the keyboard layout gives it.
void injectKey(UINT vk, bool down);
// A key as the device reports it; vk 0 takes it from the scan code.
void injectKeyScan(UINT vk, UINT scan, bool extended, bool down);
// Down and up of one key, holding the modifiers given (VK_CONTROL ...) around it.
void injectKeyPress(UINT vk, std::initializer_list<UINT> modifiers = {});
void injectMouseMove(POINT screen);
void injectMouseButton(MouseButton button, bool down);
// Moves there, presses and releases.
void injectClick(POINT screen, MouseButton button = MouseButton::Left);

// From any thread: the same, carried out on the thread that runs the
// desktop's message loop when it next looks at its messages.
struct DeviceEvent {
    enum class Kind { Key, MouseMove, MouseButton } kind;
    UINT vk = 0;
    UINT scan = 0;
    bool extended = false;
    bool down = false;
    POINT point{};
    MouseButton button = MouseButton::Left;
};
void queueDeviceInput(DWORD uiThreadId, const DeviceEvent& event);
// The message loop's part: carries out a queued device event.
constexpr UINT kDeviceInputMessage = 0x03F0;
void runQueuedDeviceInput(const MSG& msg);
// The message loop's part: the message that device input queued by the
// functions above makes, routed now (nothing when no window takes it).
std::optional<MSG> routeDeviceInput(const MSG& unrouted);

} // namespace lyra
