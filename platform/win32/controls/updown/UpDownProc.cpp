/*
 * Runs the up-down control: upDownProc turns clicks, timer ticks and keys into calls of stepBy and
 * ends a press with release. The UpDown attached to the window holds the range, the position and
 * the press in progress. With UDS_SETBUDDYINT the buddy's text is read back before a step and
 * rewritten when the position changes. The buddy is subclassed with buddyProc, and a map shared by
 * the controls leads from the buddy to its control and to its former procedure.
 */
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/win32/WinUser.h" // before WinControls.h, which builds on it

#include "platform/win32/WinControls.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/WinSystem.h"
#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/updown/UpDown.h"
#include "platform/win32/window/WindowClass.h"

namespace lyra {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 500; // a held arrow repeats after this ...
constexpr UINT kRepeatMs = 100;      // ... and then this often

UpDown* rawState(HWND hwnd) { return controlState<UpDown>(hwnd); }

// ---- the buddy's keys (UDS_ARROWKEYS) and end ------------------------------------------------
struct Buddy {
    WNDPROC previous = nullptr;
    // Null once the control has let go of a buddy that somebody else subclassed as well; the entry
    // then stays just to forward messages.
    HWND updown = nullptr;
};
// Buddies of several threads may be watched: the map is only touched under
// its lock, and nothing is called out while it is held.
std::map<HWND, Buddy>& buddies() {
    static std::map<HWND, Buddy> map;
    return map;
}
std::mutex& buddiesLock() {
    static std::mutex lock;
    return lock;
}

void stepBy(UpDown& ud, int direction);
void release(UpDown& ud);

// The entry is copied and the lock let go before a message is handled: stepBy may set the buddy's
// text, which comes back into this procedure on the same thread, and a std::mutex cannot be locked
// twice by one thread.
LRESULT CALLBACK buddyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Buddy b;
    {
        std::lock_guard guard(buddiesLock());
        auto it = buddies().find(hwnd);
        if (it == buddies().end())
            return DefWindowProc(hwnd, message, wParam, lParam);
        b = it->second;
        // The entry goes with the window's last message, so a later window given the same handle
        // value starts afresh in watchBuddy.
        if (message == WM_NCDESTROY)
            buddies().erase(it);
    }
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && (wParam == VK_UP || wParam == VK_DOWN)) {
        UpDown* ud = IsWindow(b.updown) ? rawState(b.updown) : nullptr;
        // Keys taken here do not reach the buddy's own procedure. A held key arrives as repeated
        // WM_KEYDOWN, so keys need no timer.
        if (ud && (ud->style() & UDS_ARROWKEYS)) {
            if (message == WM_KEYDOWN) {
                ud->heldByKey = true;
                stepBy(*ud, wParam == VK_UP ? +1 : -1);
            } else if (ud->heldByKey) {
                ud->heldByKey = false;
                release(*ud);
            }
            return 0;
        }
    }
    if (message == WM_NCDESTROY) {
        // With another subclass on top, writing the old procedure back would cut that one out of
        // the chain.
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_WNDPROC)) == buddyProc)
            SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(b.previous));
        if (UpDown* ud = IsWindow(b.updown) ? rawState(b.updown) : nullptr)
            ud->buddy = nullptr;
    }
    return CallWindowProc(b.previous, hwnd, message, wParam, lParam);
}

// The buddy is watched for its keys and for its end, which ends it as the buddy.
void watchBuddy(UpDown& ud) {
    if (!ud.buddy)
        return;
    std::lock_guard guard(buddiesLock());
    // An entry left behind by unwatchBuddy already holds the right previous procedure. Subclassing
    // again would record the later subclass as previous, and the two would call each other without
    // end, so only updown changes.
    auto [it, fresh] = buddies().try_emplace(ud.buddy);
    it->second.updown = ud.hwnd;
    if (fresh)
        it->second.previous =
            reinterpret_cast<WNDPROC>(SetWindowLongPtr(ud.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buddyProc)));
}

void unwatchBuddy(UpDown& ud) {
    std::lock_guard guard(buddiesLock());
    auto it = buddies().find(ud.buddy);
    // A buddy that another control has taken over since is left to that control.
    if (it == buddies().end() || it->second.updown != ud.hwnd)
        return;
    // Put the procedure back only when nobody subclassed the buddy after us.
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(ud.buddy, GWLP_WNDPROC)) == buddyProc) {
        SetWindowLongPtr(ud.buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
        buddies().erase(it);
    } else {
        it->second.updown = nullptr;
    }
}

// ---- position ---------------------------------------------------------------------------
int lowest(const UpDown& ud) { return std::min(ud.minimum, ud.maximum); }
// With the default minimum 100 and maximum 0 this gives 100 and lowest gives 0. Clamping needs the
// ends in this order, whichever way the range runs.
int highest(const UpDown& ud) { return std::max(ud.minimum, ud.maximum); }

void showInBuddy(UpDown& ud) {
    if (ud.buddy && (ud.style() & UDS_SETBUDDYINT))
        SetWindowText(ud.buddy, formatPosition(ud, ud.position).c_str());
}

// Takes up the buddy's text as the position when it holds one in range.
bool readBuddy(UpDown& ud) {
    // With no text to consult the stored position counts as good. False means text that is no
    // position in range, and the stored position is then kept.
    if (!ud.buddy || !(ud.style() & UDS_SETBUDDYINT))
        return true;
    char text[64] = {};
    GetWindowText(ud.buddy, text, sizeof text);
    int value = 0;
    if (!parsePosition(ud, text, value) || value < lowest(ud) || value > highest(ud))
        return false;
    ud.position = value;
    return true;
}

// For positions set by message: they are clamped and shown, but no scroll message goes to the
// parent.
void setPosition(UpDown& ud, int position) {
    ud.position = std::clamp(position, lowest(ud), highest(ud));
    showInBuddy(ud);
}

// The last entry whose time has passed wins, so the table is expected in ascending order of nSec.
// With the default table a press of 3.4 seconds counts as 3, which reaches the entry for 2 but not
// the one for 5, so the increment is 5. The unsigned subtraction stays right when GetTickCount
// wraps.
int increment(const UpDown& ud) {
    const DWORD seconds = (GetTickCount() - ud.heldSince) / 1000;
    int inc = 1;
    for (const UDACCEL& a : ud.accel)
        if (a.nSec <= seconds)
            inc = static_cast<int>(a.nInc);
    return inc;
}

// The high word carries only 16 bits of the position: 70000 arrives as 4464. A parent with a
// larger range has to ask with UDM_GETPOS32.
void notifyScroll(UpDown& ud, WORD code) {
    if (!ud.notify)
        return;
    SendMessage(ud.notify, ud.horizontal() ? WM_HSCROLL : WM_VSCROLL,
                MAKEWPARAM(code, static_cast<WORD>(static_cast<SHORT>(ud.position))),
                reinterpret_cast<LPARAM>(ud.hwnd));
}

// One step toward the maximum (+1) or the minimum (-1), as the parent allows.
void stepBy(UpDown& ud, int direction) {
    // Only the first step of a press sets the clock; repeats leave heldSince alone, so that the
    // acceleration can build up.
    if (ud.held == 0) {
        ud.held = direction;
        ud.heldSince = GetTickCount();
    }
    // Text typed into the buddy since the last step becomes the starting point; unusable text
    // leaves the old one.
    readBuddy(ud);
    // The range may run downward: "up" always heads for the maximum.
    const int sign = ud.maximum >= ud.minimum ? 1 : -1;
    NMUPDOWN nm{};
    nm.hdr = NMHDR{ud.hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(ud.hwnd)), UDN_DELTAPOS};
    nm.iPos = ud.position;
    // In the default range from 100 down to 0, a first step up at 50 has direction +1 and sign -1,
    // so the delta is -1 and the position becomes 49.
    nm.iDelta = direction * sign * increment(ud);
    // Copied because the parent may destroy the control while it handles the notification, and ud
    // must not be read after that.
    const HWND self = ud.hwnd;
    if (ud.notify && SendMessage(ud.notify, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)) != 0)
        return; // refused
    if (!IsWindow(self))
        return;
    // iDelta is read only now, as the parent may have changed it. The sum is made in 64 bits
    // because such a delta could overflow an int.
    long long next = static_cast<long long>(ud.position) + nm.iDelta;
    // Wrapping lands on the opposite end however far the step overshoots: in a range of 0 to 10, 9
    // + 5 gives 0 with UDS_WRAP and 10 without.
    if (next > highest(ud) || next < lowest(ud)) {
        if (ud.style() & UDS_WRAP)
            next = next > highest(ud) ? lowest(ud) : highest(ud);
        else
            next = std::clamp<long long>(next, lowest(ud), highest(ud));
    }
    if (next != ud.position) {
        ud.position = static_cast<int>(next);
        showInBuddy(ud);
    }
    // Sent even when clamping left the position where it was.
    notifyScroll(ud, SB_THUMBPOSITION);
}

void release(UpDown& ud) {
    const bool was = ud.held != 0;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back to the control; with held
    // still set, that message would release a second time.
    ud.held = 0;
    ud.inside = false;
    KillTimer(ud.hwnd, kRepeatTimer);
    if (GetCapture() == ud.hwnd)
        ReleaseCapture();
    InvalidateRect(ud.hwnd, nullptr, TRUE);
    // Sent last, when the state is already at rest, and only if a press was in progress.
    if (was)
        notifyScroll(ud, SB_ENDSCROLL);
}

// Gives +1 or -1 for the arrow under a client point, 0 for neither; the same signs are used by
// held and stepBy.
int arrowAt(const UpDown& ud, POINT pt) {
    for (int d : {+1, -1}) {
        const RECT r = arrowRect(ud, d);
        if (PtInRect(&r, pt))
            return d;
    }
    return 0;
}

// Puts the control against its buddy's right or left edge, taking the room from the buddy.
void alignToBuddy(UpDown& ud) {
    const DWORD style = ud.style();
    if (!ud.buddy || !(style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT)))
        return;
    HWND parent = GetParent(ud.hwnd);
    RECT b{}, self{};
    GetWindowRect(ud.buddy, &b);
    GetWindowRect(ud.hwnd, &self);
    // MoveWindow takes a child's place in its parent's coordinates, while GetWindowRect gives
    // screen ones. Only the width of self is used, so it needs no mapping.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&b), 2);
    int width = self.right - self.left;
    if (width <= 0)
        width = GetSystemMetrics(SM_CXVSCROLL);
    width = std::min<int>(width, b.right - b.left);
    // A buddy from 10 to 110 and a width of 17 leave the buddy 83 wide with the control at 93.
    // UDS_ALIGNRIGHT wins when both styles are set.
    if (style & UDS_ALIGNRIGHT) {
        MoveWindow(ud.buddy, b.left, b.top, b.right - b.left - width, b.bottom - b.top, TRUE);
        MoveWindow(ud.hwnd, b.right - width, b.top, width, b.bottom - b.top, TRUE);
    } else {
        MoveWindow(ud.buddy, b.left + width, b.top, b.right - b.left - width, b.bottom - b.top, TRUE);
        MoveWindow(ud.hwnd, b.left, b.top, width, b.bottom - b.top, TRUE);
    }
}

// The old buddy is unwatched first, while ud.buddy still names it. A null or invalid handle, or
// the control itself, leaves the control without a buddy.
HWND setBuddy(UpDown& ud, HWND buddy) {
    const HWND old = ud.buddy;
    if (old)
        unwatchBuddy(ud);
    ud.buddy = buddy && buddy != ud.hwnd && IsWindow(buddy) ? buddy : nullptr;
    watchBuddy(ud);
    alignToBuddy(ud);
    return old;
}

// The state is created at WM_NCCREATE, and the creation parent becomes the window that is
// notified.
UpDown* stateFor(HWND hwnd, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto fresh = std::make_unique<UpDown>();
        fresh->hwnd = hwnd;
        fresh->notify = reinterpret_cast<const CREATESTRUCT*>(lParam)->hwndParent;
        attachControlState(hwnd, std::move(fresh));
    }
    return rawState(hwnd);
}

LRESULT CALLBACK upDownProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    UpDown* ud = stateFor(hwnd, message, lParam);
    if (!ud)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // Worked out for every message, but a point only in the mouse cases that read it.
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_CREATE:
        // The window created just before this one.
        if (ud->style() & UDS_AUTOBUDDY)
            setBuddy(*ud, GetWindow(hwnd, GW_HWNDPREV));
        return 0;
    case WM_DESTROY:
        // unwatchBuddy finds its entry through ud->buddy, so the field is cleared afterwards.
        if (ud->buddy)
            unwatchBuddy(*ud);
        ud->buddy = nullptr;
        return 0;
    case WM_NCDESTROY: {
        // ud is gone after this; only the handle may be used.
        destroyControlState<UpDown>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_ERASEBKGND:
        // Painting fills both halves completely, so erasing first would only add flicker.
        return 1;
    case WM_PAINT: {
        // A caller may pass its own DC in wParam; that one is drawn into without BeginPaint.
        if (wParam) {
            paintUpDown(*ud, reinterpret_cast<HDC>(wParam));
            return 0;
        }
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintUpDown(*ud, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move the focus.
        return (ud->style() & UDS_ARROWKEYS) ? DLGC_WANTARROWS : 0;
    case WM_KEYDOWN:
        if ((ud->style() & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN)) {
            ud->heldByKey = true;
            stepBy(*ud, wParam == VK_UP ? +1 : -1);
            return 0;
        }
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_KEYUP:
        if (ud->heldByKey && (wParam == VK_UP || wParam == VK_DOWN)) {
            ud->heldByKey = false;
            release(*ud);
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const int d = arrowAt(*ud, pt);
        if (!d)
            return 0;
        // With the focus in the buddy, further arrow keys arrive through buddyProc.
        if (ud->buddy && IsWindowVisible(ud->buddy))
            SetFocus(ud->buddy);
        // The capture brings the button's release here even when the mouse has left the control.
        SetCapture(hwnd);
        // Makes stepBy see a new press and restart the acceleration clock.
        ud->held = 0;
        ud->inside = true;
        InvalidateRect(hwnd, nullptr, TRUE);
        stepBy(*ud, d);
        // The step calls the parent, which may have destroyed the control or ended the press.
        if (IsWindow(hwnd) && ud->held)
            SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (ud->held && !ud->heldByKey) {
            // Off the held arrow the press goes on but the timer stops stepping; moving back
            // resumes it.
            const bool inside = arrowAt(*ud, pt) == ud->held;
            if (inside != ud->inside) {
                ud->inside = inside;
                InvalidateRect(hwnd, nullptr, TRUE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (ud->held && !ud->heldByKey)
            release(*ud);
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the press as letting go of the button does.
        if (reinterpret_cast<HWND>(lParam) != hwnd && ud->held && !ud->heldByKey)
            release(*ud);
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer && ud->held) {
            if (ud->inside)
                stepBy(*ud, ud->held);
            // Setting the same timer id again replaces the first delay of 500 ms with the shorter
            // period.
            if (IsWindow(hwnd))
                SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
        }
        return 0;

    case UDM_SETRANGE:
        // The words are signed, so 0xFFFF means -1. The position is not adjusted here; the next
        // completed step or UDM_SETPOS brings it into the range.
        ud->maximum = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        ud->minimum = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(static_cast<WORD>(ud->maximum), static_cast<WORD>(ud->minimum));
    case UDM_SETRANGE32:
        ud->minimum = static_cast<int>(wParam);
        ud->maximum = static_cast<int>(lParam);
        return 0;
    case UDM_GETRANGE32:
        if (wParam)
            *reinterpret_cast<int*>(wParam) = ud->minimum;
        if (lParam)
            *reinterpret_cast<int*>(lParam) = ud->maximum;
        return 0;
    case UDM_SETPOS: {
        const int old = ud->position;
        setPosition(*ud, static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))));
        return static_cast<WORD>(static_cast<SHORT>(old));
    }
    case UDM_SETPOS32: {
        const int old = ud->position;
        setPosition(*ud, static_cast<int>(lParam));
        return old;
    }
    case UDM_GETPOS: {
        const bool ok = readBuddy(*ud);
        // The high word is 1 when the buddy's text could not be used; the low word is then the
        // last good position.
        return MAKELONG(static_cast<WORD>(static_cast<SHORT>(ud->position)), ok ? 0 : 1);
    }
    case UDM_GETPOS32: {
        const bool ok = readBuddy(*ud);
        if (lParam)
            *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
        return ud->position;
    }
    case UDM_SETBUDDY:
        return reinterpret_cast<LRESULT>(setBuddy(*ud, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(ud->buddy);
    case UDM_SETACCEL: {
        const auto* list = reinterpret_cast<const UDACCEL*>(lParam);
        if (!list || wParam == 0)
            return FALSE;
        ud->accel.assign(list, list + wParam);
        return TRUE;
    }
    case UDM_GETACCEL: {
        auto* out = reinterpret_cast<UDACCEL*>(lParam);
        // Copies no more than the caller has room for, but returns the full count, so a null list
        // can be used to ask for the size.
        if (out)
            std::copy_n(ud->accel.begin(), std::min<std::size_t>(wParam, ud->accel.size()), out);
        return static_cast<LRESULT>(ud->accel.size());
    }
    case UDM_SETBASE:
        if (wParam != 10 && wParam != 16)
            return 0;
        {
            // The buddy's text is rewritten at once, because readBuddy will parse it in the new
            // base.
            const int old = std::exchange(ud->base, static_cast<int>(wParam));
            showInBuddy(*ud);
            return old;
        }
    case UDM_GETBASE:
        return ud->base;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

DWORD UpDown::style() const { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }

std::string formatPosition(const UpDown& ud, int position) {
    if (ud.base == 16) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(position));
        return text;
    }
    // Widened before negating, since the lowest int has no positive counterpart.
    std::string digits = std::to_string(position < 0 ? -static_cast<long long>(position) : position);
    // Commas go in from the right, so the places still to come do not shift: 1234567 becomes
    // 1234,567 and then 1,234,567.
    if (!(ud.style() & UDS_NOTHOUSANDS))
        for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3)
            digits.insert(static_cast<std::size_t>(i), ",");
    return position < 0 ? "-" + digits : digits;
}

// Commas and spaces are dropped wherever they stand, so "1,234" reads as 1234. On failure position
// is left untouched.
bool parsePosition(const UpDown& ud, const std::string& text, int& position) {
    std::string plain;
    for (char c : text)
        if (c != ',' && c != ' ')
            plain += c;
    if (plain.empty())
        return false;
    const bool hex = ud.base == 16;
    const char* start = plain.c_str();
    if (hex && plain.size() > 2 && plain[0] == '0' && (plain[1] == 'x' || plain[1] == 'X'))
        start += 2;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would spoil
    // a good number.
    errno = 0;
    const long long value = std::strtoll(start, &end, hex ? 16 : 10);
    // The whole text has to be used up: "12a" fails in base 10 but gives 298 in base 16.
    if (errno || !end || *end != '\0' || end == start || value < INT32_MIN || value > INT32_MAX)
        return false;
    position = static_cast<int>(value);
    return true;
}

// The halves meet without gap or overlap; an odd pixel goes to the second one, so a height of 25
// gives 12 rows to up and 13 to down.
RECT arrowRect(const UpDown& ud, int direction) {
    RECT client{};
    GetClientRect(ud.hwnd, &client);
    if (ud.horizontal()) {
        const int mid = client.right / 2;
        return direction > 0 ? RECT{mid, 0, client.right, client.bottom} : RECT{0, 0, mid, client.bottom};
    }
    const int mid = client.bottom / 2;
    return direction > 0 ? RECT{0, 0, client.right, mid} : RECT{0, mid, client.right, client.bottom};
}

ATOM registerUpDownClass() {
    WNDCLASS wc{};
    // CS_DBLCLKS turns the second of two quick clicks into WM_LBUTTONDBLCLK, which is why
    // upDownProc handles it like a plain press.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = upDownProc;
    wc.cbWndExtra = kControlExtraBytes;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = UPDOWN_CLASS;
    return registerSystemClass(wc);
}

} // namespace lyra
