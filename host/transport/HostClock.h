#pragma once
// The clock the transport runs on: real time for people, a clock that moves
// only when a test advances it for tests.

#include <atomic>
#include <chrono>

#include "platform/win32/WinTypes.h"

namespace lyra::host {

class HostClock {
public:
    virtual ~HostClock() = default;
    virtual INT64 nowMilliseconds() const = 0;
    // Real time waits; a manual clock does not.
    virtual bool isManual() const = 0;
};

class ManualClock final : public HostClock {
public:
    INT64 nowMilliseconds() const override { return now_.load(); }
    bool isManual() const override { return true; }
    void advance(INT64 milliseconds) { now_.fetch_add(milliseconds); }

private:
    std::atomic<INT64> now_{0};
};

class RealClock final : public HostClock {
public:
    INT64 nowMilliseconds() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
    }
    bool isManual() const override { return false; }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// The transport's clock as others hold it (the player's log, a renderer): one
// object for the transport's whole life, which reads the manual or the real
// clock, whichever runs now. Switching never destroys a clock someone reads.
class TransportClock final : public HostClock {
public:
    INT64 nowMilliseconds() const override {
        return real_.load() ? realClock_.nowMilliseconds() : manualClock_.nowMilliseconds();
    }
    bool isManual() const override { return !real_.load(); }
    ManualClock& manual() { return manualClock_; }
    void setRealTime(bool real) { real_ = real; }

private:
    ManualClock manualClock_;
    RealClock realClock_;
    std::atomic<bool> real_{false};
};

} // namespace lyra::host
