/*
 * Draws the tip's window as a filled, framed box with the stored text inside, taking the system
 * info colours where none were set.
 */
#include "platform/win32/WinSystem.h"
#include "platform/win32/controls/tooltip/Tooltip.h"

namespace lyra {

void paintTooltip(Tooltip& tt, HDC dc) {
    RECT client{};
    GetClientRect(tt.hwnd, &client);
    const COLORREF bk = tt.background == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : tt.background;
    const COLORREF fg = tt.textColor == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : tt.textColor;
    HBRUSH fill = CreateSolidBrush(bk);
    FillRect(dc, &client, fill);
    DeleteObject(fill);
    FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    const int saved = SaveDC(dc);
    if (tt.font)
        SelectObject(dc, tt.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, fg);
    RECT text = client;
    // The 1 is the frame's pixel: text starts 4 pixels from the left and 2 from the top, the same
    // margins measure() adds to the tip's size.
    InflateRect(&text, -(1 + kTipMarginX), -(1 + kTipMarginY));
    const UINT prefix = (tt.style() & TTS_NOPREFIX) ? DT_NOPREFIX : 0;
    const UINT lines = tt.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE;
    DrawText(dc, tt.shownText.c_str(), -1, &text, prefix | lines | DT_LEFT | DT_TOP);
    RestoreDC(dc, saved);
}

} // namespace lyra
