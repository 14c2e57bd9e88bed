#pragma once
// The host's player (ISeqPlayer): turns event records into MIDI messages and
// sends them to the chosen outputs and to its in-memory log. A track with a
// channel 0..15 sounds all its channel events on that channel; a track
// without one keeps each event's own channel (none: channel 0). A note sent
// with a velocity above 0 sounds until the same note arrives with velocity 0.

#include <memory>
#include <mutex>
#include <vector>

#include "core/host/SeqInterfaces.h"
#include "host/HostComObject.h"
#include "host/player/PlayerLog.h"

namespace lyra::host {

class SeqHost;

class HostPlayer final : public HostComObject<ISeqPlayer> {
public:
    HostPlayer(SeqHost* host, const HostClock* clock);

    STDMETHOD(SendEvent)(const SEQEVENT* record, DWORD now) override;

    // The messages an event record stands for on the given channel.
    static std::vector<MidiMessage> messagesFor(const SEQEVENT& record, BYTE channel);

    void addOutput(std::shared_ptr<PlayerOutput> output);
    void removeOutput(const PlayerOutput* output);
    PlayerLog& log() { return log_; }
    // Sends to the log and every output, keeping count of sounding notes.
    void send(const MidiMessage& message);
    // Note-off for every note still sounding.
    void silence();
    std::size_t soundingNotes() const;

    void hostGone();

private:
    ~HostPlayer() override = default;

    SeqHost* host_;
    PlayerLog log_;
    mutable std::mutex lock_;
    std::vector<std::shared_ptr<PlayerOutput>> outputs_;
    std::vector<BYTE> sounding_; // per channel and key: how many times it sounds
};

} // namespace lyra::host
