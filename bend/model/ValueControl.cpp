/*
 * Keeps one number in two forms, edit text and slider position. Committing and spinning start from
 * the text: they parse it, clamp the result to the range and rewrite both forms. Slider messages
 * go the other way, from position to value to text. Each operation returns the value for the owner
 * to apply.
 */
#include "bend/model/ValueControl.h"

#include <algorithm>

#include "framework/text/LeadingNumber.h"

namespace slurline {

namespace {

constexpr int kThumbPosition = 4; // TB_THUMBPOSITION
constexpr int kThumbTrack = 5;    // TB_THUMBTRACK
constexpr int kEndTrack = 8;      // TB_ENDTRACK

} // namespace

ValueControl::ValueControl(int minimum, int maximum, int page, int initial, Slider slider, int invertBase)
    : minimum_(minimum), maximum_(maximum), page_(page), slider_(slider), invertBase_(invertBase) {
    Show(initial);
}

// Inversion swaps the ends: with values 0 to 300 and a base of 200, the slider runs from 200 - 300
// = -100 to 200 - 0 = 200.
int ValueControl::SliderMinimum() const { return slider_ == Slider::Direct ? minimum_ : toSlider(maximum_); }
int ValueControl::SliderMaximum() const { return slider_ == Slider::Direct ? maximum_ : toSlider(minimum_); }

int ValueControl::toSlider(int value) const { return slider_ == Slider::Direct ? value : invertBase_ - value; }
int ValueControl::fromSlider(int position) const {
    return slider_ == Slider::Direct ? position : invertBase_ - position;
}

int ValueControl::ClampedTextValue() const {
    return static_cast<int>(std::clamp<long long>(lyra::LeadingNumber(text_), minimum_, maximum_));
}

int ValueControl::Commit() {
    const int value = ClampedTextValue();
    Show(value);
    return value;
}

int ValueControl::Spin(int delta) {
    // The step is taken before the clamp, so with a maximum of 200 the text "250" and a delta of 1
    // give 249, then 200.
    const long long value = std::clamp<long long>(lyra::LeadingNumber(text_) - delta, minimum_, maximum_);
    Show(static_cast<int>(value));
    return static_cast<int>(value);
}

std::optional<int> ValueControl::Scroll(int code, int messagePosition, int sliderPosition) {
    if (code < 0 || code > kEndTrack)
        return std::nullopt;
    const int position = (code == kThumbPosition || code == kThumbTrack) ? messagePosition : sliderPosition;
    const int value = fromSlider(position);
    text_ = std::to_string(value);
    sliderPosition_ = position;
    return value;
}

void ValueControl::Show(int value) {
    text_ = std::to_string(value);
    sliderPosition_ = toSlider(value);
}

} // namespace slurline
