#pragma once
// Real MIDI output through the ALSA sequencer: a client named "LYRA" with one
// output port, connected to the port the user names ("client:port", or a
// client name). Without an ALSA sequencer open() answers null and says why;
// the player then simply has no such output.

#include <memory>
#include <string>

#include "host/player/PlayerOutput.h"

namespace lyra::host {

class AlsaOutput final : public PlayerOutput {
public:
    // destination empty: the port is only offered, for others to connect.
    static std::unique_ptr<AlsaOutput> open(const std::string& destination, std::string* error = nullptr);
    ~AlsaOutput() override;
    void send(const MidiMessage& message) override;

private:
    AlsaOutput(void* seq, int port) : seq_(seq), port_(port) {}
    void* seq_;
    int port_;
};

} // namespace lyra::host
