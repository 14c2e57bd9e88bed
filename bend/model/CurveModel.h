#pragma once
// The placement of the working curve on the selected note: the state that
// the curve view draws with and that Insert and Connect write with, the four
// value controls that set it, the time transform, the markers and the zoom.
// All times are host ticks.

#include "bend/list/CPosList1.h"
#include "bend/model/ValueControl.h"

namespace slurline {

class CurveModel {
public:
    // curve: the view's curve list, which the model loads and transforms.
    explicit CurveModel(CPosList1& curve);

    // ---- the host's facts ---------------------------------------------------
    // R, ticks per quarter note (480 when the host cannot tell). Sets the
    // ranges of the offset control and the display span (4 × R).
    void SetResolution(LONG resolution);
    LONG Resolution() const { return resolution_; }
    // The host's answer for bar 1, beat 1, tick 1 in ticks; 0 (or a failed
    // query, passed as 0) counts as 1.
    void SetTickFactor(LONG factor) { tickFactor_ = factor != 0 ? factor : 1; }
    LONG TickFactor() const { return tickFactor_; }

    // ---- the note -------------------------------------------------------------
    // The view's set-up: note start and end, the markers on them, the display
    // origin half a beat before the note.
    void SetUp(LONG noteStart, LONG noteEnd);
    // A new selected note: the markers keep their distance, the display
    // origin and slider follow the note; offsets, rates and the curve stay.
    void PlaceOnNote(LONG noteStart, LONG noteEnd);
    LONG NoteStart() const { return noteStart_; }
    LONG NoteEnd() const { return noteEnd_; }

    // ---- loading ----------------------------------------------------------------
    // Reads the curve file at path into the curve list (emptied first), appends
    // the centre point, sets the markers and applies the rate in the rate box.
    // FALSE when the file could not be read: the list keeps what was read
    // before the failure and nothing else changes.
    BOOL LoadCurve(LPCSTR path);

    // ---- the value controls ----------------------------------------------------
    ValueControl& OffsetControl() { return offsetControl_; }
    ValueControl& RateControl() { return rateControl_; }
    ValueControl& VerticalRateControl() { return verticalRateControl_; }
    ValueControl& VerticalOffsetControl() { return verticalOffsetControl_; }
    // What a value from its control does.
    void ApplyOffset(int value) { offset_ = static_cast<LONG>(static_cast<long long>(value) * tickFactor_); }
    void ApplyRate(int rate) { ApplyTimeTransform(rate); }
    void ApplyVerticalRate(int rate) { verticalRate_ = rate; }
    void ApplyVerticalOffset(int offset) { verticalOffset_ = offset; }

    LONG Offset() const { return offset_; }
    int Rate() const { return rate_; }
    int VerticalRate() const { return verticalRate_; }
    int VerticalOffset() const { return verticalOffset_; }

    // ---- transforms -------------------------------------------------------------
    // Stretches the curve between the markers by rate percent, from the
    // committed times into the working times. A negative rate is ignored.
    void ApplyTimeTransform(int rate);
    // The working times become the committed times.
    void Commit();
    // The vertical rate and offset applied to a bend value, clamped to 0..16383.
    int VerticalTransform(int value) const;
    // The value a pitch bend of the curve is drawn and written with: its own
    // value through the vertical transform, except for the centre point (the
    // curve list's last record), which keeps its value.
    int ShapedValue(const CPos1& record) const;
    // Where a record of the curve is drawn and written: note start + offset +
    // working time.
    LONG PlacedTime(const CPos1& record) const;
    // The controls and the transforms back to their defaults, every record back
    // to its loaded time; the markers stay.
    void Reset();

    // ---- markers ------------------------------------------------------------------
    LONG StartMarker() const { return startMarker_; }
    LONG EndMarker() const { return endMarker_; }
    // Where the end marker is shown: S + (E − S) × rate div 100.
    LONG ShownEndMarker() const;
    // Both moves keep the working times and reset the rate to 100 (the rate
    // box shows "100" again); they do not commit.
    void MoveEndMarker(LONG time);
    void MoveStartMarker(LONG time);

    // ---- display ----------------------------------------------------------------
    LONG DisplayOrigin() const { return displayOrigin_; }
    LONG DisplaySpan() const { return displaySpan_; }
    BOOL CanZoomIn() const { return displaySpan_ >= 2 * resolution_; }
    BOOL CanZoomOut() const { return displaySpan_ <= 16 * resolution_; }
    // Span − R or + R; FALSE (and no change) when the result would leave
    // R .. 16 × R.
    BOOL ZoomIn();
    BOOL ZoomOut();
    // The display slider: its range, set with each note, and its position.
    LONG DisplaySliderMinimum() const { return displaySliderMinimum_; }
    LONG DisplaySliderMaximum() const { return displaySliderMaximum_; }
    LONG DisplaySliderPosition() const { return displaySliderPosition_; }
    int DisplaySliderLine() const { return 1; }
    int DisplaySliderPage() const { return 10; }
    // A scroll message from the display slider; codes above TB_ENDTRACK are
    // not the slider's: FALSE.
    BOOL ScrollDisplay(int code, LONG sliderPosition);

private:
    void resetDisplay();
    void resetRateBox();

    CPosList1& curve_;
    LONG resolution_ = 480;
    LONG tickFactor_ = 1;
    LONG noteStart_ = 0;
    LONG noteEnd_ = 0;
    LONG offset_ = 0;
    int rate_ = 100;
    LONG startMarker_ = 0;
    LONG endMarker_ = 0;
    int verticalRate_ = 100;
    int verticalOffset_ = 0;
    LONG displayOrigin_ = 0;
    LONG displaySpan_ = 4 * 480;
    LONG displaySliderMinimum_ = 0;
    LONG displaySliderMaximum_ = 0;
    LONG displaySliderPosition_ = 0;

    ValueControl offsetControl_;
    ValueControl rateControl_;
    ValueControl verticalRateControl_;
    ValueControl verticalOffsetControl_;
};

} // namespace slurline
