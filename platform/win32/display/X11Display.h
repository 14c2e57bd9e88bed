#pragma once
// The desktop in one X window: changed areas are put as images, X keyboard
// and mouse events become device input on the user-interface thread, with
// the virtual keys, scan codes and extended-key bit of a PC keyboard. Closing
// the X window posts WM_QUIT to that thread.

#include <atomic>
#include <memory>
#include <thread>

#include "platform/win32/display/Display.h"

namespace lyra {

class X11Display : public Display {
public:
    // Whether this build has the X11 backend at all (X11 is optional).
    static bool available();
    // Opens the X display (null: $DISPLAY) with a window the desktop's size;
    // input goes to the given thread's queue. Null when X cannot be reached
    // or the build has no X11.
    static std::unique_ptr<X11Display> open(const char* displayName, int width, int height, DWORD uiThreadId);
    ~X11Display() override;

    void present(const Surface& screen, const RECT& changed) override;
    // The X window and connection, for tests that talk to the X server.
    unsigned long window() const { return window_; }
    void* connection() const { return display_; }

    // The PC scan code of an X keycode (evdev numbering); false for keys a
    // PC keyboard does not have.
    static bool scanCodeOf(unsigned keycode, UINT& scan, bool& extended);

    struct Key {}; // only open() makes one
    explicit X11Display(Key) {}

private:
    void run();

    void* display_ = nullptr; // Display*
    unsigned long window_ = 0;
    unsigned long closeAtom_ = 0;
    void* gc_ = nullptr;
    void* visual_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    DWORD uiThread_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> exposed_{true};
    std::thread events_;
};

// The backend the environment asks for: LYRA_DISPLAY=headless keeps the
// desktop off-screen; otherwise X11 when $DISPLAY reaches an X server.
std::unique_ptr<Display> openDisplayFromEnvironment(int width, int height);

} // namespace lyra
