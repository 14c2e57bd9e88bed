#include "XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;

namespace lyra::test {

namespace {
::Display* x(void* p) { return static_cast<::Display*>(p); }
} // namespace

XvfbServer::XvfbServer() {
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        return;
    installed_ = true;
    name_ = ":" + std::to_string(90 + getpid() % 100);
    char* argv[] = {const_cast<char*>("Xvfb"),        const_cast<char*>(name_.c_str()),
                    const_cast<char*>("-screen"),     const_cast<char*>("0"),
                    const_cast<char*>("1280x800x24"), const_cast<char*>("-nolisten"),
                    const_cast<char*>("tcp"),         nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/usr/bin/Xvfb", nullptr, nullptr, argv, environ) != 0)
        return;
    pid_ = pid;
    for (int i = 0; i < 100 && !connection_; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        connection_ = XOpenDisplay(name_.c_str());
    }
}

XvfbServer::~XvfbServer() {
    if (connection_)
        XCloseDisplay(x(connection_));
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

void XvfbServer::sendKey(unsigned long window, unsigned keycode, bool press) {
    XEvent e{};
    e.xkey.type = press ? KeyPress : KeyRelease;
    e.xkey.display = x(connection_);
    e.xkey.window = window;
    e.xkey.keycode = keycode;
    e.xkey.same_screen = True;
    XSendEvent(x(connection_), window, False, press ? KeyPressMask : KeyReleaseMask, &e);
    XSync(x(connection_), False);
}

void XvfbServer::sendButton(unsigned long window, int px, int py, bool press) {
    XEvent e{};
    e.xbutton.type = press ? ButtonPress : ButtonRelease;
    e.xbutton.display = x(connection_);
    e.xbutton.window = window;
    e.xbutton.button = 1;
    e.xbutton.x = px;
    e.xbutton.y = py;
    e.xbutton.same_screen = True;
    XSendEvent(x(connection_), window, False, press ? ButtonPressMask : ButtonReleaseMask, &e);
    XSync(x(connection_), False);
}

bool XvfbServer::grab(unsigned long window, int width, int height, Surface& out) {
    XSync(x(connection_), False);
    XImage* image = XGetImage(x(connection_), window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image)
        return false;
    out = Surface(width, height);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            out.row(py)[px] = static_cast<DWORD>(XGetPixel(image, px, py) & 0xFFFFFF);
    XDestroyImage(image);
    return true;
}

} // namespace lyra::test
