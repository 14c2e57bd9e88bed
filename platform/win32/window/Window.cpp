/*
 * Owns the windows in one process-wide table and works out from it their parent chain, positions,
 * visible regions and pending paint. Windows refer to each other by handle, so each step between
 * them goes through findWindow, and a removed window simply turns up as null. g_mutex guards the
 * table, not the fields of the windows found in it. Painting starts with invalidate, which grows
 * the update region and wakes the queue; windowNeedingPaint then picks a window, visibleRegion
 * bounds what it may draw, and validate clears the region.
 */
#include "platform/win32/window/Window.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <mutex>

#include "platform/win32/message/MessageQueue.h"

namespace lyra {

namespace {

constexpr int kDefaultScreenWidth = 1280;
constexpr int kDefaultScreenHeight = 800;

std::mutex g_mutex;
// Built on first use, so it does not depend on the order of static initialization. Callers hold
// g_mutex.
std::map<HWND, std::unique_ptr<Window>>& table() {
    static std::map<HWND, std::unique_ptr<Window>> map;
    return map;
}
UINT_PTR g_nextHandle = 0x10010;

// Handles only count up: 0x10010 goes to the desktop, 0x10014 to the next window. A stale handle
// therefore does not come to mean a newer window. Call with g_mutex held.
HWND makeHandle() {
    const UINT_PTR h = g_nextHandle;
    g_nextHandle += 4;
    return reinterpret_cast<HWND>(h);
}

// Inserts the desktop directly rather than through addWindow, which would call desktop() again and
// lock g_mutex a second time. Its parent stays null, which ends walks up the parent chain.
Window* createDesktop() {
    auto w = std::make_unique<Window>();
    w->handle = makeHandle();
    w->style = WS_VISIBLE | WS_CLIPCHILDREN;
    w->rect = RECT{0, 0, kDefaultScreenWidth, kDefaultScreenHeight};
    w->client = w->rect;
    w->surface = std::make_unique<Surface>(kDefaultScreenWidth, kDefaultScreenHeight);
    w->surface->markDirty(w->surface->bounds());
    Window* raw = w.get();
    table()[raw->handle] = std::move(w);
    return raw;
}

} // namespace

// The first call locks g_mutex, which is not recursive, so that call must come without the lock
// held. This is why findWindow and addWindow call desktop() before they lock.
Window& desktop() {
    static Window* d = [] {
        std::lock_guard lock(g_mutex);
        return createDesktop();
    }();
    return *d;
}

HWND desktopWindow() { return desktop().handle; }

// The pointer is borrowed and the lock is gone on return. It dies with removeWindow, so callers
// look the handle up again after sending a message.
Window* findWindow(HWND hwnd) {
    if (!hwnd)
        return nullptr;
    desktop();
    std::lock_guard lock(g_mutex);
    auto it = table().find(hwnd);
    return it == table().end() ? nullptr : it->second.get();
}

// The shared pointer is copied under the lock, so the queue stays alive even if its window is
// removed right afterwards.
std::shared_ptr<MessageQueue> queueOfWindow(HWND hwnd) {
    std::lock_guard lock(g_mutex);
    auto it = table().find(hwnd);
    return it == table().end() ? nullptr : it->second->queue;
}

// Assigns the handle and takes ownership, but does not enter the window in its parent's child
// list; the creator does that.
Window& addWindow(std::unique_ptr<Window> w) {
    desktop();
    std::lock_guard lock(g_mutex);
    w->handle = makeHandle();
    Window* raw = w.get();
    table()[raw->handle] = std::move(w);
    return *raw;
}

void removeWindow(HWND hwnd) {
    // Declared outside the locked block so that the Window is destroyed after the mutex is
    // released and the parent's list is updated. findWindow below needs the mutex free too.
    std::unique_ptr<Window> gone;
    {
        std::lock_guard lock(g_mutex);
        auto it = table().find(hwnd);
        if (it == table().end())
            return;
        gone = std::move(it->second);
        table().erase(it);
    }
    if (Window* p = findWindow(gone->parent))
        std::erase(p->children, hwnd);
}

Window* parentOf(const Window& w) { return findWindow(w.parent); }

bool isTopLevel(const Window& w) { return w.parent == desktopWindow(); }

// The desktop answers itself; a parent chain that breaks off answers null.
Window* topLevelOf(Window* w) {
    while (w && !isTopLevel(*w)) {
        if (w->handle == desktopWindow())
            return w;
        w = parentOf(*w);
    }
    return w;
}

void forEachWindow(const std::function<void(Window&)>& visit) {
    std::function<void(Window&)> walk = [&](Window& w) {
        visit(w);
        // Copy: a visit may create or destroy windows.
        const std::vector<HWND> kids = w.children;
        // Child lists start with the topmost window, so walking them backwards visits the lowest
        // first: {A, B} gives B, then A. Each handle is looked up just before its visit, since an
        // earlier visit may have removed it.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (Window* c = findWindow(*it))
                walk(*c);
    };
    const std::vector<HWND> tops = desktop().children;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        if (Window* t = findWindow(*it))
            walk(*t);
}

POINT windowScreenOrigin(const Window& w) {
    POINT p{w.rect.left, w.rect.top};
    // A rect is relative to the parent's client area, so each ancestor adds its own position and
    // its client offset. A child at (10,10) in a top-level window at (100,100) whose client starts
    // at (4,24) lies at (114,134).
    for (const Window* a = parentOf(w); a && a->handle != desktopWindow(); a = parentOf(*a)) {
        p.x += a->rect.left + a->client.left;
        p.y += a->rect.top + a->client.top;
    }
    return p;
}

POINT clientScreenOrigin(const Window& w) {
    if (w.handle == desktopWindow())
        return POINT{0, 0};
    POINT p = windowScreenOrigin(w);
    return POINT{p.x + w.client.left, p.y + w.client.top};
}

POINT surfaceOrigin(const Window& w) {
    const Window* top = topLevelOf(const_cast<Window*>(&w));
    if (!top || top == &w || w.handle == desktopWindow())
        return POINT{0, 0};
    // Both are window corners, not client corners, so the top-level frame is part of the result:
    // (114,134) less (100,100) gives (14,34).
    const POINT a = windowScreenOrigin(w);
    const POINT b = windowScreenOrigin(*top);
    return POINT{a.x - b.x, a.y - b.y};
}

bool isReallyVisible(const Window& w) {
    for (const Window* a = &w; a && a->handle != desktopWindow(); a = parentOf(*a))
        if (!a->visible())
            return false;
    return true;
}

Region visibleRegion(const Window& w, bool wholeWindow) {
    if (w.handle == desktopWindow())
        return Region(w.rect);
    // All rectangles below are brought into surface coordinates before they are combined.
    const POINT origin = surfaceOrigin(w);
    RECT area = wholeWindow ? RECT{0, 0, w.width(), w.height()} : w.client;
    Region region(offsetBy(area, origin.x, origin.y));
    if (!isReallyVisible(w))
        return Region();

    // Children clip their parent when it asks for it.
    if (w.style & WS_CLIPCHILDREN) {
        const POINT co{origin.x + w.client.left, origin.y + w.client.top};
        for (HWND h : w.children)
            if (const Window* c = findWindow(h); c && c->visible())
                region.subtract(offsetBy(c->rect, co.x, co.y));
    }
    // Every parent's client area clips, and siblings above clip a window
    // that has WS_CLIPSIBLINGS.
    for (const Window* cur = &w; cur && !isTopLevel(*cur); cur = parentOf(*cur)) {
        // One level per turn: clip to the parent's client area, then cut out the siblings above.
        // Siblings listed after cur lie below it, so the inner loop stops there. Top-level windows
        // are not clipped by each other here, as each has its own surface.
        const Window* p = parentOf(*cur);
        if (!p)
            break;
        const POINT po = surfaceOrigin(*p);
        const POINT pco{po.x + p->client.left, po.y + p->client.top};
        region.intersect(offsetBy(p->clientArea(), pco.x, pco.y));
        if (cur->style & WS_CLIPSIBLINGS) {
            for (HWND h : p->children) {
                if (h == cur->handle)
                    break;
                if (const Window* s = findWindow(h); s && s->visible())
                    region.subtract(offsetBy(s->rect, pco.x, pco.y));
            }
        }
    }
    if (const Window* top = topLevelOf(const_cast<Window*>(&w)); top && top->surface)
        region.intersect(top->surface->bounds());
    return region;
}

void invalidate(Window& w, const RECT* rect, bool erase, bool withChildren) {
    const RECT all = w.clientArea();
    const RECT r = rect ? intersection(*rect, all) : all;
    if (isEmpty(r))
        return;
    w.update.unite(r);
    if (erase)
        w.eraseNeeded = true;
    // The update region posts no message by itself, so the queue is woken.
    if (w.queue)
        w.queue->wake();
    // Children stay untouched only if the parent clips them; otherwise they are invalidated even
    // when withChildren is false.
    if (!withChildren && (w.style & WS_CLIPCHILDREN))
        return;
    // A parent that paints over its children makes them paint again.
    for (HWND h : w.children) {
        Window* c = findWindow(h);
        if (!c || !c->visible())
            continue;
        RECT inChild = intersection(r, c->rect);
        if (isEmpty(inChild))
            continue;
        // Set before the recursive call, because an area that touches only the child's border is
        // clipped to nothing there.
        c->frameNeeded = true;
        // From the parent's client coordinates to the child's: with the child at x 50 and its
        // client offset 2, x 60 becomes 8.
        inChild = offsetBy(inChild, -c->rect.left - c->client.left, -c->rect.top - c->client.top);
        invalidate(*c, &inChild, erase, withChildren);
    }
}

void validate(Window& w, const RECT* rect) {
    if (!rect) {
        w.update = Region();
        w.eraseNeeded = false;
        return;
    }
    // A partial validation leaves eraseNeeded set, since the rest may still need erasing.
    w.update.subtract(*rect);
}

Window* windowNeedingPaint(DWORD threadId, HWND filter) {
    Window* found = nullptr;
    forEachWindow([&](Window& w) {
        // forEachWindow cannot stop early, so later visits return at once and the first match
        // stands.
        if (found || w.threadId != threadId || w.destroying)
            return;
        if (w.update.empty() && !w.frameNeeded && !w.internalPaint)
            return;
        if (!isReallyVisible(w)) {
            // Hidden windows keep their invalid area for when they show.
            return;
        }
        if (filter && w.handle != filter && !IsChild(filter, w.handle))
            return;
        found = &w;
    });
    return found;
}

void recomputeClient(Window& w) {
    // Starts at (0,0) instead of the window's position, so that the result is already relative to
    // the window's top-left, as Window::client requires.
    RECT r{0, 0, w.width(), w.height()};
    RECT screen = r;
    SendMessage(w.handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&screen));
    Window* again = findWindow(w.handle);
    if (!again)
        return;
    // A frame larger than the window would turn the client rectangle inside out; it becomes empty
    // instead.
    screen.right = std::max(screen.right, screen.left);
    screen.bottom = std::max(screen.bottom, screen.top);
    again->client = screen;
}

} // namespace lyra
