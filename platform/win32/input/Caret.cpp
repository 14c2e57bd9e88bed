/*
 * Runs the one caret of the process, held in g_caret, by inverting its rectangle on the owner
 * window: a second inversion of the same rectangle erases it. The API calls and the blink timer
 * change the state, and update then inverts only if the drawn flag disagrees with it. Position,
 * size or owner must therefore not change while the caret is drawn.
 */
#include "platform/win32/input/Caret.h"

#include "platform/win32/WinGdi.h"
#include "platform/win32/WinUser.h"

namespace {

struct CaretState {
    HWND owner = nullptr;
    SIZE size{};
    POINT position{};
    int hideCount = 1; // a new caret is hidden until shown
    bool drawn = false;
    bool blinkOn = true;
    UINT_PTR timer = 0;
    UINT blinkTime = 530;
};

CaretState g_caret;

void invert() {
    HDC dc = GetDC(g_caret.owner);
    RECT r{g_caret.position.x, g_caret.position.y, g_caret.position.x + g_caret.size.cx,
           g_caret.position.y + g_caret.size.cy};
    InvertRect(dc, &r);
    ReleaseDC(g_caret.owner, dc);
    g_caret.drawn = !g_caret.drawn;
}

bool shouldShow() {
    return g_caret.owner && g_caret.hideCount == 0 && g_caret.blinkOn && IsWindowVisible(g_caret.owner);
}

// Puts the caret on or off the screen as its state says.
void update() {
    // The caret's pixels went with the window, so only the flag is reset.
    if (!g_caret.owner || !IsWindow(g_caret.owner)) {
        g_caret.drawn = false;
        return;
    }
    if (shouldShow() != g_caret.drawn)
        invert();
}

void blink(HWND, UINT, UINT_PTR, DWORD) {
    g_caret.blinkOn = !g_caret.blinkOn;
    update();
}

void restartBlink() {
    if (g_caret.timer)
        KillTimer(nullptr, g_caret.timer);
    // A timer set without a window gets a new id at each call, so the previous one has to be
    // killed first or both would blink the caret.
    g_caret.timer = g_caret.owner ? SetTimer(nullptr, 0, g_caret.blinkTime, blink) : 0;
    g_caret.blinkOn = true;
}

} // namespace

namespace lyra {

// Leaves hideCount alone, so that update can bring the caret back after painting.
void hideCaretForPaint(HWND hwnd) {
    if (g_caret.owner == hwnd && g_caret.drawn)
        invert();
}

void showCaretAfterPaint(HWND hwnd) {
    if (g_caret.owner == hwnd)
        update();
}

bool caretDrawn() { return g_caret.drawn; }

void destroyCaretOf(HWND hwnd) {
    if (g_caret.owner == hwnd)
        DestroyCaret();
}

} // namespace lyra

BOOL CreateCaret(HWND hwnd, HBITMAP, int width, int height) {
    if (!IsWindow(hwnd))
        return FALSE;
    DestroyCaret();
    g_caret.owner = hwnd;
    g_caret.size = SIZE{width > 0 ? width : GetSystemMetrics(SM_CXBORDER), height > 0 ? height : 16};
    g_caret.position = POINT{0, 0};
    g_caret.hideCount = 1;
    restartBlink();
    return TRUE;
}

BOOL DestroyCaret() {
    if (!g_caret.owner)
        return FALSE;
    if (g_caret.drawn && IsWindow(g_caret.owner))
        invert();
    if (g_caret.timer)
        KillTimer(nullptr, g_caret.timer);
    // The blink time outlives the caret; everything else returns to its defaults.
    const UINT blinkTime = g_caret.blinkTime;
    g_caret = CaretState{};
    g_caret.blinkTime = blinkTime;
    return TRUE;
}

BOOL ShowCaret(HWND hwnd) {
    if (!g_caret.owner || (hwnd && hwnd != g_caret.owner))
        return FALSE;
    if (g_caret.hideCount > 0)
        --g_caret.hideCount;
    update();
    return TRUE;
}

BOOL HideCaret(HWND hwnd) {
    if (!g_caret.owner || (hwnd && hwnd != g_caret.owner))
        return FALSE;
    // Hides add up: a new caret starts at 1, so one HideCaret makes it 2 and two ShowCaret calls
    // are then needed.
    ++g_caret.hideCount;
    update();
    return TRUE;
}

BOOL SetCaretPos(int x, int y) {
    if (!g_caret.owner)
        return FALSE;
    const bool was = g_caret.drawn;
    if (was)
        invert();
    // The caret must be erased before this, as invert works from the stored position.
    g_caret.position = POINT{x, y};
    restartBlink(); // a moved caret shows at once
    update();
    return TRUE;
}

BOOL GetCaretPos(LPPOINT point) {
    if (!point || !g_caret.owner)
        return FALSE;
    *point = g_caret.position;
    return TRUE;
}

UINT GetCaretBlinkTime() { return g_caret.blinkTime; }

BOOL SetCaretBlinkTime(UINT milliseconds) {
    g_caret.blinkTime = milliseconds ? milliseconds : 530;
    if (g_caret.owner)
        restartBlink();
    return TRUE;
}
