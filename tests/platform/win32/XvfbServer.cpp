/*
 * Starts an X server of its own for a test, connects to it, and through that connection plays the
 * user and the window manager: it sends key, button and close events, finds windows by title and
 * reads their pixels back. The constructor sets installed_, pid_, name_ and connection_ in that
 * order, and an early return leaves the later ones at their defaults. The other methods use
 * connection_ as it is, so a test calls them only once running() is true. The destructor undoes
 * the steps that were reached.
 */
#include "XvfbServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

// POSIX leaves this declaration to the program; posix_spawn needs it to hand the environment on.
extern char** environ;

namespace lyra::test {

namespace {
::Display* x(void* p) { return static_cast<::Display*>(p); }
} // namespace

XvfbServer::XvfbServer() {
    if (access("/usr/bin/Xvfb", X_OK) != 0)
        return;
    installed_ = true;
    // Xvfb picks a free display number itself and writes it to the pipe, so
    // tests running side by side never meet each other's servers.
    int fds[2];
    if (pipe(fds) != 0)
        return;
    // argv points into this string, so it must live until the spawn. The child inherits the pipe
    // under the same descriptor number.
    const std::string fd = std::to_string(fds[1]);
    char* argv[] = {const_cast<char*>("Xvfb"),      const_cast<char*>("-displayfd"), const_cast<char*>(fd.c_str()),
                    const_cast<char*>("-screen"),   const_cast<char*>("0"),          const_cast<char*>("1280x800x24"),
                    const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),        nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/usr/bin/Xvfb", nullptr, nullptr, argv, environ);
    // With this copy of the write end closed, a server that dies without answering ends the read
    // below instead of leaving it to wait for the timeout.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return;
    }
    pid_ = pid;
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    // The number comes byte by byte up to the newline, so "99" and a newline give ":99". The 20
    // seconds hold for each byte.
    while (poll(&p, 1, 20000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.empty())
        return;
    name_ = ":" + number;
    // The server may not accept connections at once, so up to 400 tries are made 50 ms apart, 20
    // seconds of waiting in all.
    for (int i = 0; i < 400 && !connection_; ++i) {
        connection_ = XOpenDisplay(name_.c_str());
        if (!connection_)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

XvfbServer::~XvfbServer() {
    // The connection is closed while the server still lives, since Xlib ends the whole process
    // when it finds its server gone.
    if (connection_)
        XCloseDisplay(x(connection_));
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Waiting collects the ended child, which would otherwise stay behind as a zombie.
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
    // XSync sends the buffered request and waits until the server has handled it; the receiving
    // program may still have the event ahead of it.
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

unsigned long XvfbServer::findWindow(const char* name) {
    ::Display* d = x(connection_);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    unsigned long found = 0;
    // Only direct children of the root are looked at, which is where top-level windows are as long
    // as no window manager puts them into frames.
    if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            char* title = nullptr;
            if (XFetchName(d, children[i], &title) && title) {
                if (std::string(title) == name)
                    found = children[i];
                XFree(title);
            }
        }
        if (children)
            XFree(children);
    }
    return found;
}

void XvfbServer::requestClose(unsigned long window) {
    ::Display* d = x(connection_);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    // Format 32 selects data.l, whose items are longs in Xlib even where a long has 64 bits.
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    // With an empty mask the event goes to the client that made the window, whatever events it
    // selected.
    XSendEvent(d, window, False, NoEventMask, &e);
    XSync(d, False);
}

bool XvfbServer::grab(unsigned long window, int width, int height, Surface& out) {
    XSync(x(connection_), False);
    XImage* image = XGetImage(x(connection_), window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image)
        return false;
    out = Surface(width, height);
    // The mask keeps the 24 colour bits and leaves the top byte of each DWORD zero.
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            out.row(py)[px] = static_cast<DWORD>(XGetPixel(image, px, py) & 0xFFFFFF);
    XDestroyImage(image);
    return true;
}

} // namespace lyra::test
