// CreateWindowEx and DestroyWindow: the messages of a window's birth and end.

#include <algorithm>
#include <memory>

#include "platform/win32/WinUser.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Caret.h"
#include "platform/win32/input/InputState.h"
#include "platform/win32/message/MessageQueue.h"
#include "platform/win32/window/NonClient.h"
#include "platform/win32/window/WindowApi.h"

using lyra::findWindow;
using lyra::Window;
using namespace lyra::windowapi;

namespace {

// First pass of destruction, parents before children. The windows stay in the table, so handlers
// can still use their handles.
void sendDestroy(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    // Set before the message, so that a DestroyWindow call from the handler returns at once and
    // windowNeedingPaint skips the window.
    w->destroying = true;
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    w = findWindow(hwnd);
    if (!w)
        return;
    // Read after WM_DESTROY, so children the handler removed or added are accounted for. The copy
    // is needed because handlers further down may change the list.
    const std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        sendDestroy(c);
}

// Second pass, children before parents: a child is removed while its parent still exists. The
// child list is copied because removeWindow erases from it.
void sendNcDestroy(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    const std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        sendNcDestroy(c);
    // Cleared directly, without sending focus or capture messages, so that the input state keeps
    // no handle of a removed window.
    auto& input = lyra::inputState();
    if (input.focus == hwnd)
        input.focus = nullptr;
    if (input.capture == hwnd)
        input.capture = nullptr;
    if (input.active == hwnd)
        input.active = nullptr;
    lyra::destroyCaretOf(hwnd);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // The handler may have removed the window itself. Timers go first, since the queue is reached
    // through the window.
    if ((w = findWindow(hwnd))) {
        if (w->queue)
            w->queue->killTimersOf(hwnd);
        lyra::removeWindow(hwnd);
    }
}

} // namespace

// ---- creation and destruction -----------------------------------------------------

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    auto cls = lyra::findWindowClass(instance, className);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    Window* parentWindow = parent ? findWindow(parent) : nullptr;
    if (child && !parentWindow) {
        // A handle that names no window and a missing parent are reported as different errors.
        SetLastError(parent ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    if (!child && parent && !parentWindow) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }

    auto owned = std::make_unique<Window>();
    Window& w0 = *owned;
    w0.cls = cls;
    w0.proc = cls->proc;
    // The window stays hidden during its creation messages. The style parameter keeps the caller's
    // WS_VISIBLE, which is tested at the end.
    w0.style = style & ~WS_VISIBLE;
    w0.exStyle = exStyle;
    if (!child && !(style & WS_POPUP))
        w0.style |= WS_CLIPSIBLINGS | WS_CAPTION; // overlapped windows always have a caption
    if (!child)
        w0.style |= WS_CLIPSIBLINGS;
    w0.text = windowName ? windowName : "";
    w0.instance = instance;
    w0.threadId = GetCurrentThreadId();
    w0.queue = lyra::MessageQueue::currentShared();
    // Extra bytes are rounded up to slots of 8: 12 bytes give (12 + 7) / 8 = 2 slots, at offsets 0
    // and 8. A negative count gives none.
    w0.extra.assign(static_cast<std::size_t>((std::max(cls->windowExtra, 0) + 7) / 8), 0);
    if (child) {
        w0.parent = parent;
        // For a child, the menu argument carries its id.
        w0.id = reinterpret_cast<UINT_PTR>(menu);
    } else {
        w0.parent = lyra::desktopWindow();
        // The parent given for a non-child becomes its owner, raised to its top-level window: a
        // pop-up created with a button as parent is owned by the window around that button.
        w0.owner = parentWindow ? lyra::topLevelOf(parentWindow)->handle : nullptr;
        w0.menu = menu;
    }
    // Only x decides: with CW_USEDEFAULT there, the caller's y is replaced as well. Width and
    // height work the same way.
    if (x == CW_USEDEFAULT) {
        x = child ? 0 : 40;
        y = child ? 0 : 40;
    }
    if (width == CW_USEDEFAULT) {
        width = child ? 0 : 640;
        height = child ? 0 : 480;
    }
    w0.rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    if (!child)
        w0.surface = std::make_unique<lyra::Surface>(w0.width(), w0.height(), lyra::toPixel(GetSysColor(COLOR_3DFACE)));

    // The handle exists from here on, so the window must be in the table before the first message
    // is sent.
    Window& w = lyra::addWindow(std::move(owned));
    const HWND hwnd = w.handle;
    // For a top-level window this is the desktop, whose list is ordered by placeInZOrder. Appended
    // children lie below their older siblings.
    if (Window* p = lyra::parentOf(w)) {
        if (child)
            p->children.push_back(hwnd); // children keep their creation order
        else
            placeInZOrder(w, (exStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP);
    }

    // The order is that of CREATESTRUCT, with height before width and y before x. Positions and
    // sizes have their defaults filled in, while the style is the caller's own.
    CREATESTRUCT cs{param,
                    instance,
                    menu,
                    parent,
                    height,
                    width,
                    y,
                    x,
                    static_cast<LONG>(style),
                    windowName,
                    IS_INTRESOURCE(className) ? nullptr : className,
                    exStyle};
    // This arrives before WM_NCCREATE, so a window procedure must cope with it before it has set
    // up any data of its own.
    if (!child) {
        MINMAXINFO mmi{};
        mmi.ptMaxSize = POINT{lyra::Desktop::instance().width(), lyra::Desktop::instance().height()};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    }
    // A refusal here skips WM_DESTROY and sends WM_NCDESTROY alone. Failing WM_CREATE below goes
    // through DestroyWindow and gets both.
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        sendNcDestroy(hwnd);
        return nullptr;
    }
    // Any handler may destroy the window, so it is looked up again after the messages, and w is
    // not used any more.
    Window* wp = findWindow(hwnd);
    if (!wp)
        return nullptr;
    // Done before WM_CREATE so that its handler can already lay out children in the real client
    // area.
    lyra::recomputeClient(*wp);
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!(wp = findWindow(hwnd)))
        return nullptr;
    const RECT ca = wp->clientArea();
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(ca.right), static_cast<WORD>(ca.bottom)));
    if (!(wp = findWindow(hwnd)))
        return nullptr;
    // The position is that of the client area, in the parent's coordinates. Each half holds 16
    // bits, so -5 travels as 0xFFFB and the receiver must extend the sign.
    SendMessage(hwnd, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(wp->rect.left + wp->client.left),
                           static_cast<WORD>(wp->rect.top + wp->client.top)));
    if ((style & WS_VISIBLE) && findWindow(hwnd)) {
        const bool activate = !child && !(exStyle & WS_EX_NOACTIVATE);
        ShowWindow(hwnd, activate ? SW_SHOW : SW_SHOWNA);
    }
    // Showing the window runs handlers too, so it may be gone by now.
    return findWindow(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = checked(hwnd);
    if (!w || hwnd == lyra::desktopWindow())
        return FALSE;
    if (w->destroying)
        return TRUE;
    // Owned pop-ups go first.
    if (lyra::isTopLevel(*w)) {
        // Copied because each destroyed pop-up leaves the desktop's list. The recursion also takes
        // the pop-ups owned by those pop-ups.
        const std::vector<HWND> tops = lyra::desktop().children;
        for (HWND t : tops)
            if (Window* o = findWindow(t); o && o->owner == hwnd)
                DestroyWindow(t);
    }
    if (!(w = findWindow(hwnd)) || w->destroying)
        return TRUE;
    // From here on the window takes no focus, paints nothing and a nested
    // DestroyWindow of it returns at once.
    w->destroying = true;
    const bool child = w->isChild();
    const HWND parent = w->parent;
    // Hidden before the area is exposed, so that the repaint of what lies behind no longer counts
    // this window.
    if (w->visible()) {
        w->style &= ~WS_VISIBLE;
        exposeArea(*w, w->rect);
    }
    // Capture, focus and activation move on while the window still exists; sendNcDestroy clears
    // whatever handlers set again. A child hands the focus to its parent, a top-level window to
    // none.
    auto& input = lyra::inputState();
    if (isSelfOrChild(hwnd, input.capture))
        ReleaseCapture();
    if (isSelfOrChild(hwnd, input.focus))
        SetFocus(child ? parent : nullptr);
    if (input.active == hwnd)
        lyra::activateNext(hwnd);
    // Two full passes: the whole tree hears WM_DESTROY before sendNcDestroy starts removing
    // windows.
    sendDestroy(hwnd);
    sendNcDestroy(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return findWindow(hwnd) != nullptr; }
