/*
 * Tests the drawing area that shows the curve and lets the user move its markers. CurveArea
 * converts between ticks and pixels and turns clicks, drags and keys into marker moves on the
 * CurveModel, which in turn keeps the curve's times. The area is 300 columns wide and 200 rows
 * high here, so with a span of 3840 ticks one column stands for 12.8 ticks.
 */
#include <gtest/gtest.h>

#include "bend/model/CurveArea.h"
#include "core/host/SeqRecords.h"

namespace {

using slurline::CPos1;
using slurline::CPosList1;
using slurline::CurveArea;
using slurline::CurveModel;

// Windows virtual-key codes, written out as numbers.
constexpr UINT kPageUp = 0x21, kPageDown = 0x22, kEnd = 0x23, kHome = 0x24;

// R = 960, span 3840, origin 0 (note at 0), markers at 960 and 1920.
struct Area {
    Area() {
        CPos1* r = nullptr;
        curve.AddNew(&r);
        r->m_kind = SEQEV_PITCHBEND;
        r->SetAllTimes(1500);
        model.SetResolution(960);
        model.SetUp(0, 0);
        // The end marker goes first, so that moving the start marker to 960 does not push it
        // along.
        model.MoveEndMarker(1920);
        model.MoveStartMarker(960);
    }
    // Members are initialised in the order of declaration, and the model is built from the curve
    // and the area from the model, so this order has to stay.
    CPosList1 curve;
    CurveModel model{curve};
    CurveArea area{model};
};

TEST(CurveAreaTest, ConvertsTimesValuesAndKeysToPixels) {
    Area a;
    // 1920 * 300 / 3840 = 150.
    EXPECT_EQ(a.area.CurveTimeToX(1920), 150);
    EXPECT_EQ(a.area.CurveTimeToX(3840), 300);
    EXPECT_EQ(a.area.CurveTimeToX(7680), 600); // right of the area: not drawn
    a.model.ApplyOffset(-960);
    // The offset is added before scaling: (1920 - 960) * 300 / 3840 = 75.
    EXPECT_EQ(a.area.CurveTimeToX(1920), 75); // the curve moves with the offset
    EXPECT_EQ(a.area.CurveTimeToX(480), 0);   // before the origin: column 0
    EXPECT_EQ(a.area.SongTimeToX(1920), 150); // notes and bends do not
    // The inverse takes the offset out again: column 150 is 1920 ticks, and subtracting -960 gives
    // 2880. Column -40 is first clamped to 0, which leaves 960.
    EXPECT_EQ(a.area.XToTime(150), 1920 + 960);
    EXPECT_EQ(a.area.XToTime(-40), 960);
    a.model.ApplyOffset(5000);
    EXPECT_EQ(a.area.XToTime(0), 0);   // never negative
    EXPECT_EQ(a.area.XToTime(900), 0); // 3840 + 0 - 5000 is negative

    // The highest bend value is at the top and the centre value 8192 falls on the middle row.
    EXPECT_EQ(a.area.ValueToY(16383), 0);
    EXPECT_EQ(a.area.ValueToY(8192), 100);
    EXPECT_EQ(a.area.ValueToY(0), 200);
    // One row per key, at 164 minus the key. The result is not clamped, so key 165 lands above the
    // area at -1.
    EXPECT_EQ(a.area.KeyToY(64), 100);
    EXPECT_EQ(a.area.KeyToY(100), 64);
    EXPECT_EQ(a.area.KeyToY(165), -1);
}

TEST(CurveAreaTest, AClickMovesTheNearerMarkerAndTiesGoToTheEnd) {
    struct Case {
        LONG x;
        LONG start, end;
    };
    // Markers at 640 and 1920: columns 50 and 150.
    const Case cases[] = {
        {100, 640, 1280},                                                     // exactly halfway: the end marker
        {99, 1267, 1920}, {80, 1024, 1920}, {250, 640, 3200}, {-10, 0, 1920}, // clamped to column 0
        {400, 640, 3840},                                                     // clamped to column 300
    };
    for (const Case& c : cases) {
        Area a;
        a.model.MoveStartMarker(640);
        // The column becomes a time by x * 3840 / 300, rounded down: 99 gives 1267 and 80 gives
        // 1024. At 99 the start marker is 49 columns away and the end marker 51, so the start
        // marker moves.
        a.area.MoveNearerMarker(c.x);
        EXPECT_EQ(a.model.StartMarker(), c.start) << c.x;
        EXPECT_EQ(a.model.EndMarker(), c.end) << c.x;
    }
}

TEST(CurveAreaTest, ADragMovesWhileTheButtonIsDownAndCommitsAtTheEnd) {
    Area a;
    a.model.ApplyTimeTransform(150); // the curve point at 1500 shows at 1770
    // Without a button press first, a move is refused and leaves the markers alone.
    EXPECT_FALSE(a.area.MouseMove(200));
    ASSERT_TRUE(a.area.ButtonDown(200));
    // A second press during a drag is refused, so it can't throw a marker over to column 10.
    EXPECT_FALSE(a.area.ButtonDown(10));
    // Moving a marker sets the rate back to 100 while the stretched time 1770 stays in the working
    // time. The committed time remains 1500 until the button is released.
    EXPECT_EQ(a.model.RateControl().Text(), "100");
    EXPECT_EQ(a.curve.GetHead()->m_workingTime, 1770);
    EXPECT_EQ(a.curve.GetHead()->m_committedTime, 1500);
    ASSERT_TRUE(a.area.MouseMove(220));
    EXPECT_EQ(a.model.EndMarker(), 220 * 3840 / 300);
    // The release moves the marker once more, from 2816 to 3072, and then commits, so the last
    // position counts even without a move event before it.
    ASSERT_TRUE(a.area.ButtonUp(240));
    EXPECT_FALSE(a.area.Dragging());
    EXPECT_EQ(a.model.EndMarker(), 240 * 3840 / 300);
    EXPECT_EQ(a.curve.GetHead()->m_committedTime, 1770);
    EXPECT_FALSE(a.area.ButtonUp(240));
}

TEST(CurveAreaTest, PageAndHomeKeysMoveTheMarkersByTenTicks) {
    struct Case {
        UINT key;
        bool control, shift;
        CurveArea::Key result;
        LONG start, end;
    };
    // Page keys shift the end marker and Home and End the start marker; note that Home adds ten
    // ticks and End takes ten away. With Control or Shift these four keys are swallowed without
    // effect, whereas another key is passed on for default handling.
    const Case cases[] = {
        {kPageUp, false, false, CurveArea::Key::MovedMarker, 960, 1930},
        {kPageDown, false, false, CurveArea::Key::MovedMarker, 960, 1910},
        {kHome, false, false, CurveArea::Key::MovedMarker, 970, 1920},
        {kEnd, false, false, CurveArea::Key::MovedMarker, 950, 1920},
        {kPageUp, true, false, CurveArea::Key::Ignored, 960, 1920},
        {kHome, false, true, CurveArea::Key::Ignored, 960, 1920},
        {0x25, false, false, CurveArea::Key::Default, 960, 1920},
        {0x25, true, false, CurveArea::Key::Default, 960, 1920},
    };
    for (const Case& c : cases) {
        Area a;
        EXPECT_EQ(a.area.KeyDown(c.key, c.control, c.shift), c.result) << c.key;
        EXPECT_EQ(a.model.StartMarker(), c.start) << c.key;
        EXPECT_EQ(a.model.EndMarker(), c.end) << c.key;
    }
    // From the shown end position, and committed at once.
    Area a;
    a.model.ApplyTimeTransform(200); // end shown at 2880, point at 2040
    // One key press does what a whole drag does: it starts from the shown end, 2880 + 10, resets
    // the rate and commits the stretched point.
    a.area.KeyDown(kPageUp, false, false);
    EXPECT_EQ(a.model.EndMarker(), 2890);
    EXPECT_EQ(a.model.Rate(), 100);
    EXPECT_EQ(a.curve.GetHead()->m_committedTime, 2040);

    // Markers at the end of the tick range (a curve reaching it) stay there.
    for (UINT key : {kPageUp, kHome}) {
        // Adding ten to 0x7FFFFFFF would overflow a 32-bit LONG, so the move has to stop at the
        // limit. The key still reports a marker move.
        Area far;
        far.model.MoveEndMarker(0x7FFFFFFF);
        far.model.MoveStartMarker(0x7FFFFFFF);
        EXPECT_EQ(far.area.KeyDown(key, false, false), CurveArea::Key::MovedMarker) << key;
        EXPECT_EQ(far.model.StartMarker(), 0x7FFFFFFF) << key;
        EXPECT_EQ(far.model.EndMarker(), 0x7FFFFFFF) << key;
    }
}

} // namespace
