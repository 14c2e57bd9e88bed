#pragma once
// An output that keeps every message it was sent, with the host clock's time
// of sending, for tests to read.

#include <mutex>
#include <vector>

#include "host/player/PlayerOutput.h"

namespace lyra::host {

class HostClock;

class PlayerLog final : public PlayerOutput {
public:
    struct Entry {
        INT64 milliseconds;
        MidiMessage message;
    };
    explicit PlayerLog(const HostClock* clock = nullptr) : clock_(clock) {}
    void send(const MidiMessage& message) override;
    std::vector<Entry> entries() const;
    std::vector<MidiMessage> messages() const;
    void clear();

private:
    const HostClock* clock_;
    mutable std::mutex lock_;
    std::vector<Entry> entries_;
};

} // namespace lyra::host
