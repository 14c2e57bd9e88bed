// A C++ exception never leaves the host through its COM objects, and a sink
// that throws keeps neither the host nor the other sinks from going on.

#include <condition_variable>
#include <mutex>
#include <new>
#include <stdexcept>

#include "HostFixture.h"
#include "host/player/HostPlayer.h"
#include "host/transport/Transport.h"

namespace lyra::host::test {
namespace {

enum class Fault { OutOfMemory, Other };

void raise(Fault f) {
    if (f == Fault::OutOfMemory)
        throw std::bad_alloc();
    throw std::runtime_error("the output failed");
}

// The mapping the host has to keep at its COM boundary: bad_alloc becomes E_OUTOFMEMORY, and
// another exception becomes E_UNEXPECTED.
HRESULT expectedFor(Fault f) { return f == Fault::OutOfMemory ? E_OUTOFMEMORY : E_UNEXPECTED; }

constexpr Fault kFaults[] = {Fault::OutOfMemory, Fault::Other};

// Fails on each message until it is removed, with the fault it was built with.
class ThrowingOutput final : public PlayerOutput {
public:
    explicit ThrowingOutput(Fault fault) : fault_(fault) {}
    void send(const MidiMessage&) override { raise(fault_); }

private:
    Fault fault_;
};

using HostBarrier = SongFixture;

TEST_F(HostBarrier, AnOutputThatThrowsFailsSendEventAndThePlayerGoesOn) {
    for (Fault f : kFaults) {
        auto output = std::make_shared<ThrowingOutput>(f);
        host.playerObject().addOutput(output);
        SEQEVENT note = noteRecord(0, 60, 100, 0, 3);
        EXPECT_EQ(host.player()->SendEvent(&note, 1), expectedFor(f));
        // The output must go before the note is ended, or the second SendEvent would throw as
        // well.
        host.playerObject().removeOutput(output.get());
        // Velocity 0 ends the note. That no note sounds afterwards shows the failed start left
        // nothing hanging, and the second fault begins from a quiet player.
        note.u44.bytes.velocity = 0;
        EXPECT_EQ(host.player()->SendEvent(&note, 1), S_OK);
        EXPECT_EQ(host.playerObject().soundingNotes(), 0u);
    }
}

TEST_F(HostBarrier, ANotifySinkThatThrowsLeavesTheChangeMadeAndTheOtherSinksTold) {
    // Taken outside the inner block, so that both connections are gone again when the counters are
    // compared.
    const auto before = host.counters();
    {
        Connection thrower(host);
        Connection listener(host);
        // RecordingSink stores the record before it calls this, and its lock is released as the
        // exception unwinds.
        thrower.sink.onNotify = [](const SEQNOTIFY&) { throw std::bad_alloc(); };
        ASSERT_EQ(listener.song->Lock(1, u"Insert"), S_OK);
        SEQKEY key{track, block, 0};
        SEQEVENT note = noteRecord(1200, 67, 90, 240);
        // The caller is not the one at fault, so it gets S_OK and a handle although another
        // connection's sink threw during the edit.
        EXPECT_EQ(listener.song->InsertEvent(&key, SEQLEVEL_EVENT, &note), S_OK);
        EXPECT_NE(key.event, 0u);
        EXPECT_EQ(listener.song->Unlock(1), S_OK);
        EXPECT_EQ(listener.sink.objectNotes().size(), 1u);
        EXPECT_EQ(listener.sink.count(SEQNOTIFY_DEC), 1);
        // The group still closed as one undo step, which the lines below take back.
        EXPECT_EQ(host.undoDepth(), 1u);
        ASSERT_EQ(listener.song->Lock(1, nullptr), S_OK);
        EXPECT_EQ(listener.song->UndoRedo(0), S_OK);
        EXPECT_EQ(listener.song->Unlock(0), S_OK);
        // The key keeps the handle from the insertion, so this lookup shows that undo removed that
        // very event.
        EXPECT_EQ(host.song().event(key), nullptr);
    }
    EXPECT_EQ(host.counters(), before);
}

TEST_F(HostBarrier, APositionSinkThatThrowsKeepsTheTransportPlaying) {
    Connection thrower(host);
    Connection listener(host);
    struct ThrowingPositions final : ISeqPositionSink {
        STDMETHOD(QueryInterface)(REFIID riid, void** object) override {
            if (riid != IID_IUnknown && riid != IID_ISeqPositionSink) {
                *object = nullptr;
                return E_NOINTERFACE;
            }
            *object = this;
            return S_OK;
        }
        // The sink lives on the stack, so these counts are constants and Release destroys nothing.
        STDMETHOD_(ULONG, AddRef)() override { return 2; }
        STDMETHOD_(ULONG, Release)() override { return 1; }
        STDMETHOD(OnPosition)(LONG, LONG) override {
            ++calls;
            throw std::runtime_error("the sink failed");
        }
        int calls = 0;
    } throwing;
    // Takes the recording sink off first, so this connection hears positions through the throwing
    // one alone. The new cookie goes into the same field, where the destructor of the connection
    // finds it.
    thrower.positionPoint->Unadvise(thrower.positionCookie);
    ASSERT_EQ(thrower.positionPoint->Advise(&throwing, &thrower.positionCookie), S_OK);
    ASSERT_EQ(host.transport().setState(1), S_OK);
    host.transport().advance(200);
    ASSERT_EQ(host.transport().setState(0), S_OK);
    // More than one call means the host kept the sink after its first exception.
    EXPECT_GT(throwing.calls, 1);
    EXPECT_EQ(listener.sink.positions.size(), static_cast<std::size_t>(throwing.calls));
}

// The transport thread is no COM entry, but an exception leaving it would end
// the process: an output that throws on the thread costs only that frame,
// and the song plays on with its positions.
class FirstMessageThrows final : public PlayerOutput {
public:
    // Throws once and accepts what follows. The flag is set under the lock, but the lock is
    // released before the waiter is woken and the exception leaves.
    void send(const MidiMessage&) override {
        {
            std::lock_guard lock(mutex_);
            if (threw_)
                return;
            threw_ = true;
        }
        changed_.notify_all();
        throw std::runtime_error("the output failed");
    }
    bool waitUntilThrown() {
        std::unique_lock lock(mutex_);
        // The flag stays set, so a wait that begins after the throw returns at once. The 30
        // seconds only bound a hang.
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return threw_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool threw_ = false;
};

TEST_F(HostBarrier, AnOutputThatThrowsOnTheTransportThreadKeepsTheSongPlaying) {
    Connection listener(host);
    auto output = std::make_shared<FirstMessageThrows>();
    host.playerObject().addOutput(output);
    host.transport().useRealTime();
    ASSERT_EQ(host.setSongPosition(1920), S_OK); // the first note
    ASSERT_EQ(host.transport().setState(1), S_OK);
    // Kept in a variable and asserted after the cleanup, so that a failure here does not leave the
    // transport running in real time.
    const bool threw = output->waitUntilThrown();
    std::size_t seen = 0;
    {
        // Positions arrive on the transport thread while this one reads, so the size is taken
        // under the mutex of the sink.
        std::lock_guard lock(listener.sink.mutex);
        seen = listener.sink.positions.size();
    }
    // Asks for three positions beyond those already seen, since earlier ones would not show that
    // the thread outlived the exception.
    const bool playedOn = listener.sink.waitForPositions(seen + 3);
    ASSERT_EQ(host.transport().setState(0), S_OK);
    host.transport().useManualClock();
    host.playerObject().removeOutput(output.get());
    ASSERT_TRUE(threw) << "the transport never sent the first note";
    EXPECT_TRUE(playedOn) << "no position came after the output threw";
}

} // namespace
} // namespace lyra::host::test
