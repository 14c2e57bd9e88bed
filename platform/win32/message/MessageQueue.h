#pragma once
// One message queue per thread: posted messages and device input in arrival
// order, messages sent from other threads, the thread's timers and its
// keyboard state. Posting is safe from any thread; everything else is for
// the owning thread. WM_PAINT is not queued: it is made from the windows'
// invalid areas when the queue has nothing else (see MessageLoop.cpp).

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/win32/WinUser.h"

namespace lyra {

struct MessageFilter {
    HWND hwnd = nullptr; // null: any; (HWND)-1: thread messages only
    UINT min = 0;
    UINT max = 0;
    bool matches(const MSG& msg) const;
};

class MessageQueue {
public:
    explicit MessageQueue(DWORD threadId);

    // The calling thread's queue, made on first use.
    static MessageQueue& current();
    static std::shared_ptr<MessageQueue> currentShared();
    static std::shared_ptr<MessageQueue> forThread(DWORD threadId);
    // Wakes every thread waiting for messages (the clock moved).
    static void wakeAll();

    DWORD threadId() const { return threadId_; }

    // Any thread.
    void post(const MSG& msg, bool input = false);
    // Ahead of the device input not taken yet, as a character made from a
    // key comes before the keys pressed after it.
    void postBeforeInput(const MSG& msg);
    void postQuit(int exitCode);
    // Another thread's SendMessage: runs `call` on this queue's thread the next
    // time it looks at its messages, and waits for it, running meanwhile the
    // calls other threads send to the waiting thread.
    LRESULT sendFromOtherThread(std::function<LRESULT()> call);
    void wake();

    // Device input not routed yet: where it goes depends on the capture, the
    // focus and the activation as they are when the program reaches it, so
    // it is routed then, in its place (see PeekMessage).
    void postUnrouted(const MSG& msg);

    // Owning thread. Runs the calls sent from other threads first.
    void runSentCalls();
    enum class Taken { Nothing, Message, Unrouted };
    // The first posted message that matches; with remove it leaves the queue
    // (and device input updates the keyboard state). Unrouted input met
    // before it is given out instead, with its id, and keeps its place until
    // settleUnrouted.
    Taken takePosted(MSG* out, const MessageFilter& filter, bool remove, std::uint64_t* unroutedId);
    // The routed message takes the unrouted input's place (none: it goes).
    void settleUnrouted(std::uint64_t id, const MSG* routed);
    bool takeQuit(MSG* out, bool remove);
    // A WM_TIMER for the first due timer that matches.
    bool takeTimer(MSG* out, const MessageFilter& filter, bool remove);
    // Blocks until something is posted or sent, a timer falls due or the
    // clock moves.
    void wait();

    UINT_PTR setTimer(HWND hwnd, UINT_PTR id, UINT milliseconds, TIMERPROC proc);
    bool killTimer(HWND hwnd, UINT_PTR id);
    void killTimersOf(HWND hwnd);

    // Keyboard state as of the messages taken so far (GetKeyState).
    BYTE keyState[256] = {};
    DWORD lastTime = 0;
    DWORD lastPos = 0;
    int sendDepth = 0; // inside a message sent from another thread

private:
    struct Posted {
        MSG msg;
        bool input;
        bool unrouted = false;
        bool routing = false; // being routed; later looks pass it by
        std::uint64_t id = 0;
    };
    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        UINT interval;
        std::uint64_t due;
        TIMERPROC proc;
    };
    struct SentCall {
        std::function<LRESULT()> call;
        std::shared_ptr<MessageQueue> sender; // waits for the result; guards it
        LRESULT result = 0;
        bool done = false;
    };

    void applyInputToKeyState(const MSG& msg);
    std::optional<std::uint64_t> nextTimerDue() const;

    const DWORD threadId_;
    mutable std::mutex mutex_;
    std::condition_variable wakeUp_;
    std::deque<Posted> posted_;
    std::uint64_t nextUnroutedId_ = 0;
    std::deque<std::shared_ptr<SentCall>> sent_;
    std::vector<Timer> timers_;
    bool quit_ = false;
    int quitCode_ = 0;
    bool woken_ = false;
    UINT_PTR nextThreadTimerId_ = 0x7FFF;
};

} // namespace lyra
