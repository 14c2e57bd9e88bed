/*
 * Builds the screen image from the desktop background, the top-level windows' surfaces and an
 * overlay, and hands it to a display. Changes gather as dirty rectangles, and compose redraws just
 * their union and then clears them. paintPendingWindows brings the calling thread's windows up to
 * date first where a current picture is needed.
 */
#include "platform/win32/display/Desktop.h"

#include "platform/win32/WinSystem.h"
#include "platform/win32/display/Display.h"
#include "platform/win32/display/PngFile.h"
#include "platform/win32/window/Window.h"

namespace lyra {

namespace {

// Bounds the loop in case painting one window keeps invalidating another.
constexpr int kMaxPaintsPerCall = 10000;

void fillBackground(Surface& s) { s.fill(s.bounds(), toPixel(GetSysColor(COLOR_BACKGROUND))); }

} // namespace

Desktop& Desktop::instance() {
    static Desktop d;
    return d;
}

Desktop::Desktop() {
    Window& d = desktop();
    screen_ = Surface(d.width(), d.height());
    overlay_ = std::make_shared<Surface>(d.width(), d.height(), 0);
    fillBackground(*d.surface);
    dirty_ = screen_.bounds();
}

Desktop::~Desktop() = default;

int Desktop::width() const { return screen_.width(); }
int Desktop::height() const { return screen_.height(); }

// The desktop surface, screen and overlay must keep one size, since compose walks their rows with
// the same coordinates.
void Desktop::setSize(int width, int height) {
    Window& d = desktop();
    d.rect = RECT{0, 0, width, height};
    d.client = d.rect;
    d.surface->resize(width, height);
    fillBackground(*d.surface);
    screen_.resize(width, height);
    overlay_->resize(width, height, 0);
    dirty_ = screen_.bounds();
}

void Desktop::markDirty(const RECT& r) { dirty_ = unionOf(dirty_, intersection(r, screen_.bounds())); }

RECT Desktop::compose() {
    Window& d = desktop();
    RECT dirty = unionOf(unionOf(dirty_, d.surface->dirty()), overlay_->dirty());
    d.surface->clearDirty();
    overlay_->clearDirty();
    std::vector<Window*> shown;
    // The children are walked in reverse so that shown runs from bottom to top and upper windows
    // are copied last.
    for (auto it = d.children.rbegin(); it != d.children.rend(); ++it) {
        Window* w = findWindow(*it);
        if (!w || !w->surface)
            continue;
        const POINT o = windowScreenOrigin(*w);
        if (w->visible() && !(w->style & WS_MINIMIZE)) {
            // A surface records its changes in its own coordinates, so they are moved to the
            // window's place on the screen.
            dirty = unionOf(dirty, offsetBy(w->surface->dirty(), o.x, o.y));
            shown.push_back(w);
        }
        w->surface->clearDirty();
    }
    // Clipping keeps the row copies below inside the buffers.
    dirty = intersection(dirty, screen_.bounds());
    dirty_ = RECT{};
    if (isEmpty(dirty))
        return RECT{};
    // Bottom to top: the background, then each window's surface.
    for (int y = dirty.top; y < dirty.bottom; ++y)
        std::copy(d.surface->row(y) + dirty.left, d.surface->row(y) + dirty.right, screen_.row(y) + dirty.left);
    for (Window* w : shown) {
        const POINT o = windowScreenOrigin(*w);
        const RECT on = intersection(dirty, RECT{o.x, o.y, o.x + w->surface->width(), o.y + w->surface->height()});
        for (int y = on.top; y < on.bottom; ++y) {
            // For a window at x = 100 and a dirty area starting at 150, copying begins at column
            // 50 of its surface.
            const DWORD* src = w->surface->row(y - o.y) + (on.left - o.x);
            std::copy(src, src + (on.right - on.left), screen_.row(y) + on.left);
        }
    }
    for (int y = dirty.top; y < dirty.bottom; ++y) {
        const DWORD* over = overlay_->row(y);
        DWORD* out = screen_.row(y);
        // A zero overlay pixel changes nothing. The area was just rebuilt from the surfaces, so no
        // earlier XOR is left to be undone by this one.
        for (int x = dirty.left; x < dirty.right; ++x)
            out[x] ^= over[x];
    }
    return dirty;
}

void Desktop::setDisplay(std::unique_ptr<Display> display) {
    display_ = std::move(display);
    // The calling thread becomes the presenting one. Everything is then marked dirty, so a new
    // display gets a full picture.
    displayThread_ = display_ ? GetCurrentThreadId() : 0;
    dirty_ = screen_.bounds();
}

bool Desktop::presentsOnThisThread() const { return display_ && displayThread_ == GetCurrentThreadId(); }

void Desktop::present() {
    const RECT changed = compose();
    if (display_)
        display_->present(screen_, changed);
}

// Without a window the whole screen is written; if the window's rectangle cannot be had, no file
// is.
bool Desktop::saveScreenshot(const char* path, HWND window) {
    paintPendingWindows();
    compose();
    RECT area = screen_.bounds();
    if (window && !GetWindowRect(window, &area))
        return false;
    return writePng(path, screen_, area);
}

void paintPendingWindows() {
    for (int i = 0; i < kMaxPaintsPerCall; ++i) {
        Window* w = windowNeedingPaint(GetCurrentThreadId(), nullptr);
        if (!w)
            return;
        // The handler may destroy the window, so it is looked up again by handle before its flags
        // are touched.
        const HWND h = w->handle;
        SendMessage(h, WM_PAINT, 0, 0);
        if ((w = findWindow(h))) {
            // As DispatchMessage does: a window that does not paint gives up.
            w->frameNeeded = false;
            w->internalPaint = false;
            validate(*w, nullptr);
        }
    }
}

} // namespace lyra
