#pragma once
// The screen of the virtual desktop: the desktop background and every
// visible top-level window's surface composed bottom to top, handed to the
// display backend. Tests read it as pixels or save it as PNG.

#include <memory>

#include "platform/win32/WinUser.h"
#include "platform/win32/gdi/Surface.h"

namespace lyra {

class Display;

class Desktop {
public:
    static Desktop& instance();

    int width() const;
    int height() const;
    // Resizes the screen and the desktop window (the work area follows).
    void setSize(int width, int height);

    // A top-level window moved, showed or hid: that screen area composes again.
    void markDirty(const RECT& screenRect);
    // Paints what waits to be painted (all threads' windows must be this
    // thread's), composes what changed and answers the changed area.
    RECT compose();
    const Surface& screen() const { return screen_; }
    // What is drawn over every window: composing XORs it onto the screen, so
    // an outline drawn into it twice is gone again (GetDCEx with
    // DCX_LOCKWINDOWUPDATE draws here). Black everywhere means nothing.
    const std::shared_ptr<Surface>& overlay() const { return overlay_; }

    // The backend showing the screen; headless (none) by default. The thread
    // that sets it is the one that presents.
    void setDisplay(std::unique_ptr<Display> display);
    Display* display() const { return display_.get(); }
    bool presentsOnThisThread() const;
    // Composes and shows what changed on the display.
    void present();

    // PNG of the whole screen, or of one window's rectangle on it.
    bool saveScreenshot(const char* path, HWND window = nullptr);

private:
    Desktop();
    ~Desktop();
    Surface screen_;
    std::shared_ptr<Surface> overlay_;
    RECT dirty_{};
    std::unique_ptr<Display> display_;
    DWORD displayThread_ = 0;
};

// Sends the WM_PAINT messages the calling thread's windows wait for, without
// running any other message (what a screenshot needs before composing).
void paintPendingWindows();

} // namespace lyra
