#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "bend/SlurlineIds.h"
#include "bend/apply/CurveApplier.h"
#include "bend/doc/CStrumlineDoc.h"
#include "bend/support/SmfBytes.h"
#include "host/SeqHost.h"
#include "host/transport/Transport.h"

namespace {

using bendtest::Bytes;
using lyra::host::EventDesc;
using lyra::host::HostMethod;
using slurline::CurveApplier;
using slurline::NoteKey;

constexpr DWORD N = SEQEV_NOTE;
constexpr DWORD C = SEQEV_CONTROL;
constexpr DWORD B = SEQEV_PITCHBEND;

// kind, time, data 1 and 2 (a bend as its value in data 1 and 0).
using Ev = std::tuple<DWORD, INT64, int, int>;
using Events = std::vector<Ev>;

Ev bend(INT64 time, int value) { return {B, time, value, 0}; }
Ev cc(INT64 time, int controller, int value) { return {C, time, controller, value}; }

// A song with one track and one block from 0, a selected note of key 60 at
// 1920 lasting a beat, and a plug-in document connected to it.
class CurveApplierTest : public ::testing::Test {
protected:
    void SetUp() override {
        track = host.addTrack({});
        block = host.addBlock(track, {SEQKIND_MIDI, 0, 7680, u""});
        EventDesc n = EventDesc::note(1920, 60, 100, 480);
        n.selected = true;
        note = host.addEvent(track, block, n);
        doc = new slurline::CStrumlineDoc;
        plugin = static_cast<ISeqPlugin*>(doc->GetInterface(&IID_ISeqPlugin));
        ASSERT_EQ(host.connect(plugin), S_OK);
        model.SetResolution(480);
        applier = std::make_unique<CurveApplier>(*doc, curve, model);
        before = host.counters();
    }
    void TearDown() override {
        applier->StopMonitor();
        // Whatever happened, nothing the plug-in read is left unfreed.
        EXPECT_EQ(host.counters(), before);
        applier.reset();
        host.disconnect(plugin);
        doc->InternalRelease();
    }

    // The block's events with pitch bends as values, notes as key and
    // duration.
    Events song() const {
        Events out;
        for (const auto& [key, e] : host.song().block(track, block)->events) {
            if (e.kind == B)
                out.push_back(bend(key.time, e.data2 * 128 + e.data1));
            else if (e.kind == N)
                out.emplace_back(N, key.time, e.data1, static_cast<int>(e.value));
            else
                out.emplace_back(e.kind, key.time, e.data1, e.data2);
        }
        return out;
    }

    // Loads a curve file of division 480 holding these track bytes, with the
    // selected note taken from the host.
    void loadCurve(const Bytes& track) {
        const auto path = scratch / "curve.mid";
        bendtest::writeFile(path, bendtest::smf(480, track));
        applier->FindSelectedNote();
        ASSERT_TRUE(applier->Key().IsSet());
        model.SetUp(0, 0);
        applier->TakeNote(applier->Key());
        ASSERT_TRUE(model.LoadCurve(path.c_str()));
    }

    // Connect, then one undo.
    void connectAndUndo(const Events& expected) {
        const Events original = song();
        EXPECT_EQ(applier->ConnectNotes(FALSE), 0);
        EXPECT_EQ(song(), expected);
        EXPECT_EQ(host.undoDepth(), 1u);
        ASSERT_EQ(host.undo(), S_OK);
        EXPECT_EQ(song(), original);
    }

    // Insert, then one undo: the song is back exactly as it was.
    void insertAndUndo(const Events& expected) {
        const Events original = song();
        EXPECT_EQ(applier->InsertCurve(FALSE), 0);
        EXPECT_EQ(song(), expected);
        EXPECT_EQ(host.undoDepth(), 1u);
        EXPECT_EQ(host.undoName(false), std::optional<std::u16string>(u"Insert Pitch Bend"));
        ASSERT_EQ(host.undo(), S_OK);
        EXPECT_EQ(song(), original);
    }

    lyra::host::SeqHost host{480};
    DWORD track = 0, block = 0, note = 0;
    slurline::CStrumlineDoc* doc = nullptr;
    ISeqPlugin* plugin = nullptr;
    slurline::CPosList1 curve;
    slurline::CurveModel model{curve};
    std::unique_ptr<CurveApplier> applier;
    lyra::host::HostCounters before{};
    bendtest::ScratchDir scratch{"curve-applier"};
};

// Bends 8192, 12288 and 16383 at 0, 240 and 480 file ticks.
const Bytes kRise = {0x00, 0xE0, 0x00, 0x40, 0x81, 0x70, 0xE0, 0x00, 0x60, 0x81, 0x70, 0xE0, 0x7F, 0x7F};

TEST_F(CurveApplierTest, TakesTheSelectedNoteAndMovesTheSongPosition) {
    applier->FindSelectedNote();
    EXPECT_EQ(applier->Key(), (NoteKey{track, block, note}));
    EXPECT_EQ(host.songPosition(), 1920);
    applier->TakeNote(applier->Key());
    EXPECT_EQ(model.NoteStart(), 1920);
    EXPECT_EQ(model.NoteEnd(), 2400);
    EXPECT_EQ(applier->NoteList().GetCount(), 1);
}

// With selected notes in several blocks the one taken is the first in the
// order of the document's block snapshot: buckets by (block >> 4) mod 17,
// the block entered later first within a bucket. The song position follows.
TEST_F(CurveApplierTest, TheSelectedNoteIsSearchedInTheSnapshotsOrder) {
    const DWORD track2 = host.addTrack({});
    const DWORD block2 = host.addBlock(track2, {SEQKIND_MIDI, 9600, 19200, u""});
    EventDesc n = EventDesc::note(480, 62, 100, 240);
    n.selected = true;
    const DWORD note2 = host.addEvent(track2, block2, n);
    const auto bucket = [](DWORD b) { return (b >> 4) % 17; };
    // Song order would take the first track's note; the snapshot takes the
    // second block's when its bucket comes first or is the same (newer).
    ASSERT_LE(bucket(block2), bucket(block)) << "blocks " << block << " and " << block2;
    applier->FindSelectedNote();
    EXPECT_EQ(applier->Key(), (NoteKey{track2, block2, note2}));
    EXPECT_EQ(host.songPosition(), 9600 + 480);
}

TEST_F(CurveApplierTest, ANoteCarriedInADataBlockIsANote) {
    host.selectEvent({track, block, note}, false);
    EventDesc carried;
    carried.kind = SEQEV_NOTEDATA;
    carried.time = 960;
    carried.data = {0, 62, 90, 0, 0xE0, 0x01, 0, 0, 0}; // key 62, velocity 90, 480 ticks
    carried.selected = true;
    const DWORD handle = host.addEvent(track, block, carried);
    EventDesc tooShort = carried;
    tooShort.data.resize(8);
    host.addEvent(track, block, tooShort);
    applier->FindSelectedNote();
    EXPECT_EQ(applier->Key(), (NoteKey{track, block, handle}));
    applier->TakeNote(applier->Key());
    EXPECT_EQ(model.NoteStart(), 960);
    EXPECT_EQ(model.NoteEnd(), 1440);
    EXPECT_EQ(applier->NoteList().GetCount(), 2); // it and the note at 1920
    EXPECT_EQ(applier->NoteList().GetHead()->m_data[0], 62);
}

TEST_F(CurveApplierTest, TakesResolutionAndTickFactorFromTheHost) {
    model.SetResolution(100);
    applier->ReadHostTime();
    EXPECT_EQ(model.Resolution(), 480);
    EXPECT_EQ(model.OffsetControl().Maximum(), 12 * 480);
    EXPECT_EQ(model.TickFactor(), 1);
    model.SetResolution(960);
    host.faults().failEveryCall(HostMethod::GetTimebase);
    host.faults().failEveryCall(HostMethod::ConvertPosition);
    applier->ReadHostTime();
    EXPECT_EQ(model.Resolution(), 480);
    EXPECT_EQ(model.TickFactor(), 1);
    host.faults().clearFailures();
}

TEST_F(CurveApplierTest, InsertReplacesTheBendsOfTheSpanWithTheCurve) {
    host.addEvent(track, block, EventDesc::pitchBend(1000, 9000));
    host.addEvent(track, block, EventDesc::pitchBend(2000, 4000));
    host.addEvent(track, block, EventDesc::pitchBend(3000, 7000));
    loadCurve(kRise);
    insertAndUndo({bend(1000, 9000),
                   {N, 1920, 60, 480},
                   bend(1920, 8192),
                   bend(2160, 12288),
                   bend(2400, 16383),
                   bend(2520, 8192),
                   bend(3000, 7000)});
}

TEST_F(CurveApplierTest, InsertPlacesTheShapedCurveWithOffsetAndRates) {
    loadCurve(kRise);
    model.ApplyOffset(-120);
    model.ApplyVerticalRate(50);
    model.ApplyTimeTransform(200); // markers at 1920 and 2400
    insertAndUndo({bend(1800, 8192), {N, 1920, 60, 480}, bend(2280, 10240), bend(2760, 12287), bend(2880, 8192)});
}

TEST_F(CurveApplierTest, AddKeepsTheExistingBendUnderTheCurve) {
    host.addEvent(track, block, EventDesc::pitchBend(1000, 10240));
    applier->SetAddMode(TRUE);
    loadCurve({0x00, 0xE0, 0x00, 0x48}); // 9216 at 0, then the centre point
    insertAndUndo({bend(1000, 10240), {N, 1920, 60, 480}, bend(1920, 11264), bend(2040, 10240)});
}

TEST_F(CurveApplierTest, OfTwoBendsAtOneTimeOnlyTheLastIsWritten) {
    loadCurve({0x00, 0xE0, 0x00, 0x50, 0x00, 0xE0, 0x00, 0x60});
    insertAndUndo({{N, 1920, 60, 480}, bend(1920, 12288), bend(2040, 8192)});
}

TEST_F(CurveApplierTest, ACurveWithItsOwnRangeRestoresTheTracksRangeAfterIt) {
    for (INT64 at : {0, 2100}) {
        host.addEvent(track, block, EventDesc::control(at, 101, 0));
        host.addEvent(track, block, EventDesc::control(at, 100, 0));
        host.addEvent(track, block, EventDesc::control(at, 6, 2));
    }
    // RPN 0 = 12, then a bend to the top a beat later.
    loadCurve({0x00, 0xB0, 0x65, 0x00, 0x00, 0x64, 0x00, 0x00, 0x06, 0x0C, 0x83, 0x60, 0xE0, 0x7F, 0x7F});
    insertAndUndo({cc(0, 101, 0),
                   cc(0, 100, 0),
                   cc(0, 6, 2),
                   {N, 1920, 60, 480},
                   cc(1920, 101, 0),
                   cc(1920, 100, 0),
                   cc(1920, 6, 12),
                   bend(2400, 16383),
                   bend(2520, 8192),
                   cc(2520, 101, 0),
                   cc(2530, 100, 0),
                   cc(2540, 6, 2)});
}

// A curve whose last event lies at the end of the tick range: placed on the
// note, its span runs past what a 32-bit time holds and ends there.
TEST_F(CurveApplierTest, ACurveReachingTheEndOfTheTickRangeIsPlacedWithinIt) {
    Bytes far = {0x00, 0xE0, 0x00, 0x60}; // 12288 at 0
    for (int i = 0; i < 7; ++i)           // seven longest deltas, on empty meta events
        far.insert(far.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00});
    far.insert(far.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0xE0, 0x00, 0x40}); // 8192 at 8 × (2^28 - 1)
    loadCurve(far);
    ASSERT_EQ(curve.GetTail()->m_workingTime, 0x7FFFFFFF);
    for (BOOL connect : {FALSE, TRUE}) {
        SCOPED_TRACE(connect ? "connect" : "insert");
        if (connect) {
            host.addEvent(track, block, EventDesc::note(2400, 62, 90, 480));
            applier->SetConnectMode(TRUE);
        }
        const Events original = song();
        EXPECT_EQ(connect ? applier->ConnectNotes(FALSE) : applier->InsertCurve(FALSE), 0);
        const Events written = song();
        EXPECT_NE(std::find(written.begin(), written.end(), bend(1920, connect ? 8192 : 12288)), written.end());
        ASSERT_EQ(host.undo(), S_OK);
        EXPECT_EQ(song(), original);
    }
}

TEST_F(CurveApplierTest, InsertReportsWhatIsMissing) {
    EXPECT_EQ(applier->InsertCurve(FALSE), slurline::IDS_PB_SELECT_NOTE);
    applier->FindSelectedNote();
    EXPECT_EQ(applier->InsertCurve(FALSE), slurline::IDS_PB_SELECT_FILE);
    host.faults().failEveryCall(HostMethod::GetItem);
    EXPECT_EQ(applier->InsertCurve(FALSE), slurline::IDS_PB_SELECT_NOTE);
    host.faults().clearFailures();
    EXPECT_EQ(host.undoDepth(), 0u);
}

TEST_F(CurveApplierTest, HostFailuresLeaveTheSongConsistent) {
    loadCurve(kRise);
    const Events original = song();
    host.faults().refuseEditGroups = true;
    EXPECT_EQ(applier->InsertCurve(FALSE), 0);
    EXPECT_EQ(song(), original);
    host.faults().refuseEditGroups = false;

    // A failed insertion ends the writing; what was written is one step.
    host.faults().failCall(HostMethod::InsertEvent, 3);
    EXPECT_EQ(applier->InsertCurve(FALSE), 0);
    EXPECT_EQ(song(), (Events{{N, 1920, 60, 480}, bend(1920, 8192), bend(2160, 12288)}));
    ASSERT_EQ(host.undo(), S_OK);
    EXPECT_EQ(song(), original);
}

TEST_F(CurveApplierTest, MonitorTwiceLeavesTheSongAsItWasWithEitherPreview) {
    for (bool older : {false, true}) {
        SCOPED_TRACE(older ? "older preview" : "preview");
        host.faults().refusePreview = older;
        loadCurve(kRise);
        const Events original = song();
        EXPECT_EQ(applier->OnMonitor(), 0);
        EXPECT_TRUE(applier->IsMonitoring());
        EXPECT_TRUE(applier->TimerRunning());
        EXPECT_TRUE(host.transport().playing());
        EXPECT_EQ(host.songPosition(), 1920);
        EXPECT_EQ(applier->MonitorEnd(), 2520);
        EXPECT_EQ(song().size(), 5u);
        EXPECT_EQ(applier->OnMonitor(), 0);
        EXPECT_FALSE(applier->IsMonitoring());
        EXPECT_FALSE(applier->TimerRunning());
        EXPECT_FALSE(host.transport().playing());
        EXPECT_EQ(song(), original);
        EXPECT_FALSE(host.previewing());
    }
}

TEST_F(CurveApplierTest, AnAuditionTheHostWillNotPlayOrPreviewChangesNothing) {
    loadCurve(kRise);
    const Events original = song();
    host.faults().refusePlay = true;
    EXPECT_EQ(applier->OnMonitor(), 0);
    EXPECT_FALSE(applier->IsMonitoring());
    EXPECT_EQ(song(), original);
    EXPECT_FALSE(host.previewing());
    host.faults().refusePlay = false;

    host.faults().refusePreview = true;
    host.faults().refusePreviewSimple = true;
    EXPECT_EQ(applier->OnMonitor(), 0);
    EXPECT_FALSE(applier->IsMonitoring());
    EXPECT_EQ(song(), original);
}

TEST_F(CurveApplierTest, CheckMonitorStopsWhenPlayingStops) {
    loadCurve(kRise);
    const Events original = song();
    applier->OnMonitor();
    ASSERT_TRUE(applier->IsMonitoring());
    applier->CheckMonitor();
    EXPECT_TRUE(applier->IsMonitoring());
    host.transport().setState(0);
    applier->CheckMonitor();
    EXPECT_FALSE(applier->IsMonitoring());
    EXPECT_EQ(song(), original);
}

TEST_F(CurveApplierTest, ConnectGlidesToTheNextNoteAndMergesTheNotes) {
    host.addEvent(track, block, EventDesc::note(2400, 67, 90, 480));
    applier->SetConnectMode(TRUE);
    loadCurve(kRise);
    EXPECT_EQ(applier->NoteList().GetCount(), 2);
    EXPECT_EQ(model.NoteEnd(), 2880);
    // A fifth up within the range of 12: the top of the curve reaches 12970.
    connectAndUndo({{N, 1920, 60, 960}, bend(1920, 8192), bend(2160, 10581), bend(2400, 12970), bend(2880, 8192)});
}

TEST_F(CurveApplierTest, ConnectStartsFromTheExistingBendAndRebasesTheBendsAfterIt) {
    host.addEvent(track, block, EventDesc::note(2400, 67, 90, 480));
    host.addEvent(track, block, EventDesc::pitchBend(1000, 8692));
    host.addEvent(track, block, EventDesc::pitchBend(2700, 9192));
    applier->SetConnectMode(TRUE);
    loadCurve(kRise);
    // The last bend of the block (9192) is where the curve starts; the bend
    // after the curve keeps its distance (+500) from the last one before.
    connectAndUndo({bend(1000, 8692),
                    {N, 1920, 60, 960},
                    bend(1920, 9192),
                    bend(2160, 11081),
                    bend(2400, 12970),
                    bend(2700, 13470),
                    bend(2880, 8192)});
}

// A placement before the block's start (note start + offset below 0) puts
// the curve at 0 while the span's end keeps the offset, so the curve's own
// bends after that end are re-based with the bends already there, and the
// return to the centre still comes after every bend written.
TEST_F(CurveApplierTest, ConnectPlacedBeforeTheBlockRebasesItsOwnBendsAfterTheEnd) {
    host.addEvent(track, block, EventDesc::note(2400, 67, 90, 480));
    applier->SetConnectMode(TRUE);
    loadCurve(kRise);
    model.ApplyOffset(-2160); // 1920 - 2160 = -240: start 0, end 600 - 240 = 360
    // 10581 at 240 lies inside the span; 12970 at 480 after its end becomes
    // the target plus its own offset, 12970 + 4778, clamped.
    connectAndUndo({bend(0, 8192), bend(240, 10581), bend(480, 16383), {N, 1920, 60, 960}, bend(2880, 8192)});
}

TEST_F(CurveApplierTest, ConnectRefusesWhatItCannotJoin) {
    applier->SetConnectMode(TRUE);
    loadCurve(kRise);
    EXPECT_EQ(applier->ConnectNotes(FALSE), slurline::IDS_PB_NO_NOTE_TO_CONNECT);
    host.addEvent(track, block, EventDesc::note(2400, 90, 90, 480));
    applier->TakeNote(applier->Key());
    const Events original = song();
    EXPECT_EQ(applier->ConnectNotes(FALSE), slurline::IDS_PB_TOO_LARGE_DIFFERENCE);
    EXPECT_EQ(song(), original);
    EXPECT_EQ(host.undoDepth(), 0u);
}

TEST_F(CurveApplierTest, MonitorInConnectModeTakesTheGlideBack) {
    host.addEvent(track, block, EventDesc::note(2400, 67, 90, 480));
    applier->SetConnectMode(TRUE);
    loadCurve(kRise);
    const Events original = song();
    EXPECT_EQ(applier->OnMonitor(), 0);
    EXPECT_TRUE(applier->IsMonitoring());
    EXPECT_EQ(applier->MonitorEnd(), 2880);
    EXPECT_NE(song(), original);
    EXPECT_EQ(applier->OnMonitor(), 0);
    EXPECT_EQ(song(), original);
}

} // namespace
