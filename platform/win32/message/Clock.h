#pragma once
// The window system's one clock. Timers, message times, GetTickCount and the
// host's transport read it. In the application it runs in real time; a test
// switches it to manual, and then time moves only when the test advances it.

#include <cstdint>

namespace lyra {

// Milliseconds since the clock started (wraps as a DWORD would only in GetTickCount).
std::uint64_t clockNow();
bool isManualClock();
// Manual: the clock stands at its current value until advanced.
void setManualClock(bool manual);
// Moves manual time forward and wakes every waiting message loop, so that
// timers now due are delivered. Ignored in real time.
void advanceClock(std::uint64_t milliseconds);

} // namespace lyra
