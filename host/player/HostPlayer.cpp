/*
 * Turns song events into MIDI messages and passes them to the log and the outputs, counting the
 * notes that still sound. SendEvent picks the channel, messagesFor builds the bytes and send
 * delivers them; silence goes through send as well, so its note-offs bring the counts down. lock_
 * covers the counts and the output list, but is not held while an output runs.
 */
#include "host/player/HostPlayer.h"

#include <algorithm>

#include "host/SeqHost.h"
#include "platform/win32/ExceptionBarrier.h"

namespace lyra::host {

HostPlayer::HostPlayer(SeqHost* host, const HostClock* clock)
    : HostComObject(host->referenceCounter()), host_(host), log_(clock), sounding_(16 * 128, 0) {}

void HostPlayer::hostGone() {
    std::lock_guard lock(lock_);
    host_ = nullptr;
    outputs_.clear();
}

std::vector<MidiMessage> HostPlayer::messagesFor(const SEQEVENT& r, BYTE ch) {
    const auto& b = r.u44.bytes;
    // Masking to 7 bits keeps a data byte from looking like a status byte.
    const BYTE d1 = b.key & 0x7F, d2 = b.velocity & 0x7F, d3 = b.offVelocity & 0x7F;
    switch (r.kind) {
    case SEQEV_NOTE:
        // Velocity 0 makes the record a note-off, which carries the release velocity instead.
        if (d2 > 0)
            return {{static_cast<BYTE>(0x90 | ch), d1, d2}};
        return {{static_cast<BYTE>(0x80 | ch), d1, d3}};
    case SEQEV_KEYPRESSURE:
        return {{static_cast<BYTE>(0xA0 | ch), d1, d2}};
    case SEQEV_CONTROL:
        return {{static_cast<BYTE>(0xB0 | ch), d1, d2}};
    case SEQEV_PROGRAM:
        return {{static_cast<BYTE>(0xC0 | ch), d1, 0}};
    case SEQEV_CHANPRESSURE:
        return {{static_cast<BYTE>(0xD0 | ch), d1, 0}};
    case SEQEV_PITCHBEND:
        return {{static_cast<BYTE>(0xE0 | ch), d1, d2}};
    case SEQEV_RPN:
        // Controllers 101 and 100 select the parameter and 6 sets its value, so the order matters:
        // 0, 0, 12 sets a pitch-bend range of 12 semitones.
        return {{static_cast<BYTE>(0xB0 | ch), 101, d1},
                {static_cast<BYTE>(0xB0 | ch), 100, d2},
                {static_cast<BYTE>(0xB0 | ch), 6, d3}};
    default:
        return {}; // data kinds do not sound
    }
}

HRESULT HostPlayer::SendEvent(const SEQEVENT* record, DWORD now) {
    return guardHresult([&]() -> HRESULT {
        BYTE channel = 0;
        {
            if (!host_)
                return E_UNEXPECTED;
            std::lock_guard hostLock(host_->mutex());
            if (host_->faults().failsNow(HostMethod::SendEvent))
                return E_FAIL;
            if (!record)
                return E_POINTER;
            if (now != 1)
                return E_INVALIDARG;
            const Track* track = host_->song().track(record->track);
            // The track's channel wins if it is 0 to 15, then the record's own; otherwise channel
            // 0 stays.
            if (track && track->props.channel <= 15)
                channel = track->props.channel;
            else if (record->channel <= 15)
                channel = static_cast<BYTE>(record->channel);
        }
        for (const MidiMessage& m : messagesFor(*record, channel))
            send(m);
        return S_OK;
    });
}

void HostPlayer::addOutput(std::shared_ptr<PlayerOutput> output) {
    std::lock_guard lock(lock_);
    outputs_.push_back(std::move(output));
}

void HostPlayer::removeOutput(const PlayerOutput* output) {
    std::lock_guard lock(lock_);
    std::erase_if(outputs_, [&](const auto& o) { return o.get() == output; });
}

void HostPlayer::send(const MidiMessage& m) {
    std::vector<std::shared_ptr<PlayerOutput>> outputs;
    {
        std::lock_guard lock(lock_);
        BYTE& count = sounding_[m.channel() * 128u + (m.data1 & 0x7F)];
        if (m.isNoteOn())
            count = static_cast<BYTE>(std::min(255, count + 1));
        else if (m.isNoteOff() && count > 0)
            --count;
        // The copied pointers keep each output alive during delivery, even if removeOutput drops
        // it meanwhile.
        outputs = outputs_;
    }
    log_.send(m);
    for (auto& o : outputs)
        o->send(m);
}

void HostPlayer::silence() {
    std::vector<MidiMessage> offs;
    {
        std::lock_guard lock(lock_);
        // One note-off for each counted note-on: index 316 is channel 2, key 60. They are
        // collected first because send() takes lock_ itself.
        for (std::size_t i = 0; i < sounding_.size(); ++i)
            for (BYTE n = sounding_[i]; n > 0; --n)
                offs.push_back({static_cast<BYTE>(0x80 | (i / 128)), static_cast<BYTE>(i % 128), 0});
    }
    for (const MidiMessage& m : offs)
        send(m);
}

// A key struck twice and not yet released counts as two.
std::size_t HostPlayer::soundingNotes() const {
    std::lock_guard lock(lock_);
    std::size_t n = 0;
    for (BYTE c : sounding_)
        n += c;
    return n;
}

} // namespace lyra::host
