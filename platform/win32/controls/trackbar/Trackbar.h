#pragma once
// The trackbar ("msctls_trackbar32"): a thumb on a channel over a range.
// Horizontal, or with TBS_VERT upright with the minimum at the top. The thumb
// is dragged (TB_THUMBTRACK while moving, TB_THUMBPOSITION at the release),
// a click on the channel pages toward the click and repeats on the clock
// while the button is held, and the keys step it; every change goes to the
// parent as WM_HSCROLL or WM_VSCROLL with a TB_* code, and each action ends
// with TB_ENDTRACK.

#include <vector>

#include "platform/win32/CommCtrl.h"

namespace lyra {

struct Trackbar {
    HWND hwnd = nullptr;
    HWND notify = nullptr;
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    int pageSize = 20;
    int lineSize = 1;
    int ticFrequency = 1;
    std::vector<int> tics; // TBM_SETTIC
    int selectionStart = 0;
    int selectionEnd = 0;
    int thumbLength = 0; // 0: from the window's size
    bool focused = false;
    // Mouse: a thumb drag, or a held page click.
    bool dragging = false;
    int dragOffset = 0; // from the thumb's centre to the mouse, along the channel
    int repeatCode = -1;
    POINT repeatPoint{};

    DWORD style() const;
    bool vertical() const { return (style() & TBS_VERT) != 0; }
};

// The geometry of the control, client coordinates.
struct TrackbarGeometry {
    int first = 0; // the channel's ends, along it
    int last = 0;
    RECT channel{};
    RECT thumb{};
    int tickNear = 0; // where ticks start on the left/top side (-1 none) and the right/bottom side
    int tickFar = 0;
};
TrackbarGeometry trackbarGeometry(const Trackbar& tb);
// Where a position sits along the channel, and the position nearest a point along it.
int positionToPixel(const Trackbar& tb, const TrackbarGeometry& g, int position);
int pixelToPosition(const Trackbar& tb, const TrackbarGeometry& g, int pixel);

constexpr int kThumbWidth = 11; // along the channel
constexpr int kTickLength = 3;

void paintTrackbar(Trackbar& tb, HDC dc);

ATOM registerTrackbarClass();

} // namespace lyra
