// The transport on the manual clock and on its own thread, and the player.

#include "host/transport/Transport.h"

#include <algorithm>
#include <condition_variable>

#include "HostFixture.h"
#include "host/player/HostPlayer.h"

namespace lyra::host::test {
namespace {

using TransportPlay = SongFixture;

std::vector<std::string> texts(const std::vector<MidiMessage>& ms) {
    std::vector<std::string> out;
    for (const auto& m : ms)
        out.push_back(toString(m));
    return out;
}

TEST_F(TransportPlay, ManualClockPlaysEventsAndCallsPositionSinks) {
    Connection c(host);
    PlayerLog& log = host.playerObject().log();
    ASSERT_EQ(host.setSongPosition(1920), S_OK); // the block's start
    c.sink.clear();
    ASSERT_EQ(host.transport().setState(1), S_OK);
    EXPECT_EQ(c.sink.count(SEQNOTIFY_B9F7), 1);
    host.transport().advance(400); // 384 ticks at 120 a minute
    // The first note, its end at 240 and the bend there (the note-off first);
    // the track's channel 2 wins over the events' own.
    EXPECT_EQ(texts(log.messages()), (std::vector<std::string>{"92 3C 64", "82 3C 40", "E2 00 50"}));
    EXPECT_NEAR(host.songPosition(), 1920 + 384, 1);
    EXPECT_EQ(c.sink.positions.size(), 13u) << "one call a frame of 33 ms";
    EXPECT_TRUE(std::is_sorted(c.sink.positions.begin(), c.sink.positions.end()));
    log.clear();
    host.transport().advance(200); // to 576: the next note starts at 480
    EXPECT_EQ(texts(log.messages()), (std::vector<std::string>{"92 3D 64"}));
    log.clear();
    ASSERT_EQ(host.transport().setState(0), S_OK);
    EXPECT_EQ(texts(log.messages()), (std::vector<std::string>{"82 3D 40"})) << "stopping silences what sounds";
    EXPECT_EQ(c.sink.count(SEQNOTIFY_B9F7), 2);
    const INT64 stoppedAt = host.songPosition();
    host.transport().advance(1000);
    EXPECT_EQ(host.songPosition(), stoppedAt);
}

// Real time is waited for by what it brings about, never by a guessed span:
// how many calls a span of time brings is the manual clock's test above.
TEST_F(TransportPlay, RealTimeThreadCallsSinksFromItsOwnThread) {
    Connection c(host);
    host.transport().useRealTime();
    ASSERT_EQ(host.transport().setState(1), S_OK);
    const bool called = c.sink.waitForPositions(3);
    ASSERT_EQ(host.transport().setState(0), S_OK);
    host.transport().useManualClock();
    ASSERT_TRUE(called) << "the transport thread never called the sink three times";
    std::lock_guard lock(c.sink.mutex);
    for (auto id : c.sink.threads)
        EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_TRUE(std::is_sorted(c.sink.positions.begin(), c.sink.positions.end()));
    EXPECT_GT(host.songPosition(), 0);
}

// The player's log keeps the clock it was given; switching the transport to
// real time must not leave it reading a clock that is gone. The real clock is
// first let run until it is 50 ms past the manual one (which stands at 0), so
// an entry taken from the wrong clock cannot fall inside the real readings
// around it.
TEST_F(TransportPlay, PlayerLogFollowsTheClockAfterSwitchingToRealTime) {
    host.transport().useRealTime();
    const HostClock& clock = host.transport().clock();
    ASSERT_FALSE(clock.isManual());
    while (clock.nowMilliseconds() < 50)
        std::this_thread::yield();
    SEQEVENT n = noteRecord(0, 64, 90, 0, 9);
    const INT64 before = clock.nowMilliseconds();
    ASSERT_EQ(host.player()->SendEvent(&n, 1), S_OK);
    const INT64 after = clock.nowMilliseconds();
    host.transport().useManualClock();
    host.transport().advance(100);
    n.u44.bytes.velocity = 0;
    ASSERT_EQ(host.player()->SendEvent(&n, 1), S_OK);
    const auto entries = host.playerObject().log().entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_GE(entries[0].milliseconds, before) << "the real clock";
    EXPECT_LE(entries[0].milliseconds, after) << "the real clock";
    EXPECT_EQ(entries[1].milliseconds, 100) << "the manual clock again";
}

// An output that is slow with the first note-on it gets from the transport
// thread, as a preempted thread is: it tells the test, then waits (bounded)
// for the test to have stopped the transport before it takes the message.
// A stop that waits for the send in flight, as it must, runs into the bound;
// a stop that does not lets the output go on only after the stop's note-off.
class SlowFirstNoteOutput final : public PlayerOutput {
public:
    void send(const MidiMessage& m) override {
        std::unique_lock lock(mutex_);
        if (m.isNoteOn() && !started_) {
            started_ = true;
            inFlight_ = true;
            changed_.notify_all();
            changed_.wait_for(lock, std::chrono::milliseconds(300), [&] { return stopped_; });
        }
        taken_.push_back(toString(m));
    }
    bool waitUntilInFlight() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return inFlight_; });
    }
    void markStopped() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }
    std::vector<std::string> taken() const {
        std::lock_guard lock(mutex_);
        return taken_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool started_ = false, inFlight_ = false, stopped_ = false;
    std::vector<std::string> taken_;
};

TEST_F(TransportPlay, StoppingWhileTheThreadSendsANoteLeavesNothingSounding) {
    auto out = std::make_shared<SlowFirstNoteOutput>();
    host.playerObject().addOutput(out);
    host.transport().useRealTime();
    ASSERT_EQ(host.setSongPosition(1920), S_OK); // the first note
    ASSERT_EQ(host.transport().setState(1), S_OK);
    ASSERT_TRUE(out->waitUntilInFlight());
    ASSERT_EQ(host.transport().setState(0), S_OK);
    out->markStopped();
    host.transport().useManualClock();
    host.playerObject().removeOutput(out.get());
    const auto taken = out->taken();
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back(), "82 3C 40") << "the note-off of the stop comes after the note it ends";
}

TEST_F(TransportPlay, PlayerSoundsRecordsOnTheTracksChannel) {
    Connection c(host);
    SEQEVENT n = noteRecord(0, 64, 90, 0, 9);
    n.track = track; // channel 2
    ASSERT_EQ(host.player()->SendEvent(&n, 1), S_OK);
    EXPECT_EQ(host.playerObject().soundingNotes(), 1u);
    n.u44.bytes.velocity = 0;
    ASSERT_EQ(host.player()->SendEvent(&n, 1), S_OK);
    EXPECT_EQ(host.playerObject().soundingNotes(), 0u);
    n.track = 0; // no track: the record's own channel
    n.u44.bytes.velocity = 1;
    ASSERT_EQ(host.player()->SendEvent(&n, 1), S_OK);
    EXPECT_EQ(texts(host.playerObject().log().messages()),
              (std::vector<std::string>{"92 40 5A", "82 40 40", "99 40 01"}));
    EXPECT_EQ(host.player()->SendEvent(nullptr, 1), E_POINTER);
    host.faults().failCall(HostMethod::SendEvent);
    EXPECT_EQ(host.player()->SendEvent(&n, 1), E_FAIL);
}

} // namespace
} // namespace lyra::host::test
