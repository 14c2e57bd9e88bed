// Time through ISeqTime and the tempo map: ticks, milliseconds, bars and beats.

#include "HostFixture.h"

namespace lyra::host::test {
namespace {

// With 480 ticks to a quarter, two 4/4 bars end at 2 * 4 * 480 = 3840 ticks. The tempo is in
// microseconds for a quarter, so 1000000 is 60 a minute, and the last 2 of the time signature is a
// power of two, giving 3/4.
struct Time : ::testing::Test {
    SeqHost host;
    void SetUp() override {
        // 120 a minute until bar 3, then 60; 4/4 for two bars, then 3/4.
        const DWORD ct = host.conductorTrack(), cb = host.conductorBlock();
        host.addEvent(ct, cb, EventDesc::tempo(3840, 1000000));
        host.addEvent(ct, cb, EventDesc::timeSignature(3840, 3, 2));
    }
};

TEST_F(Time, ConvertsThroughTheTempoMap) {
    Connection c(host);
    // The third case crosses the tempo change: 3840 ticks take 4000 ms, and the remaining 480 take
    // 1000 ms at 60 a minute, 5000 in all.
    const struct {
        INT64 value;
        DWORD from, to;
        INT64 expected;
    } cases[] = {
        {480, SEQUNIT_TICKS, SEQUNIT_MILLISECONDS, 500},   // a quarter at 120
        {3840, SEQUNIT_TICKS, SEQUNIT_MILLISECONDS, 4000}, // two bars at 120
        {4320, SEQUNIT_TICKS, SEQUNIT_MILLISECONDS, 5000}, // then a quarter at 60
        {5000, SEQUNIT_MILLISECONDS, SEQUNIT_TICKS, 4320},
        {1, SEQUNIT_MILLISECONDS, SEQUNIT_TICKS, 1}, // 0.96 ticks, rounded
        {777, SEQUNIT_TICKS, SEQUNIT_TICKS, 777},
    };
    for (const auto& tc : cases) {
        SEQTIME out{};
        ASSERT_EQ(c.time->ConvertTime({tc.value, tc.from, 0}, &out, tc.to, 0), S_OK);
        EXPECT_EQ(out.value, tc.expected) << tc.value;
        EXPECT_EQ(out.unit, tc.to);
    }
    SEQTIME out{};
    EXPECT_EQ(c.time->ConvertTime({1, 9, 0}, &out, SEQUNIT_TICKS, 0), E_INVALIDARG);
    // Makes even a valid conversion fail with E_NOTIMPL. It stays on for this host, so it comes
    // last.
    host.faults().refuseConversion = true;
    EXPECT_EQ(c.time->ConvertTime({1, SEQUNIT_TICKS, 0}, &out, SEQUNIT_MILLISECONDS, 0), E_NOTIMPL);
}

TEST_F(Time, PositionsCountBarsAndBeatsFromOne) {
    Connection c(host);
    // Bar 4 begins one 3/4 bar after bar 3, at 3840 + 3 * 480. Position 3:3:5 is two quarters and
    // 5 ticks into bar 3, at 3840 + 965.
    const struct {
        LONG bar, beat, tick;
        INT64 expected;
    } cases[] = {
        {1, 1, 0, 0}, {1, 2, 0, 480}, {2, 1, 10, 1930}, {3, 1, 0, 3840}, {4, 1, 0, 3840 + 1440}, {3, 3, 5, 3840 + 965},
    };
    for (const auto& tc : cases) {
        SEQTIME out{};
        ASSERT_EQ(c.time->ConvertPosition(tc.bar, tc.beat, tc.tick, &out, SEQUNIT_TICKS, 0), S_OK);
        EXPECT_EQ(out.value, tc.expected) << tc.bar << ":" << tc.beat << ":" << tc.tick;
        // Checks the way back too: a tick turned into a position must return to the same tick.
        const MusicalPosition back = host.song().tempoMap().ticksToPosition(tc.expected);
        EXPECT_EQ(host.song().tempoMap().positionToTicks(back.bar, back.beat, back.tick), tc.expected);
    }
    SEQTIME out{};
    ASSERT_EQ(c.time->ConvertPosition(3, 2, 0, &out, SEQUNIT_MILLISECONDS, 0), S_OK);
    EXPECT_EQ(out.value, 5000);
    // Bars and beats start at 1, so 0 is refused for either; the tick within a beat starts at 0.
    EXPECT_EQ(c.time->ConvertPosition(0, 1, 0, &out, SEQUNIT_TICKS, 0), E_INVALIDARG);
    EXPECT_EQ(c.time->ConvertPosition(1, 0, 0, &out, SEQUNIT_TICKS, 0), E_INVALIDARG);
    DWORD tpq = 0;
    ASSERT_EQ(c.time->GetTimebase(SEQUNIT_TICKS, &tpq), S_OK);
    EXPECT_EQ(tpq, 480u);
    EXPECT_EQ(c.time->GetTimebase(SEQUNIT_MILLISECONDS, &tpq), E_INVALIDARG);
}

// Event times are relative to their block, but their length in milliseconds depends on where the
// block lies. These 480 ticks follow tick 3840 and take 1000 ms; at the start of the song they
// would take 500.
TEST_F(Time, MillisecondOptionHandsOutTimesInUnitOne) {
    const DWORD t = host.addTrack({});
    const DWORD b = host.addBlock(t, {SEQKIND_MIDI, 3840, 7680, u""});
    const DWORD e = host.addEvent(t, b, EventDesc::control(480, 7, 100));
    host.faults().timesInMilliseconds = true;
    Connection c(host);
    SEQBLOCK br{};
    SEQKEY bk{t, b, 0};
    ASSERT_EQ(c.song->GetItem(&bk, 2, &br, 0), S_OK);
    EXPECT_EQ(br.unit, SEQUNIT_MILLISECONDS);
    EXPECT_EQ(br.start, 4000);
    SEQEVENT er{};
    SEQKEY ek{t, b, e};
    ASSERT_EQ(c.song->GetItem(&ek, 3, &er, 0), S_OK);
    EXPECT_EQ(er.unit, SEQUNIT_MILLISECONDS);
    EXPECT_EQ(er.time, 1000) << "a quarter at 60, relative to the block";
    // Written back in unit 1, the event lands on its tick.
    ASSERT_EQ(c.song->Lock(1, u" "), S_OK);
    // The record still has the millisecond unit from GetItem. The new place is 4000 + 2000 = 6000
    // ms, which is tick 4800, or 960 after the block's start.
    er.time = 2000;
    ASSERT_EQ(c.song->ModifyEvent(&ek, 3, &er, SEQFIELD_TIME), S_OK);
    ASSERT_EQ(c.song->Unlock(1), S_OK);
    // ModifyEvent has put the event's new handle into ek, so the lookup finds the moved event.
    EXPECT_EQ(host.song().locate(ek.event)->at->first.time, 960);
}

TEST_F(Time, SongPositionProperty) {
    Connection c(host);
    SEQTIME pos{0, SEQUNIT_TICKS, 0};
    SEQTIME set{1920, SEQUNIT_TICKS, 0};
    ASSERT_EQ(c.props->SetProperty(SEQPROP_SONGPOS, 0, 0, sizeof set, &set), S_OK);
    ASSERT_EQ(c.props->GetProperty(SEQPROP_SONGPOS, 0, 0, 0, sizeof pos, &pos), S_OK);
    EXPECT_EQ(pos.value, 1920);
    EXPECT_EQ(c.sink.positions, (std::vector<LONG>{1920})) << "a new position is told to the position sinks";
    // The unit in the record passed in selects the unit of the answer: 1920 ticks are four
    // quarters at 120, or 2000 ms.
    pos.unit = SEQUNIT_MILLISECONDS;
    ASSERT_EQ(c.props->GetProperty(SEQPROP_SONGPOS, 0, 0, 0, sizeof pos, &pos), S_OK);
    EXPECT_EQ(pos.value, 2000);
    SEQTIME negative{-1, SEQUNIT_TICKS, 0};
    EXPECT_EQ(c.props->SetProperty(SEQPROP_SONGPOS, 0, 0, sizeof negative, &negative), E_INVALIDARG);
    // A size other than that of SEQTIME is refused even though the value is valid. The next check
    // shows that neither refused call moved the position.
    EXPECT_EQ(c.props->SetProperty(SEQPROP_SONGPOS, 0, 0, 8, &set), E_INVALIDARG);
    EXPECT_EQ(host.songPosition(), 1920);
    LPOLESTR title = nullptr, name = nullptr;
    ASSERT_EQ(c.props->GetNames(&title, &name), S_OK);
    EXPECT_EQ(oleToUtf8(title), "Untitled");
    EXPECT_EQ(oleToUtf8(name), "LYRA");
    // Both names are handed over to the caller, who frees them with the COM allocator.
    CoTaskMemFree(title);
    CoTaskMemFree(name);
}

} // namespace
} // namespace lyra::host::test
