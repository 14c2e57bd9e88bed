/*
 * Converts between ticks, bend values and pixels, and turns mouse and key input into marker moves
 * on the model. The model's display origin and span set the horizontal scale in both directions. A
 * drag moves markers with each mouse event but commits the curve only on button up, whereas a
 * handled key commits at once.
 */
#include "bend/model/CurveArea.h"

#include <algorithm>
#include <cstdlib>

namespace slurline {

namespace {

constexpr UINT kVkPrior = 0x21; // VK_PRIOR, Page Up
constexpr UINT kVkNext = 0x22;  // VK_NEXT, Page Down
constexpr UINT kVkEnd = 0x23;   // VK_END
constexpr UINT kVkHome = 0x24;  // VK_HOME
constexpr LONG kKeyStep = 10;

// A marker time moved by a key step, kept within the 32-bit tick range (a
// curve may reach its end).
LONG stepped(LONG time, LONG step) { return static_cast<LONG>(std::min<long long>(0x7FFFFFFF, 1LL * time + step)); }

} // namespace

CurveArea::CurveArea(CurveModel& model, LONG width, LONG height)
    : model_(model), width_(width > 0 ? width : 300), height_(height > 0 ? height : 200) {}

LONG CurveArea::span() const {
    // A span below one tick cannot serve as the divisor in the conversions, so the resolution
    // stands in.
    const LONG p = model_.DisplaySpan();
    return p < 1 ? model_.Resolution() : p;
}

LONG CurveArea::CurveTimeToX(LONG time) const {
    // With width 300, span 1920, origin 240 and offset 0, time 1200 gives 300 × 960 / 1920 =
    // column 150. Times left of the origin land on column 0.
    const long long t = static_cast<long long>(time) + model_.Offset() - model_.DisplayOrigin();
    return static_cast<LONG>(width_ * std::max<long long>(0, t) / span());
}

LONG CurveArea::SongTimeToX(LONG time) const {
    const long long t = static_cast<long long>(time) - model_.DisplayOrigin();
    return static_cast<LONG>(width_ * std::max<long long>(0, t) / span());
}

LONG CurveArea::XToTime(LONG x) const {
    x = std::clamp<LONG>(x, 0, width_);
    // The reverse of CurveTimeToX: column 150 gives 1920 × 150 / 300 + 240 = 1200.
    const long long t = static_cast<long long>(span()) * x / width_ + model_.DisplayOrigin() - model_.Offset();
    return static_cast<LONG>(std::clamp<long long>(t, 0, 0x7FFFFFFF));
}

LONG CurveArea::ValueToY(int value) const { return height_ - height_ * value / 16383; }

LONG CurveArea::KeyToY(int key) const { return height_ / 2 - key + 64; }

void CurveArea::MoveNearerMarker(LONG x) {
    x = std::clamp<LONG>(x, 0, width_);
    const LONG startX = CurveTimeToX(model_.StartMarker());
    const LONG endX = CurveTimeToX(model_.ShownEndMarker());
    const LONG time = XToTime(x);
    // Nearness is judged anew on each call, so a fast drag can pass from one marker to the other.
    if (std::labs(static_cast<long>(x) - endX) <= std::labs(static_cast<long>(x) - startX))
        model_.MoveEndMarker(time);
    else
        model_.MoveStartMarker(time);
}

BOOL CurveArea::ButtonDown(LONG x) {
    if (dragging_)
        return FALSE;
    dragging_ = true;
    MoveNearerMarker(x);
    return TRUE;
}

BOOL CurveArea::MouseMove(LONG x) {
    if (!dragging_)
        return FALSE;
    MoveNearerMarker(x);
    return TRUE;
}

BOOL CurveArea::ButtonUp(LONG x) {
    if (!dragging_)
        return FALSE;
    dragging_ = false;
    MoveNearerMarker(x);
    model_.Commit();
    return TRUE;
}

CurveArea::Key CurveArea::KeyDown(UINT virtualKey, bool control, bool shift) {
    const bool markerKey = virtualKey >= kVkPrior && virtualKey <= kVkHome;
    if (!markerKey)
        return Key::Default;
    if (control || shift)
        return Key::Ignored;
    switch (virtualKey) {
    case kVkPrior:
        // The step starts from the shown end because MoveEndMarker sets the rate back to 100. With
        // start 0, end 1000 and rate 50, the marker shown at 500 goes to 510.
        model_.MoveEndMarker(stepped(model_.ShownEndMarker(), kKeyStep));
        break;
    case kVkNext:
        model_.MoveEndMarker(stepped(model_.ShownEndMarker(), -kKeyStep));
        break;
    case kVkHome:
        model_.MoveStartMarker(stepped(model_.StartMarker(), kKeyStep));
        break;
    case kVkEnd:
        model_.MoveStartMarker(stepped(model_.StartMarker(), -kKeyStep));
        break;
    default:
        return Key::Default;
    }
    model_.Commit();
    return Key::MovedMarker;
}

} // namespace slurline
