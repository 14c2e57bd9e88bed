#pragma once
// One window of the virtual desktop, and the table of all windows. Window
// fields are read and written only on the window's own thread; the table
// itself is locked so that PostMessage from other threads can find a
// window's queue.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/WinUser.h"
#include "platform/win32/controls/scrollbar/ScrollBar.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/gdi/Surface.h"
#include "platform/win32/window/WindowClass.h"

namespace lyra {

class MessageQueue;

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<const WindowClass> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr; // the desktop for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children; // z-order: the first is on top
    RECT rect{};                // window rectangle in the parent's client coordinates
    RECT client{};              // client rectangle relative to the window's top-left
    std::string text;
    UINT_PTR id = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR userData = 0;
    std::vector<LONG_PTR> extra;
    std::vector<std::pair<std::string, HANDLE>> props;
    DWORD threadId = 0;
    std::shared_ptr<MessageQueue> queue;
    HMENU menu = nullptr;
    // The bars WS_HSCROLL and WS_VSCROLL show in the non-client area.
    ScrollBarState hScroll;
    ScrollBarState vScroll;

    // What needs painting, in client coordinates.
    Region update;
    bool eraseNeeded = false;
    bool frameNeeded = false;
    bool internalPaint = false;

    bool destroying = false;
    // Top-level windows draw into a surface of their own, which the desktop
    // composes; children draw into their top-level window's surface.
    std::unique_ptr<Surface> surface;

    bool isChild() const { return (style & WS_CHILD) != 0; }
    bool visible() const { return (style & WS_VISIBLE) != 0; }
    int width() const { return rect.right - rect.left; }
    int height() const { return rect.bottom - rect.top; }
    RECT clientArea() const { return RECT{0, 0, client.right - client.left, client.bottom - client.top}; }
};

// The window of a handle; null for a destroyed or unknown one.
Window* findWindow(HWND hwnd);
HWND desktopWindow();
Window& desktop();
// The queue of the window's thread, from any thread; null for a bad handle.
std::shared_ptr<MessageQueue> queueOfWindow(HWND hwnd);

Window* parentOf(const Window& w);
Window* topLevelOf(Window* w);
bool isTopLevel(const Window& w);
// All windows in paint order: top-level windows bottom to top, each followed
// by its children, parents before children.
void forEachWindow(const std::function<void(Window&)>& visit);

// Positions.
POINT windowScreenOrigin(const Window& w);
POINT clientScreenOrigin(const Window& w);
// Where the window's top-left lies in its top-level window's surface.
POINT surfaceOrigin(const Window& w);
// What a DC of the window may draw into, in surface coordinates: its client
// (or whole) area within all its parents, less clipped children and siblings.
Region visibleRegion(const Window& w, bool wholeWindow);
// Whether the window and all its parents are visible.
bool isReallyVisible(const Window& w);

// Invalid areas (client coordinates; null rect: the whole client area).
void invalidate(Window& w, const RECT* rect, bool erase, bool withChildren);
void validate(Window& w, const RECT* rect);
// The first window of the thread (in paint order) that needs WM_PAINT.
Window* windowNeedingPaint(DWORD threadId, HWND filter);

// Window creation and removal, for WindowApi.cpp.
Window& addWindow(std::unique_ptr<Window> w);
void removeWindow(HWND hwnd);
void recomputeClient(Window& w);
// Copies text into a caller's buffer, truncated on a character boundary and
// terminated; answers the bytes copied.
int copyWindowText(const std::string& text, LPSTR buffer, int size);

} // namespace lyra
