// The mouse on a scroll bar: a loop of its own while the left button is
// held, as the system runs it, so the owner's messages keep flowing.

#include <algorithm>

#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/scrollbar/ScrollBar.h"
#include "platform/win32/window/Window.h"

namespace lyra {

namespace {

// For a window's own bars this timer sits on the owner's window and shares its timer ids, so the
// number must not clash with one used there.
constexpr UINT_PTR kRepeatTimer = 0xFFFE;
constexpr UINT kFirstRepeat = 400; // ms before an arrow or page press repeats
constexpr UINT kRepeat = 50;       // ms between repeats

// Meant for the arrow and page parts; the thumb sends its own codes and does not come through
// here.
WORD codeFor(ScrollPart part) {
    switch (part) {
    case kScrollLineUp:
        return SB_LINEUP;
    case kScrollPageUp:
        return SB_PAGEUP;
    case kScrollPageDown:
        return SB_PAGEDOWN;
    case kScrollLineDown:
        return SB_LINEDOWN;
    default:
        return SB_ENDSCROLL;
    }
}

// Names the bar being tracked and keeps no copy of its state. Everything is looked up again on
// each call, because the owner runs during the loop and may change the bar or destroy it.
struct Tracked {
    HWND hwnd;
    int bar;

    ScrollBarState* state() const { return scrollBarStateOf(hwnd, bar); }
    bool vertical() const { return scrollBarIsVertical(hwnd, bar); }
    RECT rect() const {
        if (bar != SB_CTL)
            return windowScrollBarRect(hwnd, bar);
        RECT r{};
        GetClientRect(hwnd, &r);
        return r;
    }
    // Must give points in the same coordinates as rect(): client ones for a control, window ones
    // for a window's own bar. Screen (110, 220) in a window at (100, 200) becomes (10, 20).
    POINT fromScreen(POINT p) const {
        if (bar == SB_CTL) {
            ScreenToClient(hwnd, &p);
            return p;
        }
        Window* w = findWindow(hwnd);
        if (!w)
            return p;
        const POINT o = windowScreenOrigin(*w);
        return POINT{p.x - o.x, p.y - o.y};
    }
    POINT cursor() const {
        POINT p{};
        GetCursorPos(&p);
        return fromScreen(p);
    }
    bool enabled() const { return IsWindowEnabled(hwnd) != FALSE; }
    ScrollLayout layout() const {
        const ScrollBarState* s = state();
        return s ? layoutScrollBar(rect(), vertical(), *s, enabled()) : ScrollLayout{};
    }
    void redraw() const {
        if (bar == SB_CTL) {
            InvalidateRect(hwnd, nullptr, FALSE);
            // Paints at once, so the pressed or dragged look shows before the owner handles the
            // scroll message that follows.
            UpdateWindow(hwnd);
        } else {
            redrawWindowScrollBar(hwnd, bar);
        }
    }
    // A control reports to its parent with its own handle in lParam; a window's own bar reports to
    // the window itself with 0. The message carries just 16 bits of the position, so 70000 arrives
    // as 4464; the owner can read the full value through SIF_TRACKPOS.
    void send(WORD code, int pos = 0) const {
        const HWND target = bar == SB_CTL ? GetParent(hwnd) : hwnd;
        const LPARAM control = bar == SB_CTL ? reinterpret_cast<LPARAM>(hwnd) : 0;
        SendMessage(target, vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), control);
    }
};

// The reverse of the offset sum in layoutScrollBar, rounded to the nearest position. With an arrow
// of 16, a grab of 5, 180 pixels of room and positions 0 to 90, a mouse at 66 gives offset 45 and
// position (45 * 90 + 90) / 180 = 23. A thumb that fills its track gives min.
int positionAt(const ScrollBarState& s, const ScrollLayout& l, int alongBar, int grab) {
    const int room = l.trackLength - l.thumbLength;
    if (room <= 0)
        return s.min;
    const int offset = std::clamp(alongBar - grab - l.trackStart, 0, room);
    const long long spanPos = static_cast<long long>(s.maxPos()) - s.min;
    return s.min + static_cast<int>((offset * spanPos + room / 2) / room);
}

bool isButtonUp(UINT m) { return m == WM_LBUTTONUP || m == WM_NCLBUTTONUP; }
bool isMove(UINT m) { return m == WM_MOUSEMOVE || m == WM_NCMOUSEMOVE; }

} // namespace

// Runs a press from start to finish and returns when it is over. The owner is called many times on
// the way, so s is fetched again after each point where it may have gone.
void trackScrollBar(HWND hwnd, int bar, POINT screen) {
    const Tracked t{hwnd, bar};
    ScrollBarState* s = t.state();
    if (!s || !t.enabled())
        return;
    const RECT barRect = t.rect();
    ScrollLayout l = t.layout();
    const POINT start = t.fromScreen(screen);
    const ScrollPart part = scrollPartAt(l, start);
    if (part == kScrollNone)
        return;
    if ((part == kScrollLineUp && (s->disabledArrows & ESB_DISABLE_LTUP)) ||
        (part == kScrollLineDown && (s->disabledArrows & ESB_DISABLE_RTDN)) || !s->scrolls())
        return;
    const bool vertical = t.vertical();
    auto alongOf = [&](POINT p) { return vertical ? p.y - barRect.top : p.x - barRect.left; };
    const int thumbStart = vertical ? l.thumb.top - barRect.top : l.thumb.left - barRect.left;
    // How far into the thumb it was taken hold of, so that it does not jump under the mouse: a
    // thumb starting at 61 and pressed at 66 gives 5.
    const int grab = part == kScrollThumb ? alongOf(start) - thumbStart : 0;
    if (part == kScrollThumb) {
        s->tracking = true;
        // Starting from the present position means that a press without a move ends by reporting
        // that same position.
        s->trackPos = s->pos;
    } else {
        s->pressed = part;
    }
    t.redraw();
    SetCapture(hwnd);
    if (part != kScrollThumb) {
        // The first step is sent right away, and the repeats wait for the longer first delay.
        SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
        t.send(codeFor(part));
    }
    for (;;) {
        // Losing the capture ends the press, so other code can break it off by taking or releasing
        // the capture.
        if (!IsWindow(hwnd) || GetCapture() != hwnd)
            break;
        MSG msg;
        if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            WaitMessage();
            continue;
        }
        if (msg.message == WM_QUIT) {
            // This loop has taken the quit message off the queue, so it is posted again for the
            // outer message loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (isButtonUp(msg.message))
            break;
        // Messages sent or dispatched in the last round may have freed the state, so the old
        // pointer cannot be kept.
        s = t.state();
        if (!s)
            break;
        if (isMove(msg.message)) {
            // Where the mouse was when it moved, not where it is by now.
            const POINT p = t.fromScreen(msg.pt);
            if (part == kScrollThumb) {
                const int pos = positionAt(*s, t.layout(), alongOf(p), grab);
                // Small moves that stay on one position send nothing. trackPos is stored before
                // the send so that the owner can read it while handling the message.
                if (pos != s->trackPos) {
                    s->trackPos = pos;
                    t.redraw();
                    t.send(SB_THUMBTRACK, pos);
                }
            } else {
                // Off the part pressed it shows released and stops repeating.
                const int shown = scrollPartAt(t.layout(), p) == part ? part : kScrollNone;
                if (shown != s->pressed) {
                    s->pressed = shown;
                    t.redraw();
                }
            }
            continue;
        }
        if (msg.message == WM_TIMER && msg.hwnd == hwnd && msg.wParam == kRepeatTimer) {
            // Setting the same id again replaces the timer, which turns the long first delay into
            // the short repeat.
            SetTimer(hwnd, kRepeatTimer, kRepeat, nullptr);
            // A page press stops once the thumb has reached the mouse.
            if (scrollPartAt(t.layout(), t.cursor()) == part)
                t.send(codeFor(part));
            continue;
        }
        // All other messages go on as usual, so the owner's windows still paint and its timers
        // still run.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (IsWindow(hwnd))
        KillTimer(hwnd, kRepeatTimer);
    // If another window has taken the capture meanwhile, it keeps it.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    if (!IsWindow(hwnd))
        return;
    // Sent while tracking is still set, so an owner that asks for SIF_TRACKPOS here gets the full
    // dragged position.
    if (part == kScrollThumb) {
        if ((s = t.state()))
            t.send(SB_THUMBPOSITION, s->trackPos);
    }
    if ((s = t.state())) {
        // From here the thumb is drawn at pos again, so it springs back if the owner did not
        // accept the dragged position.
        s->tracking = false;
        s->pressed = kScrollNone;
        t.redraw();
    }
    t.send(SB_ENDSCROLL);
}

} // namespace lyra
