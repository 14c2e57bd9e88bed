/*
 * Runs the toolbar window: it attaches the state at WM_NCCREATE, drops it at WM_NCDESTROY, and
 * turns mouse input and TB_ messages into changes of that state. setState and relayout bring a
 * change to the screen by invalidating what it touched. buttons, widths and rects are parallel
 * lists, so an insert or delete edits the first two and then lays out again. A press holds the
 * mouse capture from button down to button up, and a click ends in a WM_COMMAND to the notify
 * window. Mouse messages are also relayed to the tooltip, whose requests for text go on to the
 * notify window.
 */
#include <algorithm>
#include <memory>
#include <strings.h>
#include <utility>

#include "platform/win32/WinInput.h"
#include "platform/win32/controls/ControlWindow.h"
#include "platform/win32/controls/toolbar/Toolbar.h"
#include "platform/win32/window/WindowClass.h"

namespace lyra {

namespace {

constexpr UINT_PTR kHotTimer = 1; // checks that the mouse is still over a hot button
constexpr UINT kHotPollMs = 100;
constexpr WORD kClicked = 0;                         // BN_CLICKED, the code of a button's WM_COMMAND
constexpr COLORREF kBitmapFace = RGB(192, 192, 192); // the face colour of toolbar bitmaps, drawn as the face

// Ignores -1 and indices past the end, so setHot can pass the old and new hot index untested.
void invalidateButton(Toolbar& tb, int index) {
    if (index >= 0 && index < static_cast<int>(tb.rects.size()))
        InvalidateRect(tb.hwnd, &tb.rects[static_cast<std::size_t>(index)], TRUE);
}

// One moved button can shift those after it, so the whole window is redrawn.
void relayout(Toolbar& tb) {
    layoutToolbar(tb);
    InvalidateRect(tb.hwnd, nullptr, TRUE);
}

bool isButton(const TBBUTTON& b) { return !(b.fsStyle & TBSTYLE_SEP); }

// Registers a button with the toolbar's own tooltip; separators get no tool, and a tooltip set by
// TB_SETTOOLTIPS is left alone. The command id is the tool's key, so deleteTool has to run while
// the button still carries the id used here.
void addTool(Toolbar& tb, std::size_t index) {
    if (!tb.tooltip || !tb.ownTooltip || !isButton(tb.buttons[index]))
        return;
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = tb.hwnd;
    ti.uId = static_cast<UINT_PTR>(tb.buttons[index].idCommand);
    ti.rect = index < tb.rects.size() ? tb.rects[index] : RECT{};
    // The text is requested when it is needed, by a WM_NOTIFY to this window.
    ti.lpszText = LPSTR_TEXTCALLBACK;
    SendMessage(tb.tooltip, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

void deleteTool(Toolbar& tb, std::size_t index) {
    if (!tb.tooltip || !tb.ownTooltip || !isButton(tb.buttons[index]))
        return;
    TOOLINFO ti{};
    ti.cbSize = sizeof ti;
    ti.hwnd = tb.hwnd;
    ti.uId = static_cast<UINT_PTR>(tb.buttons[index].idCommand);
    SendMessage(tb.tooltip, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
}

// A position past the end appends. The width entry goes in beside the button to keep the lists
// parallel, and the layout comes before addTool so that the tool starts with its real rect. The
// redraw is left to the caller, who can ask once after several inserts.
bool insertButton(Toolbar& tb, std::size_t at, const TBBUTTON& b) {
    at = std::min(at, tb.buttons.size());
    tb.buttons.insert(tb.buttons.begin() + static_cast<std::ptrdiff_t>(at), b);
    tb.widths.insert(tb.widths.begin() + static_cast<std::ptrdiff_t>(at), WORD{0});
    layoutToolbar(tb);
    addTool(tb, at);
    return true;
}

// Sets a button's state, redrawing what changed; a change of the wrap or
// hidden bit moves the buttons after it.
void setState(Toolbar& tb, int index, BYTE state) {
    TBBUTTON& b = tb.buttons[static_cast<std::size_t>(index)];
    const BYTE old = b.fsState;
    // Mouse moves inside a pressed button end here, without a redraw.
    if (old == state)
        return;
    b.fsState = state;
    // The exclusive or leaves the bits that differ: going from enabled to enabled and hidden
    // leaves the hidden bit, which forces a layout.
    if ((old ^ state) & (TBSTATE_WRAP | TBSTATE_HIDDEN)) {
        relayout(tb);
        return;
    }
    if (!(state & TBSTATE_ENABLED) && tb.hot == index)
        tb.hot = -1;
    invalidateButton(tb, index);
}

// The run of adjacent check-group buttons around a button.
std::pair<int, int> groupOf(const Toolbar& tb, int index) {
    // TBSTYLE_CHECKGROUP combines the check and group bits, so both have to be present; a plain
    // check button ends the run, as does a separator.
    auto inGroup = [&](int i) {
        const BYTE s = tb.buttons[static_cast<std::size_t>(i)].fsStyle;
        return (s & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP && !(s & TBSTYLE_SEP);
    };
    // The starting button counts as a member untested, since check tests it before calling. With
    // group buttons at 0, 1 and 3 and a separator at 2, index 1 gives 0 to 1 and index 3 gives 3
    // to 3.
    int first = index, last = index;
    while (first > 0 && inGroup(first - 1))
        --first;
    while (last + 1 < static_cast<int>(tb.buttons.size()) && inGroup(last + 1))
        ++last;
    return {first, last};
}

// Checking a group button first clears the others in its run, so the new one ends up as the one
// checked. Unchecking touches this button alone and may leave the group with none.
void check(Toolbar& tb, int index, bool on) {
    // Stays valid through the loop, because setState does not resize the vector.
    TBBUTTON& b = tb.buttons[static_cast<std::size_t>(index)];
    if (on && (b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) {
        const auto [first, last] = groupOf(tb, index);
        for (int i = first; i <= last; ++i)
            if (i != index)
                setState(tb, i, static_cast<BYTE>(tb.buttons[static_cast<std::size_t>(i)].fsState & ~TBSTATE_CHECKED));
    }
    setState(tb, index, static_cast<BYTE>(on ? b.fsState | TBSTATE_CHECKED : b.fsState & ~TBSTATE_CHECKED));
}

// Redraws both the button that loses the hot look and the one that gains it. The timer runs while
// a button is hot because a mouse that has left the window sends it no more WM_MOUSEMOVE.
void setHot(Toolbar& tb, int index) {
    if (tb.hot == index)
        return;
    invalidateButton(tb, tb.hot);
    tb.hot = index;
    invalidateButton(tb, tb.hot);
    if (index >= 0)
        SetTimer(tb.hwnd, kHotTimer, kHotPollMs, nullptr);
    else
        KillTimer(tb.hwnd, kHotTimer);
}

// The enabled button (not a separator) under a point, or -1.
int enabledButtonAt(const Toolbar& tb, POINT pt) {
    const int i = toolbarItemAt(tb, pt);
    if (i < 0)
        return -1;
    const TBBUTTON& b = tb.buttons[static_cast<std::size_t>(i)];
    return isButton(b) && (b.fsState & TBSTATE_ENABLED) ? i : -1;
}

void relayToTooltip(const Toolbar& tb, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!tb.tooltip)
        return;
    // TTM_RELAYEVENT takes a whole MSG, so one is rebuilt from the procedure's arguments and the
    // cursor's screen position.
    MSG msg{tb.hwnd, message, wParam, lParam, GetMessageTime(), {}};
    GetCursorPos(&msg.pt);
    SendMessage(tb.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

void onMouseMove(Toolbar& tb, POINT pt) {
    // During a press the button pops up when the mouse slides off it and sinks when the mouse
    // returns. Hot tracking waits for the release.
    if (tb.pressed >= 0) {
        const auto i = static_cast<std::size_t>(tb.pressed);
        const bool inside = PtInRect(&tb.rects[i], pt) != FALSE;
        const BYTE s = tb.buttons[i].fsState;
        setState(tb, tb.pressed, static_cast<BYTE>(inside ? s | TBSTATE_PRESSED : s & ~TBSTATE_PRESSED));
        return;
    }
    if (tb.flat())
        setHot(tb, enabledButtonAt(tb, pt));
}

void onButtonDown(Toolbar& tb, POINT pt) {
    const int i = enabledButtonAt(tb, pt);
    if (i < 0)
        return;
    tb.pressed = i;
    // Brings the moves and the release here even when the mouse is outside the window; otherwise a
    // release elsewhere would leave the button down.
    SetCapture(tb.hwnd);
    setState(tb, i, static_cast<BYTE>(tb.buttons[static_cast<std::size_t>(i)].fsState | TBSTATE_PRESSED));
}

void onButtonUp(Toolbar& tb, POINT pt) {
    if (tb.pressed < 0)
        return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once; that handler then
    // finds no press to cancel.
    const int i = std::exchange(tb.pressed, -1);
    TBBUTTON& b = tb.buttons[static_cast<std::size_t>(i)];
    // Worked out before the pressed bit is cleared below. Sliding off the button before the
    // release cancels the click.
    const bool clicked = (b.fsState & TBSTATE_PRESSED) && PtInRect(&tb.rects[static_cast<std::size_t>(i)], pt);
    setState(tb, i, static_cast<BYTE>(b.fsState & ~TBSTATE_PRESSED));
    ReleaseCapture();
    if (!clicked)
        return;
    if (b.fsStyle & TBSTYLE_CHECK) {
        // A click on a group button checks it even if it is checked already, so clicking cannot
        // empty the group. A plain check button toggles.
        const bool group = (b.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP;
        check(tb, i, group || !(b.fsState & TBSTATE_CHECKED));
    }
    // Last: the command may destroy the toolbar.
    SendMessage(tb.notify, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(b.idCommand), kClicked),
                reinterpret_cast<LPARAM>(tb.hwnd));
}

// Fits the toolbar to the parent's client width and to the height its rows need, then docks it. In
// a parent client of 300 by 200, one row of 22-pixel buttons below the divider needs 24, so
// CCS_BOTTOM puts it at y 176 and CCS_TOP at y 0.
LRESULT autoSize(Toolbar& tb) {
    const DWORD style = tb.style();
    HWND parent = GetParent(tb.hwnd);
    RECT window{};
    GetWindowRect(tb.hwnd, &window);
    POINT origin{window.left, window.top};
    // SetWindowPos takes a child's position in the parent's client coordinates, not the screen's.
    if (parent)
        ScreenToClient(parent, &origin);
    RECT parentClient{};
    if (parent)
        GetClientRect(parent, &parentClient);
    int width = window.right - window.left;
    int height = window.bottom - window.top;
    if (!(style & CCS_NORESIZE)) {
        width = parentClient.right;
        // Lay out at the new width to learn the height it needs.
        SetWindowPos(tb.hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // When the size changes, SetWindowPos sends WM_SIZE before it returns, so these rects
        // already belong to the new width.
        height = toolbarExtent(tb).cy;
    }
    int x = origin.x, y = origin.y;
    if (!(style & CCS_NOPARENTALIGN)) {
        x = 0;
        // CCS_BOTTOM contains the CCS_NOMOVEY bit, so the full value is compared; a test for a
        // nonzero result would take CCS_NOMOVEY for the bottom.
        if ((style & CCS_BOTTOM) == CCS_BOTTOM)
            y = parentClient.bottom - height;
        else if (!(style & CCS_NOMOVEY))
            y = 0;
    }
    SetWindowPos(tb.hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

// Writes the fields named in dwMask and leaves the others as the caller set them.
void fillButtonInfo(const Toolbar& tb, std::size_t i, TBBUTTONINFO& info) {
    const TBBUTTON& b = tb.buttons[i];
    if (info.dwMask & TBIF_COMMAND)
        info.idCommand = b.idCommand;
    if (info.dwMask & TBIF_IMAGE)
        info.iImage = b.iBitmap;
    if (info.dwMask & TBIF_STATE)
        info.fsState = b.fsState;
    if (info.dwMask & TBIF_STYLE)
        info.fsStyle = b.fsStyle;
    if (info.dwMask & TBIF_LPARAM)
        info.lParam = b.dwData;
    // The width as laid out, which is 0 for a hidden button.
    if (info.dwMask & TBIF_SIZE)
        info.cx = static_cast<WORD>(tb.rects[i].right - tb.rects[i].left);
    if ((info.dwMask & TBIF_TEXT) && info.pszText && info.cchText > 0)
        info.pszText[0] = '\0'; // buttons carry no text
}

void applyButtonInfo(Toolbar& tb, std::size_t i, const TBBUTTONINFO& info) {
    TBBUTTON& b = tb.buttons[i];
    if (info.dwMask & TBIF_COMMAND) {
        // Runs under the old id, because the tooltip could not find the tool by the new one.
        deleteTool(tb, i);
        b.idCommand = info.idCommand;
    }
    if (info.dwMask & TBIF_IMAGE)
        b.iBitmap = info.iImage;
    // Comes before the size, which goes to iBitmap for a separator and to widths for a button. On
    // a separator with both TBIF_IMAGE and TBIF_SIZE, the size wins.
    if (info.dwMask & TBIF_STYLE)
        b.fsStyle = info.fsStyle;
    if (info.dwMask & TBIF_STATE)
        b.fsState = info.fsState;
    if (info.dwMask & TBIF_LPARAM)
        b.dwData = info.lParam;
    if (info.dwMask & TBIF_SIZE) {
        if (b.fsStyle & TBSTYLE_SEP)
            b.iBitmap = info.cx;
        else
            tb.widths[i] = info.cx;
    }
    relayout(tb);
    // After the relayout, so the new tool gets the new rect.
    if (info.dwMask & TBIF_COMMAND)
        addTool(tb, i);
}

// Returns the index of the first image added, or -1. Buttons number their images over the whole
// list, so a second bitmap added after 5 images returns 5.
int addBitmap(Toolbar& tb, int count, const TBADDBITMAP* add) {
    if (!add || count <= 0 || add->hInst == HINST_COMMCTRL)
        return -1; // the system's standard button images are not offered
    HBITMAP bitmap = nullptr;
    bool loaded = false;
    // With a module, nID is a resource id and the bitmap loaded here is deleted below. Without
    // one, nID is a bitmap handle that stays the caller's.
    if (add->hInst) {
        bitmap = LoadBitmap(add->hInst, MAKEINTRESOURCE(add->nID));
        loaded = true;
    } else {
        bitmap = reinterpret_cast<HBITMAP>(add->nID);
    }
    if (!bitmap)
        return -1;
    // Created at the first add, so the image size can still be set until then. count is the
    // initial room, not a limit.
    if (!tb.images) {
        tb.images = ImageList_Create(tb.bitmapSize.cx, tb.bitmapSize.cy, ILC_COLOR24 | ILC_MASK, count, 4);
        tb.ownImages = true;
    }
    // Cuts the strip into images and makes pixels of the mask colour transparent. The list keeps
    // its own copy, so the loaded bitmap can go.
    const int first = ImageList_AddMasked(tb.images, bitmap, kBitmapFace);
    if (loaded)
        DeleteObject(bitmap);
    InvalidateRect(tb.hwnd, nullptr, TRUE);
    return first;
}

Toolbar* rawState(HWND hwnd) { return controlState<Toolbar>(hwnd); }

Toolbar* stateFor(HWND hwnd, UINT message, LPARAM lParam) {
    // Attached this early so that WM_CREATE and the first WM_SIZE find the state.
    if (message == WM_NCCREATE) {
        auto fresh = std::make_unique<Toolbar>();
        fresh->hwnd = hwnd;
        fresh->notify = reinterpret_cast<const CREATESTRUCT*>(lParam)->hwndParent;
        attachControlState(hwnd, std::move(fresh));
    }
    return rawState(hwnd);
}

LRESULT CALLBACK toolbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Toolbar* tb = stateFor(hwnd, message, lParam);
    // Messages that arrive before WM_NCCREATE have no state yet.
    if (!tb)
        return DefWindowProc(hwnd, message, wParam, lParam);
    // Signed, because a captured mouse can be left of or above the client, at negative
    // coordinates.
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    auto indexOf = [&](WPARAM command) { return tb->indexOfCommand(static_cast<int>(command)); };
    auto validIndex = [&](WPARAM index) { return index < tb->buttons.size(); };
    switch (message) {
    case WM_CREATE:
        if (tb->style() & TBSTYLE_TOOLTIPS) {
            tb->tooltip = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                         hwnd, nullptr, nullptr, nullptr);
            // If the creation fails, the toolbar runs without tips.
            tb->ownTooltip = tb->tooltip != nullptr;
        }
        return 0;
    case WM_DESTROY:
        KillTimer(hwnd, kHotTimer);
        // The toolbar owns this popup, which may be gone already. The handles are cleared because
        // messages can still arrive before WM_NCDESTROY.
        if (tb->ownTooltip && IsWindow(tb->tooltip))
            DestroyWindow(tb->tooltip);
        tb->tooltip = nullptr;
        if (tb->ownImages)
            ImageList_Destroy(tb->images);
        tb->images = nullptr;
        return 0;
    case WM_NCDESTROY: {
        // tb must not be used past this call.
        destroyControlState<Toolbar>(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    case WM_SIZE:
        relayout(*tb);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint fills everything
    case WM_PAINT: {
        // A DC in wParam belongs to the caller, so the whole client is drawn to it and BeginPaint,
        // which would validate the window, is left out.
        if (wParam) {
            RECT all{};
            GetClientRect(hwnd, &all);
            paintToolbar(*tb, reinterpret_cast<HDC>(wParam), all);
            return 0;
        }
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        paintToolbar(*tb, dc, ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_SETFONT:
        tb->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(static_cast<DWORD_PTR>(lParam)))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(tb->font);
    case WM_MOUSEMOVE:
        relayToTooltip(*tb, message, wParam, lParam);
        onMouseMove(*tb, pt);
        return 0;
    case WM_LBUTTONDOWN:
    // With CS_DBLCLKS the second press of a fast pair arrives as a double click; handling it as a
    // press makes both clicks count.
    case WM_LBUTTONDBLCLK:
        relayToTooltip(*tb, message, wParam, lParam);
        onButtonDown(*tb, pt);
        return 0;
    case WM_LBUTTONUP:
        // Relayed first, because the command sent by onButtonUp may destroy the toolbar.
        relayToTooltip(*tb, message, wParam, lParam);
        onButtonUp(*tb, pt);
        return 0;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        relayToTooltip(*tb, message, wParam, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CAPTURECHANGED:
        // Another window took the mouse, so the press is dropped without a command.
        if (tb->pressed >= 0 && reinterpret_cast<HWND>(lParam) != hwnd) {
            const int i = std::exchange(tb->pressed, -1);
            setState(*tb, i, static_cast<BYTE>(tb->buttons[static_cast<std::size_t>(i)].fsState & ~TBSTATE_PRESSED));
        }
        return 0;
    case WM_TIMER:
        if (wParam == kHotTimer) {
            POINT cursor{};
            GetCursorPos(&cursor);
            POINT local = cursor;
            ScreenToClient(hwnd, &local);
            // WindowFromPoint notices another window, such as a child control, lying over a
            // button's rect. Passing -1 to setHot also stops this timer.
            if (WindowFromPoint(cursor) != hwnd || enabledButtonAt(*tb, local) != tb->hot)
                setHot(*tb, WindowFromPoint(cursor) == hwnd ? enabledButtonAt(*tb, local) : -1);
        }
        return 0;
    case WM_NOTIFY: {
        // The tooltip asks for its texts; the parent knows them.
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->hwndFrom == tb->tooltip && tb->notify)
            return SendMessage(tb->notify, WM_NOTIFY, wParam, lParam);
        return 0;
    }

    case TB_BUTTONSTRUCTSIZE:
        return 0; // one record layout here
    case TB_SETBITMAPSIZE:
        if (tb->images && ImageList_GetImageCount(tb->images) > 0)
            return FALSE; // the images are already cut
        tb->bitmapSize = SIZE{LOWORD(static_cast<DWORD_PTR>(lParam)), HIWORD(static_cast<DWORD_PTR>(lParam))};
        // An own list that is still empty is dropped, so the next TB_ADDBITMAP creates one at the
        // new size.
        if (tb->ownImages) {
            ImageList_Destroy(tb->images);
            tb->images = nullptr;
            tb->ownImages = false;
        }
        return TRUE;
    case TB_SETBUTTONSIZE:
        tb->buttonSize = SIZE{std::max<LONG>(1, LOWORD(static_cast<DWORD_PTR>(lParam))),
                              std::max<LONG>(1, HIWORD(static_cast<DWORD_PTR>(lParam)))};
        relayout(*tb);
        return TRUE;
    case TB_GETBUTTONSIZE:
        return MAKELONG(static_cast<WORD>(tb->buttonSize.cx), static_cast<WORD>(tb->buttonSize.cy));
    case TB_ADDBITMAP:
        return addBitmap(*tb, static_cast<int>(wParam), reinterpret_cast<const TBADDBITMAP*>(lParam));
    case TB_SETIMAGELIST: {
        HIMAGELIST old = tb->images;
        // An own list is destroyed and null returned, as its handle is dead. A list that came from
        // the caller goes back to the caller.
        if (tb->ownImages) {
            ImageList_Destroy(old);
            old = nullptr;
        }
        tb->images = reinterpret_cast<HIMAGELIST>(lParam);
        tb->ownImages = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(tb->images);
    case TB_ADDBUTTONS: {
        const auto* list = reinterpret_cast<const TBBUTTON*>(lParam);
        if (!list)
            return FALSE;
        for (WPARAM i = 0; i < wParam; ++i)
            insertButton(*tb, tb->buttons.size(), list[i]);
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    }
    case TB_INSERTBUTTON: {
        const auto* b = reinterpret_cast<const TBBUTTON*>(lParam);
        if (!b)
            return FALSE;
        // Signed, so that -1 means the end; insertButton clamps an index that is too large.
        const auto at = static_cast<int>(wParam);
        insertButton(*tb, at < 0 ? tb->buttons.size() : static_cast<std::size_t>(at), *b);
        relayout(*tb);
        return TRUE;
    }
    case TB_DELETEBUTTON: {
        if (!validIndex(wParam))
            return FALSE;
        // Needs the record, so it comes before the erase.
        deleteTool(*tb, wParam);
        tb->buttons.erase(tb->buttons.begin() + static_cast<std::ptrdiff_t>(wParam));
        tb->widths.erase(tb->widths.begin() + static_cast<std::ptrdiff_t>(wParam));
        // The indices after the deleted button shift down by one, so hot and pressed are dropped
        // rather than adjusted.
        tb->hot = -1;
        if (tb->pressed >= 0) {
            // Cleared first, because ReleaseCapture sends WM_CAPTURECHANGED while buttons is
            // already one shorter and the index may no longer fit.
            tb->pressed = -1;
            ReleaseCapture();
        }
        relayout(*tb);
        return TRUE;
    }
    case TB_GETBUTTON:
        if (!validIndex(wParam) || !lParam)
            return FALSE;
        *reinterpret_cast<TBBUTTON*>(lParam) = tb->buttons[wParam];
        return TRUE;
    case TB_BUTTONCOUNT:
        return static_cast<LRESULT>(tb->buttons.size());
    case TB_COMMANDTOINDEX:
        return indexOf(wParam);
    case TB_GETITEMRECT:
        if (!validIndex(wParam) || !lParam)
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = tb->rects[wParam];
        return TRUE;
    case TB_GETRECT: {
        const int i = indexOf(wParam);
        if (i < 0 || !lParam)
            return FALSE;
        *reinterpret_cast<RECT*>(lParam) = tb->rects[static_cast<std::size_t>(i)];
        return TRUE;
    }
    case TB_HITTEST: {
        const auto* p = reinterpret_cast<const POINT*>(lParam);
        if (!p)
            return -1;
        const int i = toolbarItemAt(*tb, *p);
        // With 5 items, a separator at index 2 gives -3 and a miss gives -6. The complement keeps
        // a separator at 0, which gives -1, apart from a button at 0.
        if (i >= 0 && isButton(tb->buttons[static_cast<std::size_t>(i)]))
            return i;
        // Negative: the one's complement of the separator's index, or of
        // the count when the point is on no item.
        return -1 - (i >= 0 ? i : static_cast<int>(tb->buttons.size()));
    }
    case TB_AUTOSIZE:
        return autoSize(*tb);
    case TB_GETMAXSIZE: {
        auto* s = reinterpret_cast<SIZE*>(lParam);
        if (!s)
            return FALSE;
        *s = toolbarExtent(*tb);
        return TRUE;
    }
    case TB_GETROWS:
        return tb->rows;
    case TB_SETROWS: {
        // The buttons in that many rows of equal count (the last may be shorter).
        const int wanted = std::max(1, static_cast<int>(LOWORD(wParam)));
        const int count = static_cast<int>(tb->buttons.size());
        // Rounded up: 7 buttons in 3 rows give 3 per row, with breaks after indices 2 and 5 and
        // rows of 3, 3 and 1.
        const int perRow = std::max(1, (count + wanted - 1) / wanted);
        for (int i = 0; i < count; ++i) {
            TBBUTTON& b = tb->buttons[static_cast<std::size_t>(i)];
            const bool last = (i + 1) % perRow == 0 && i + 1 < count;
            // Written directly, since setState would lay out again for each changed wrap bit.
            b.fsState = static_cast<BYTE>(last ? b.fsState | TBSTATE_WRAP : b.fsState & ~TBSTATE_WRAP);
        }
        relayout(*tb);
        if (auto* bounds = reinterpret_cast<RECT*>(lParam)) {
            const SIZE extent = toolbarExtent(*tb);
            *bounds = RECT{0, 0, extent.cx, extent.cy};
        }
        return 0;
    }
    case TB_SETINDENT:
        tb->indent = static_cast<int>(wParam);
        relayout(*tb);
        return TRUE;
    case TB_SETSTATE: {
        const int i = indexOf(wParam);
        if (i < 0)
            return FALSE;
        setState(*tb, i, LOBYTE(static_cast<DWORD_PTR>(lParam)));
        return TRUE;
    }
    case TB_GETSTATE: {
        const int i = indexOf(wParam);
        // -1 tells an unknown command from a button whose state bits are 0.
        return i < 0 ? -1 : tb->buttons[static_cast<std::size_t>(i)].fsState;
    }
    case TB_ENABLEBUTTON:
    case TB_PRESSBUTTON:
    case TB_HIDEBUTTON:
    case TB_INDETERMINATE:
    case TB_MARKBUTTON: {
        const int i = indexOf(wParam);
        if (i < 0)
            return FALSE;
        const BYTE bit = message == TB_ENABLEBUTTON    ? TBSTATE_ENABLED
                         : message == TB_PRESSBUTTON   ? TBSTATE_PRESSED
                         : message == TB_HIDEBUTTON    ? TBSTATE_HIDDEN
                         : message == TB_INDETERMINATE ? TBSTATE_INDETERMINATE
                                                       : TBSTATE_MARKED;
        const BYTE s = tb->buttons[static_cast<std::size_t>(i)].fsState;
        // Keeps the other bits; for TB_HIDEBUTTON, setState also moves the buttons that follow.
        setState(*tb, i, static_cast<BYTE>(LOWORD(static_cast<DWORD_PTR>(lParam)) ? s | bit : s & ~bit));
        return TRUE;
    }
    case TB_CHECKBUTTON: {
        const int i = indexOf(wParam);
        if (i < 0)
            return FALSE;
        // Goes through check rather than setState, so the rest of a group is cleared.
        check(*tb, i, LOWORD(static_cast<DWORD_PTR>(lParam)) != 0);
        return TRUE;
    }
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN:
    case TB_ISBUTTONINDETERMINATE: {
        const int i = indexOf(wParam);
        if (i < 0)
            return FALSE;
        const BYTE bit = message == TB_ISBUTTONENABLED   ? TBSTATE_ENABLED
                         : message == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                         : message == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED
                         : message == TB_ISBUTTONHIDDEN  ? TBSTATE_HIDDEN
                                                         : TBSTATE_INDETERMINATE;
        return (tb->buttons[static_cast<std::size_t>(i)].fsState & bit) ? TRUE : FALSE;
    }
    case TB_GETBUTTONINFO:
    case TB_SETBUTTONINFO: {
        auto* info = reinterpret_cast<TBBUTTONINFO*>(lParam);
        // A shorter record would lack fields that are read or written below.
        if (!info || info->cbSize < sizeof(TBBUTTONINFO))
            return -1;
        const int i =
            (info->dwMask & TBIF_BYINDEX) ? (validIndex(wParam) ? static_cast<int>(wParam) : -1) : indexOf(wParam);
        if (i < 0)
            return message == TB_GETBUTTONINFO ? -1 : FALSE;
        if (message == TB_GETBUTTONINFO) {
            fillButtonInfo(*tb, static_cast<std::size_t>(i), *info);
            return i;
        }
        applyButtonInfo(*tb, static_cast<std::size_t>(i), *info);
        return TRUE;
    }
    case TB_SETTOOLTIPS:
        // The own tooltip is destroyed unless the caller hands the same window back. Afterwards
        // the tooltip counts as the caller's: no tools are added or removed, but mouse messages
        // are still relayed to it.
        if (tb->ownTooltip && IsWindow(tb->tooltip) && tb->tooltip != reinterpret_cast<HWND>(wParam))
            DestroyWindow(tb->tooltip);
        tb->tooltip = reinterpret_cast<HWND>(wParam);
        tb->ownTooltip = false;
        return 0;
    case TB_GETTOOLTIPS:
        return reinterpret_cast<LRESULT>(tb->tooltip);
    case TB_SETPARENT:
        return reinterpret_cast<LRESULT>(std::exchange(tb->notify, reinterpret_cast<HWND>(wParam)));
    case TB_SETSTYLE:
        // Stored in the window, where style() reads it, so the lines below see the new value.
        // Divider, wrapping and separator gaps depend on it, hence the relayout.
        SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(static_cast<DWORD>(lParam)));
        if (!tb->flat())
            setHot(*tb, -1);
        relayout(*tb);
        return 0;
    case TB_GETSTYLE:
        return static_cast<LRESULT>(tb->style());
    case TB_SETEXTENDEDSTYLE:
        return static_cast<LRESULT>(std::exchange(tb->extendedStyle, static_cast<DWORD>(lParam)));
    case TB_GETEXTENDEDSTYLE:
        return static_cast<LRESULT>(tb->extendedStyle);
    case TB_GETHOTITEM:
        return tb->hot;
    case TB_SETHOTITEM: {
        const int old = tb->hot;
        const auto i = static_cast<int>(wParam);
        // A negative or too large index clears the hot button.
        setHot(*tb, i >= 0 && validIndex(wParam) ? i : -1);
        return old;
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

} // namespace

Toolbar* toolbarOf(HWND hwnd) {
    // The class is checked first because a window of another class holds no Toolbar to read. Class
    // names ignore case, and a name cut to the buffer's 31 characters cannot equal the 15 of
    // ToolbarWindow32.
    char name[32] = {};
    if (!hwnd || !GetClassName(hwnd, name, sizeof name) || strcasecmp(name, TOOLBARCLASSNAME) != 0)
        return nullptr;
    return rawState(hwnd);
}

ATOM registerToolbarClass() {
    WNDCLASS wc{};
    // CS_DBLCLKS makes WM_LBUTTONDBLCLK arrive; CS_GLOBALCLASS lets other modules in the process
    // create toolbars by class name.
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = toolbarProc;
    wc.cbWndExtra = kControlExtraBytes;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = TOOLBARCLASSNAME;
    return registerSystemClass(wc);
}

} // namespace lyra
