/*
 * Drives the value controls without any window, as number boxes paired with sliders. SetText only
 * supplies text; Commit, Spin and Scroll turn text or a slider position into a value, return it
 * and write it back as text. The tests follow that path for typed input, for the four controls a
 * CurveModel owns, for arrow steps and for scroll codes.
 */
#include <gtest/gtest.h>

#include <string>

#include "bend/model/CurveModel.h"

namespace {

using slurline::ValueControl;

TEST(ValueControlTest, TypedTextIsReadLikeAtoiClampedAndWrittenBack) {
    struct Case {
        const char* text;
        int value;
    };
    // Reading stops at the first character that is no digit, so "12abc" gives 12 and "abc" gives
    // 0. The twenty-digit case doesn't fit an int and must still end at the maximum, not wrap
    // round.
    const Case cases[] = {
        {"abc", 0}, {"", 0},   {"99999", 800}, {"12abc", 12},
        {" 7", 7},  {"-5", 0}, {"400", 400},   {"99999999999999999999", 800},
    };
    for (const Case& c : cases) {
        ValueControl rate(0, 800, 10, 100);
        rate.SetText(c.text);
        EXPECT_EQ(rate.Commit(), c.value) << c.text;
        EXPECT_EQ(rate.Text(), std::to_string(c.value)) << c.text;
        EXPECT_EQ(rate.SliderPosition(), c.value) << c.text;
    }
}

TEST(ValueControlTest, TheFourControlsHaveTheirRangesAndSliderMappings) {
    slurline::CPosList1 curve;
    slurline::CurveModel model(curve);
    model.SetResolution(960);
    struct Expect {
        ValueControl& control;
        int min, max, sliderMin, sliderMax, page;
        const char* text;
        int slider;
    };
    // The offset range scales with the resolution set above: at 960 it runs from -4 × 960 to 12 ×
    // 960, with a page of 960 / 4. The vertical offset's slider range is its value range negated,
    // hence -8190 to 8191.
    const Expect expected[] = {
        {model.OffsetControl(), -3840, 11520, -3840, 11520, 240, "0", 0},
        {model.RateControl(), 0, 800, 0, 800, 10, "100", 100},
        {model.VerticalRateControl(), 0, 200, 0, 200, 10, "100", 100},
        {model.VerticalOffsetControl(), -8191, 8190, -8190, 8191, 16, "0", 0},
    };
    for (const Expect& e : expected) {
        EXPECT_EQ(e.control.Minimum(), e.min);
        EXPECT_EQ(e.control.Maximum(), e.max);
        EXPECT_EQ(e.control.SliderMinimum(), e.sliderMin);
        EXPECT_EQ(e.control.SliderMaximum(), e.sliderMax);
        EXPECT_EQ(e.control.SliderPage(), e.page);
        EXPECT_EQ(e.control.SliderLine(), 1);
        EXPECT_EQ(e.control.Text(), e.text);
        EXPECT_EQ(e.control.SliderPosition(), e.slider);
    }

    // Upright sliders are inverted: their top end is the largest value.
    model.VerticalRateControl().SetText("150");
    EXPECT_EQ(model.VerticalRateControl().Commit(), 150);
    EXPECT_EQ(model.VerticalRateControl().SliderPosition(), 50);
    model.VerticalOffsetControl().Show(-300);
    EXPECT_EQ(model.VerticalOffsetControl().SliderPosition(), 300);
    // The thumb position is negated back into a value, and the text shows the value, not the
    // position.
    EXPECT_EQ(model.VerticalOffsetControl().Scroll(5, -8190, 0), 8190);
    EXPECT_EQ(model.VerticalOffsetControl().Text(), "8190");
}

TEST(ValueControlTest, SpinStepsFromTheTextAndClamps) {
    ValueControl offset(-8191, 8190, 16, 0);
    // The step is subtracted: 0 - (-1) = 1.
    EXPECT_EQ(offset.Spin(-1), 1); // the up arrow
    EXPECT_EQ(offset.Spin(1), 0);
    EXPECT_EQ(offset.Spin(1), -1);
    offset.SetText("8190");
    EXPECT_EQ(offset.Spin(-1), 8190);
    // Unreadable text counts as 0, so the next step down gives -1.
    offset.SetText("x");
    EXPECT_EQ(offset.Spin(1), -1);
    EXPECT_EQ(offset.Text(), "-1");
}

TEST(ValueControlTest, SliderScrollTakesTheThumbOrTheSliderPosition) {
    ValueControl rate(0, 800, 10, 100);
    EXPECT_EQ(rate.Scroll(4, 300, 0), 300);   // TB_THUMBPOSITION: the message's
    EXPECT_EQ(rate.Scroll(5, 310, 0), 310);   // TB_THUMBTRACK
    EXPECT_EQ(rate.Scroll(0, 999, 309), 309); // TB_LINEUP: the slider's own
    EXPECT_EQ(rate.Scroll(8, 0, 320), 320);   // TB_ENDTRACK
    EXPECT_EQ(rate.Text(), "320");
    // An unhandled code yields no value and leaves the text alone.
    EXPECT_EQ(rate.Scroll(9, 5, 5), std::nullopt);
    EXPECT_EQ(rate.Text(), "320");
    // The position is not clamped again.
    EXPECT_EQ(rate.Scroll(4, 900, 0), 900);
}

} // namespace
