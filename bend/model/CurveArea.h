#pragma once
// The curve area's logic without its window: the conversions between times,
// values and pixels it draws with, and the marker moves of the mouse and the
// keyboard. Each operation answers whether the marker layers must be drawn
// again.

#include "bend/model/CurveModel.h"

namespace slurline {

class CurveArea {
public:
    // width, height: the background bitmap's size (300 × 200).
    CurveArea(CurveModel& model, LONG width = 300, LONG height = 200);

    LONG Width() const { return width_; }
    LONG Height() const { return height_; }

    // Pixel column of a curve or marker time (shifted by the horizontal
    // offset); may lie right of the area.
    LONG CurveTimeToX(LONG time) const;
    // Pixel column of a note or an existing bend (not shifted).
    LONG SongTimeToX(LONG time) const;
    // The time under pixel column x (clamped to the area), 0 when negative.
    LONG XToTime(LONG x) const;
    // Row of a bend value: 16383 at the top, 8192 on the centre line.
    LONG ValueToY(int value) const;
    // Row of a note's key: key 64 on the centre line, one row a semitone.
    LONG KeyToY(int key) const;

    // ---- the mouse ------------------------------------------------------------
    // A click starts a drag (the view captures the mouse) and moves the nearer
    // marker; FALSE when a drag already runs.
    BOOL ButtonDown(LONG x);
    // During a drag: moves the nearer marker.
    BOOL MouseMove(LONG x);
    // Ends the drag (the view releases the capture), moves the nearer marker
    // and commits the curve.
    BOOL ButtonUp(LONG x);
    BOOL Dragging() const { return dragging_; }
    // Moves the marker nearer to x, the end marker on a tie, to the time of x.
    void MoveNearerMarker(LONG x);

    // ---- the keyboard ------------------------------------------------------------
    enum class Key {
        MovedMarker, // redraw the markers
        Ignored,     // one of the four keys with Ctrl or Shift: nothing happens
        Default,     // not a key of the curve area: the default handling
    };
    // Page Up / Page Down move the end marker by ±10 ticks from where it is
    // shown, Home / End the start marker; each move commits.
    Key KeyDown(UINT virtualKey, bool control, bool shift);

private:
    LONG span() const;

    CurveModel& model_;
    LONG width_;
    LONG height_;
    bool dragging_ = false;
};

} // namespace slurline
