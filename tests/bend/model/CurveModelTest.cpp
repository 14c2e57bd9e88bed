/*
 * Tests the model that shapes a loaded curve: loading, stretching in time, scaling and shifting
 * bend values, markers, offset, zoom and placement on a note. Each record has a loaded, a
 * committed and a working time. Transforms compute the working times from the committed ones,
 * Commit makes the working times the new base, and Reset goes back to the loaded ones. Marker
 * positions are song times, while record times count from the note start, so the tests with a note
 * at 0 can use the same numbers for both.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bend/model/CurveModel.h"
#include "bend/support/SmfBytes.h"
#include "core/host/SeqRecords.h"

namespace {

using bendtest::Bytes;
using slurline::CPos1;
using slurline::CPosList1;
using slurline::CurveModel;

// Sets the loaded, committed and working time alike, as for a freshly loaded record. A failed
// ASSERT leaves only this helper, not the test that called it.
void addBend(CPosList1& list, LONG time, int value) {
    CPos1* r = nullptr;
    ASSERT_TRUE(list.AddNew(&r));
    r->m_kind = SEQEV_PITCHBEND;
    r->SetBendValue(value);
    r->SetAllTimes(time);
}

std::vector<LONG> workingTimes(const CPosList1& list) {
    std::vector<LONG> out;
    POSITION p = list.GetHeadPosition();
    CPos1* r = nullptr;
    while (list.GetNext(&p, &r))
        out.push_back(r->m_workingTime);
    return out;
}

// A model on a hand-made curve whose markers sit at 1000 and 2000 with the
// note at 0.
struct Placed {
    Placed(std::vector<LONG> times) {
        for (LONG t : times)
            addBend(curve, t, 9000);
        model.SetResolution(480);
        model.SetUp(0, 0);
        // Moving the start marker can carry the end marker along, so the end marker is placed
        // last.
        model.MoveStartMarker(1000);
        model.MoveEndMarker(2000);
    }
    CPosList1 curve;
    CurveModel model{curve};
    bendtest::ScratchDir scratch{"bend-curve"};
};

class LoadCurveTest : public ::testing::Test {
protected:
    // Writes the file and loads it with the note at noteStart.
    BOOL load(const Bytes& file, LONG resolution = 480, LONG noteStart = 1920) {
        const auto path = scratch / "curve.mid";
        bendtest::writeFile(path, file);
        // Resolution and note come before the load, because loading scales the file's ticks to the
        // resolution and places the markers relative to the note start.
        model.SetResolution(resolution);
        model.SetUp(noteStart, noteStart + 480);
        return model.LoadCurve(path.c_str());
    }
    CPosList1 curve;
    CurveModel model{curve};
    bendtest::ScratchDir scratch{"bend-curve"};
};

TEST_F(LoadCurveTest, AppendsTheCentrePointASixteenthAfterTheLastRecord) {
    // A note at 0, bends at 240 and 480 (file ticks, division 480).
    const Bytes track = {0x00, 0x90, 0x40, 0x64, 0x81, 0x70, 0xE0, 0x00, 0x50, 0x81, 0x70, 0xE0, 0x7F, 0x7F};
    for (LONG r : {480, 960}) {
        ASSERT_TRUE(load(bendtest::smf(480, track), r));
        const CPos1* centre = curve.GetTail();
        // Three records from the file and the centre point. At resolution 960 the last bend moves
        // from 480 to 960 and the centre point follows at 1200, a quarter of a beat later.
        EXPECT_EQ(curve.GetCount(), 4);
        EXPECT_EQ(centre->m_kind, SEQEV_PITCHBEND);
        EXPECT_EQ(centre->GetBendValue(), 8192);
        EXPECT_EQ(centre->m_loadedTime, r + r / 4);
        EXPECT_EQ(centre->m_committedTime, r + r / 4);
        EXPECT_EQ(centre->m_workingTime, r + r / 4);
        // The note at tick 0 counts: the start marker is on the note start.
        EXPECT_EQ(model.StartMarker(), 1920);
        // The end marker sits on the last record of the file, not on the appended centre point.
        EXPECT_EQ(model.EndMarker(), 1920 + r);
    }
}

TEST_F(LoadCurveTest, AppliesTheRateInTheRateBoxToTheNewCurve) {
    // Entered before the load without being applied, so LoadCurve itself has to pick the rate up
    // from the box.
    model.RateControl().SetText("50");
    // Bends at 0, 240 and 480: the markers span them, so the rate halves them.
    const Bytes track = {0x00, 0xE0, 0x00, 0x40, 0x81, 0x70, 0xE0, 0x00, 0x50, 0x81, 0x70, 0xE0, 0x00, 0x60};
    ASSERT_TRUE(load(bendtest::smf(480, track)));
    EXPECT_EQ(model.Rate(), 50);
    // The centre point after the end marker moves back with it.
    EXPECT_EQ(workingTimes(curve), (std::vector<LONG>{0, 120, 240, 360}));
}

TEST_F(LoadCurveTest, AFailedReadKeepsTheMarkersAndAddsNoCentrePoint) {
    // A good load first, so the markers have positions that the failed one could disturb.
    ASSERT_TRUE(load(bendtest::smf(480, {0x00, 0xE0, 0x00, 0x40, 0x60, 0xE0, 0x00, 0x50})));
    const LONG start = model.StartMarker();
    const LONG end = model.EndMarker();
    const auto path = scratch / "bad.mid";
    // The bend at tick 0 is read before the status byte 0xF4 stops the reader. That bend remains
    // as the sole record, so the earlier curve is gone even though the load fails.
    bendtest::writeFile(path, bendtest::smf(480, {0x00, 0xE0, 0x00, 0x44, 0x10, 0xF4}));
    EXPECT_FALSE(model.LoadCurve(path.c_str()));
    ASSERT_EQ(curve.GetCount(), 1);
    EXPECT_EQ(curve.GetHead()->GetBendValue(), 0x44 * 128);
    EXPECT_EQ(model.StartMarker(), start);
    EXPECT_EQ(model.EndMarker(), end);
    // If the file can't be opened, nothing is read and the list ends up empty.
    EXPECT_FALSE(model.LoadCurve((path.string() + ".missing").c_str()));
    EXPECT_TRUE(curve.IsEmpty());
}

TEST_F(LoadCurveTest, AFileWithoutRecordsPlacesTheCentrePointAtASixteenth) {
    // The track holds just its end marker. With no last record to follow, the centre point counts
    // from 0, so it lands at 480 / 4 = 120, and both markers stay on the note start.
    ASSERT_TRUE(load(bendtest::smf(480, {0x00, 0xFF, 0x2F, 0x00})));
    ASSERT_EQ(curve.GetCount(), 1);
    EXPECT_EQ(curve.GetTail()->m_loadedTime, 120);
    EXPECT_EQ(model.StartMarker(), 1920);
    EXPECT_EQ(model.EndMarker(), 1920);
}

TEST(CurveModelTest, TimeTransformStretchesBetweenTheMarkers) {
    struct Case {
        int rate;
        std::vector<LONG> expected; // for points at 900, 1000, 1500, 2000, 2500
    };
    // Points up to the start marker stay, points between the markers scale their distance from it,
    // and points beyond the end marker shift as far as that marker does. At rate 200, 1500 becomes
    // 1000 + 500 * 2 = 2000, the end goes from 2000 to 3000, and 2500 follows to 3500. At rate 0
    // the middle part collapses onto 1000.
    const Case cases[] = {
        {100, {900, 1000, 1500, 2000, 2500}}, {200, {900, 1000, 2000, 3000, 3500}}, {0, {900, 1000, 1000, 1000, 1500}},
        {50, {900, 1000, 1250, 1500, 2000}},  {800, {900, 1000, 5000, 9000, 9500}},
    };
    for (const Case& c : cases) {
        Placed p({900, 1000, 1500, 2000, 2500});
        p.model.ApplyTimeTransform(c.rate);
        EXPECT_EQ(workingTimes(p.curve), c.expected) << "rate " << c.rate;
        EXPECT_EQ(p.model.Rate(), c.rate);
        EXPECT_EQ(p.model.ShownEndMarker(), 1000 + 1000 * c.rate / 100);
    }
    // A negative rate is ignored altogether.
    Placed p({1500});
    // Rate 200 goes first so that the ignored -1 has a visible state to leave alone.
    p.model.ApplyTimeTransform(200);
    p.model.ApplyTimeTransform(-1);
    EXPECT_EQ(p.model.Rate(), 200);
    EXPECT_EQ(workingTimes(p.curve), (std::vector<LONG>{2000}));
}

TEST(CurveModelTest, TransformsFromTheCommittedTimesAndNeverBeforeTheNote) {
    Placed p({1500});
    p.model.ApplyTimeTransform(200);
    p.model.ApplyTimeTransform(200); // not cumulative without a commit
    EXPECT_EQ(workingTimes(p.curve), (std::vector<LONG>{2000}));
    // Now 2000 is the base, and rate 50 gives 1000 + 1000 / 2 = 1500. Without the commit it would
    // start from 1500 and give 1250.
    p.model.Commit();
    p.model.ApplyTimeTransform(50);
    EXPECT_EQ(workingTimes(p.curve), (std::vector<LONG>{1500}));

    // The start marker before the note start: the part after the end marker
    // is pulled back past the note start and stops at working time 0.
    CPosList1 curve;
    addBend(curve, 100, 9000);
    CurveModel model(curve);
    model.SetUp(1000, 1000);
    model.MoveStartMarker(0);
    model.MoveEndMarker(1000);
    // The point at 100 has song time 1100, past the end marker. Rate 0 pulls that marker from 1000
    // to 0, and the same shift would take the point to -900, so it is held at 0.
    model.ApplyTimeTransform(0);
    EXPECT_EQ(workingTimes(curve), (std::vector<LONG>{0}));
}

TEST(CurveModelTest, MarkerMovesKeepTheCurveAndResetTheRate) {
    Placed p({1000, 1500, 2000, 2500});
    p.model.RateControl().SetText("150");
    // The control's Commit turns the typed text into a number for ApplyRate; it is a different
    // step from the model's Commit below, which fixes the times.
    p.model.ApplyRate(p.model.RateControl().Commit());
    const std::vector<LONG> shown = workingTimes(p.curve);
    EXPECT_EQ(shown, (std::vector<LONG>{1000, 1750, 2500, 3000}));

    // The stretched shape must survive although the rate returns to 100, so the working times are
    // left as they are instead of being computed again.
    p.model.MoveEndMarker(2600);
    EXPECT_EQ(p.model.RateControl().Text(), "100");
    EXPECT_EQ(p.model.RateControl().SliderPosition(), 100);
    EXPECT_EQ(p.model.Rate(), 100);
    EXPECT_EQ(workingTimes(p.curve), shown);
    // Without this the next rate would start from the old committed 1500 and 2000 rather than from
    // the shown 1750 and 2500.
    p.model.Commit();

    // Rate 50 now halves the distances from the start marker as they were shown.
    p.model.ApplyTimeTransform(50);
    // The point beyond the new end marker (2600) moves back with it by 800.
    EXPECT_EQ(workingTimes(p.curve), (std::vector<LONG>{1000, 1375, 1750, 2200}));
}

TEST(CurveModelTest, StartMarkerMoveTakesTheShownEndAndKeepsOrder) {
    Placed p({});
    p.model.ApplyTimeTransform(200); // end shown at 3000
    // The end marker was set to 2000 but is shown at 3000. Since a marker move resets the rate,
    // the shown position has to become the real one or the marker would jump back.
    p.model.MoveStartMarker(1200);
    EXPECT_EQ(p.model.StartMarker(), 1200);
    EXPECT_EQ(p.model.EndMarker(), 3000);
    // A start beyond the end pushes the end along, and further down an end before the start pulls
    // the start back, so the start never lies after the end. Negative positions stop at 0.
    p.model.MoveStartMarker(5000);
    EXPECT_EQ(p.model.EndMarker(), 5000);
    p.model.MoveStartMarker(-50);
    EXPECT_EQ(p.model.StartMarker(), 0);
    p.model.MoveEndMarker(-7);
    EXPECT_EQ(p.model.EndMarker(), 0);
    EXPECT_EQ(p.model.StartMarker(), 0);
    p.model.MoveStartMarker(400);
    p.model.MoveEndMarker(300);
    EXPECT_EQ(p.model.StartMarker(), 300);
}

TEST(CurveModelTest, VerticalTransformScalesAroundTheCentreAndSparesTheCentrePoint) {
    struct Case {
        int value, rate, offset, expected;
    };
    // The distance from 8192 is scaled, the offset is added, and the result is held between 0 and
    // 16383. For 16383 at rate 50 that is 8192 + 8191 / 2 = 12287 in whole numbers; at rate 200 it
    // would exceed the range and stops at 16383.
    const Case cases[] = {
        {16383, 50, 0, 12287}, {0, 200, 0, 0},     {8192, 100, 4000, 12192},  {16383, 200, 0, 16383},
        {4096, 0, 0, 8192},    {0, 100, -8191, 0}, {12288, 100, -100, 12188},
    };
    for (const Case& c : cases) {
        CPosList1 curve;
        CurveModel model(curve);
        model.ApplyVerticalRate(c.rate);
        model.ApplyVerticalOffset(c.offset);
        EXPECT_EQ(model.VerticalTransform(c.value), c.expected) << c.value << " " << c.rate << " " << c.offset;
    }

    CPosList1 curve;
    addBend(curve, 0, 8192);
    addBend(curve, 120, 8192); // the centre point
    CurveModel model(curve);
    model.ApplyVerticalOffset(8190);
    // Both records hold 8192, so the exemption goes by place at the tail and not by value. It
    // keeps the curve ending on the centre whatever the offset.
    EXPECT_EQ(model.ShapedValue(*curve.GetHead()), 16382);
    EXPECT_EQ(model.ShapedValue(*curve.GetTail()), 8192);
}

TEST(CurveModelTest, ResetReturnsControlsAndTimesButNotTheMarkers) {
    Placed p({1500, 2500});
    p.model.ApplyTimeTransform(200);
    // Committing makes the committed times differ from the loaded ones, so the check below can
    // tell that Reset goes back to the loaded 1500 rather than the committed 2000.
    p.model.Commit();
    p.model.OffsetControl().SetText("30");
    p.model.ApplyOffset(p.model.OffsetControl().Commit());
    // The remaining controls are moved off their defaults too, so each value checked after Reset
    // has really been changed before.
    p.model.ApplyVerticalRate(p.model.VerticalRateControl().Scroll(4, 20, 0).value());
    p.model.ApplyVerticalOffset(p.model.VerticalOffsetControl().Spin(-1));
    p.model.Reset();
    EXPECT_EQ(p.model.Offset(), 0);
    EXPECT_EQ(p.model.Rate(), 100);
    EXPECT_EQ(p.model.VerticalRate(), 100);
    EXPECT_EQ(p.model.VerticalOffset(), 0);
    EXPECT_EQ(p.model.OffsetControl().Text(), "0");
    EXPECT_EQ(p.model.RateControl().Text(), "100");
    EXPECT_EQ(p.model.VerticalRateControl().SliderPosition(), 100);
    EXPECT_EQ(p.model.VerticalOffsetControl().Text(), "0");
    EXPECT_EQ(workingTimes(p.curve), (std::vector<LONG>{1500, 2500}));
    EXPECT_EQ(p.curve.GetHead()->m_committedTime, 1500);
    EXPECT_EQ(p.model.StartMarker(), 1000);
    EXPECT_EQ(p.model.EndMarker(), 2000);
}

TEST(CurveModelTest, OffsetIsTheValueTimesTheTickFactor) {
    CPosList1 curve;
    addBend(curve, 100, 8192);
    CurveModel model(curve);
    model.SetUp(1920, 2400);
    model.ApplyOffset(-30);
    EXPECT_EQ(model.PlacedTime(*curve.GetHead()), 1920 - 30 + 100);
    model.SetTickFactor(0);
    // A factor of 0 would wipe out each offset, so it is raised to 1.
    EXPECT_EQ(model.TickFactor(), 1);
    model.SetTickFactor(3);
    // The offset is applied again after the factor changes, and -30 * 3 gives -90.
    model.ApplyOffset(-30);
    EXPECT_EQ(model.Offset(), -90);
}

TEST(CurveModelTest, ZoomStaysBetweenOneAndSixteenBeats) {
    CPosList1 curve;
    CurveModel model(curve);
    model.SetResolution(480);
    // The display starts at four beats, and three zoom steps bring it down to the minimum of one.
    EXPECT_EQ(model.DisplaySpan(), 1920);
    EXPECT_TRUE(model.ZoomIn());
    EXPECT_TRUE(model.ZoomIn());
    EXPECT_TRUE(model.ZoomIn());
    EXPECT_EQ(model.DisplaySpan(), 480);
    EXPECT_FALSE(model.CanZoomIn());
    EXPECT_FALSE(model.ZoomIn());
    EXPECT_EQ(model.DisplaySpan(), 480);
    // The ASSERT ends the test if a step is refused; otherwise the span would stop growing and the
    // loop would not finish.
    while (model.DisplaySpan() < 16 * 480)
        ASSERT_TRUE(model.ZoomOut());
    // At sixteen beats the button stays enabled and a click does nothing.
    EXPECT_TRUE(model.CanZoomOut());
    EXPECT_FALSE(model.ZoomOut());
    EXPECT_EQ(model.DisplaySpan(), 16 * 480);
    EXPECT_TRUE(model.CanZoomIn());
}

TEST(CurveModelTest, ANewNoteMovesMarkersAndDisplayButKeepsTheShape) {
    Placed p({1200});
    p.model.ApplyTimeTransform(150);
    p.model.ApplyOffset(10);
    // The markers keep their distance of 1000 and the start goes to the new note at 100. The
    // working time stays at 1000 + 200 * 1.5 = 1300, as record times count from the note.
    p.model.PlaceOnNote(100, 580);
    EXPECT_EQ(p.model.StartMarker(), 100);
    EXPECT_EQ(p.model.EndMarker(), 1100);
    EXPECT_EQ(p.model.DisplayOrigin(), 0); // half a beat before, not below 0
    EXPECT_EQ(p.model.DisplaySliderMinimum(), 0);
    // The slider reaches one beat past the end of the note.
    EXPECT_EQ(p.model.DisplaySliderMaximum(), 580 + 480);
    EXPECT_EQ(p.model.DisplaySliderPosition(), 100);
    EXPECT_EQ(p.model.Rate(), 150);
    EXPECT_EQ(p.model.Offset(), 10);
    EXPECT_EQ(workingTimes(p.curve), (std::vector<LONG>{1300}));

    p.model.PlaceOnNote(3000, 3480);
    // Half a beat at resolution 480 is 240 ticks, so the display starts at 3000 - 240.
    EXPECT_EQ(p.model.DisplayOrigin(), 2760);
    EXPECT_TRUE(p.model.ScrollDisplay(5, 2900));
    EXPECT_EQ(p.model.DisplayOrigin(), 2900);
    // Scroll code 9 is not acted on, so its position of 100 is ignored and the origin stays.
    EXPECT_FALSE(p.model.ScrollDisplay(9, 100));
    EXPECT_EQ(p.model.DisplayOrigin(), 2900);
}

} // namespace
