/*
 * Draws a trackbar from back to front: background, ticks, sunken channel, raised thumb and focus
 * rectangle. The places come from trackbarGeometry(), which the mouse handling uses too, so what
 * is seen is what can be grabbed.
 */
#include <algorithm>

#include "platform/win32/WinSystem.h"
#include "platform/win32/controls/trackbar/Trackbar.h"

namespace lyra {

namespace {

void tick(HDC dc, const Trackbar& tb, int along, int from) {
    RECT r = tb.vertical() ? RECT{from, along, from + kTickLength, along + 1}
                           : RECT{along, from, along + 1, from + kTickLength};
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNTEXT));
}

void paintTicks(HDC dc, const Trackbar& tb, const TrackbarGeometry& g) {
    if (tb.style() & TBS_NOTICKS)
        return;
    // The two ends get a tick, and automatic ticks fill the space between: 0 to 100 with a
    // frequency of 20 adds 20, 40, 60 and 80. The counter is 64 bits wide so that stepping past a
    // maximum near the top of int cannot overflow.
    std::vector<int> at{tb.minimum, tb.maximum};
    if ((tb.style() & TBS_AUTOTICKS) && tb.ticFrequency > 0)
        for (long long p = static_cast<long long>(tb.minimum) + tb.ticFrequency; p < tb.maximum; p += tb.ticFrequency)
            at.push_back(static_cast<int>(p));
    at.insert(at.end(), tb.tics.begin(), tb.tics.end());
    for (int p : at) {
        const int pixel = positionToPixel(tb, g, p);
        if (g.tickNear >= 0)
            tick(dc, tb, pixel, g.tickNear);
        if (g.tickFar >= 0)
            tick(dc, tb, pixel, g.tickFar);
    }
}

} // namespace

void paintTrackbar(Trackbar& tb, HDC dc) {
    RECT client{};
    GetClientRect(tb.hwnd, &client);
    // The parent chooses the background, as for a static control.
    auto brush = reinterpret_cast<HBRUSH>(SendMessage(GetParent(tb.hwnd), WM_CTLCOLORSTATIC,
                                                      reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(tb.hwnd)));
    FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_3DFACE));
    const TrackbarGeometry g = trackbarGeometry(tb);
    paintTicks(dc, tb, g);
    RECT channel = g.channel;
    // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill that follows does not
    // paint over it.
    DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &channel, GetSysColorBrush(COLOR_3DHILIGHT));
    RECT thumb = g.thumb;
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_SOFT | BF_ADJUST);
    FillRect(dc, &thumb, GetSysColorBrush(COLOR_3DFACE));
    if (tb.focused) {
        RECT focus = client;
        DrawFocusRect(dc, &focus);
    }
}

} // namespace lyra
