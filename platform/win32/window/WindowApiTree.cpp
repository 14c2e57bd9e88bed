// The window tree: parents, owners, siblings and lookups by id, class or name.

#include <algorithm>
#include <strings.h>

#include "platform/win32/WinUser.h"
#include "platform/win32/window/WindowApi.h"

using lyra::findWindow;
using lyra::Window;
using namespace lyra::windowapi;

// ---- the tree ----------------------------------------------------------------------

HWND GetDesktopWindow() { return lyra::desktopWindow(); }

HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = checked(hwnd);
    if (!w)
        return nullptr;
    // The child list runs from top to bottom of the z-order, so its front is the topmost child.
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER)
        return w->owner;
    Window* p = lyra::parentOf(*w);
    if (!p)
        return nullptr;
    const auto& list = p->children;
    // Siblings are found by position in the parent's list. With children A, B, C the next of B is
    // C and the previous is A, while the next of C and the previous of A are null.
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
    // A child answers with its parent and a popup with its owner; any other window gets null even
    // if it has an owner.
    if (w->isChild())
        return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

HWND SetParent(HWND hwnd, HWND newParent) {
    Window* w = checked(hwnd);
    Window* p = newParent ? checked(newParent) : &lyra::desktop();
    // Moving a window under itself or one of its own descendants would close the parent chain into
    // a loop, and walks such as IsChild would not end.
    if (!w || !p || hwnd == newParent || IsChild(hwnd, newParent))
        return nullptr;
    const HWND old = w->parent;
    // The old area is exposed while the window is still linked to its old parent.
    if (w->visible())
        exposeArea(*w, w->rect);
    if (Window* op = lyra::parentOf(*w))
        std::erase(op->children, hwnd);
    w->parent = p->handle;
    // A window directly under the desktop draws on a surface of its own, created here if needed,
    // and any other gives its surface up. Either way it enters at the front, on top of its new
    // siblings.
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
    // The climb stops at the first window that is not a child, so an owned popup does not count as
    // a descendant of its owner.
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
        // Climbs through owners until none is left: for a popup owned by a popup owned by the main
        // window, the result is the main window.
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
    // The callback may create, destroy or restack windows, which would upset iteration over the
    // live list, so a copy is walked.
    const std::vector<HWND> kids = w->children;
    for (HWND c : kids) {
        if (!IsWindow(c))
            continue;
        // Each window is reported before its descendants, and one FALSE from the callback ends the
        // whole enumeration through every level of recursion.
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
    // Searches direct children only. Going through UINT keeps a negative id from being
    // sign-extended, so -1 is compared as 0xFFFFFFFF.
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
    // The topmost match wins. A null argument matches anything; class names are compared without
    // regard to case, window text exactly.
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
    // Every live window reports the same process id, 1, and a bad handle reports 0.
    if (processId)
        *processId = w ? 1 : 0;
    return w ? w->threadId : 0;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
    Window* w = checked(hwnd);
    return w && w->cls ? lyra::copyWindowText(w->cls->name, buffer, size) : 0;
}
