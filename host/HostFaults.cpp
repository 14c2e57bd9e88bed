/*
 * Counts calls per method and decides which of them the host must fail.
 */
#include "host/HostFaults.h"

namespace lyra::host {

void HostFaults::failCall(HostMethod method, unsigned nth) { countdown_[index(method)] = nth; }

void HostFaults::failEveryCall(HostMethod method) { every_[index(method)] = true; }

void HostFaults::clearFailures() {
    countdown_.fill(0);
    every_.fill(false);
}

bool HostFaults::failsNow(HostMethod method) {
    const std::size_t i = index(method);
    ++calls_[i];
    if (every_[i])
        return true;
    // An armed 2 lets the next call pass and fails the one after; 0 is unarmed.
    if (countdown_[i] != 0 && --countdown_[i] == 0)
        return true;
    return false;
}

} // namespace lyra::host
