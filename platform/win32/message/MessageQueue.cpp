/*
 * Holds what one thread's message loop can receive: posted messages, calls sent by other threads,
 * a quit flag and timers. Other threads add work under mutex_ and signal wakeUp_; the owning
 * thread takes it through PeekMessage, which runs sent calls first, then looks for posted
 * messages, quit, painting and timers. Quit and timer messages are not stored but made when asked
 * for. Device input may be queued before its window is known, and then takePosted and
 * settleUnrouted must be used as a pair. The key state follows input as it is removed, not as it
 * arrives.
 */
#include "platform/win32/message/MessageQueue.h"

#include <algorithm>

#include <chrono>
#include <map>

#include "platform/win32/message/Clock.h"

namespace lyra {

namespace {

// Guards the map from thread id to queue. The map holds weak pointers, so it does not keep the
// queue of an ended thread alive.
std::mutex g_queuesMutex;
std::map<DWORD, std::weak_ptr<MessageQueue>>& queues() {
    static std::map<DWORD, std::weak_ptr<MessageQueue>> map;
    return map;
}

bool isChildOf(HWND parent, HWND hwnd) { return IsChild(parent, hwnd) != FALSE; }

bool isKeyMessage(UINT m) { return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP; }

} // namespace

// A handle of -1 accepts only messages without a window, null accepts all, and a window accepts
// its own and its children's. The range 0 to 0 means no range.
bool MessageFilter::matches(const MSG& msg) const {
    if (hwnd == reinterpret_cast<HWND>(-1)) {
        if (msg.hwnd)
            return false;
    } else if (hwnd && msg.hwnd != hwnd && !isChildOf(hwnd, msg.hwnd)) {
        return false;
    }
    if (min == 0 && max == 0)
        return true;
    return msg.message >= min && msg.message <= max;
}

MessageQueue::MessageQueue(DWORD threadId) : threadId_(threadId) {
    // Num Lock starts on, as on a freshly started PC.
    keyState[VK_NUMLOCK] = 0x01;
}

// A thread gets its queue on first use. Until then forThread returns null for it, and posting to
// that thread fails.
std::shared_ptr<MessageQueue> MessageQueue::currentShared() {
    thread_local std::shared_ptr<MessageQueue> queue;
    if (!queue) {
        queue = std::make_shared<MessageQueue>(GetCurrentThreadId());
        std::lock_guard lock(g_queuesMutex);
        queues()[queue->threadId()] = queue;
    }
    return queue;
}

MessageQueue& MessageQueue::current() { return *currentShared(); }

std::shared_ptr<MessageQueue> MessageQueue::forThread(DWORD threadId) {
    std::lock_guard lock(g_queuesMutex);
    auto it = queues().find(threadId);
    return it == queues().end() ? nullptr : it->second.lock();
}

void MessageQueue::wakeAll() {
    std::vector<std::shared_ptr<MessageQueue>> all;
    {
        std::lock_guard lock(g_queuesMutex);
        for (auto& [id, weak] : queues())
            if (auto q = weak.lock())
                all.push_back(std::move(q));
    }
    // Woken after the map's lock is released, so no queue's mutex is taken while that lock is
    // held.
    for (auto& q : all)
        q->wake();
}

void MessageQueue::wake() {
    {
        std::lock_guard lock(mutex_);
        // The flag makes wait() return even when nothing was queued, and keeps a wake that comes
        // just before the thread sleeps from being lost.
        woken_ = true;
    }
    wakeUp_.notify_all();
}

void MessageQueue::post(const MSG& msg, bool input) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back({msg, input});
    }
    wakeUp_.notify_all();
}

void MessageQueue::postBeforeInput(const MSG& msg) {
    {
        std::lock_guard lock(mutex_);
        // Unrouted entries count as input too. With a key-down for A just taken and one for B
        // waiting, A's character goes in front of B. With no input waiting, the message goes to
        // the end.
        auto it = std::find_if(posted_.begin(), posted_.end(), [](const Posted& p) { return p.input; });
        posted_.insert(it, Posted{msg, false});
    }
    wakeUp_.notify_all();
}

void MessageQueue::postQuit(int exitCode) {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        quitCode_ = exitCode;
    }
    wakeUp_.notify_all();
}

// Blocks until the receiving thread has run the call, either from PeekMessage or while it waits
// for a reply of its own.
LRESULT MessageQueue::sendFromOtherThread(std::function<LRESULT()> call) {
    // The reply comes to the sender's own queue, and while it waits the
    // sender runs what other threads send to it: two threads sending to each
    // other (a handler answering by sending back) would otherwise wait forever.
    const std::shared_ptr<MessageQueue> sender = currentShared();
    auto sent = std::make_shared<SentCall>();
    sent->call = std::move(call);
    sent->sender = sender;
    {
        std::lock_guard lock(mutex_);
        sent_.push_back(sent);
    }
    wakeUp_.notify_all();
    for (;;) {
        {
            std::unique_lock lock(sender->mutex_);
            // done is written under the sender's mutex, the one held here, so the reply cannot
            // slip in between the test and the sleep.
            sender->wakeUp_.wait(lock, [&] { return sent->done || !sender->sent_.empty(); });
            if (sent->done)
                return sent->result;
        }
        sender->runSentCalls();
    }
}

void MessageQueue::runSentCalls() {
    for (;;) {
        std::shared_ptr<SentCall> sent;
        {
            std::lock_guard lock(mutex_);
            if (sent_.empty())
                return;
            sent = sent_.front();
            // Removed before it runs, and run without the lock: the call may post to this queue or
            // re-enter this method, which must not find the same call again.
            sent_.pop_front();
        }
        // Non-zero while a sent call runs, nested ones included; InSendMessage reads it.
        ++sendDepth;
        const LRESULT result = sent->call();
        --sendDepth;
        {
            std::lock_guard lock(sent->sender->mutex_);
            sent->result = result;
            sent->done = true;
        }
        sent->sender->wakeUp_.notify_all();
    }
}

void MessageQueue::postUnrouted(const MSG& msg) {
    {
        std::lock_guard lock(mutex_);
        // The id lets settleUnrouted find the entry again after the lock was released and the
        // entries around it changed.
        posted_.push_back({msg, true, true, false, ++nextUnroutedId_});
    }
    wakeUp_.notify_all();
}

MessageQueue::Taken MessageQueue::takePosted(MSG* out, const MessageFilter& filter, bool remove,
                                             std::uint64_t* unroutedId) {
    const bool threadOnly = filter.hwnd == reinterpret_cast<HWND>(-1);
    Posted found{};
    {
        std::lock_guard lock(mutex_);
        auto it = posted_.begin();
        for (; it != posted_.end(); ++it) {
            // Input without a known window stops the search whatever the filter says, since its
            // final message might match. The caller settles it and searches again. A search for
            // thread messages alone passes over it.
            if (it->unrouted) {
                if (!it->routing && !threadOnly)
                    break;
                continue;
            }
            if (filter.matches(it->msg))
                break;
        }
        if (it == posted_.end())
            return Taken::Nothing;
        if (it->unrouted) {
            // The entry keeps its place while the caller routes it. The mark makes a nested search
            // skip it instead of routing it twice, so each Unrouted result needs a settleUnrouted
            // call.
            it->routing = true;
            *out = it->msg;
            *unroutedId = it->id;
            return Taken::Unrouted;
        }
        found = *it;
        if (remove)
            posted_.erase(it);
    }
    *out = found.msg;
    // A peek without removal leaves the key state alone, so a key is not counted twice when its
    // message is taken later.
    if (remove && found.input)
        applyInputToKeyState(found.msg);
    return Taken::Message;
}

void MessageQueue::settleUnrouted(std::uint64_t id, const MSG* routed) {
    std::lock_guard lock(mutex_);
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (!it->unrouted || it->id != id)
            continue;
        // Replaced in place to keep the input in order; the new entry is an ordinary one that
        // filters can match. A null message drops the input.
        if (routed)
            *it = Posted{*routed, true};
        else
            posted_.erase(it);
        return;
    }
}

// PeekMessage asks for this only when no posted message matches, so messages already queued come
// before WM_QUIT. Repeated quits merge into one with the last exit code.
bool MessageQueue::takeQuit(MSG* out, bool remove) {
    std::lock_guard lock(mutex_);
    if (!quit_)
        return false;
    *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, static_cast<DWORD>(clockNow()), {}};
    if (remove)
        quit_ = false;
    return true;
}

bool MessageQueue::takeTimer(MSG* out, const MessageFilter& filter, bool remove) {
    const std::uint64_t now = clockNow();
    std::lock_guard lock(mutex_);
    for (Timer& t : timers_) {
        if (t.due > now)
            continue;
        MSG msg{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), static_cast<DWORD>(now), {}};
        if (!filter.matches(msg))
            continue;
        // A 100 ms timer due at 1000 and taken at 1350 is next due at 1450.
        if (remove)
            t.due = now + t.interval; // one message however many periods passed
        *out = msg;
        return true;
    }
    return false;
}

// Takes no lock itself; wait() calls it with mutex_ held.
std::optional<std::uint64_t> MessageQueue::nextTimerDue() const {
    std::optional<std::uint64_t> next;
    for (const Timer& t : timers_)
        if (!next || t.due < *next)
            next = t.due;
    return next;
}

// Returning does not promise a message, so the caller must peek again.
void MessageQueue::wait() {
    std::unique_lock lock(mutex_);
    auto ready = [&] { return woken_ || quit_ || !posted_.empty() || !sent_.empty(); };
    for (;;) {
        if (ready())
            break;
        const auto due = nextTimerDue();
        const std::uint64_t now = clockNow();
        if (due && *due <= now)
            break;
        // Due at 5030 with the clock at 5000 sleeps at most 30 ms. A manual clock does not move
        // with real time, so there the thread sleeps until something wakes it, as advanceClock
        // does.
        if (due && !isManualClock())
            wakeUp_.wait_for(lock, std::chrono::milliseconds(*due - now));
        else
            wakeUp_.wait(lock);
    }
    woken_ = false;
}

UINT_PTR MessageQueue::setTimer(HWND hwnd, UINT_PTR id, UINT milliseconds, TIMERPROC proc) {
    // Win32 raises intervals below 10 ms to 10 ms.
    const UINT interval = milliseconds < 10 ? 10 : milliseconds;
    std::lock_guard lock(mutex_);
    // The caller's id is ignored without a window: each such call makes a new timer, and the
    // returned id is needed to kill it.
    if (!hwnd)
        id = ++nextThreadTimerId_;
    const std::uint64_t due = clockNow() + interval;
    for (Timer& t : timers_) {
        // Setting a window's timer again restarts it with the new interval and procedure instead
        // of adding a second one.
        if (t.hwnd == hwnd && t.id == id) {
            t = Timer{hwnd, id, interval, due, proc};
            // Id 0 is reported as 1 because 0 means failure, but the timer stays stored under 0,
            // the id killTimer must be given.
            return hwnd ? (id ? id : 1) : id;
        }
    }
    timers_.push_back(Timer{hwnd, id, interval, due, proc});
    return hwnd ? (id ? id : 1) : id;
}

bool MessageQueue::killTimer(HWND hwnd, UINT_PTR id) {
    std::lock_guard lock(mutex_);
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->hwnd == hwnd && it->id == id) {
            timers_.erase(it);
            return true;
        }
    }
    return false;
}

void MessageQueue::killTimersOf(HWND hwnd) {
    std::lock_guard lock(mutex_);
    std::erase_if(timers_, [&](const Timer& t) { return t.hwnd == hwnd; });
}

// Bit 0x80 means held down and bit 0x01 is the toggle, flipped by a fresh press but not by
// auto-repeat or release. Caps Lock from 0x00 goes to 0x81 when pressed, 0x01 when released, 0x80
// when pressed again and 0x00 at the end.
void MessageQueue::applyInputToKeyState(const MSG& msg) {
    auto press = [&](int vk, bool down, bool repeat) {
        if (down) {
            if (!repeat)
                keyState[vk] ^= 0x01;
            keyState[vk] |= 0x80;
        } else {
            keyState[vk] &= 0x7F;
        }
    };
    const UINT m = msg.message;
    if (isKeyMessage(m)) {
        const bool down = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
        const bool repeat = (msg.lParam & (1L << 30)) != 0 && down;
        const int vk = static_cast<int>(msg.wParam & 0xFF);
        const UINT scan = (static_cast<ULONG_PTR>(msg.lParam) >> 16) & 0xFF;
        const bool extended = (msg.lParam & (1L << 24)) != 0;
        press(vk, down, repeat);
        // The message names just the general key, so the left or right one is updated as well.
        // Shift is told apart by scan code, Control and Alt by the extended bit.
        if (vk == VK_SHIFT)
            press(scan == 0x36 ? VK_RSHIFT : VK_LSHIFT, down, repeat);
        else if (vk == VK_CONTROL)
            press(extended ? VK_RCONTROL : VK_LCONTROL, down, repeat);
        else if (vk == VK_MENU)
            press(extended ? VK_RMENU : VK_LMENU, down, repeat);
        return;
    }
    // A double-click message replaces the second button-down, so it counts as a press.
    switch (m) {
    case WM_LBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_NCLBUTTONDBLCLK:
        press(VK_LBUTTON, true, false);
        break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        press(VK_LBUTTON, false, false);
        break;
    case WM_RBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_NCRBUTTONDBLCLK:
        press(VK_RBUTTON, true, false);
        break;
    case WM_RBUTTONUP:
    case WM_NCRBUTTONUP:
        press(VK_RBUTTON, false, false);
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        press(VK_MBUTTON, true, false);
        break;
    case WM_MBUTTONUP:
        press(VK_MBUTTON, false, false);
        break;
    default:
        break;
    }
}

} // namespace lyra
