// Sending, posting and taking messages; timers; the message loop's idle work.

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/win32/ExceptionBarrier.h"
#include "platform/win32/WinUser.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/input/InputState.h"
#include "platform/win32/input/KeyboardLayout.h"
#include "platform/win32/message/Clock.h"
#include "platform/win32/message/Hooks.h"
#include "platform/win32/message/MessageQueue.h"
#include "platform/win32/window/Window.h"

using lyra::findWindow;
using lyra::MessageQueue;
using lyra::Window;

namespace {

MSG stamped(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{hwnd, message, wParam, lParam, static_cast<DWORD>(lyra::clockNow()), lyra::inputState().cursor};
}

// Every window procedure is entered here. One that throws answers what a
// failed handler would: creation is refused, anything else reads as 0.
LRESULT callProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT failed = message == WM_CREATE ? -1 : 0;
    return lyra::guardResult(failed, [&] { return proc(hwnd, message, wParam, lParam); });
}

bool rangeIncludes(UINT min, UINT max, UINT message) {
    return (min == 0 && max == 0) || (message >= min && message <= max);
}

} // namespace

DWORD GetCurrentThreadId() {
    thread_local const DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
    return id;
}

// ---- sending and posting ---------------------------------------------------------------

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = findWindow(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The owner's queue is read under the window table's lock: the window
    // itself may go at any moment when it belongs to another thread.
    if (auto queue = lyra::queueOfWindow(hwnd); queue && queue->threadId() != GetCurrentThreadId()) {
        return queue->sendFromOtherThread([=] { return SendMessage(hwnd, message, wParam, lParam); });
    }
    lyra::callWindowProcHooks(hwnd, message, wParam, lParam, true);
    w = findWindow(hwnd); // a hook may have destroyed it
    if (!w || !w->proc)
        return 0;
    return callProc(w->proc, hwnd, message, wParam, lParam);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessage(item, message, wParam, lParam) : 0;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!hwnd)
        return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
    auto queue = lyra::queueOfWindow(hwnd);
    if (!queue) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    queue->post(stamped(hwnd, message, wParam, lParam));
    return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    auto queue = threadId == GetCurrentThreadId() ? MessageQueue::currentShared() : MessageQueue::forThread(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    queue->post(stamped(nullptr, message, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(int exitCode) { MessageQueue::current().postQuit(exitCode); }

// ---- taking messages -------------------------------------------------------------------

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT minFilter, UINT maxFilter, UINT removeFlags) {
    if (!msg)
        return FALSE;
    MessageQueue& q = MessageQueue::current();
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    const lyra::MessageFilter filter{hwnd, minFilter, maxFilter};
    for (;;) {
        q.runSentCalls();
        std::uint64_t unrouted = 0;
        const MessageQueue::Taken taken = q.takePosted(msg, filter, remove, &unrouted);
        if (taken == MessageQueue::Taken::Unrouted) {
            // Device input goes where the messages taken before it have left
            // the capture and the focus; the message it makes stays in its place.
            const std::optional<MSG> routed = lyra::routeDeviceInput(*msg);
            auto target = routed ? lyra::queueOfWindow(routed->hwnd) : nullptr;
            if (target && target.get() != &q) {
                target->post(*routed, true);
                q.settleUnrouted(unrouted, nullptr);
            } else {
                q.settleUnrouted(unrouted, routed && target ? &*routed : nullptr);
            }
            continue;
        }
        if (taken == MessageQueue::Taken::Message) {
            // Device input from another thread is carried out here, on the
            // loop's own thread, and looked at again as the input it made.
            if (msg->message == lyra::kDeviceInputMessage && !msg->hwnd) {
                if (remove)
                    lyra::runQueuedDeviceInput(*msg);
                else if (q.takePosted(msg, filter, true, &unrouted) == MessageQueue::Taken::Message)
                    lyra::runQueuedDeviceInput(*msg);
                continue;
            }
            break;
        }
        if (q.takeQuit(msg, remove))
            break;
        if (rangeIncludes(minFilter, maxFilter, WM_PAINT)) {
            if (Window* w = lyra::windowNeedingPaint(q.threadId(), hwnd == reinterpret_cast<HWND>(-1) ? nullptr : hwnd);
                w && hwnd != reinterpret_cast<HWND>(-1)) {
                *msg = stamped(w->handle, WM_PAINT, 0, 0);
                break;
            }
        }
        if (rangeIncludes(minFilter, maxFilter, WM_TIMER) && q.takeTimer(msg, filter, remove))
            break;
        return FALSE;
    }
    if (remove) {
        q.lastTime = msg->time;
        q.lastPos = static_cast<DWORD>(MAKELONG(static_cast<WORD>(msg->pt.x), static_cast<WORD>(msg->pt.y)));
    }
    return TRUE;
}

BOOL WaitMessage() {
    MessageQueue& q = MessageQueue::current();
    // What was drawn is shown before the thread sleeps; only the desktop's
    // own thread composes (other threads' loops just wait).
    if (lyra::Desktop::instance().presentsOnThisThread())
        lyra::Desktop::instance().present();
    q.wait();
    return TRUE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT minFilter, UINT maxFilter) {
    if (!msg)
        return -1;
    if (hwnd && hwnd != reinterpret_cast<HWND>(-1) && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    while (!PeekMessage(msg, hwnd, minFilter, maxFilter, PM_REMOVE))
        WaitMessage();
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    const UINT vk = static_cast<UINT>(msg->wParam);
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    const bool caps = (GetKeyState(VK_CAPITAL) & 1) != 0;
    const lyra::KeyEntry* k = lyra::keyByVirtualKey(vk);
    // The keypad's digits: only with Num Lock (otherwise its keys navigate).
    if (k && !k->extended && vk >= VK_NUMPAD0 && vk <= VK_DIVIDE) {
        const UINT scan = (static_cast<ULONG_PTR>(msg->lParam) >> 16) & 0xFF;
        k = lyra::keyByScanCode(scan, (msg->lParam & (1L << 24)) != 0);
    }
    if (!k || !k->normal)
        return FALSE;
    char c = shift ? k->shifted : k->normal;
    const bool letter = vk >= 'A' && vk <= 'Z';
    if (letter && caps)
        c = shift ? k->normal : k->shifted;
    if (ctrl) {
        if (letter)
            c = static_cast<char>(vk - 'A' + 1);
        else if (vk == VK_OEM_4)
            c = 0x1B;
        else if (vk == VK_OEM_5)
            c = 0x1C;
        else if (vk == VK_OEM_6)
            c = 0x1D;
        else if (vk != VK_RETURN && vk != VK_BACK && vk != VK_TAB && vk != VK_ESCAPE && vk != VK_SPACE)
            return FALSE;
    }
    const UINT message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    // The character comes next, before keys typed after it that wait in the queue.
    auto queue = lyra::queueOfWindow(msg->hwnd);
    if (!queue)
        return FALSE;
    queue->postBeforeInput(
        stamped(msg->hwnd, message, static_cast<WPARAM>(static_cast<unsigned char>(c)), msg->lParam));
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        lyra::guardResult(0, [&] { proc(msg->hwnd, WM_TIMER, msg->wParam, static_cast<DWORD>(lyra::clockNow())); });
        return 0;
    }
    Window* w = findWindow(msg->hwnd);
    if (!w || !w->proc)
        return 0;
    const LRESULT result = callProc(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (msg->message == WM_PAINT) {
        // A window procedure that does not paint gives up its update area,
        // so the loop does not spin on WM_PAINT.
        if ((w = findWindow(msg->hwnd))) {
            w->frameNeeded = false;
            w->internalPaint = false;
            lyra::validate(*w, nullptr);
        }
    }
    return result;
}

BOOL InSendMessage() { return MessageQueue::current().sendDepth > 0 ? TRUE : FALSE; }
DWORD GetMessageTime() { return MessageQueue::current().lastTime; }
DWORD GetMessagePos() { return MessageQueue::current().lastPos; }

DWORD GetQueueStatus(UINT) {
    MSG msg;
    return PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) ? 0x00FF00FF : 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return proc ? callProc(proc, hwnd, message, wParam, lParam) : 0;
}

// ---- timers and time -------------------------------------------------------------------

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT milliseconds, TIMERPROC proc) {
    if (hwnd) {
        auto queue = lyra::queueOfWindow(hwnd);
        if (!queue) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        return queue->setTimer(hwnd, id, milliseconds, proc);
    }
    return MessageQueue::current().setTimer(nullptr, id, milliseconds, proc);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto queue = hwnd ? lyra::queueOfWindow(hwnd) : MessageQueue::currentShared();
    return queue && queue->killTimer(hwnd, id) ? TRUE : FALSE;
}

DWORD GetTickCount() { return static_cast<DWORD>(lyra::clockNow()); }

void Sleep(DWORD milliseconds) {
    // Real time in both clock modes: a thread that polls another (waiting for
    // it to end) must get on even while a test holds the clock still.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
