// The window functions' shared parts over the window table of Window.h.

#include "platform/win32/window/WindowApi.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/display/Desktop.h"

using lyra::findWindow;
using lyra::Window;

namespace {

// The size includes the terminator. For "abc" plus a two-byte character and size 5, n starts at 4,
// finds a continuation byte there and steps back to 3, so "abc" is copied. A null buffer or a size
// below 1 writes nothing.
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

} // namespace

namespace lyra::windowapi {

Window* checked(HWND hwnd) {
    Window* w = findWindow(hwnd);
    if (!w)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

RECT screenRectOf(const Window& w) {
    const POINT o = lyra::windowScreenOrigin(w);
    return RECT{o.x, o.y, o.x + w.width(), o.y + w.height()};
}

// The rectangle is passed separately from w.rect, so it can also be a place the window has left.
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
    // invalidate covers the client area only; this flag gets the frame painted, even if the client
    // area is empty.
    w.frameNeeded = true;
    lyra::invalidate(w, nullptr, true, true);
}

void placeInZOrder(Window& w, HWND insertAfter) {
    Window* p = lyra::parentOf(w);
    if (!p)
        return;
    auto& list = p->children;
    // Taken out first, so the window cannot be listed twice and the positions found below stay
    // valid. A new window is not in the list yet, which does no harm.
    std::erase(list, w.handle);
    // The place just after the leading run of topmost windows.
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
        // For a list of T1, T2 (topmost) and A, an ordinary window goes between T2 and A, a
        // topmost one before T1. HWND_NOTOPMOST clears the flag first and so takes the ordinary
        // place.
        list.insert((w.exStyle & WS_EX_TOPMOST) ? list.begin() : topmostEnd(), w.handle);
    } else if (insertAfter == HWND_BOTTOM) {
        list.push_back(w.handle);
    } else {
        auto it = std::find(list.begin(), list.end(), insertAfter);
        // An insertAfter that is not a sibling puts the window at the bottom.
        list.insert(it == list.end() ? list.end() : it + 1, w.handle);
    }
}

// A null hwnd answers false, so callers can pass an empty focus or capture.
bool isSelfOrChild(HWND parent, HWND hwnd) { return hwnd && (hwnd == parent || IsChild(parent, hwnd)); }

} // namespace lyra::windowapi

int lyra::copyWindowText(const std::string& text, LPSTR buffer, int size) { return copyText(text, buffer, size); }
