/*
 * Shows a row of four push buttons beside a sunken box with the song position, as bar, beat and
 * tick and as elapsed time. setPosition formats both texts into member buffers and invalidates
 * their area; paint only draws those buffers and so needs neither the song nor its mutex. Button
 * clicks are passed on to the parent window.
 */
#include "host/app/TransportBar.h"

#include <cstdio>
#include <mutex>

#include "host/SeqHost.h"
#include "host/app/UiFont.h"

namespace lyra::host::app {

namespace {
constexpr int kButtonWidth = 64;
// Four buttons at a pitch of 68 plus 24 gives 296; the last button ends at 272.
constexpr int kTextLeft = 4 * (kButtonWidth + 4) + 24;
} // namespace

TransportBar::TransportBar(SeqHost& host) : host_(host) { registerClass(kClassName, 0, COLOR_BTNFACE); }

bool TransportBar::create(HWND parent, const RECT& rect, const char* const labels[4], const UINT commands[4]) {
    if (!AppWindow::create(kClassName, 0, "", WS_CHILD | WS_VISIBLE, rect, parent, 4))
        return false;
    for (int i = 0; i < 4; ++i) {
        // For a child window the menu argument carries the control's identifier, which comes back
        // in the low word of WM_COMMAND.
        HWND button = CreateWindowEx(0, "BUTTON", labels[i], WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                                     4 + i * (kButtonWidth + 4), 4, kButtonWidth, kHeight - 8, hwnd(),
                                     reinterpret_cast<HMENU>(static_cast<UINT_PTR>(commands[i])),
                                     GetModuleHandle(nullptr), nullptr);
        SendMessage(button, WM_SETFONT, reinterpret_cast<WPARAM>(uiFont()), FALSE);
    }
    // Fills both text buffers, so the first paint has a position to show.
    setPosition(0);
    return true;
}

void TransportBar::setPosition(INT64 ticks) {
    // The tempo map belongs to the song, so the lock covers both conversions.
    std::lock_guard lock(host_.mutex());
    const TempoMap& tempo = host_.song().tempoMap();
    const MusicalPosition p = tempo.ticksToPosition(ticks);
    std::snprintf(position_, sizeof position_, "%03lld:%02lld:%03lld", static_cast<long long>(p.bar),
                  static_cast<long long>(p.beat), static_cast<long long>(p.tick));
    const INT64 ms = tempo.ticksToMilliseconds(ticks);
    // Minutes are not wrapped into hours: 83456 ms reads 1:23.456 and 3600000 ms reads 60:00.000.
    std::snprintf(time_, sizeof time_, "%lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                  static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
    // Slightly wider than the 250 pixel box that paint fills, so the whole box is redrawn while
    // the buttons are left alone.
    RECT text{kTextLeft, 0, kTextLeft + 260, kHeight};
    InvalidateRect(hwnd(), &text, TRUE);
}

void TransportBar::paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd(), &ps);
    HGDIOBJ oldFont = SelectObject(dc, uiFont());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    RECT box{kTextLeft, 4, kTextLeft + 250, kHeight - 4};
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
    RECT left{box.left + 8, box.top, box.left + 120, box.bottom};
    DrawText(dc, position_, -1, &left, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    RECT right{box.left + 130, box.top, box.right - 8, box.bottom};
    DrawText(dc, time_, -1, &right, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
    SelectObject(dc, oldFont);
    EndPaint(hwnd(), &ps);
}

LRESULT TransportBar::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_COMMAND:
        // The buttons' commands are the host window's.
        return SendMessage(GetParent(hwnd()), WM_COMMAND, LOWORD(wParam), 0);
    default:
        return AppWindow::onMessage(message, wParam, lParam);
    }
}

} // namespace lyra::host::app
