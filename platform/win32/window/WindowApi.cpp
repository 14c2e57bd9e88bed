// The Win32 window functions over the window table of Window.h.

#include <algorithm>
#include <cstring>

#include "platform/win32/WinUser.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Caret.h"
#include "platform/win32/input/InputState.h"
#include "platform/win32/message/MessageQueue.h"
#include "platform/win32/window/NonClient.h"
#include "platform/win32/window/Window.h"

using lyra::findWindow;
using lyra::Window;

namespace {

constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;

Window* checked(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

int copyText(const std::string& text, LPSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n; // never cut a UTF-8 sequence
    std::memcpy(buffer, text.data(), n);
    buffer[n] = 0;
    return static_cast<int>(n);
}

RECT screenRectOf(const Window& w) {
    const POINT o = lyra::windowScreenOrigin(w);
    return RECT{o.x, o.y, o.x + w.width(), o.y + w.height()};
}

// What a change of a window's place or visibility shows again: the screen
// for top-level windows, the parent's client area for children.
void exposeArea(const Window& w, const RECT& rectInParent) {
    if (lyra::isTopLevel(w)) {
        const POINT o = lyra::windowScreenOrigin(w);
        lyra::Desktop::instance().markDirty(lyra::offsetBy(rectInParent, o.x - w.rect.left, o.y - w.rect.top));
        return;
    }
    if (Window* p = lyra::parentOf(w))
        lyra::invalidate(*p, &rectInParent, true, true);
}

void invalidateAll(Window& w) {
    w.frameNeeded = true;
    lyra::invalidate(w, nullptr, true, true);
}

void placeInZOrder(Window& w, HWND insertAfter) {
    Window* p = lyra::parentOf(w);
    if (!p)
        return;
    auto& list = p->children;
    std::erase(list, w.handle);
    auto topmostEnd = [&] {
        auto it = list.begin();
        while (it != list.end()) {
            Window* s = findWindow(*it);
            if (!s || !(s->exStyle & WS_EX_TOPMOST))
                break;
            ++it;
        }
        return it;
    };
    if (insertAfter == HWND_TOPMOST) {
        w.exStyle |= WS_EX_TOPMOST;
        list.insert(list.begin(), w.handle);
    } else if (insertAfter == HWND_TOP || insertAfter == HWND_NOTOPMOST) {
        if (insertAfter == HWND_NOTOPMOST)
            w.exStyle &= ~WS_EX_TOPMOST;
        list.insert((w.exStyle & WS_EX_TOPMOST) ? list.begin() : topmostEnd(), w.handle);
    } else if (insertAfter == HWND_BOTTOM) {
        list.push_back(w.handle);
    } else {
        auto it = std::find(list.begin(), list.end(), insertAfter);
        list.insert(it == list.end() ? list.end() : it + 1, w.handle);
    }
}

void sendDestroy(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    w->destroying = true;
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    w = findWindow(hwnd);
    if (!w)
        return;
    const std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        sendDestroy(c);
}

void sendNcDestroy(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w)
        return;
    const std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        sendNcDestroy(c);
    auto& input = lyra::inputState();
    if (input.focus == hwnd)
        input.focus = nullptr;
    if (input.capture == hwnd)
        input.capture = nullptr;
    if (input.active == hwnd)
        input.active = nullptr;
    lyra::destroyCaretOf(hwnd);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    if ((w = findWindow(hwnd))) {
        if (w->queue)
            w->queue->killTimersOf(hwnd);
        lyra::removeWindow(hwnd);
    }
}

bool isSelfOrChild(HWND parent, HWND hwnd) { return hwnd && (hwnd == parent || IsChild(parent, hwnd)); }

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
    w0.extra.assign(static_cast<std::size_t>((std::max(cls->windowExtra, 0) + 7) / 8), 0);
    if (child) {
        w0.parent = parent;
        w0.id = reinterpret_cast<UINT_PTR>(menu);
    } else {
        w0.parent = lyra::desktopWindow();
        w0.owner = parentWindow ? lyra::topLevelOf(parentWindow)->handle : nullptr;
        w0.menu = menu;
    }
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

    Window& w = lyra::addWindow(std::move(owned));
    const HWND hwnd = w.handle;
    if (Window* p = lyra::parentOf(w)) {
        if (child)
            p->children.push_back(hwnd); // children keep their creation order
        else
            placeInZOrder(w, (exStyle & WS_EX_TOPMOST) ? HWND_TOPMOST : HWND_TOP);
    }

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
    if (!child) {
        MINMAXINFO mmi{};
        mmi.ptMaxSize = POINT{lyra::Desktop::instance().width(), lyra::Desktop::instance().height()};
        mmi.ptMaxTrackSize = mmi.ptMaxSize;
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    }
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        sendNcDestroy(hwnd);
        return nullptr;
    }
    Window* wp = findWindow(hwnd);
    if (!wp)
        return nullptr;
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
    SendMessage(hwnd, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(wp->rect.left + wp->client.left),
                           static_cast<WORD>(wp->rect.top + wp->client.top)));
    if ((style & WS_VISIBLE) && findWindow(hwnd)) {
        const bool activate = !child && !(exStyle & WS_EX_NOACTIVATE);
        ShowWindow(hwnd, activate ? SW_SHOW : SW_SHOWNA);
    }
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
    if (w->visible()) {
        w->style &= ~WS_VISIBLE;
        exposeArea(*w, w->rect);
    }
    auto& input = lyra::inputState();
    if (isSelfOrChild(hwnd, input.capture))
        ReleaseCapture();
    if (isSelfOrChild(hwnd, input.focus))
        SetFocus(child ? parent : nullptr);
    if (input.active == hwnd)
        lyra::activateNext(hwnd);
    sendDestroy(hwnd);
    sendNcDestroy(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return findWindow(hwnd) != nullptr; }

// ---- the tree ----------------------------------------------------------------------

HWND GetDesktopWindow() { return lyra::desktopWindow(); }

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = checked(hwnd);
    if (!w)
        return nullptr;
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER)
        return w->owner;
    Window* p = lyra::parentOf(*w);
    if (!p)
        return nullptr;
    const auto& list = p->children;
    auto it = std::find(list.begin(), list.end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST:
        return list.front();
    case GW_HWNDLAST:
        return list.back();
    case GW_HWNDNEXT:
        return (it == list.end() || it + 1 == list.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == list.begin() || it == list.end()) ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) { return GetWindow(hwnd ? hwnd : lyra::desktopWindow(), GW_CHILD); }
HWND GetNextWindow(HWND hwnd, UINT relation) { return GetWindow(hwnd, relation); }

HWND GetParent(HWND hwnd) {
    Window* w = checked(hwnd);
    if (!w)
        return nullptr;
    if (w->isChild())
        return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND hwnd, HWND newParent) {
    Window* w = checked(hwnd);
    Window* p = newParent ? checked(newParent) : &lyra::desktop();
    if (!w || !p || hwnd == newParent || IsChild(hwnd, newParent))
        return nullptr;
    const HWND old = w->parent;
    if (w->visible())
        exposeArea(*w, w->rect);
    if (Window* op = lyra::parentOf(*w))
        std::erase(op->children, hwnd);
    w->parent = p->handle;
    if (p->handle == lyra::desktopWindow()) {
        if (!w->surface)
            w->surface = std::make_unique<lyra::Surface>(w->width(), w->height());
        p->children.insert(p->children.begin(), hwnd);
    } else {
        w->surface.reset();
        p->children.insert(p->children.begin(), hwnd);
    }
    invalidateAll(*w);
    return old == lyra::desktopWindow() ? lyra::desktopWindow() : old;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = findWindow(hwnd);
    while (w && w->isChild()) {
        if (w->parent == parent)
            return TRUE;
        w = lyra::parentOf(*w);
    }
    return FALSE;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = checked(hwnd);
    if (!w || hwnd == lyra::desktopWindow())
        return nullptr;
    switch (flags) {
    case GA_PARENT:
        return w->parent;
    case GA_ROOT:
        return lyra::topLevelOf(w)->handle;
    case GA_ROOTOWNER: {
        HWND root = lyra::topLevelOf(w)->handle;
        for (HWND o = GetParent(root); o; o = GetParent(root))
            root = o;
        return root;
    }
    default:
        return nullptr;
    }
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
    Window* w = parent ? checked(parent) : &lyra::desktop();
    if (!w || !proc)
        return FALSE;
    const std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        if (!IsWindow(c))
            continue;
        if (!proc(c, lParam))
            return FALSE;
        if (!EnumChildWindows(c, proc, lParam))
            return FALSE;
    }
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* w = checked(dialog);
    if (!w)
        return nullptr;
    for (HWND c : w->children)
        if (Window* cw = findWindow(c); cw && cw->id == static_cast<UINT_PTR>(static_cast<UINT>(id)))
            return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = checked(hwnd);
    return w && w->isChild() ? static_cast<int>(w->id) : 0;
}

HWND FindWindow(LPCSTR className, LPCSTR windowName) {
    for (HWND t : lyra::desktop().children) {
        Window* w = findWindow(t);
        if (!w)
            continue;
        if (className && !IS_INTRESOURCE(className) && strcasecmp(w->cls->name.c_str(), className) != 0)
            continue;
        if (windowName && w->text != windowName)
            continue;
        return t;
    }
    return nullptr;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
    Window* w = checked(hwnd);
    if (processId)
        *processId = w ? 1 : 0;
    return w ? w->threadId : 0;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
    Window* w = checked(hwnd);
    return w && w->cls ? copyText(w->cls->name, buffer, size) : 0;
}

// ---- window data ---------------------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    Window* w = checked(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->isChild() ? w->parent : w->owner);
    case GWLP_ID:
        return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWLP_USERDATA:
        return w->userData;
    default:
        if (index >= 0 && index % 8 == 0 && static_cast<std::size_t>(index / 8) < w->extra.size())
            return w->extra[static_cast<std::size_t>(index / 8)];
        SetLastError(1413); // ERROR_INVALID_INDEX
        return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = checked(hwnd);
    if (!w)
        return 0;
    const LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_HWNDPARENT:
        if (!w->isChild())
            w->owner = reinterpret_cast<HWND>(value);
        break;
    case GWLP_ID:
        w->id = static_cast<UINT_PTR>(value);
        break;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        struct STYLESTRUCT {
            DWORD styleOld;
            DWORD styleNew;
        } ss{static_cast<DWORD>(old), static_cast<DWORD>(value)};
        const WPARAM which = static_cast<WPARAM>(index);
        SendMessage(hwnd, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&ss));
        if (!(w = findWindow(hwnd)))
            return old;
        DWORD& field = index == GWL_STYLE ? w->style : w->exStyle;
        // Visibility changes only through ShowWindow.
        field = index == GWL_STYLE ? ((ss.styleNew & ~WS_VISIBLE) | (w->style & WS_VISIBLE)) : ss.styleNew;
        SendMessage(hwnd, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&ss));
        break;
    }
    case GWLP_USERDATA:
        w->userData = value;
        break;
    default:
        if (index >= 0 && index % 8 == 0 && static_cast<std::size_t>(index / 8) < w->extra.size())
            w->extra[static_cast<std::size_t>(index / 8)] = value;
        break;
    }
    return old;
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
    Window* w = checked(hwnd);
    if (!w || !w->cls)
        return 0;
    switch (index) {
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(w->cls->background);
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(w->cls->cursor);
    case GCL_STYLE:
        return w->cls->style;
    default:
        return 0;
    }
}

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
    Window* w = checked(hwnd);
    if (!w || !name)
        return FALSE;
    for (auto& [k, v] : w->props)
        if (k == name) {
            v = data;
            return TRUE;
        }
    w->props.emplace_back(name, data);
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
    Window* w = findWindow(hwnd);
    if (!w || !name)
        return nullptr;
    for (auto& [k, v] : w->props)
        if (k == name)
            return v;
    return nullptr;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
    Window* w = findWindow(hwnd);
    if (!w || !name)
        return nullptr;
    for (auto it = w->props.begin(); it != w->props.end(); ++it)
        if (it->first == name) {
            HANDLE v = it->second;
            w->props.erase(it);
            return v;
        }
    return nullptr;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!checked(hwnd))
        return FALSE;
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    if (!checked(hwnd) || !buffer || size <= 0)
        return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    if (!checked(hwnd))
        return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) { return SetWindowText(GetDlgItem(dialog, id), text); }

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        if (buffer && size > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowText(item, buffer, size));
}

int lyra::copyWindowText(const std::string& text, LPSTR buffer, int size) { return copyText(text, buffer, size); }

// ---- geometry -------------------------------------------------------------------------

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = checked(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = screenRectOf(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = checked(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = w->clientArea();
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = checked(hwnd);
    if (!w || !point)
        return FALSE;
    const POINT o = lyra::clientScreenOrigin(*w);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* w = checked(hwnd);
    if (!w || !point)
        return FALSE;
    const POINT o = lyra::clientScreenOrigin(*w);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{}, b{};
    if (from) {
        Window* w = checked(from);
        if (!w)
            return 0;
        a = lyra::clientScreenOrigin(*w);
    }
    if (to) {
        Window* w = checked(to);
        if (!w)
            return 0;
        b = lyra::clientScreenOrigin(*w);
    }
    const int dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    Window* w = checked(hwnd);
    if (!w || hwnd == lyra::desktopWindow())
        return FALSE;
    WINDOWPOS pos{hwnd, insertAfter, x, y, std::max(width, 0), std::max(height, 0), flags};
    if (flags & SWP_NOMOVE) {
        pos.x = w->rect.left;
        pos.y = w->rect.top;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = w->width();
        pos.cy = w->height();
    }
    if (!(flags & SWP_NOSENDCHANGING)) {
        SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
        if (!(w = findWindow(hwnd)))
            return FALSE;
    }
    const RECT oldRect = w->rect;
    const RECT newRect{pos.x, pos.y, pos.x + std::max(pos.cx, 0), pos.y + std::max(pos.cy, 0)};
    const bool moved = newRect.left != oldRect.left || newRect.top != oldRect.top;
    const bool sized = (newRect.right - newRect.left) != w->width() || (newRect.bottom - newRect.top) != w->height();
    const bool wasVisible = w->visible();

    if (wasVisible && (moved || sized || (flags & SWP_HIDEWINDOW)))
        exposeArea(*w, oldRect);
    w->rect = newRect;
    if (!(flags & SWP_NOZORDER))
        placeInZOrder(*w, insertAfter);
    if (flags & SWP_SHOWWINDOW)
        w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW)
        w->style &= ~WS_VISIBLE;
    if (sized || (flags & SWP_FRAMECHANGED)) {
        lyra::recomputeClient(*w);
        if (!(w = findWindow(hwnd)))
            return FALSE;
        if (w->surface)
            w->surface->resize(w->width(), w->height(), lyra::toPixel(GetSysColor(COLOR_3DFACE)));
    }
    if (w->visible() && (moved || sized || !(flags & SWP_NOZORDER) || (flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED)))) {
        if (!(flags & SWP_NOREDRAW) || sized || (flags & SWP_SHOWWINDOW))
            invalidateAll(*w);
        exposeArea(*w, w->rect);
    }
    if (!wasVisible && w->visible())
        invalidateAll(*w);

    pos.x = w->rect.left;
    pos.y = w->rect.top;
    pos.cx = w->width();
    pos.cy = w->height();
    pos.flags = flags | (moved ? 0u : SWP_NOMOVE) | (sized ? 0u : SWP_NOSIZE);
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    if (!(flags & SWP_NOACTIVATE) && (w = findWindow(hwnd)) && lyra::isTopLevel(*w) && w->visible() &&
        !(w->exStyle & WS_EX_NOACTIVATE))
        lyra::activateWindow(hwnd, WA_ACTIVE);
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (!rect)
        return FALSE;
    // The same insets DefWindowProc's WM_NCCALCSIZE takes off.
    const RECT in = lyra::nonClientInsets(style, exStyle, menu != FALSE);
    rect->left -= in.left;
    rect->top -= in.top;
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}

// ---- showing and enabling ---------------------------------------------------------------

BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = checked(hwnd);
    if (!w)
        return FALSE;
    const BOOL wasVisible = w->visible() ? TRUE : FALSE;
    const bool topLevel = lyra::isTopLevel(*w);
    bool show = true;
    bool activate = false;
    switch (command) {
    case SW_HIDE:
        show = false;
        break;
    case SW_SHOWNORMAL:
    case SW_SHOW:
    case SW_SHOWDEFAULT:
    case SW_RESTORE:
    case SW_SHOWMAXIMIZED:
    case SW_SHOWMINIMIZED:
        activate = true;
        break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        break;
    default:
        return wasVisible;
    }
    if (w->exStyle & WS_EX_NOACTIVATE)
        activate = false;
    if (!show) {
        if (!wasVisible)
            return FALSE;
        SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (IsWindow(hwnd) && isSelfOrChild(hwnd, lyra::inputState().focus) && !topLevel)
            SetFocus(GetParent(hwnd));
        if (IsWindow(hwnd) && lyra::inputState().active == hwnd)
            lyra::activateNext(hwnd);
        return TRUE;
    }
    const bool minimize = command == SW_SHOWMINIMIZED || command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE;
    const bool maximize = command == SW_SHOWMAXIMIZED;
    if (minimize)
        w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    else if (maximize)
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    else if (command == SW_RESTORE || command == SW_SHOWNORMAL)
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (!wasVisible)
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    UINT flags = SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE;
    if (maximize && topLevel) {
        RECT work{};
        SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
        SetWindowPos(hwnd, nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top, flags);
    } else {
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_NOMOVE | SWP_NOSIZE);
    }
    if (minimize && IsWindow(hwnd))
        SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
    if (activate && topLevel && IsWindow(hwnd)) {
        BringWindowToTop(hwnd);
        lyra::activateWindow(hwnd, WA_ACTIVE);
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && lyra::isReallyVisible(*w) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && (w->style & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && (w->style & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = checked(hwnd);
    if (!w)
        return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    if ((enable != FALSE) == !wasDisabled)
        return wasDisabled;
    if (enable) {
        w->style &= ~WS_DISABLED;
    } else {
        w->style |= WS_DISABLED;
        if (isSelfOrChild(hwnd, lyra::inputState().focus))
            SetFocus(nullptr);
        if (isSelfOrChild(hwnd, lyra::inputState().capture))
            ReleaseCapture();
    }
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = findWindow(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// ---- hit testing --------------------------------------------------------------------------

namespace {

bool answersTransparent(Window& w, POINT screen) {
    if (w.threadId != GetCurrentThreadId())
        return false;
    return SendMessage(w.handle, WM_NCHITTEST, 0,
                       MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y))) == HTTRANSPARENT;
}

// The deepest visible child at a point in the window's client coordinates.
HWND deepestChild(Window& w, POINT screen) {
    const POINT co = lyra::clientScreenOrigin(w);
    const POINT p{screen.x - co.x, screen.y - co.y};
    if (!PtInRect(&w.client, POINT{p.x + w.client.left, p.y + w.client.top}))
        return w.handle;
    for (HWND h : w.children) {
        Window* c = findWindow(h);
        if (!c || !c->visible() || !PtInRect(&c->rect, p))
            continue;
        if (c->style & WS_DISABLED)
            return w.handle; // a disabled child leaves the point to its parent
        if (answersTransparent(*c, screen))
            continue;
        return deepestChild(*c, screen);
    }
    return w.handle;
}

} // namespace

HWND WindowFromPoint(POINT point) {
    const std::vector<HWND> tops = lyra::desktop().children;
    for (HWND t : tops) {
        Window* w = findWindow(t);
        if (!w || !w->visible() || (w->style & WS_MINIMIZE))
            continue;
        const RECT r = screenRectOf(*w);
        if (!PtInRect(&r, point))
            continue;
        return deepestChild(*w, point);
    }
    return lyra::desktopWindow();
}

HWND ChildWindowFromPointEx(HWND parent, POINT p, UINT flags) {
    Window* w = checked(parent);
    if (!w)
        return nullptr;
    const RECT ca = w->clientArea();
    if (!PtInRect(&ca, p))
        return nullptr;
    for (HWND h : w->children) {
        Window* c = findWindow(h);
        if (!c || !PtInRect(&c->rect, p))
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !c->visible())
            continue;
        if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED))
            continue;
        return h;
    }
    return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT p) { return ChildWindowFromPointEx(parent, p, CWP_ALL); }

// ---- painting --------------------------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase) {
    if (!hwnd) {
        for (HWND t : lyra::desktop().children)
            if (Window* w = findWindow(t))
                invalidateAll(*w);
        return TRUE;
    }
    Window* w = checked(hwnd);
    if (!w)
        return FALSE;
    lyra::invalidate(*w, rect, erase != FALSE, false);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, LPCRECT rect) {
    Window* w = checked(hwnd);
    if (!w)
        return FALSE;
    lyra::validate(*w, rect);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL) {
    Window* w = checked(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        *rect = w->update.bounds();
    return w->update.empty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    Window* w = checked(hwnd);
    if (!w)
        return FALSE;
    if ((!w->update.empty() || w->frameNeeded || w->internalPaint) && lyra::isReallyVisible(*w))
        SendMessage(hwnd, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN, UINT flags) {
    Window* w = checked(hwnd ? hwnd : lyra::desktopWindow());
    if (!w)
        return FALSE;
    const bool children = (flags & RDW_ALLCHILDREN) != 0;
    if (flags & RDW_INVALIDATE) {
        lyra::invalidate(*w, rect, (flags & RDW_ERASE) != 0, children);
        if (flags & RDW_FRAME)
            w->frameNeeded = true;
    }
    if (flags & RDW_INTERNALPAINT)
        w->internalPaint = true;
    if (flags & RDW_NOINTERNALPAINT)
        w->internalPaint = false;
    if (flags & RDW_VALIDATE)
        lyra::validate(*w, rect);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
        const HWND h = w->handle;
        UpdateWindow(h);
        if (children && IsWindow(h)) {
            lyra::forEachWindow([&](Window& c) {
                if (IsChild(h, c.handle))
                    UpdateWindow(c.handle);
            });
        }
    }
    return TRUE;
}
