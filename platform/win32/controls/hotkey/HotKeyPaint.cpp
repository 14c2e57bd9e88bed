/*
 * Draws the hot key control and works out where its caret goes. Both functions build their string
 * with hotKeyText and select the same font, so the caret lands right after the text that was
 * painted. Each brackets its changes with SaveDC and RestoreDC, which gives the caller's DC back
 * its own font, colours and background mode.
 */
#include "platform/win32/WinSystem.h"
#include "platform/win32/controls/hotkey/HotKey.h"

namespace lyra {

namespace {

void selectFont(HotKey& hk, HDC dc) {
    SelectObject(dc, hk.font ? static_cast<HGDIOBJ>(hk.font) : GetStockObject(SYSTEM_FONT));
}

} // namespace

void paintHotKey(HotKey& hk, HDC dc) {
    RECT client{};
    GetClientRect(hk.hwnd, &client);
    const bool enabled = IsWindowEnabled(hk.hwnd) != FALSE;
    FillRect(dc, &client, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_3DFACE));
    const int saved = SaveDC(dc);
    selectFont(hk, dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    const std::string text = hotKeyText(hk.key, hk.modifiers);
    TextOut(dc, kHotKeyMargin, kHotKeyMargin, text.c_str(), static_cast<int>(text.size()));
    RestoreDC(dc, saved);
}

POINT hotKeyCaret(HotKey& hk, HDC dc) {
    const int saved = SaveDC(dc);
    selectFont(hk, dc);
    const std::string text = hotKeyText(hk.key, hk.modifiers);
    SIZE s{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &s);
    RestoreDC(dc, saved);
    return POINT{kHotKeyMargin + s.cx, kHotKeyMargin};
}

} // namespace lyra
