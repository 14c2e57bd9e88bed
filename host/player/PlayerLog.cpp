/*
 * Keeps a growing list of timed messages behind one mutex, so one thread may read while another
 * sends. Readers get copies made under the lock, which later sends and clears leave alone.
 */
#include "host/player/PlayerLog.h"

#include "host/transport/HostClock.h"

namespace lyra::host {

void PlayerLog::send(const MidiMessage& message) {
    // Without a clock each entry is stamped 0.
    const INT64 now = clock_ ? clock_->nowMilliseconds() : 0;
    std::lock_guard lock(lock_);
    entries_.push_back({now, message});
}

std::vector<PlayerLog::Entry> PlayerLog::entries() const {
    std::lock_guard lock(lock_);
    return entries_;
}

std::vector<MidiMessage> PlayerLog::messages() const {
    std::lock_guard lock(lock_);
    std::vector<MidiMessage> out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_)
        out.push_back(e.message);
    return out;
}

void PlayerLog::clear() {
    std::lock_guard lock(lock_);
    entries_.clear();
}

} // namespace lyra::host
