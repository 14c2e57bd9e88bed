#pragma once
// Proves that a thread waits, instead of guessing how long it takes to get
// there: Linux shows each thread's scheduling state in /proc, and a thread
// blocked on a lock, a condition or a queue sleeps ('S') until it is woken.

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace lyra::test {

// The calling thread's id as /proc/self/task names it.
inline pid_t currentThreadId() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

// The state letter of one of this process's threads ('R' running, 'S'
// sleeping, ...), or 0 when the thread is gone.
inline char threadState(pid_t tid) {
    std::ifstream stat("/proc/self/task/" + std::to_string(tid) + "/stat");
    std::string text;
    std::getline(stat, text);
    // "tid (name) S ...": the name may hold spaces and parentheses.
    const auto close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() ? text[close + 2] : 0;
}

// Waits until thread TID sleeps, or until GIVEUP says the wait is pointless
// (say, because the thread got what it was to wait for). True when it sleeps.
// Only a generous limit against a hang is on the clock.
inline bool waitUntilAsleep(
    pid_t tid, const std::function<bool()>& giveUp = [] { return false; },
    std::chrono::seconds limit = std::chrono::seconds(30)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        const char state = threadState(tid);
        if (state == 'S' || state == 'D')
            return true;
        if (state == 0 || giveUp())
            return false;
        std::this_thread::yield();
    }
    return false;
}

} // namespace lyra::test
