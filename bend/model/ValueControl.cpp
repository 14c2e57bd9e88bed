#include "bend/model/ValueControl.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace slurline {

namespace {

constexpr int kThumbPosition = 4; // TB_THUMBPOSITION
constexpr int kThumbTrack = 5;    // TB_THUMBTRACK
constexpr int kEndTrack = 8;      // TB_ENDTRACK

// atoi as the C library has it, without its undefined overflow: optional
// white space and sign, then the leading digits; 0 when there are none.
long long leadingNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        v = std::min<long long>(v * 10 + (text[i] - '0'), std::numeric_limits<int>::max() + 1LL);
    return negative ? -v : v;
}

} // namespace

ValueControl::ValueControl(int minimum, int maximum, int page, int initial, Slider slider, int invertBase)
    : minimum_(minimum), maximum_(maximum), page_(page), slider_(slider), invertBase_(invertBase) {
    Show(initial);
}

int ValueControl::SliderMinimum() const { return slider_ == Slider::Direct ? minimum_ : toSlider(maximum_); }
int ValueControl::SliderMaximum() const { return slider_ == Slider::Direct ? maximum_ : toSlider(minimum_); }

int ValueControl::toSlider(int value) const { return slider_ == Slider::Direct ? value : invertBase_ - value; }
int ValueControl::fromSlider(int position) const {
    return slider_ == Slider::Direct ? position : invertBase_ - position;
}

int ValueControl::ClampedTextValue() const {
    return static_cast<int>(std::clamp<long long>(leadingNumber(text_), minimum_, maximum_));
}

int ValueControl::Commit() {
    const int value = ClampedTextValue();
    Show(value);
    return value;
}

int ValueControl::Spin(int delta) {
    const long long value = std::clamp<long long>(leadingNumber(text_) - delta, minimum_, maximum_);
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
