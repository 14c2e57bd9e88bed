/*
 * Plays the song in frames, each covering the ticks between the last frame's end and the clock's
 * present time. Starting or jumping fixes a segment (tick, microseconds and clock reading), and a
 * frame derives its end from that, not from a count of frames. A frame collects messages under the
 * host's lock, sends them under sendLock_ and calls the position sinks after giving up both.
 * Frames come from advance() on the manual clock and from the transport thread in real time.
 */
#include "host/transport/Transport.h"

#include <algorithm>
#include <climits>

#include "host/HostConnection.h"
#include "host/SeqHost.h"
#include "host/player/HostPlayer.h"
#include "platform/win32/ExceptionBarrier.h"

namespace lyra::host {

Transport::Transport(SeqHost& host) : host_(host) {}

Transport::~Transport() { stopThread(); }

void Transport::useRealTime() {
    if (!clock_.isManual())
        return;
    // Stops first, keeping the other state bits: the segment's start was read from the manual
    // clock and means nothing on the other one.
    setState(state_.load() & ~1u);
    clock_.setRealTime(true);
    // stopThread leaves this set, and a new thread would end at once without the reset.
    quit_ = false;
    thread_ = std::thread([this] { threadMain(); });
}

void Transport::useManualClock() {
    if (clock_.isManual())
        return;
    setState(state_.load() & ~1u);
    // The thread is joined before the clock changes, so none of its frames can measure a real-time
    // segment with the manual clock.
    stopThread();
    clock_.setRealTime(false);
}

void Transport::advance(INT64 ms) {
    if (!clock_.isManual())
        return;
    ManualClock* manual = &clock_.manual();
    while (ms > 0) {
        // For example, 100 ms runs as frames of 33, 33, 33 and 1.
        const INT64 step = std::min(ms, kFrameMilliseconds);
        manual->advance(step);
        ms -= step;
        frame();
    }
}

HRESULT Transport::setState(DWORD state) {
    std::lock_guard lock(host_.mutex());
    const bool play = (state & 1) != 0;
    // Refused before anything is stored, so state() keeps its old value. A write while already
    // playing is not a start and passes.
    if (play && !playing_ && host_.faults().refusePlay)
        return E_FAIL;
    // Taken before start() or stop() alters playing_. Writing only the other bits stores them
    // without restarting the song or notifying anyone.
    const bool changes = play != playing_.load();
    state_ = state;
    if (changes) {
        if (play)
            start();
        else
            stop();
        host_.notifyAll(SEQNOTIFY_B9F7, 0, state);
    }
    return S_OK;
}

HRESULT Transport::setPosition(INT64 ticks) {
    if (ticks < 0)
        return E_INVALIDARG;
    {
        std::lock_guard lock(host_.mutex());
        position_ = ticks;
        // When stopped, storing position_ is enough, since start() reads it. When playing, the
        // whole segment must be set anew, or the next frame would still count from the old place.
        if (playing_) {
            // Jump: what sounds stops, playing goes on from the new place.
            std::lock_guard sending(sendLock_);
            host_.playerObject().silence();
            pendingOffs_.clear();
            startTick_ = playedTo_ = ticks;
            startMicroseconds_ = host_.song().tempoMap().ticksToMicroseconds(ticks);
            startClock_ = clock_.nowMilliseconds();
        }
    }
    callPositionSinks(ticks);
    return S_OK;
}

void Transport::songReplaced() {
    std::lock_guard lock(host_.mutex());
    std::lock_guard sending(sendLock_);
    pendingOffs_.clear();
    host_.playerObject().silence();
    // playing_ is left alone, so a transport that was playing goes on from tick 0 of the new song.
    position_ = 0;
    startTick_ = playedTo_ = 0;
    startMicroseconds_ = 0;
    startClock_ = clock_.nowMilliseconds();
}

// Runs under the host's lock, taken by setState. playing_ is set only after the segment is
// complete.
void Transport::start() {
    startTick_ = playedTo_ = position_.load();
    startMicroseconds_ = host_.song().tempoMap().ticksToMicroseconds(startTick_);
    startClock_ = clock_.nowMilliseconds();
    pendingOffs_.clear();
    playing_ = true;
    wake_.notify_all();
}

void Transport::stop() {
    playing_ = false;
    // Waits for a frame that is still sending, so the note-offs below follow any note it had
    // collected.
    std::lock_guard sending(sendLock_);
    for (const PendingOff& off : pendingOffs_)
        host_.playerObject().send({static_cast<BYTE>(0x80 | off.channel), off.key, off.velocity});
    pendingOffs_.clear();
}

void Transport::frame() {
    std::vector<MidiMessage> out;
    INT64 now = 0;
    std::unique_lock sending(sendLock_, std::defer_lock);
    {
        std::unique_lock lock(host_.mutex(), std::defer_lock);
        // The real-time thread never blocks for long on the host's lock, so
        // stopping it from inside a host call cannot deadlock.
        while (!lock.try_lock_for(std::chrono::milliseconds(5)))
            if (quit_)
                return;
        // Tested again under the lock, because a stop may have come since the caller looked.
        if (!playing_)
            return;
        const Song& song = host_.song();
        const TempoMap& tm = song.tempoMap();
        // Elapsed time is added in microseconds and only then converted, so tempo changes along
        // the way count. A start at clock 1000 read at 1066 gives 66000.
        const INT64 elapsedUs = (clock_.nowMilliseconds() - startClock_) * 1000;
        // Never less than playedTo_, so the range cannot run backwards and play events twice.
        now = std::max(playedTo_, tm.microsecondsToTicks(startMicroseconds_ + elapsedUs));
        // Events in [playedTo_, now): every MIDI block of every MIDI track.
        struct Due {
            INT64 tick;
            MidiMessage message;
        };
        std::vector<Due> due;
        for (const auto& track : song.tracks()) {
            if (track->props.kind != SEQKIND_MIDI)
                continue;
            for (const auto& block : track->blocks) {
                if (block->props.kind != SEQKIND_MIDI)
                    continue;
                // Event times count from the block's start. For a block at 960 and a frame from
                // 1000 to 1040, this takes the events at 40 up to 79.
                const INT64 from = playedTo_ - block->props.start;
                const INT64 to = now - block->props.start;
                if (to <= 0)
                    continue;
                for (auto it = block->events.lower_bound({std::max<INT64>(from, 0), 0});
                     it != block->events.end() && it->first.time < to; ++it) {
                    const Event& ev = it->second;
                    if (ev.hasData())
                        continue;
                    // A track channel from 0 to 15 overrides the event's own; if neither is in
                    // range, channel 0 is used.
                    const BYTE ch = track->props.channel <= 15 ? track->props.channel
                                    : ev.channel <= 15         ? ev.channel
                                                               : 0;
                    SEQEVENT r{};
                    r.kind = ev.kind;
                    r.u44.bytes = {ev.data1, ev.data2, ev.data3};
                    const INT64 at = block->props.start + it->first.time;
                    for (const MidiMessage& m : HostPlayer::messagesFor(r, ch))
                        due.push_back({at, m});
                    // The note lasts at least one tick: an off on the note's own tick would be
                    // sorted before it and leave it sounding.
                    if (ev.kind == SEQEV_NOTE && ev.data2 > 0)
                        pendingOffs_.push_back({at + std::max<DWORD>(ev.value, 1), ch, ev.data1, ev.data3});
                }
            }
        }
        // Note-offs that fall due, before the notes of the same tick.
        std::stable_sort(pendingOffs_.begin(), pendingOffs_.end(),
                         [](const PendingOff& a, const PendingOff& b) { return a.tick < b.tick; });
        // This follows the collection above, so a note that starts and ends within one frame gets
        // its off too. With now at 100, an off at 95 is sent and one at 100 waits, just as events
        // at 100 do.
        auto firstLater =
            std::find_if(pendingOffs_.begin(), pendingOffs_.end(), [&](const PendingOff& p) { return p.tick >= now; });
        for (auto it = pendingOffs_.begin(); it != firstLater; ++it)
            due.push_back({it->tick, {static_cast<BYTE>(0x80 | it->channel), it->key, it->velocity}});
        pendingOffs_.erase(pendingOffs_.begin(), firstLater);
        std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
            if (a.tick != b.tick)
                return a.tick < b.tick;
            // When a key is struck again on the tick where it ends, the old note's off must not
            // cut the new one.
            return a.message.isNoteOff() && !b.message.isNoteOff();
        });
        for (const Due& d : due)
            out.push_back(d.message);
        playedTo_ = now;
        position_ = now;
        // Taken while the host's lock is still held, so no stop or jump can slip in between
        // collecting and sending.
        sending.lock();
    }
    for (const MidiMessage& m : out)
        host_.playerObject().send(m);
    // Released before the sinks run: one that calls setPosition or stops the transport needs this
    // lock, which is not recursive.
    sending.unlock();
    callPositionSinks(now);
}

void Transport::callPositionSinks(INT64 ticks) {
    const LONG value = static_cast<LONG>(std::min<INT64>(ticks, LONG_MAX));
    host_.forEachConnection([&](HostConnection& c) {
        c.positionPoint().forEachSink([&](IUnknown* sink) {
            callSink([&] { return static_cast<ISeqPositionSink*>(sink)->OnPosition(value, 0); });
        });
    });
}

void Transport::threadMain() {
    while (!quit_) {
        {
            std::unique_lock lock(wakeLock_);
            // Setting quit_ ends the wait early. Late frames do not add up to a drift, as each
            // reads its end from the clock.
            wake_.wait_for(lock, std::chrono::milliseconds(kFrameMilliseconds), [&] { return quit_.load(); });
        }
        if (quit_)
            break;
        // What a frame throws (an output that fails) costs that frame only:
        // an exception leaving the thread would end the process.
        if (playing_)
            guardResult(0, [&] { frame(); });
    }
}

// Does nothing when no thread runs, so the destructor can call it in either mode. The join matters
// because the thread uses this object's members.
void Transport::stopThread() {
    if (!thread_.joinable())
        return;
    quit_ = true;
    wake_.notify_all();
    thread_.join();
}

} // namespace lyra::host
