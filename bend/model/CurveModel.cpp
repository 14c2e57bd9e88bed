/*
 * Places a loaded curve in the song and shapes its times and bend values. Record times count from
 * the note start, while markers are song times. ApplyTimeTransform derives working times from
 * committed ones, so trying several rates does not pile up; Commit makes the working times the new
 * base, and Reset goes back to the loaded ones. Set the resolution before LoadCurve, which uses it
 * for reading and for spacing the closing point.
 */
#include "bend/model/CurveModel.h"

#include <algorithm>
#include <limits>

#include "bend/curve/CSmfReader.h"
#include "core/host/SeqRecords.h"

namespace slurline {

namespace {

constexpr int kMaximumRate = 800;
constexpr int kMaximumVerticalRate = 200;
constexpr int kLargestBend = 16383;

// The 32-bit tick arithmetic of the transforms, computed wide so that a large
// time times a rate cannot overflow, and brought back into the LONG range.
LONG toLong(long long v) {
    return static_cast<LONG>(
        std::clamp<long long>(v, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()));
}

} // namespace

CurveModel::CurveModel(CPosList1& curve)
    : curve_(curve), offsetControl_(-4 * 480, 12 * 480, 480 / 4, 0), rateControl_(0, kMaximumRate, 10, 100),
      verticalRateControl_(0, kMaximumVerticalRate, 10, 100, ValueControl::Slider::Inverted, kMaximumVerticalRate),
      verticalOffsetControl_(-8191, 8190, 16, 0, ValueControl::Slider::Inverted, 0) {}

void CurveModel::SetResolution(LONG resolution) {
    resolution_ = resolution > 0 ? resolution : 480;
    offsetControl_ = ValueControl(-4 * resolution_, 12 * resolution_, resolution_ / 4, 0);
    displaySpan_ = 4 * resolution_;
}

void CurveModel::SetUp(LONG noteStart, LONG noteEnd) {
    noteStart_ = noteStart;
    noteEnd_ = noteEnd;
    startMarker_ = noteStart;
    endMarker_ = std::max(noteEnd, noteStart);
    resetDisplay();
}

void CurveModel::PlaceOnNote(LONG noteStart, LONG noteEnd) {
    // The marker distance is measured before the start is overwritten: markers 480 and 1440 placed
    // on a note at 1920 become 1920 and 2880.
    const long long distance = static_cast<long long>(endMarker_) - startMarker_;
    noteStart_ = noteStart;
    noteEnd_ = noteEnd;
    startMarker_ = noteStart;
    endMarker_ = toLong(noteStart + distance);
    resetDisplay();
}

void CurveModel::resetDisplay() {
    // Half a resolution is shown ahead of the note, but nothing before 0: at 480, a note at 960
    // gives origin 720.
    displayOrigin_ = std::max<LONG>(0, toLong(static_cast<long long>(noteStart_) - resolution_ / 2));
    displaySliderMinimum_ = displayOrigin_;
    displaySliderMaximum_ = toLong(static_cast<long long>(noteEnd_) + resolution_);
    displaySliderPosition_ = noteStart_;
}

BOOL CurveModel::LoadCurve(LPCSTR path) {
    curve_.RemoveAll();
    CSmfReader reader(static_cast<DWORD>(resolution_));
    if (!reader.ReadFile(path, &curve_))
        return FALSE;
    // A file without a single record places the curve at the note start; its
    // centre point then comes a sixteenth after it.
    const LONG first = curve_.IsEmpty() ? 0 : curve_.GetHead()->m_loadedTime;
    // Taken before the centre point is added, so the end marker falls on the file's own last
    // record.
    const LONG last = curve_.IsEmpty() ? 0 : curve_.GetTail()->m_loadedTime;

    CPos1* centre = nullptr;
    if (!curve_.AddNew(&centre))
        return FALSE;
    // This point returns the bend to the centre and must stay the tail, because ShapedValue
    // recognises it by that position.
    centre->m_kind = SEQEV_PITCHBEND;
    centre->SetBendValue(PITCHBEND_CENTRE);
    centre->SetAllTimes(toLong(static_cast<long long>(last) + resolution_ / 4));

    startMarker_ = toLong(static_cast<long long>(noteStart_) + first);
    endMarker_ = toLong(static_cast<long long>(noteStart_) + last);
    ApplyTimeTransform(rateControl_.ClampedTextValue());
    return TRUE;
}

void CurveModel::ApplyTimeTransform(int rate) {
    if (rate < 0)
        return;
    rate_ = rate;
    const long long s = startMarker_;
    const long long e = endMarker_;
    const long long n = noteStart_;
    // With note and start at 1000, end 2000 and rate 50, the shown end is 1500. A committed time
    // of 500 is song time 1500 and moves to 1250, working time 250; one of 1120 lies past the end
    // and shifts back by 500 to 620. Records at or before the start keep their place.
    const long long shownEnd = s + (e - s) * rate / 100;
    POSITION p = curve_.GetHeadPosition();
    CPos1* r = nullptr;
    while (curve_.GetNext(&p, &r)) {
        const long long t = r->m_committedTime + n;
        long long moved = t;
        if (t > s && t <= e)
            moved = s + (t - s) * rate / 100;
        else if (t > e)
            moved = t + (shownEnd - e);
        r->m_workingTime = std::max<LONG>(0, toLong(moved - n));
    }
}

void CurveModel::Commit() {
    POSITION p = curve_.GetHeadPosition();
    CPos1* r = nullptr;
    while (curve_.GetNext(&p, &r))
        r->m_committedTime = r->m_workingTime;
}

int CurveModel::VerticalTransform(int value) const {
    // Scaling works around the centre, and the offset is added afterwards: 12288 at rate 50 with
    // offset 100 gives 2048 + 100 + 8192 = 10340.
    const long long v =
        (static_cast<long long>(value) - PITCHBEND_CENTRE) * verticalRate_ / 100 + verticalOffset_ + PITCHBEND_CENTRE;
    return static_cast<int>(std::clamp<long long>(v, 0, kLargestBend));
}

int CurveModel::ShapedValue(const CPos1& record) const {
    // The tail is told by address, not value, and is left unshaped so that an offset cannot leave
    // the curve ending on a bend.
    return &record == curve_.GetTail() ? record.GetBendValue() : VerticalTransform(record.GetBendValue());
}

LONG CurveModel::PlacedTime(const CPos1& record) const {
    return toLong(static_cast<long long>(noteStart_) + offset_ + record.m_workingTime);
}

void CurveModel::Reset() {
    offsetControl_.Show(0);
    rateControl_.Show(100);
    verticalRateControl_.Show(100);
    verticalOffsetControl_.Show(0);
    offset_ = 0;
    // Called for setting rate_; the loop below replaces the times it computes.
    ApplyTimeTransform(100);
    verticalOffset_ = 0;
    verticalRate_ = 100;
    POSITION p = curve_.GetHeadPosition();
    CPos1* r = nullptr;
    while (curve_.GetNext(&p, &r))
        r->m_workingTime = r->m_committedTime = r->m_loadedTime;
}

LONG CurveModel::ShownEndMarker() const {
    return toLong(startMarker_ + (static_cast<long long>(endMarker_) - startMarker_) * rate_ / 100);
}

void CurveModel::resetRateBox() {
    // Only the rate returns to 100. The records keep their stretched working times, which the next
    // Commit makes the base.
    if (rate_ != 100) {
        rateControl_.Show(100);
        rate_ = 100;
    }
}

void CurveModel::MoveEndMarker(LONG time) {
    endMarker_ = std::max<LONG>(0, time);
    // An end pulled before the start takes the start along, so the markers never cross.
    if (endMarker_ < startMarker_)
        startMarker_ = endMarker_;
    resetRateBox();
}

void CurveModel::MoveStartMarker(LONG time) {
    // Read first, because it depends on the old start and rate. Stored as the new end, it keeps
    // the end marker where it was shown once the rate is 100 again.
    const LONG shownEnd = ShownEndMarker();
    startMarker_ = std::max<LONG>(0, time);
    endMarker_ = std::max(shownEnd, startMarker_);
    resetRateBox();
}

BOOL CurveModel::ZoomIn() {
    // From the initial four resolutions, three steps in are accepted and the fourth, which would
    // reach 0, is refused.
    const LONG span = displaySpan_ - resolution_;
    if (span < resolution_ || span > 16 * resolution_)
        return FALSE;
    displaySpan_ = span;
    return TRUE;
}

BOOL CurveModel::ZoomOut() {
    const LONG span = displaySpan_ + resolution_;
    if (span < resolution_ || span > 16 * resolution_)
        return FALSE;
    displaySpan_ = span;
    return TRUE;
}

BOOL CurveModel::ScrollDisplay(int code, LONG sliderPosition) {
    if (code < 0 || code > 8)
        return FALSE;
    displaySliderPosition_ = sliderPosition;
    displayOrigin_ = sliderPosition;
    return TRUE;
}

} // namespace slurline
