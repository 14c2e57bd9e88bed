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

} // namespace lyra::host
