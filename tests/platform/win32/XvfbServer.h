#pragma once
// An Xvfb server for one test and what a test says to it, kept apart from
// the test sources because Xlib's macros clash with GoogleTest's names.

#include <memory>
#include <string>

#include "platform/win32/gdi/Surface.h"

namespace lyra::test {

class XvfbServer {
public:
    // Starts Xvfb and waits (at most a few seconds) until it takes connections.
    XvfbServer();
    ~XvfbServer();
    bool installed() const { return installed_; }
    bool running() const { return connection_ != nullptr; }
    const char* name() const { return name_.c_str(); }

    // Events as the server would deliver them to a window.
    void sendKey(unsigned long window, unsigned keycode, bool press);
    void sendButton(unsigned long window, int x, int y, bool press);
    // A top-level window of that name (null when none), and asking it to close
    // as a window manager does.
    unsigned long findWindow(const char* name);
    void requestClose(unsigned long window);
    // The window's pixels as the server holds them.
    bool grab(unsigned long window, int width, int height, Surface& out);

private:
    bool installed_ = false;
    int pid_ = 0;
    std::string name_;
    void* connection_ = nullptr;
};

} // namespace lyra::test
