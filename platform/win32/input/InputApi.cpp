// Focus, activation, capture, key state, key names and device input.

#include <memory>
#include <optional>
#include <thread>

#include "platform/win32/input/Input.h"
#include "platform/win32/input/InputState.h"
#include "platform/win32/input/KeyboardLayout.h"
#include "platform/win32/message/Clock.h"
#include "platform/win32/message/MessageQueue.h"
#include "platform/win32/window/Window.h"

using lyra::findWindow;
using lyra::inputState;
using lyra::Window;

namespace lyra {

InputState& inputState() {
    static InputState state;
    // Initializing a static runs the lambda once, at the first call, so a later change to Num Lock
    // is kept.
    static const bool numLockOn = [] {
        // Num Lock starts on, as on a freshly started PC.
        state.keys[VK_NUMLOCK] = 0x01;
        return true;
    }();
    (void)numLockOn;
    return state;
}

// Activates the top-level window that holds hwnd and returns the one active before; a null hwnd
// leaves no window active. The messages sent here run window procedures that may destroy windows,
// so hwnd is checked again before it is stored and looked up again after the raise. The old window
// gets its deactivation messages before input.active is changed.
HWND activateWindow(HWND hwnd, WORD how) {
    InputState& input = inputState();
    if (hwnd) {
        Window* w = findWindow(hwnd);
        if (!w)
            return nullptr;
        hwnd = topLevelOf(w)->handle;
        if (hwnd == desktopWindow())
            return nullptr;
    }
    const HWND old = input.active;
    if (old == hwnd)
        return old;
    if (Window* o = findWindow(old)) {
        const WORD minimized = (o->style & WS_MINIMIZE) ? 1 : 0;
        o->frameNeeded = true;
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, minimized), reinterpret_cast<LPARAM>(hwnd));
    }
    input.active = IsWindow(hwnd) ? hwnd : nullptr;
    // SWP_NOACTIVATE keeps this raise from asking for an activation of its own.
    if (input.active)
        SetWindowPos(input.active, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (Window* w = findWindow(input.active)) {
        const WORD minimized = (w->style & WS_MINIMIZE) ? 1 : 0;
        w->frameNeeded = true;
        if (w->queue)
            w->queue->wake();
        SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
        SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(how, minimized), reinterpret_cast<LPARAM>(old));
    }
    // The focus never stays in a window that is no longer active.
    const HWND focus = input.focus;
    if (focus && (!input.active || (focus != input.active && !IsChild(input.active, focus))))
        SetFocus(nullptr);
    return old;
}

// Prefers a visible, enabled owner, so that closing a dialog returns to the window behind it.
// Otherwise the first desktop child that is visible, enabled and willing to be activated is taken,
// and if there is none the activation is cleared.
void activateNext(HWND leaving) {
    Window* w = findWindow(leaving);
    HWND next = nullptr;
    if (w && w->owner && IsWindowVisible(w->owner) && IsWindowEnabled(w->owner))
        next = w->owner;
    if (!next) {
        for (HWND t : desktop().children) {
            Window* c = findWindow(t);
            if (t == leaving || !c || !c->visible() || (c->style & WS_DISABLED) || (c->exStyle & WS_EX_NOACTIVATE))
                continue;
            next = t;
            break;
        }
    }
    activateWindow(next, WA_ACTIVE);
}

} // namespace lyra

// ---- focus, activation, capture --------------------------------------------------------

HWND SetFocus(HWND hwnd) {
    auto& input = inputState();
    const HWND before = input.focus;
    if (hwnd == before)
        return before;
    if (hwnd) {
        Window* w = findWindow(hwnd);
        if (!w || (w->style & WS_DISABLED) || w->destroying)
            return nullptr;
        Window* top = lyra::topLevelOf(w);
        // Activation comes before the focus change, and its messages may themselves move the focus
        // or destroy hwnd. If a handler has already focused hwnd, the check below ends the call,
        // so the focus messages aren't sent twice.
        if (top && top->handle != input.active && !(top->exStyle & WS_EX_NOACTIVATE))
            lyra::activateWindow(top->handle, WA_ACTIVE);
        if (!IsWindow(hwnd) || input.focus == hwnd)
            return before;
    }
    // Read again because the activation above may have moved the focus. The caller still gets the
    // window that had it on entry.
    const HWND old = input.focus;
    if (old && IsWindow(old))
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have destroyed hwnd, in which case no window gets the focus.
    input.focus = hwnd && IsWindow(hwnd) ? hwnd : nullptr;
    if (input.focus)
        SendMessage(input.focus, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return before;
}

HWND GetFocus() {
    const HWND f = inputState().focus;
    Window* w = findWindow(f);
    // A focus window that belongs to another thread is reported as null.
    return w && w->threadId == GetCurrentThreadId() ? f : nullptr;
}

HWND SetActiveWindow(HWND hwnd) {
    if (hwnd && !IsWindow(hwnd))
        return nullptr;
    return lyra::activateWindow(hwnd, WA_ACTIVE);
}

HWND GetActiveWindow() { return inputState().active; }
BOOL SetForegroundWindow(HWND hwnd) {
    if (!IsWindow(hwnd))
        return FALSE;
    BringWindowToTop(GetAncestor(hwnd, GA_ROOT));
    lyra::activateWindow(hwnd, WA_ACTIVE);
    return TRUE;
}
HWND GetForegroundWindow() { return inputState().active; }

HWND SetCapture(HWND hwnd) {
    auto& input = inputState();
    const HWND old = input.capture;
    if (!IsWindow(hwnd) || old == hwnd)
        return old;
    // Stored before the old window is told, so its WM_CAPTURECHANGED handler already sees the new
    // capture.
    input.capture = hwnd;
    if (old && IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture() {
    auto& input = inputState();
    const HWND old = input.capture;
    // Cleared before the message goes out, so a WM_CAPTURECHANGED handler that calls
    // ReleaseCapture again finds nothing to release and the calls don't recurse.
    input.capture = nullptr;
    if (old && IsWindow(old))
        SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return inputState().capture; }

// ---- keyboard state ---------------------------------------------------------------------

SHORT GetKeyState(int virtualKey) {
    // This is the table of the calling thread's queue, whereas GetAsyncKeyState reads the device
    // table that injected input changes at once.
    const BYTE s = lyra::MessageQueue::current().keyState[virtualKey & 0xFF];
    // A held key makes the result negative and bit 0 carries the toggle: 0x81 becomes 0xFF81,
    // which is -127.
    return static_cast<SHORT>(((s & 0x80) ? 0xFF80 : 0) | (s & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
    const BYTE s = inputState().keys[virtualKey & 0xFF];
    return static_cast<SHORT>((s & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* keys) {
    if (!keys)
        return FALSE;
    std::copy_n(lyra::MessageQueue::current().keyState, 256, keys);
    return TRUE;
}

BOOL SetKeyboardState(const BYTE* keys) {
    if (!keys)
        return FALSE;
    auto& q = lyra::MessageQueue::current();
    for (int i = 0; i < 256; ++i) {
        q.keyState[i] = keys[i];
        // The device table is set as well, keeping just the held and toggle bits, so later
        // injected keys start from the same state.
        inputState().keys[i] = keys[i] & 0x81;
    }
    return TRUE;
}

UINT MapVirtualKey(UINT code, UINT mapType) {
    switch (mapType) {
    case MAPVK_VK_TO_VSC: {
        const lyra::KeyEntry* k = lyra::keyByVirtualKey(code);
        return k ? k->scan : 0;
    }
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX: {
        // Scan codes arrive here without an extended bit, so the plain key wins and the extended
        // one is tried only when there is no plain entry.
        const lyra::KeyEntry* k = lyra::keyByScanCode(code & 0xFF, false);
        if (!k)
            k = lyra::keyByScanCode(code & 0xFF, true);
        if (!k)
            return 0;
        return (mapType == MAPVK_VSC_TO_VK_EX && k->sideVk) ? k->sideVk : k->vk;
    }
    case MAPVK_VK_TO_CHAR: {
        if (code >= 'A' && code <= 'Z')
            return code;
        const lyra::KeyEntry* k = lyra::keyByVirtualKey(code);
        // Going through unsigned char keeps a character above 0x7F from being sign-extended into a
        // huge UINT.
        return k ? static_cast<UINT>(static_cast<unsigned char>(k->normal)) : 0;
    }
    default:
        return 0;
    }
}

int GetKeyNameText(LONG lParam, LPSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    buffer[0] = 0;
    // The layout is that of a key message's lParam: 0x01380000 means scan code 0x38 with the
    // extended bit. If no extended entry exists, the name of the plain key is used.
    const UINT scan = (static_cast<DWORD>(lParam) >> 16) & 0xFF;
    const bool extended = (static_cast<DWORD>(lParam) & (1u << 24)) != 0;
    const lyra::KeyEntry* k = lyra::keyByScanCode(scan, extended);
    if (!k && extended)
        k = lyra::keyByScanCode(scan, false);
    if (!k || !k->name)
        return 0;
    return lyra::copyWindowText(k->name, buffer, size);
}

void keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, ULONG_PTR) {
    lyra::injectKeyScan(virtualKey, scanCode, (flags & KEYEVENTF_EXTENDEDKEY) != 0, !(flags & KEYEVENTF_KEYUP));
}

// ---- cursor ------------------------------------------------------------------------------

BOOL GetCursorPos(LPPOINT point) {
    if (!point)
        return FALSE;
    *point = inputState().cursor;
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    lyra::injectMouseMove(POINT{x, y});
    return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    // System cursors are tokens: the desktop draws no pointer of its own.
    if (instance || !IS_INTRESOURCE(name))
        return nullptr;
    // The ordinal fits in 16 bits, so the added bit can't clash with it and keeps the handle from
    // being null: 0x7F00 gives 0x107F00.
    return reinterpret_cast<HCURSOR>(0x100000 | reinterpret_cast<ULONG_PTR>(name));
}

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR old = inputState().cursorShape;
    inputState().cursorShape = cursor;
    return old;
}

HCURSOR GetCursor() { return inputState().cursorShape; }

int ShowCursor(BOOL show) { return inputState().cursorShown += show ? 1 : -1; }

BOOL DragDetect(HWND hwnd, POINT point) {
    // Waits for the mouse to leave the drag rectangle (TRUE) or the button to
    // come up or a key to be pressed (FALSE), as the user drives it.
    if (!IsWindow(hwnd))
        return FALSE;
    ClientToScreen(hwnd, &point);
    const int dx = GetSystemMetrics(SM_CXDRAG), dy = GetSystemMetrics(SM_CYDRAG);
    // PtInRect leaves out the right and bottom edges, hence the extra 1. With dx 4 and x at 100
    // the rectangle runs from 96 to 105, so 96 to 104 stay inside and both 95 and 105 count as a
    // drag.
    const RECT drag{point.x - dx, point.y - dy, point.x + dx + 1, point.y + dy + 1};
    // With the capture, moves keep coming to hwnd after the mouse has left it.
    SetCapture(hwnd);
    BOOL result = FALSE;
    for (;;) {
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (msg.message == WM_MOUSEMOVE) {
            POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
            ClientToScreen(msg.hwnd, &p);
            if (!PtInRect(&drag, p)) {
                result = TRUE;
                break;
            }
        } else if (msg.message == WM_LBUTTONUP || msg.message == WM_KEYDOWN || msg.message == WM_QUIT) {
            // This inner loop has taken the quit message, so it is posted again for the outer loop
            // to end on.
            if (msg.message == WM_QUIT)
                PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        } else {
            DispatchMessage(&msg);
        }
    }
    ReleaseCapture();
    return result;
}

// ---- device input ---------------------------------------------------------------------

namespace lyra {

namespace {

void setAsync(UINT vk, bool down) {
    auto& keys = inputState().keys;
    // The toggle bit flips only when the key goes from up to down, so auto-repeat leaves it alone.
    // From 0x00 a press gives 0x81, a repeat 0x81, the release 0x01, and the next press 0x80.
    BYTE s = keys[vk & 0xFF];
    if (down && !(s & 0x80))
        s ^= 0x01;
    s = down ? (s | 0x80) : (s & 0x7F);
    keys[vk & 0xFF] = s;
}

bool asyncDown(UINT vk) { return (inputState().keys[vk & 0xFF] & 0x80) != 0; }

// Device input is queued as the device gave it and routed when the program
// reaches it (routeDeviceInput): the capture, the focus and the activation
// left by the messages before it decide where it goes, as they would if it
// had come after they were handled. What the device state was at the time
// (keys held, buttons down, the point) travels with it.
enum class Unrouted : WPARAM { Key = 0, Move = 1, Button = 2 };
// The low 16 bits of wParam hold the virtual key or the button index, the flags follow from bit
// 16, and the kind starts at bit 28. A press of the right button is thus 0x20010001.
constexpr WPARAM kKindShift = 28;
constexpr WPARAM kDown = 1u << 16, kExtended = 1u << 17, kWasDown = 1u << 18, kAlt = 1u << 19, kCtrl = 1u << 20;

void postUnrouted(Unrouted kind, WPARAM bits, LPARAM data, POINT point) {
    const MSG msg{nullptr,
                  kDeviceInputMessage,
                  (static_cast<WPARAM>(kind) << kKindShift) | bits,
                  data,
                  static_cast<DWORD>(clockNow()),
                  point};
    MessageQueue::current().postUnrouted(msg);
}

// Keeps the time and point of the device event, so that double clicks are measured by when the
// user pressed and not by when the program got round to it.
MSG routed(const MSG& unrouted, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{hwnd, message, wParam, lParam, unrouted.time, unrouted.pt};
}

WPARAM mouseKeyFlags() {
    WPARAM f = 0;
    if (asyncDown(VK_LBUTTON))
        f |= MK_LBUTTON;
    if (asyncDown(VK_RBUTTON))
        f |= MK_RBUTTON;
    if (asyncDown(VK_MBUTTON))
        f |= MK_MBUTTON;
    if (asyncDown(VK_SHIFT))
        f |= MK_SHIFT;
    if (asyncDown(VK_CONTROL))
        f |= MK_CONTROL;
    return f;
}

struct MouseTarget {
    HWND hwnd = nullptr;
    LRESULT hit = HTNOWHERE;
};

MouseTarget mouseTarget(POINT at) {
    auto& input = inputState();
    // The capture window takes all mouse input as client input, with no hit test, even when the
    // point lies outside it.
    if (input.capture && IsWindow(input.capture))
        return MouseTarget{input.capture, HTCLIENT};
    const HWND h = WindowFromPoint(at);
    if (!h || h == desktopWindow())
        return MouseTarget{};
    LRESULT hit = SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
    // A disabled window (a modal dialog's owner) takes no mouse input.
    if (!IsWindowEnabled(h) || !IsWindowEnabled(GetAncestor(h, GA_ROOT)))
        hit = HTERROR;
    return MouseTarget{h, hit};
}

void sendSetCursor(const MouseTarget& t, UINT mouseMessage) {
    if (inputState().capture)
        return;
    SendMessage(t.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(t.hwnd),
                MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(t.hit)), static_cast<WORD>(mouseMessage)));
}

std::optional<MSG> routeKey(const MSG& raw) {
    const UINT vk = static_cast<UINT>(raw.wParam & 0xFFFF);
    const UINT scan = static_cast<UINT>(raw.lParam);
    const bool down = (raw.wParam & kDown) != 0, extended = (raw.wParam & kExtended) != 0;
    const bool alt = (raw.wParam & kAlt) != 0, ctrl = (raw.wParam & kCtrl) != 0;
    auto& input = inputState();
    HWND target = input.focus && IsWindow(input.focus) ? input.focus : nullptr;
    // Alt with Ctrl counts as ordinary input, while F10 and Alt itself are system keys regardless.
    // The test for VK_MENU matters on release: kAlt is already clear by then, and the message
    // would otherwise become WM_KEYUP.
    bool system = (alt && !ctrl) || vk == VK_F10 || vk == VK_MENU;
    if (!target) {
        // With nothing focused the active window gets the keys as system keys.
        target = input.active && IsWindow(input.active) ? input.active : nullptr;
        system = true;
    }
    if (!target)
        return std::nullopt;
    // Starts with a repeat count of 1 and the scan code in bits 16 to 23. Releasing a key with
    // scan code 0x1E gives 0xC01E0001, and pressing it with Alt held gives 0x201E0001.
    DWORD lParam = 1 | ((scan & 0xFF) << 16);
    if (extended)
        lParam |= 1u << 24;
    if (system && alt)
        lParam |= 1u << 29;
    if ((raw.wParam & kWasDown) || !down)
        lParam |= 1u << 30;
    if (!down)
        lParam |= 1u << 31;
    const UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // The cast through LONG extends the release bit as a sign where LPARAM is 64 bits wide.
    return routed(raw, target, message, vk, static_cast<LPARAM>(static_cast<LONG>(lParam)));
}

std::optional<MSG> routeMove(const MSG& raw) {
    const POINT screen = raw.pt;
    const MouseTarget t = mouseTarget(screen);
    if (!t.hwnd)
        return std::nullopt;
    sendSetCursor(t, WM_MOUSEMOVE);
    // The WM_SETCURSOR handler may have destroyed the window, so it is checked again.
    if (t.hit == HTERROR || !IsWindow(t.hwnd))
        return std::nullopt;
    const auto keys = static_cast<WPARAM>(raw.lParam);
    if (t.hit == HTCLIENT) {
        POINT p = screen;
        ScreenToClient(t.hwnd, &p);
        return routed(raw, t.hwnd, WM_MOUSEMOVE, keys, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    }
    // Non-client messages carry the hit code and screen coordinates, unlike the client message
    // above with its key flags and client coordinates.
    return routed(raw, t.hwnd, WM_NCMOUSEMOVE, static_cast<WPARAM>(t.hit),
                  MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
}

std::optional<MSG> routeButton(const MSG& raw) {
    static constexpr UINT kClient[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    // Each button has three consecutive messages: down, up and double click. That makes +6 the
    // middle button's down message, and +1 and +2 below pick the release and the double click.
    static constexpr UINT kNonClient[] = {WM_NCLBUTTONDOWN, WM_NCRBUTTONDOWN, WM_NCLBUTTONDOWN + 6};
    const auto b = static_cast<std::size_t>(raw.wParam & 0x3);
    const bool down = (raw.wParam & kDown) != 0;
    const POINT at = raw.pt;
    auto& input = inputState();
    const MouseTarget t = mouseTarget(at);
    if (!t.hwnd)
        return std::nullopt;
    const UINT downMessage = t.hit == HTCLIENT ? kClient[b] : kNonClient[b];
    bool eat = false;
    // Activation is considered just for a press without capture on a window whose top-level window
    // isn't active. A disabled window isn't asked, as its hit code is HTERROR.
    if (down && !input.capture) {
        Window* w = findWindow(t.hwnd);
        Window* top = w ? topLevelOf(w) : nullptr;
        if (top && top->handle != input.active && t.hit != HTERROR) {
            const LRESULT answer = SendMessage(t.hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                                               MAKELPARAM(static_cast<WORD>(t.hit), static_cast<WORD>(downMessage)));
            if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && IsWindow(top->handle))
                activateWindow(top->handle, WA_CLICKACTIVE);
            // Eating is separate from activating: the window may come to the front and the press
            // still be swallowed. The release that follows is routed as usual, since eat is set
            // only for a press.
            eat = answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT;
        }
    }
    if (!IsWindow(t.hwnd))
        return std::nullopt;
    // Sent before the HTERROR test, so a disabled window still learns of the press through
    // WM_SETCURSOR.
    sendSetCursor(t, down ? downMessage : downMessage + 1);
    if (t.hit == HTERROR) {
        if (down)
            MessageBeep(0);
        return std::nullopt;
    }
    if (eat || !IsWindow(t.hwnd))
        return std::nullopt;

    UINT message = down ? downMessage : downMessage + 1; // ...UP follows ...DOWN
    if (down) {
        const std::uint64_t now = raw.time;
        // The metrics give the full size of an area centred on the first click, so half is allowed
        // to each side: a width of 4 accepts 2 pixels left or right.
        const int cx = GetSystemMetrics(SM_CXDOUBLECLK) / 2, cy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        const bool near =
            std::abs(at.x - input.lastClickPoint.x) <= cx && std::abs(at.y - input.lastClickPoint.y) <= cy;
        Window* w = findWindow(t.hwnd);
        // Outside the client area double clicks need no class style; inside it the window class
        // must have CS_DBLCLKS.
        const bool classWants = t.hit != HTCLIENT || (w && w->cls && (w->cls->style & CS_DBLCLKS));
        // Comparing the message as well as the window means that both presses must be of the same
        // button and both in the client area or both outside it.
        if (input.lastClickWindow == t.hwnd && input.lastClickMessage == downMessage &&
            now - input.lastClickTime <= GetDoubleClickTime() && near && classWants) {
            message = downMessage + 2; // ...DBLCLK
            // Forgetting the window makes the next press start afresh, so four quick presses give
            // down, double click, down, double click.
            input.lastClickWindow = nullptr;
        } else {
            input.lastClickWindow = t.hwnd;
            input.lastClickMessage = downMessage;
            input.lastClickTime = now;
            input.lastClickPoint = at;
        }
    }
    if (t.hit == HTCLIENT) {
        POINT p = at;
        ScreenToClient(t.hwnd, &p);
        return routed(raw, t.hwnd, message, static_cast<WPARAM>(raw.lParam),
                      MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    }
    return routed(raw, t.hwnd, message, static_cast<WPARAM>(t.hit),
                  MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}

} // namespace

// Expects messages made by postUnrouted. Those from queueDeviceInput share the message number but
// carry a pointer and a zero wParam, which would read as a key here; they belong to
// runQueuedDeviceInput.
std::optional<MSG> routeDeviceInput(const MSG& unrouted) {
    switch (static_cast<Unrouted>(unrouted.wParam >> kKindShift)) {
    case Unrouted::Key:
        return routeKey(unrouted);
    case Unrouted::Move:
        return routeMove(unrouted);
    case Unrouted::Button:
        return routeButton(unrouted);
    }
    return std::nullopt;
}

void injectKeyScan(UINT vk, UINT scan, bool extended, bool down) {
    if (vk == 0) {
        const KeyEntry* k = keyByScanCode(scan, extended);
        if (!k)
            return;
        vk = k->vk;
        // The keypad gives navigation keys while Num Lock is off.
        if (!extended && !(inputState().keys[VK_NUMLOCK] & 0x01))
            vk = keypadWithoutNumLock(vk);
    }
    // Right Shift is told by its scan code 0x36, whereas the right Ctrl and Alt are told by the
    // extended bit. The side key is recorded in the device table, but the message carries the
    // general key.
    UINT sideVk = 0;
    if (vk == VK_SHIFT)
        sideVk = scan == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    else if (vk == VK_CONTROL)
        sideVk = extended ? VK_RCONTROL : VK_LCONTROL;
    else if (vk == VK_MENU)
        sideVk = extended ? VK_RMENU : VK_LMENU;

    // Must be read before setAsync changes the table, or a first press would look like a repeat.
    const bool wasDown = asyncDown(vk);
    setAsync(vk, down);
    if (sideVk)
        setAsync(sideVk, down);

    // Alt itself is a system key; the context bit says whether Alt is held.
    WPARAM bits = (vk & 0xFFFF) | (down ? kDown : 0) | (extended ? kExtended : 0) | (wasDown ? kWasDown : 0);
    // Tested after the update, so Alt's own press carries kAlt and its release doesn't, unless the
    // key was recorded as held again.
    if (asyncDown(VK_MENU))
        bits |= kAlt;
    if (asyncDown(VK_CONTROL))
        bits |= kCtrl;
    postUnrouted(Unrouted::Key, bits, static_cast<LPARAM>(scan), inputState().cursor);
}

void injectKey(UINT vk, bool down) {
    const KeyEntry* k = keyByVirtualKey(vk);
    const bool extended = isExtendedVirtualKey(vk) && k && k->extended;
    // The left and right keys become the general one, but the scan code still comes from the key
    // asked for, and injectKeyScan uses it to tell the Shift keys apart.
    injectKeyScan(vk == VK_LSHIFT || vk == VK_RSHIFT       ? VK_SHIFT
                  : vk == VK_LCONTROL || vk == VK_RCONTROL ? VK_CONTROL
                  : vk == VK_LMENU || vk == VK_RMENU       ? VK_MENU
                                                           : vk,
                  k ? k->scan : 0, extended, down);
}

void injectKeyPress(UINT vk, std::initializer_list<UINT> modifiers) {
    for (UINT m : modifiers)
        injectKey(m, true);
    injectKey(vk, true);
    injectKey(vk, false);
    // Modifiers come up in reverse order: Ctrl and Shift around S give Ctrl, Shift and S down,
    // then S, Shift and Ctrl up.
    for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it)
        injectKey(*it, false);
}

void injectMouseMove(POINT screen) {
    // The stored position changes at once, while the message waits to be routed. Button and key
    // events injected next take their point from it.
    inputState().cursor = screen;
    postUnrouted(Unrouted::Move, 0, static_cast<LPARAM>(mouseKeyFlags()), screen);
}

void injectMouseButton(MouseButton button, bool down) {
    static constexpr UINT kVk[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    const auto b = static_cast<std::size_t>(button);
    // Done before mouseKeyFlags is read, so a press includes its own button in the flags and a
    // release leaves it out.
    setAsync(kVk[b], down);
    postUnrouted(Unrouted::Button, static_cast<WPARAM>(b) | (down ? kDown : 0), static_cast<LPARAM>(mouseKeyFlags()),
                 inputState().cursor);
}

void injectClick(POINT screen, MouseButton button) {
    injectMouseMove(screen);
    injectMouseButton(button, true);
    injectMouseButton(button, false);
}

void queueDeviceInput(DWORD uiThreadId, const DeviceEvent& event) {
    // If the thread has no queue the event is dropped before anything is allocated.
    auto queue = MessageQueue::forThread(uiThreadId);
    if (!queue)
        return;
    // runQueuedDeviceInput takes the event back.
    auto copy = std::make_unique<DeviceEvent>(event);
    queue->post(MSG{nullptr, kDeviceInputMessage, 0, reinterpret_cast<LPARAM>(copy.release()), 0, {}});
}

void runQueuedDeviceInput(const MSG& msg) {
    // Takes ownership of the copy made by queueDeviceInput and frees it on return, so each queued
    // message must be run exactly once.
    std::unique_ptr<DeviceEvent> event(reinterpret_cast<DeviceEvent*>(msg.lParam));
    if (!event)
        return;
    switch (event->kind) {
    case DeviceEvent::Kind::Key:
        injectKeyScan(event->vk, event->scan, event->extended, event->down);
        break;
    case DeviceEvent::Kind::MouseMove:
        injectMouseMove(event->point);
        break;
    case DeviceEvent::Kind::MouseButton:
        // The move comes first because a button event takes its point from the stored cursor
        // position.
        injectMouseMove(event->point);
        injectMouseButton(event->button, event->down);
        break;
    }
}

} // namespace lyra
