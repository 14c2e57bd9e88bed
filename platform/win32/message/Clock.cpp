/*
 * Keeps one millisecond count for the process: real time since start-up, or a frozen number that
 * advanceClock moves. Mode changes and advances wake all message queues, so sleeping loops look at
 * their timers again.
 */
#include "platform/win32/message/Clock.h"

#include <atomic>
#include <chrono>

#include "platform/win32/message/MessageQueue.h"

namespace lyra {

namespace {

using SteadyClock = std::chrono::steady_clock;

const SteadyClock::time_point g_start = SteadyClock::now();
std::atomic<bool> g_manual{false};
std::atomic<std::uint64_t> g_manualNow{0};

std::uint64_t realNow() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - g_start).count());
}

} // namespace

std::uint64_t clockNow() { return g_manual ? g_manualNow.load() : realNow(); }

bool isManualClock() { return g_manual; }

void setManualClock(bool manual) {
    if (manual == g_manual)
        return;
    // The frozen value is stored before the flag, so a thread that sees manual mode never reads a
    // stale count.
    if (manual)
        g_manualNow = realNow();
    g_manual = manual;
    MessageQueue::wakeAll();
}

void advanceClock(std::uint64_t milliseconds) {
    if (!g_manual)
        return;
    g_manualNow += milliseconds;
    MessageQueue::wakeAll();
}

} // namespace lyra
