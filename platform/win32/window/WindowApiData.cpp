// A window's data: its longs, class longs, properties and text.

#include "platform/win32/WinUser.h"
#include "platform/win32/window/WindowApi.h"

using lyra::findWindow;
using lyra::Window;
using namespace lyra::windowapi;

// ---- window data ---------------------------------------------------------------------

LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    // Zero can be a stored value as well as a failure; the last error tells a bad handle or index
    // apart.
    Window* w = checked(hwnd);
    if (!w)
        return 0;
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        // A top-level window answers its owner, not the desktop that its parent field holds.
        return reinterpret_cast<LONG_PTR>(w->isChild() ? w->parent : w->owner);
    case GWLP_ID:
        return static_cast<LONG_PTR>(w->id);
    case GWL_STYLE:
        // Passing through LONG extends the sign, so a style with WS_POPUP (0x80000000) comes back
        // negative.
        return static_cast<LONG_PTR>(static_cast<LONG>(w->style));
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(static_cast<LONG>(w->exStyle));
    case GWLP_USERDATA:
        return w->userData;
    default:
        // The index is a byte offset into the extra slots: 8 means slot 1, while 4 is refused.
        if (index >= 0 && index % 8 == 0 && static_cast<std::size_t>(index / 8) < w->extra.size())
            return w->extra[static_cast<std::size_t>(index / 8)];
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    Window* w = checked(hwnd);
    if (!w)
        return 0;
    // Also does the error reporting: for a bad index the getter sets ERROR_INVALID_INDEX, and the
    // default case below then stores nothing.
    const LONG_PTR old = GetWindowLongPtr(hwnd, index);
    switch (index) {
    case GWLP_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_HWNDPARENT:
        // A child's parent is not changed here; the write is ignored.
        if (!w->isChild())
            w->owner = reinterpret_cast<HWND>(value);
        break;
    case GWLP_ID:
        w->id = static_cast<UINT_PTR>(value);
        break;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        // The handler of WM_STYLECHANGING may edit styleNew, so the stored style comes from ss and
        // not from value.
        STYLESTRUCT ss{static_cast<DWORD>(old), static_cast<DWORD>(value)};
        const WPARAM which = static_cast<WPARAM>(index);
        SendMessage(hwnd, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&ss));
        if (!(w = findWindow(hwnd)))
            return old;
        // Bound only after the second lookup, as the handler may have destroyed the window.
        // Storing the style neither recomputes the client rectangle nor repaints; a caller that
        // changes the frame must see to that.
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

// An unknown index answers 0 and, unlike GetWindowLongPtr, sets no error.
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

// Names are compared by content and case. An existing entry is overwritten, which keeps one entry
// per name. The window does not own the data: neither overwriting nor destroying the window frees
// it.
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
    // Uses findWindow instead of checked, so a bad handle sets no error. A null result can also be
    // a stored null.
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
            // Saved before the erase, which destroys the entry. Releasing the data is up to the
            // caller.
            HANDLE v = it->second;
            w->props.erase(it);
            return v;
        }
    return nullptr;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!checked(hwnd))
        return FALSE;
    // The text goes through the window procedure, so a control can handle it its own way. Null is
    // sent as an empty string, and handlers get a valid pointer.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != 0;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    // Checked before the cast to WPARAM, where a negative size would become a huge one.
    if (!checked(hwnd) || !buffer || size <= 0)
        return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    if (!checked(hwnd))
        return 0;
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// A missing item gives a null handle, which SetWindowText rejects with FALSE.
BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) { return SetWindowText(GetDlgItem(dialog, id), text); }

UINT GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
    HWND item = GetDlgItem(dialog, id);
    if (!item) {
        // GetWindowText would leave the buffer untouched for a missing item; this way the caller
        // still gets a terminated string.
        if (buffer && size > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowText(item, buffer, size));
}
