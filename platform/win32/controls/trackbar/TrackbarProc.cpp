/*
 * Runs the trackbar window: turns mouse, keyboard and TBM_ messages into a position within the
 * range, and reports the user's actions to the parent through notifyScroll(). A press on the thumb
 * starts a drag that onMouseMove() follows; a press beside it pages with pageToward(), repeated by
 * a timer; endMouse() closes both. The geometry is worked out afresh from the window's size and
 * the state at each use, so a change needs no more than a redraw. A parent may destroy the control
 * during a notification, which is why rawState() is compared with the held state before going on.
 */
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/win32/WinUser.h" // before WinControls.h, which builds on it

#include "platform/win32/WinControls.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/trackbar/Trackbar.h"
#include "platform/win32/window/WindowClass.h"

namespace lyra {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeatMs = 500; // a held page click repeats after this ...
constexpr UINT kRepeatMs = 100;      // ... and then this often

Trackbar* rawState(HWND hwnd) { return controlState<Trackbar>(hwnd); }

void notifyScroll(Trackbar& tb, WORD code) {
    if (!tb.notify)
        return;
    // Only the two thumb codes carry the position, cut to 16 bits: 70000 arrives as 4464. A parent
    // with a wider range has to ask with TBM_GETPOS.
    const WORD pos = code == TB_THUMBPOSITION || code == TB_THUMBTRACK ? static_cast<WORD>(tb.position) : 0;
    SendMessage(tb.notify, tb.vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, pos),
                reinterpret_cast<LPARAM>(tb.hwnd));
}

RECT thumbRect(const Trackbar& tb) { return trackbarGeometry(tb).thumb; }

// Moves the thumb, redrawing where it was and where it is now.
bool moveTo(Trackbar& tb, int position, bool redraw = true) {
    // The inner max keeps the bounds in order, which std::clamp requires.
    position = std::clamp(position, tb.minimum, std::max(tb.minimum, tb.maximum));
    if (position == tb.position)
        return false;
    // Taken before the position changes, because the thumb's rectangle is computed from it.
    const RECT before = thumbRect(tb);
    tb.position = position;
    if (redraw) {
        const RECT after = thumbRect(tb);
        InvalidateRect(tb.hwnd, &before, TRUE);
        InvalidateRect(tb.hwnd, &after, TRUE);
    }
    return true;
}

// A maximum below the minimum is raised to it, so 50 to 10 becomes 50 to 50, and the position is
// pulled into the new range. The parent is not told of such a move.
void setRange(Trackbar& tb, int minimum, int maximum, bool redraw) {
    tb.minimum = minimum;
    tb.maximum = std::max(minimum, maximum);
    tb.position = std::clamp(tb.position, tb.minimum, tb.maximum);
    if (redraw)
        InvalidateRect(tb.hwnd, nullptr, TRUE);
}

// One key's step: its code and where it moves the thumb.
bool keyStep(const Trackbar& tb, UINT vk, WORD& code, int& target) {
    switch (vk) {
    case VK_LEFT:
    case VK_UP:
        code = TB_LINEUP;
        // Steps may lead out of the range here; moveTo() brings them back to its ends.
        target = tb.position - tb.lineSize;
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        code = TB_LINEDOWN;
        target = tb.position + tb.lineSize;
        return true;
    case VK_PRIOR:
        code = TB_PAGEUP;
        target = tb.position - tb.pageSize;
        return true;
    case VK_NEXT:
        code = TB_PAGEDOWN;
        target = tb.position + tb.pageSize;
        return true;
    case VK_HOME:
        code = TB_TOP;
        target = tb.minimum;
        return true;
    case VK_END:
        code = TB_BOTTOM;
        target = tb.maximum;
        return true;
    default:
        return false;
    }
}

int along(const Trackbar& tb, POINT pt) { return tb.vertical() ? pt.y : pt.x; }

// A page toward the point, unless the thumb has reached it.
bool pageToward(Trackbar& tb, POINT pt) {
    const TrackbarGeometry g = trackbarGeometry(tb);
    const int thumbStart = tb.vertical() ? g.thumb.top : g.thumb.left;
    const int thumbEnd = tb.vertical() ? g.thumb.bottom : g.thumb.right;
    const int a = along(tb, pt);
    // On the thumb there is nothing to page; its end coordinate is the first pixel past it.
    if (a >= thumbStart && a < thumbEnd)
        return false;
    const bool up = a < thumbStart;
    // The first page of a press fixes the direction. With the mouse held at 30 and a page of 20,
    // the thumb goes from 0 to 20 to 40; the next page would go back, so paging stops instead of
    // swinging around the point.
    if (tb.repeatCode >= 0 && tb.repeatCode != (up ? TB_PAGEUP : TB_PAGEDOWN))
        return false; // the thumb passed the point
    tb.repeatCode = up ? TB_PAGEUP : TB_PAGEDOWN;
    moveTo(tb, tb.position + (up ? -tb.pageSize : tb.pageSize));
    // Sent even if the thumb already stood at the end of the range and did not move.
    notifyScroll(tb, static_cast<WORD>(tb.repeatCode));
    return true;
}

void onButtonDown(Trackbar& tb, POINT pt) {
    SetFocus(tb.hwnd);
    Trackbar* again = rawState(tb.hwnd);
    if (!again)
        return;
    const TrackbarGeometry g = trackbarGeometry(tb);
    // With the capture, moves and the release arrive even when the mouse is outside the window.
    SetCapture(tb.hwnd);
    if (PtInRect(&g.thumb, pt)) {
        tb.dragging = true;
        // Remembers where the thumb was gripped: 3 pixels right of its centre gives 3.
        // onMouseMove() subtracts this, so the thumb does not jump to the mouse when the drag
        // starts.
        tb.dragOffset = along(tb, pt) - positionToPixel(tb, g, tb.position);
        return;
    }
    tb.repeatCode = -1;
    tb.repeatPoint = pt;
    const HWND hwnd = tb.hwnd;
    // The first page goes out at once. The parent may have destroyed the control while handling
    // it, so the timer starts only if the state is still the same.
    if (pageToward(tb, pt) && rawState(hwnd) == &tb)
        SetTimer(hwnd, kRepeatTimer, kFirstRepeatMs, nullptr);
}

void onMouseMove(Trackbar& tb, POINT pt) {
    if (tb.dragging) {
        const TrackbarGeometry g = trackbarGeometry(tb);
        // Moves too small to reach another position send nothing.
        if (moveTo(tb, pixelToPosition(tb, g, along(tb, pt) - tb.dragOffset)))
            notifyScroll(tb, TB_THUMBTRACK);
        return;
    }
    // Lets held paging aim at the place where the mouse is now.
    if (tb.repeatCode >= 0)
        tb.repeatPoint = pt;
}

// Ends a drag or held paging. When the capture was taken away instead of the button released,
// TB_THUMBPOSITION is left out and TB_ENDTRACK alone is sent. The modes are cleared before
// ReleaseCapture because that sends WM_CAPTURECHANGED, whose handler would otherwise end the
// action a second time.
void endMouse(Trackbar& tb, bool released) {
    const bool wasDragging = std::exchange(tb.dragging, false);
    const bool wasPaging = tb.repeatCode >= 0;
    tb.repeatCode = -1;
    KillTimer(tb.hwnd, kRepeatTimer);
    if (GetCapture() == tb.hwnd)
        ReleaseCapture();
    const HWND hwnd = tb.hwnd;
    if (wasDragging && released) {
        notifyScroll(tb, TB_THUMBPOSITION);
        if (rawState(hwnd) != &tb)
            return; // the parent destroyed the slider
    }
    if (wasDragging || wasPaging)
        notifyScroll(tb, TB_ENDTRACK);
}

Trackbar* stateFor(HWND hwnd, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto fresh = std::make_unique<Trackbar>();
        fresh->hwnd = hwnd;
        // The parent at creation receives the notifications; without one notifyScroll() does
        // nothing.
        fresh->notify = reinterpret_cast<const CREATESTRUCT*>(lParam)->hwndParent;
        attachControlState(hwnd, std::move(fresh));
    }
    return rawState(hwnd);
}

LRESULT CALLBACK trackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Trackbar* tb = stateFor(hwnd, message, lParam);
    if (!tb)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // Decoded for every message, but a point or a redraw flag only in the cases that use them.
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const bool redraw = wParam != 0;
    switch (message) {
    case WM_NCDESTROY: {
        destroyControlState<Trackbar>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        // A caller may pass its own device context here; drawing then goes there without
        // BeginPaint.
        if (wParam) {
            paintTrackbar(*tb, reinterpret_cast<HDC>(wParam));
            return 0;
        }
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintTrackbar(*tb, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SIZE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        // Without this a dialog would use the arrow keys to move the focus to another control.
        return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        tb->focused = message == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_KEYDOWN: {
        WORD code = 0;
        int target = 0;
        if (!keyStep(*tb, static_cast<UINT>(wParam), code, target))
            return DefWindowProc(hwnd, message, wParam, lParam);
        // The parent gets the code even when the thumb is already at the end.
        moveTo(*tb, target);
        notifyScroll(*tb, code);
        return 0;
    }
    case WM_KEYUP: {
        WORD code = 0;
        int target = 0;
        // Only the answer whether the key is one of the trackbar's counts here; the step itself is
        // thrown away.
        if (keyStep(*tb, static_cast<UINT>(wParam), code, target))
            notifyScroll(*tb, TB_ENDTRACK);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        onButtonDown(*tb, pt);
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(*tb, pt);
        return 0;
    case WM_LBUTTONUP:
        endMouse(*tb, true);
        return 0;
    case WM_CAPTURECHANGED:
        // Skipped when endMouse() itself gave up the capture, as it has cleared both modes by
        // then.
        if (reinterpret_cast<HWND>(lParam) != hwnd && (tb->dragging || tb->repeatCode >= 0))
            endMouse(*tb, false);
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer) {
            // Setting the same timer again replaces its period, which turns the first wait of 500
            // ms into 100 ms. When paging has nothing more to do the timer stops.
            if (tb->repeatCode >= 0 && pageToward(*tb, tb->repeatPoint))
                SetTimer(hwnd, kRepeatTimer, kRepeatMs, nullptr);
            else
                KillTimer(hwnd, kRepeatTimer);
        }
        return 0;

    case TBM_GETPOS:
        return tb->position;
    case TBM_SETPOS:
        moveTo(*tb, static_cast<int>(lParam), redraw);
        return 0;
    case TBM_GETRANGEMIN:
        return tb->minimum;
    case TBM_GETRANGEMAX:
        return tb->maximum;
    case TBM_SETRANGE:
        // The words are read as signed, so this message covers -32768 to 32767; wider ranges need
        // the separate minimum and maximum messages.
        setRange(*tb, static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                 static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam))), redraw);
        return 0;
    case TBM_SETRANGEMIN:
        setRange(*tb, static_cast<int>(lParam), tb->maximum, redraw);
        return 0;
    case TBM_SETRANGEMAX:
        setRange(*tb, tb->minimum, static_cast<int>(lParam), redraw);
        return 0;
    case TBM_SETPAGESIZE:
        return std::exchange(tb->pageSize, static_cast<int>(lParam));
    case TBM_GETPAGESIZE:
        return tb->pageSize;
    case TBM_SETLINESIZE:
        return std::exchange(tb->lineSize, static_cast<int>(lParam));
    case TBM_GETLINESIZE:
        return tb->lineSize;
    case TBM_SETTICFREQ:
        tb->ticFrequency = static_cast<int>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_SETTIC:
        // The ends are refused because they have ticks of their own.
        if (lParam <= tb->minimum || lParam >= tb->maximum)
            return FALSE;
        tb->tics.push_back(static_cast<int>(lParam));
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case TBM_CLEARTICS:
        tb->tics.clear();
        if (redraw)
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_GETNUMTICS: {
        if (tb->style() & TBS_NOTICKS)
            return 0;
        // Counts what paintTicks() draws: the two ends, the set ticks and the automatic ones
        // strictly between the ends. For 0 to 100 with a frequency of 20 that is 2 plus 99 / 20 =
        // 4, so 6.
        LRESULT n = 2 + static_cast<LRESULT>(tb->tics.size());
        if ((tb->style() & TBS_AUTOTICKS) && tb->ticFrequency > 0)
            n += std::max(0, (tb->maximum - tb->minimum - 1) / tb->ticFrequency);
        return n;
    }
    case TBM_SETSEL:
        tb->selectionStart = LOWORD(static_cast<DWORD_PTR>(lParam));
        tb->selectionEnd = HIWORD(static_cast<DWORD_PTR>(lParam));
        return 0;
    case TBM_SETSELSTART:
        tb->selectionStart = static_cast<int>(lParam);
        return 0;
    case TBM_SETSELEND:
        tb->selectionEnd = static_cast<int>(lParam);
        return 0;
    case TBM_GETSELSTART:
        return tb->selectionStart;
    case TBM_GETSELEND:
        return tb->selectionEnd;
    case TBM_CLEARSEL:
        tb->selectionStart = tb->selectionEnd = 0;
        return 0;
    case TBM_GETTHUMBRECT:
    case TBM_GETCHANNELRECT:
        if (!lParam)
            return 0;
        *reinterpret_cast<RECT*>(lParam) =
            message == TBM_GETTHUMBRECT ? trackbarGeometry(*tb).thumb : trackbarGeometry(*tb).channel;
        return 0;
    case TBM_SETTHUMBLENGTH:
        tb->thumbLength = static_cast<int>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TBM_GETTHUMBLENGTH: {
        const RECT t = trackbarGeometry(*tb).thumb;
        // The thumb's length is its size across the channel, so a vertical trackbar gives the
        // width.
        return tb->vertical() ? t.right - t.left : t.bottom - t.top;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

DWORD Trackbar::style() const { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }

TrackbarGeometry trackbarGeometry(const Trackbar& tb) {
    RECT client{};
    GetClientRect(tb.hwnd, &client);
    const bool vertical = tb.vertical();
    const int length = vertical ? client.bottom : client.right; // along the channel
    const int cross = vertical ? client.right : client.left + client.bottom;
    const DWORD style = tb.style();
    const bool ticks = !(style & TBS_NOTICKS);
    const bool both = (style & TBS_BOTH) != 0;
    const bool nearSide = ticks && (both || (style & TBS_TOP)); // top, or left when vertical
    const bool farSide = ticks && (both || !(style & TBS_TOP));
    const int sides = (nearSide ? 1 : 0) + (farSide ? 1 : 0);
    // Without a fixed length the thumb takes the window's cross size less a margin of 4 and 5 for
    // each tick row: 30 pixels with one row give 21. The limits of 5 and 21 hold for a set length
    // too.
    int thumbLength =
        tb.thumbLength > 0 && (style & TBS_FIXEDLENGTH) ? tb.thumbLength : cross - 4 - sides * (kTickLength + 2);
    thumbLength = std::clamp(thumbLength, 5, 21);
    TrackbarGeometry g;
    // The ends are the thumb's centre at minimum and maximum, set in so that the thumb stays 2
    // pixels inside the window. A length of 200 gives 7 and 192. In a very short window both ends
    // fall together.
    g.first = kThumbWidth / 2 + 2;
    g.last = std::max(g.first, length - kThumbWidth / 2 - 3);
    // Across the channel: the thumb between the tick rows, centred in what is left.
    const int used = thumbLength + sides * (kTickLength + 2);
    // For a thumb of 21 with ticks below in 30 pixels, 26 are used, so the thumb starts at 2 and
    // the ticks at 25.
    const int start = std::max(0, (cross - used) / 2);
    const int thumbTop = start + (nearSide ? kTickLength + 2 : 0);
    g.tickNear = nearSide ? start : -1;
    g.tickFar = farSide ? thumbTop + thumbLength + 2 : -1;
    const int mid = thumbTop + thumbLength / 2;
    // positionToPixel() reads first and last from g, so they have to be set before this call.
    const int centre = positionToPixel(tb, g, tb.position);
    if (vertical) {
        g.channel = RECT{mid - 2, g.first - kThumbWidth / 2, mid + 2, g.last + kThumbWidth / 2 + 1};
        g.thumb = RECT{thumbTop, centre - kThumbWidth / 2, thumbTop + thumbLength, centre + kThumbWidth / 2 + 1};
    } else {
        g.channel = RECT{g.first - kThumbWidth / 2, mid - 2, g.last + kThumbWidth / 2 + 1, mid + 2};
        g.thumb = RECT{centre - kThumbWidth / 2, thumbTop, centre + kThumbWidth / 2 + 1, thumbTop + thumbLength};
    }
    return g;
}

int positionToPixel(const Trackbar& tb, const TrackbarGeometry& g, int position) {
    const long long span = static_cast<long long>(tb.maximum) - tb.minimum;
    if (span <= 0)
        return g.first;
    // Multiplies in 64 bits before dividing, which keeps precision and room for wide ranges. With
    // ends 7 and 192, position 50 of 0 to 100 lands on 7 + 92 = 99.
    return g.first + static_cast<int>((static_cast<long long>(position) - tb.minimum) * (g.last - g.first) / span);
}

int pixelToPosition(const Trackbar& tb, const TrackbarGeometry& g, int pixel) {
    const long long span = static_cast<long long>(tb.maximum) - tb.minimum;
    const int width = g.last - g.first;
    if (span <= 0 || width <= 0)
        return tb.minimum;
    // A point beyond the channel counts as its nearer end, so a drag outside the window stops at
    // the minimum or maximum. Going back from pixel 99 in a range of 0 to 100 over 185 pixels,
    // offset 92 gives 18585 / 370, which is 50.
    const long long offset = std::clamp(pixel - g.first, 0, width);
    // The nearest position, halves rounding up.
    return tb.minimum + static_cast<int>((offset * span * 2 + width) / (2 * width));
}

ATOM registerTrackbarClass() {
    WNDCLASS wc{};
    // CS_DBLCLKS turns the second of two quick presses into WM_LBUTTONDBLCLK, which trackbarProc()
    // handles like a plain press, so fast clicking still pages each time.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = trackbarProc;
    wc.cbWndExtra = kControlExtraBytes;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = TRACKBAR_CLASS;
    return registerSystemClass(wc);
}

} // namespace lyra
