/*
 * Runs the tooltip window: keeps its list of tools, decides from mouse messages when a tip shows
 * and goes, and answers the TTM_ messages. Mouse messages reach relay() through TTM_RELAYEVENT,
 * sent by a tool's owner or by watchedProc() from a subclassed window. A change of tool goes to
 * enterTool(), which starts the delay timer, and WM_TIMER then leads to show() or pop(). Each
 * tooltip has its own state from WM_NCCREATE to WM_NCDESTROY, while the map of watched windows is
 * shared by the tooltips and used under a lock.
 */
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/win32/WinInput.h"
#include "platform/win32/WinSystem.h"
#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/tooltip/Tooltip.h"
#include "platform/win32/window/WindowClass.h"

namespace lyra {

namespace {

constexpr UINT_PTR kShowTimer = 1;  // the initial or reshow delay
constexpr UINT_PTR kPopTimer = 2;   // the autopop delay
constexpr UINT_PTR kLeaveTimer = 3; // notices the mouse leaving without a relayed message
constexpr UINT kLeavePollMs = 100;
constexpr int kCursorHeight = 20; // the tip goes this far below the cursor's hot spot

Tooltip* rawState(HWND hwnd) { return controlState<Tooltip>(hwnd); }

// ---- tool windows watched for TTF_SUBCLASS --------------------------------------------
struct Watched {
    // The window's procedure before watchedProc() took its place; messages are passed on to it.
    WNDPROC previous = nullptr;
    std::vector<HWND> tooltips;
};
// Windows of several threads may be watched: the map is only touched under
// its lock, and nothing is called out while it is held.
std::map<HWND, Watched>& watched() {
    static std::map<HWND, Watched> map;
    return map;
}
std::mutex& watchedLock() {
    static std::mutex lock;
    return lock;
}

// Of these, relay() takes WM_MOUSEMOVE as movement and the rest as a button, releases included.
// The wheel is not listed, so it leaves a tip alone.
bool isMouseMessage(UINT m) {
    return m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_RBUTTONDOWN || m == WM_RBUTTONUP ||
           m == WM_MBUTTONDOWN || m == WM_MBUTTONUP || m == WM_LBUTTONDBLCLK;
}

LRESULT CALLBACK watchedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Watched entry;
    {
        std::lock_guard guard(watchedLock());
        auto it = watched().find(hwnd);
        if (it == watched().end())
            return DefWindowProc(hwnd, message, wParam, lParam);
        // Works on a copy so that the relaying below runs without the lock. A tooltip's owner may
        // add or remove tools while it handles a notification, and watch() and unwatch() take this
        // same non-recursive mutex.
        entry = it->second;
        if (message == WM_NCDESTROY)
            watched().erase(it);
    }
    const WNDPROC previous = entry.previous;
    if (isMouseMessage(message)) {
        // TTM_RELAYEVENT takes a whole MSG, so one is rebuilt from the arguments. It can live on
        // the stack because SendMessage returns only after the tooltip has handled it.
        MSG msg{hwnd, message, wParam, lParam, GetMessageTime(), {}};
        GetCursorPos(&msg.pt);
        for (HWND tt : entry.tooltips)
            SendMessage(tt, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    }
    if (message == WM_NCDESTROY) {
        // If somebody subclassed the window later, their procedure is the installed one and has to
        // stay, or they would be cut out of the chain.
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtr(hwnd, GWLP_WNDPROC)) == watchedProc)
            SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    return CallWindowProc(previous, hwnd, message, wParam, lParam);
}

// The window is subclassed once, for its first tool. The tooltip list gets one entry per tool, so
// a tooltip with two subclassing tools in the window stands in it twice. Holding the lock over the
// swap makes a message on another thread wait until the previous procedure is stored.
void watch(HWND window, HWND tooltip) {
    if (!IsWindow(window))
        return;
    std::lock_guard guard(watchedLock());
    auto [it, fresh] = watched().try_emplace(window);
    if (fresh)
        it->second.previous =
            reinterpret_cast<WNDPROC>(SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(watchedProc)));
    it->second.tooltips.push_back(tooltip);
}

// Undoes one watch() call by taking out a single entry, so a tooltip's other tools in the same
// window keep it watched.
void unwatch(HWND window, HWND tooltip) {
    std::lock_guard guard(watchedLock());
    auto it = watched().find(window);
    if (it == watched().end())
        return;
    auto& list = it->second.tooltips;
    if (auto at = std::find(list.begin(), list.end(), tooltip); at != list.end())
        list.erase(at);
    // Put the procedure back only when nobody subclassed the window after us;
    // otherwise the entry stays and only passes messages on.
    if (list.empty() && reinterpret_cast<WNDPROC>(GetWindowLongPtr(window, GWLP_WNDPROC)) == watchedProc) {
        SetWindowLongPtr(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
        watched().erase(it);
    }
}

// ---- tools ----------------------------------------------------------------------------
int findTool(const Tooltip& tt, HWND hwnd, UINT_PTR id) {
    // A tool is identified by its owner window and id together; the same id under another window
    // is another tool.
    for (std::size_t i = 0; i < tt.tools.size(); ++i)
        if (tt.tools[i].hwnd == hwnd && tt.tools[i].id == id)
            return static_cast<int>(i);
    return -1;
}

// Sorts the text argument into one of the three sources toolText() reads. The callback marker is
// tested first because it is a special value and not a string to copy. A null text leaves the tool
// with an empty one, for which show() displays nothing. A value such as MAKEINTRESOURCE(42) is
// kept as stringId 42.
void setToolText(Tool& tool, HINSTANCE instance, LPCSTR text) {
    tool.callback = text == LPSTR_TEXTCALLBACK;
    tool.stringId = 0;
    tool.text.clear();
    tool.instance = instance;
    if (tool.callback || !text)
        return;
    if (IS_INTRESOURCE(text))
        tool.stringId = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text));
    else
        tool.text = text;
}

std::string loadString(HINSTANCE instance, UINT id) {
    char buffer[1024];
    // LoadString cuts the text to the buffer and returns the number of characters copied, 0 on
    // failure, which gives an empty string.
    const int n = LoadString(instance, id, buffer, sizeof buffer);
    return std::string(buffer, static_cast<std::size_t>(std::max(n, 0)));
}

// The text to show for a tool; a callback tool asks its window each time.
std::string toolText(Tooltip& tt, int index) {
    Tool& tool = tt.tools[static_cast<std::size_t>(index)];
    if (tool.stringId)
        return loadString(tool.instance, tool.stringId);
    if (!tool.callback)
        return tool.text;
    NMTTDISPINFO info{};
    // The receiver may write into szText, point lpszText at its own string or put a resource id
    // there; lpszText starts at szText so that the first way needs nothing more.
    info.hdr = NMHDR{tt.hwnd, tool.id, TTN_NEEDTEXT};
    info.lpszText = info.szText;
    info.uFlags = tool.flags;
    info.lParam = tool.lParam;
    // Copied because the receiver may change the tool list, after which the reference to the tool
    // can dangle. The pair also serves to find the tool again.
    const HWND target = tool.hwnd;
    const UINT_PTR id = tool.id;
    SendMessage(target, WM_NOTIFY, id, reinterpret_cast<LPARAM>(&info));
    // Ends the text even if the receiver filled the whole buffer.
    info.szText[sizeof info.szText - 1] = '\0';
    std::string text;
    if (!info.lpszText || info.lpszText == LPSTR_TEXTCALLBACK)
        text.clear();
    else if (IS_INTRESOURCE(info.lpszText))
        text = loadString(info.hinst, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(info.lpszText)));
    else
        text = info.lpszText;
    // The receiver may have removed the tool meanwhile.
    const int again = findTool(tt, target, id);
    // With TTF_DI_SETITEM the receiver asks to have its answer kept: the tool becomes an ordinary
    // text tool and is not asked again.
    if (again >= 0 && (info.uFlags & TTF_DI_SETITEM)) {
        Tool& kept = tt.tools[static_cast<std::size_t>(again)];
        kept.callback = false;
        kept.stringId = 0;
        kept.text = text;
    }
    return text;
}

void notify(Tooltip& tt, const Tool& tool, UINT code) {
    NMHDR hdr{tt.hwnd, tool.id, code};
    SendMessage(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&hdr));
}

// Asks where the cursor is now instead of relying on the last message. A child window of the
// tool's window counts as part of it. A tool that is a whole window needs no more; for the others
// the cursor is converted to client coordinates and tested against the rectangle. An index out of
// range gives false.
bool cursorOverTool(const Tooltip& tt, int index) {
    if (index < 0 || index >= static_cast<int>(tt.tools.size()))
        return false;
    const Tool& tool = tt.tools[static_cast<std::size_t>(index)];
    POINT cursor{};
    GetCursorPos(&cursor);
    const HWND under = WindowFromPoint(cursor);
    if (under != tool.window() && !IsChild(tool.window(), under))
        return false;
    if (tool.flags & TTF_IDISHWND)
        return true;
    ScreenToClient(tool.window(), &cursor);
    return PtInRect(&tool.rect, cursor) != FALSE;
}

// Stops the timers before looking at shown, so that a tip still waiting for its delay is cancelled
// too. The current tool stays set: after an autopop, further moves over the same tool do not bring
// the tip back until enterTool() has run again.
void pop(Tooltip& tt) {
    KillTimer(tt.hwnd, kShowTimer);
    KillTimer(tt.hwnd, kPopTimer);
    if (!tt.shown)
        return;
    // Cleared before TTN_POP goes out, so a nested call during that message returns early.
    tt.shown = false;
    tt.poppedAt = GetTickCount();
    tt.everPopped = true;
    ShowWindow(tt.hwnd, SW_HIDE);
    if (tt.current >= 0 && tt.current < static_cast<int>(tt.tools.size())) {
        // A copy, since the receiver of TTN_POP may change the tool list.
        const Tool tool = tt.tools[static_cast<std::size_t>(tt.current)];
        notify(tt, tool, TTN_POP);
    }
}

// Lays the text out with the same font, prefix and wrapping choices as paintTooltip(); if the two
// differ, the text no longer fits the window.
SIZE measure(Tooltip& tt, const std::string& text) {
    HDC dc = GetDC(tt.hwnd);
    const int saved = SaveDC(dc);
    if (tt.font)
        SelectObject(dc, tt.font);
    RECT r{0, 0, tt.maxWidth > 0 ? tt.maxWidth : 0, 0};
    const UINT prefix = (tt.style() & TTS_NOPREFIX) ? DT_NOPREFIX : 0;
    DrawText(dc, text.c_str(), -1, &r, DT_CALCRECT | prefix | (tt.maxWidth > 0 ? DT_WORDBREAK : DT_SINGLELINE));
    RestoreDC(dc, saved);
    ReleaseDC(tt.hwnd, dc);
    // Adds frame and margin on both sides, 8 pixels across and 4 down: a text of 50 by 13 needs a
    // window of 58 by 17.
    return SIZE{r.right - r.left + 2 * (1 + kTipMarginX), r.bottom - r.top + 2 * (1 + kTipMarginY)};
}

// Runs when the delay is over, and checks the conditions again because the tooltip may have been
// switched off or the cursor moved away meanwhile.
void show(Tooltip& tt) {
    KillTimer(tt.hwnd, kShowTimer);
    if (!tt.active || tt.suppressed || !cursorOverTool(tt, tt.current))
        return;
    // Getting the text can send TTN_NEEDTEXT, and its receiver can change the current tool or the
    // list. The index from before the call shows this, and the tip is then dropped, as it is for
    // an empty text.
    const int index = tt.current;
    std::string text = toolText(tt, index);
    if (index != tt.current || index >= static_cast<int>(tt.tools.size()) || text.empty())
        return;
    tt.shownText = std::move(text);
    const SIZE size = measure(tt, tt.shownText);
    POINT at{};
    GetCursorPos(&at);
    at.y += kCursorHeight;
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    // Keeps the right edge on the screen: on a width of 1024 a tip 100 wide starts at 924 at most.
    // For a tip wider than the screen the left edge wins.
    at.x = std::max(0, std::min<int>(at.x, screenW - size.cx));
    // A tip that would pass the bottom goes above the cursor instead. With a screen height of 768,
    // the cursor at 760 and a tip 17 high, y goes from 780 to 741, so the tip ends 2 pixels above
    // the cursor.
    if (at.y + size.cy > screenH)
        at.y = std::max(0, at.y - kCursorHeight - size.cy - 2);
    // Placed but not yet made visible, so the receiver of TTN_SHOW can move it first.
    SetWindowPos(tt.hwnd, HWND_TOPMOST, at.x, at.y, size.cx, size.cy, SWP_NOACTIVATE);
    // Set before TTN_SHOW is sent, so that a pop() during the message is noticed afterwards and
    // the tip stays hidden.
    tt.shown = true;
    const Tool tool = tt.tools[static_cast<std::size_t>(index)];
    NMHDR hdr{tt.hwnd, tool.id, TTN_SHOW};
    // A receiver that answers TRUE has placed the tip itself.
    SendMessage(tool.hwnd, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&hdr));
    if (!IsWindow(tt.hwnd) || !tt.shown)
        return;
    // Leaves position and size alone, which keeps a placement made by the receiver.
    SetWindowPos(tt.hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    InvalidateRect(tt.hwnd, nullptr, TRUE);
    SetTimer(tt.hwnd, kPopTimer, tt.autopopDelay, nullptr);
}

// Makes another tool the current one, or none for -1. The old tip is popped while current still
// names its tool, as TTN_POP goes to that tool's owner. With -1 the leave timer stops as well, and
// no timer is left running.
void enterTool(Tooltip& tt, int index) {
    const bool wasShown = tt.shown;
    pop(tt);
    tt.current = index;
    tt.suppressed = false;
    if (index < 0) {
        KillTimer(tt.hwnd, kLeaveTimer);
        return;
    }
    // This timer repeats, so the cursor is checked until the tool is left or removed.
    SetTimer(tt.hwnd, kLeaveTimer, kLeavePollMs, nullptr);
    // Straight from one tip to the next: the short reshow delay.
    const bool recent = wasShown || (tt.everPopped && GetTickCount() - tt.poppedAt < tt.reshowDelay);
    // With a reshow delay of 100 ms, a tip that went 60 ms ago makes the next one wait 100 ms
    // instead of the initial delay. The tick difference is unsigned and stays right when the
    // counter wraps. A delay of 0 becomes 1.
    SetTimer(tt.hwnd, kShowTimer, std::max(1U, recent ? tt.reshowDelay : tt.initialDelay), nullptr);
}

// Movement matters only when it changes the tool under the mouse, so moves within one tool do not
// restart its delay. An inactive tooltip sees no tool at all.
void relay(Tooltip& tt, const MSG* msg) {
    if (!msg || !isMouseMessage(msg->message))
        return;
    if (msg->message == WM_MOUSEMOVE) {
        const int index =
            tt.active ? toolAt(tt, msg->hwnd, POINT{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)}) : -1;
        if (index != tt.current)
            enterTool(tt, index);
        return;
    }
    // A button pressed over the tool hides the tip until the mouse leaves it.
    pop(tt);
    tt.suppressed = true;
}

// Needs a valid index. The current tool is popped while it is still in the list, so its owner gets
// TTN_POP. Removing an earlier tool shifts the rest: with current at 3, removing 1 makes it 2.
void removeTool(Tooltip& tt, int index) {
    if (index == tt.current) {
        pop(tt);
        tt.current = -1;
        KillTimer(tt.hwnd, kLeaveTimer);
    } else if (index < tt.current) {
        --tt.current;
    }
    // Copied before the erase because unwatch() still needs the window and flags.
    const Tool tool = tt.tools[static_cast<std::size_t>(index)];
    tt.tools.erase(tt.tools.begin() + index);
    if (tool.flags & TTF_SUBCLASS)
        unwatch(tool.window(), tt.hwnd);
}

// Hands back what is stored about a tool except its text; lpszText is left as the caller set it.
// lParam is written only if cbSize is large enough, since callers with a smaller structure may not
// have that field.
void fillToolInfo(const Tool& tool, TOOLINFO& ti) {
    ti.uFlags = tool.flags;
    ti.hwnd = tool.hwnd;
    ti.uId = tool.id;
    ti.rect = tool.rect;
    ti.hinst = tool.instance;
    if (ti.cbSize >= sizeof(TOOLINFO) - sizeof(void*))
        ti.lParam = tool.lParam;
}

// The delay is the low word read as signed, so -1 asks for the automatic value. The longest delay
// is 32767 ms; 40000 reads as negative and gives the automatic value too.
UINT delayValue(LPARAM lParam, UINT automatic) {
    const auto ms = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
    return ms < 0 ? automatic : static_cast<UINT>(ms);
}

// Derives the delays from the double-click time, replacing the defaults in the structure: 500 ms
// gives 500 initial, 5000 autopop and 100 reshow.
Tooltip* stateFor(HWND hwnd, UINT message) {
    if (message == WM_NCCREATE) {
        auto fresh = std::make_unique<Tooltip>();
        fresh->hwnd = hwnd;
        const UINT dbl = GetDoubleClickTime();
        fresh->initialDelay = dbl;
        fresh->autopopDelay = dbl * 10;
        fresh->reshowDelay = dbl / 5;
        attachControlState(hwnd, std::move(fresh));
    }
    return rawState(hwnd);
}

LRESULT CALLBACK tooltipProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Tooltip* tt = stateFor(hwnd, message);
    if (!tt)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // Meaningful only for messages that carry a TOOLINFO, so those cases call validInfo() before
    // reading through it.
    auto* ti = reinterpret_cast<TOOLINFO*>(lParam);
    auto validInfo = [&] { return ti && ti->cbSize >= TTTOOLINFO_V1_SIZE; };
    switch (message) {
    case WM_CREATE: {
        NONCLIENTMETRICS ncm{};
        ncm.cbSize = sizeof ncm;
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
        // Kept apart from font because WM_SETFONT may replace that with a font the caller owns;
        // only this one is deleted at the end.
        tt->ownFont = CreateFontIndirect(&ncm.lfStatusFont);
        tt->font = tt->ownFont;
        return 0;
    }
    case WM_DESTROY:
        // Removing the tools pops a showing tip and undoes the subclassing, so no watched window
        // goes on relaying to a destroyed tooltip.
        while (!tt->tools.empty())
            removeTool(*tt, static_cast<int>(tt->tools.size()) - 1);
        return 0;
    case WM_NCDESTROY: {
        if (tt->ownFont)
            DeleteObject(tt->ownFont);
        // The state is gone after this, so nothing below may use it.
        destroyControlState<Tooltip>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_NCHITTEST:
        return HTTRANSPARENT; // the mouse reaches the windows below
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        // paintTooltip() fills the whole client area, so erasing first would only add flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintTooltip(*tt, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFONT:
        tt->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(tt->font);
    case WM_TIMER:
        if (wParam == kShowTimer)
            show(*tt);
        else if (wParam == kPopTimer)
            pop(*tt);
        else if (wParam == kLeaveTimer && !cursorOverTool(*tt, tt->current))
            enterTool(*tt, -1);
        return 0;

    case TTM_ACTIVATE:
        tt->active = wParam != 0;
        if (!tt->active)
            enterTool(*tt, -1);
        return 0;
    case TTM_SETDELAYTIME:
        switch (wParam) {
        case TTDT_AUTOMATIC: {
            const UINT n = delayValue(lParam, GetDoubleClickTime());
            // A value of 200 sets 200 initial, 2000 autopop and 40 reshow.
            tt->initialDelay = n;
            tt->autopopDelay = n * 10;
            tt->reshowDelay = n / 5;
            break;
        }
        case TTDT_INITIAL:
            tt->initialDelay = delayValue(lParam, GetDoubleClickTime());
            break;
        case TTDT_AUTOPOP:
            tt->autopopDelay = delayValue(lParam, GetDoubleClickTime() * 10);
            break;
        case TTDT_RESHOW:
            tt->reshowDelay = delayValue(lParam, GetDoubleClickTime() / 5);
            break;
        default:
            break;
        }
        return 0;
    case TTM_GETDELAYTIME:
        return wParam == TTDT_INITIAL || wParam == TTDT_AUTOMATIC ? tt->initialDelay
               : wParam == TTDT_AUTOPOP                           ? tt->autopopDelay
                                                                  : tt->reshowDelay;
    case TTM_ADDTOOL: {
        if (!validInfo())
            return FALSE;
        Tool tool;
        tool.flags = ti->uFlags;
        tool.hwnd = ti->hwnd;
        tool.id = ti->uId;
        tool.rect = ti->rect;
        if (ti->cbSize >= sizeof(TOOLINFO) - sizeof(void*))
            tool.lParam = ti->lParam;
        setToolText(tool, ti->hinst, ti->lpszText);
        // Refused before watch() is called, so a duplicate leaves no extra entry in the watched
        // window's list.
        if (findTool(*tt, tool.hwnd, tool.id) >= 0)
            return FALSE;
        if (tool.flags & TTF_SUBCLASS)
            watch(tool.window(), hwnd);
        tt->tools.push_back(std::move(tool));
        return TRUE;
    }
    case TTM_DELTOOL: {
        if (!validInfo())
            return 0;
        const int i = findTool(*tt, ti->hwnd, ti->uId);
        if (i >= 0)
            removeTool(*tt, i);
        return 0;
    }
    case TTM_NEWTOOLRECT: {
        if (!validInfo())
            return 0;
        const int i = findTool(*tt, ti->hwnd, ti->uId);
        // A tip already showing is not touched here; the next leave check tests the cursor against
        // the new rectangle.
        if (i >= 0)
            tt->tools[static_cast<std::size_t>(i)].rect = ti->rect;
        return 0;
    }
    case TTM_UPDATETIPTEXT: {
        if (!validInfo())
            return 0;
        const int i = findTool(*tt, ti->hwnd, ti->uId);
        if (i < 0)
            return 0;
        setToolText(tt->tools[static_cast<std::size_t>(i)], ti->hinst, ti->lpszText);
        // A showing tip changes its text and size in place and keeps its position.
        if (tt->shown && i == tt->current) {
            tt->shownText = toolText(*tt, i);
            const SIZE size = measure(*tt, tt->shownText);
            SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    }
    case TTM_GETTEXT: {
        if (!validInfo() || !ti->lpszText)
            return 0;
        const int i = findTool(*tt, ti->hwnd, ti->uId);
        const std::string text = i >= 0 ? toolText(*tt, i) : std::string();
        // Older callers give no size: their buffer holds 80 characters.
        const std::size_t room = wParam ? wParam : 80;
        // One character is kept for the terminator: without a given size at most 79 are copied,
        // and the result is the number copied.
        const std::size_t n = std::min(text.size(), room - 1);
        std::memcpy(ti->lpszText, text.data(), n);
        ti->lpszText[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case TTM_GETTOOLINFO:
    case TTM_SETTOOLINFO: {
        if (!validInfo())
            return FALSE;
        const int i = findTool(*tt, ti->hwnd, ti->uId);
        if (i < 0)
            return FALSE;
        Tool& tool = tt->tools[static_cast<std::size_t>(i)];
        if (message == TTM_GETTOOLINFO) {
            fillToolInfo(tool, *ti);
            return TRUE;
        }
        tool.rect = ti->rect;
        setToolText(tool, ti->hinst, ti->lpszText);
        return TRUE;
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(tt->tools.size());
    case TTM_GETCURRENTTOOL:
        if (!tt->shown)
            return FALSE;
        // A showing tip has a valid current index, because enterTool() and removeTool() pop it
        // before they let go of its tool. Without a usable structure the answer just says that a
        // tip is showing.
        if (validInfo())
            fillToolInfo(tt->tools[static_cast<std::size_t>(tt->current)], *ti);
        return TRUE;
    case TTM_HITTEST: {
        auto* hit = reinterpret_cast<TTHITTESTINFO*>(lParam);
        if (!hit)
            return FALSE;
        const int i = toolAt(*tt, hit->hwnd, hit->pt);
        if (i < 0)
            return FALSE;
        if (hit->ti.cbSize >= TTTOOLINFO_V1_SIZE)
            fillToolInfo(tt->tools[static_cast<std::size_t>(i)], hit->ti);
        return TRUE;
    }
    case TTM_RELAYEVENT:
        relay(*tt, reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_POP:
        pop(*tt);
        return 0;
    case TTM_UPDATE:
        // The showing tip takes its tool's text again.
        if (tt->shown && tt->current >= 0) {
            tt->shownText = toolText(*tt, tt->current);
            // Asked again because the receiver of TTN_NEEDTEXT may have popped the tip.
            if (tt->shown) {
                const SIZE size = measure(*tt, tt->shownText);
                SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                InvalidateRect(hwnd, nullptr, TRUE);
            }
        }
        return 0;
    case TTM_SETTIPBKCOLOR:
        tt->background = static_cast<COLORREF>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TTM_SETTIPTEXTCOLOR:
        tt->textColor = static_cast<COLORREF>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case TTM_GETTIPBKCOLOR:
        // The default is resolved at each request, so it follows a change of the system colours.
        return tt->background == CLR_DEFAULT ? GetSysColor(COLOR_INFOBK) : tt->background;
    case TTM_GETTIPTEXTCOLOR:
        return tt->textColor == CLR_DEFAULT ? GetSysColor(COLOR_INFOTEXT) : tt->textColor;
    case TTM_SETMAXTIPWIDTH:
        // Answers with the old width. Zero or less means a single line, and a showing tip is not
        // measured again here.
        return std::exchange(tt->maxWidth, static_cast<int>(lParam));
    case TTM_GETMAXTIPWIDTH:
        return tt->maxWidth;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

DWORD Tooltip::style() const { return static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)); }

// The first match in the order of adding wins, so a whole-window tool added early hides later
// rectangles in the same window. PtInRect leaves out the right and bottom edges.
int toolAt(const Tooltip& tt, HWND window, POINT pt) {
    for (std::size_t i = 0; i < tt.tools.size(); ++i) {
        const Tool& tool = tt.tools[i];
        if (tool.window() != window)
            continue;
        if ((tool.flags & TTF_IDISHWND) || PtInRect(&tool.rect, pt))
            return static_cast<int>(i);
    }
    return -1;
}

ATOM registerTooltipClass() {
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS | CS_GLOBALCLASS;
    wc.lpfnWndProc = tooltipProc;
    wc.cbWndExtra = kControlExtraBytes;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = TOOLTIPS_CLASS;
    return registerSystemClass(wc);
}

} // namespace lyra
