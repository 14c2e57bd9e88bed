#pragma once
// The transport: the song position and whether the song plays. While it
// plays it advances the position by the tempo map, plays the song's events
// to the player (each note until its duration has passed) and calls every
// ISeqPositionSink about 30 times a second.
//
// It runs on a clock: a manual one by default, which moves only when a test
// calls advance() (the work then runs on the test's thread), or real time
// (useRealTime), where a thread of its own does the work and calls the sinks
// from there, as the real host may.

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "host/transport/HostClock.h"
#include "platform/win32/WinError.h"

namespace lyra::host {

class SeqHost;

class Transport {
public:
    static constexpr INT64 kFrameMilliseconds = 33; // about 30 position calls a second

    explicit Transport(SeqHost& host);
    ~Transport();
    Transport(const Transport&) = delete;
    Transport& operator=(const Transport&) = delete;

    const HostClock& clock() const { return clock_; }
    // Switches to real time with a transport thread; stops playing first.
    void useRealTime();
    void useManualClock();
    // Manual clock only: moves time on, in frames of kFrameMilliseconds.
    void advance(INT64 milliseconds);

    bool playing() const { return playing_.load(); }
    // The word of SEQPROP_TRANSPORT: bit 0 playing, the other bits as written.
    DWORD state() const { return state_.load(); }
    // Bit 0 set starts, clear stops; refused starts answer E_FAIL.
    HRESULT setState(DWORD state);
    INT64 position() const { return position_.load(); }
    // Negative positions are refused.
    HRESULT setPosition(INT64 ticks);
    // Called by the host when the song is replaced.
    void songReplaced();

private:
    struct PendingOff {
        INT64 tick;
        BYTE channel;
        BYTE key;
        BYTE velocity;
    };
    void start();
    void stop();
    // One frame: under the host's lock, collect what falls due up to the
    // clock's time; outside it, play and tell the sinks.
    void frame();
    void threadMain();
    void stopThread();
    void callPositionSinks(INT64 ticks);

    SeqHost& host_;
    TransportClock clock_;
    std::atomic<bool> playing_{false};
    std::atomic<DWORD> state_{0};
    std::atomic<INT64> position_{0};
    // The playing segment: position at start and the clock's time then.
    INT64 startTick_ = 0;
    INT64 startMicroseconds_ = 0;
    INT64 startClock_ = 0;
    INT64 playedTo_ = 0; // events before this tick were played
    std::vector<PendingOff> pendingOffs_;
    std::thread thread_;
    std::atomic<bool> quit_{false};
    // Held from the end of a frame's collection until its messages are sent,
    // and by whatever silences the player (stop, jump, new song): so a note
    // collected before a stop cannot reach the outputs after the stop's
    // note-offs. Taken after the host's lock, never before it.
    std::mutex sendLock_;
    std::mutex wakeLock_;
    std::condition_variable wake_;
};

} // namespace lyra::host
