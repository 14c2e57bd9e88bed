#pragma once
// One value control of the curve view: an edit box, a spin button and a
// slider that show one value. This is the control's logic without the
// windows: the view binds the text and the slider position to its controls
// and applies the value that each operation answers.

#include <optional>
#include <string>

namespace slurline {

class ValueControl {
public:
    enum class Slider { Direct, Inverted };

    // Value range, the slider's page size and how the slider shows the value:
    // Direct puts the slider at the value; Inverted at invertBase − value, so
    // that the top of an upright slider is the largest value.
    ValueControl(int minimum, int maximum, int page, int initial, Slider slider = Slider::Direct, int invertBase = 0);

    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    // The slider's range, in slider positions.
    int SliderMinimum() const;
    int SliderMaximum() const;
    int SliderPage() const { return page_; }
    int SliderLine() const { return 1; }

    const std::string& Text() const { return text_; }
    int SliderPosition() const { return sliderPosition_; }

    // The user typed into the edit box.
    void SetText(std::string text) { text_ = std::move(text); }
    // The edit box lost the focus, or Enter was pressed in it: its text is
    // read as a decimal number (leading digits, 0 when there are none),
    // clamped to the range and written back; the slider follows.
    int Commit();
    // A spin button click; delta is the notification's step (the up arrow
    // gives -1), so the value moves by -delta from the text's value.
    int Spin(int delta);
    // A scroll message from the slider. For TB_THUMBPOSITION and
    // TB_THUMBTRACK the position the message carries counts, for the other
    // codes up to TB_ENDTRACK the slider's own position; the value is not
    // clamped again. Codes above TB_ENDTRACK are not the slider's: nullopt.
    std::optional<int> Scroll(int code, int messagePosition, int sliderPosition);
    // Shows value in the edit box and the slider (Reset, the rate reset).
    void Show(int value);

    // The value the edit box text stands for, clamped: atoi semantics.
    int ClampedTextValue() const;

private:
    int toSlider(int value) const;
    int fromSlider(int position) const;

    int minimum_;
    int maximum_;
    int page_;
    Slider slider_;
    int invertBase_;
    std::string text_;
    int sliderPosition_ = 0;
};

} // namespace slurline
