/*
 * Shows the desktop's screen in an X window and turns X events into device input or thread
 * messages for the user-interface thread. open() sets up the connection and window and starts the
 * event thread; run() then drains events there while present() puts images from its caller's
 * thread, and XLockDisplay keeps the two apart on the one connection. The atomic exposed_ tells
 * the next present() that the window's contents were lost. Without LYRA_HAVE_X11, open() answers
 * null and the desktop stays headless.
 */
#include "platform/win32/display/X11Display.h"

#if LYRA_HAVE_X11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#endif

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/win32/WinUser.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/input/Input.h"

namespace lyra {

namespace {

// Linux input key numbers (X keycode - 8) above the PC's first block, and
// the E0-prefixed scan codes they are on a PC keyboard.
struct ExtendedKey {
    unsigned linux;
    BYTE scan;
    // False for Pause (119), which is reported as scan 0x45 without the extended bit.
    bool extended;
};
constexpr ExtendedKey kExtended[] = {
    {96, 0x1C, true},   // keypad Enter
    {97, 0x1D, true},   // right Ctrl
    {98, 0x35, true},   // keypad /
    {99, 0x37, true},   // Print Screen
    {100, 0x38, true},  // right Alt
    {102, 0x47, true},  // Home
    {103, 0x48, true},  // Up
    {104, 0x49, true},  // Page Up
    {105, 0x4B, true},  // Left
    {106, 0x4D, true},  // Right
    {107, 0x4F, true},  // End
    {108, 0x50, true},  // Down
    {109, 0x51, true},  // Page Down
    {110, 0x52, true},  // Insert
    {111, 0x53, true},  // Delete
    {119, 0x45, false}, // Pause
    {125, 0x5B, true},  // left Windows
    {126, 0x5C, true},  // right Windows
    {127, 0x5D, true},  // Application
};

} // namespace

// Keycode 38 becomes 30 and passes straight through as scan 0x1E; keycode 111 becomes 103, found
// in the table as Up, 0x48 extended. When the answer is false, scan and extended keep the values
// they had.
bool X11Display::scanCodeOf(unsigned keycode, UINT& scan, bool& extended) {
    if (keycode < 8)
        return false;
    const unsigned linux = keycode - 8;
    // The first block is numbered as the PC's own scan codes.
    if (linux >= 1 && linux <= 88 && linux != 84 && linux != 85 && linux != 86) {
        scan = linux;
        extended = false;
        return true;
    }
    for (const ExtendedKey& k : kExtended)
        if (k.linux == linux) {
            scan = k.scan;
            extended = k.extended;
            return true;
        }
    return false;
}

// "headless" wins even when DISPLAY is set, and "x11" tries to connect even when it is not. Any
// other value counts as no choice, leaving DISPLAY to decide. The calling thread becomes the one
// that receives input and WM_QUIT, so call this from the thread that runs the message loop.
std::unique_ptr<Display> openDisplayFromEnvironment(int width, int height) {
    const char* choice = std::getenv("LYRA_DISPLAY");
    if (choice && std::string_view(choice) == "headless")
        return nullptr;
    if (!std::getenv("DISPLAY") && !(choice && std::string_view(choice) == "x11"))
        return nullptr;
    return X11Display::open(nullptr, width, height, GetCurrentThreadId());
}

#if LYRA_HAVE_X11

namespace {

::Display* dpy(void* p) { return static_cast<::Display*>(p); }

} // namespace

bool X11Display::available() { return true; }

std::unique_ptr<X11Display> X11Display::open(const char* displayName, int width, int height, DWORD uiThreadId) {
    // XLockDisplay has an effect only if XInitThreads ran before the connection was opened. The
    // static makes it run once per process and remembers a failure for later calls.
    static const bool threads = XInitThreads() != 0;
    if (!threads)
        return nullptr;
    ::Display* d = XOpenDisplay(displayName);
    if (!d)
        return nullptr;
    const int screen = DefaultScreen(d);
    XVisualInfo info{};
    // present() hands over 32-bit pixels without converting them, so a screen with no 24-bit
    // TrueColor visual is refused.
    if (!XMatchVisualInfo(d, screen, 24, TrueColor, &info)) {
        XCloseDisplay(d);
        return nullptr;
    }
    auto x = std::make_unique<X11Display>(Key{});
    x->display_ = d;
    x->visual_ = info.visual;
    x->width_ = width;
    x->height_ = height;
    x->uiThread_ = uiThreadId;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(d, screen);
    attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            ExposureMask | StructureNotifyMask;
    x->window_ =
        XCreateWindow(d, RootWindow(d, screen), 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                      24, InputOutput, info.visual, CWBackPixel | CWEventMask, &attributes);
    XStoreName(d, x->window_, "LYRA desktop");
    // Closing the X window ends the session: the loop gets WM_QUIT.
    Atom close = XInternAtom(d, "WM_DELETE_WINDOW", False);
    // Without this protocol a window manager would typically cut the connection on close; with it,
    // run() gets a ClientMessage carrying the atom kept in closeAtom_.
    XSetWMProtocols(d, x->window_, &close, 1);
    x->closeAtom_ = close;
    x->gc_ = XCreateGC(d, x->window_, 0, nullptr);
    XMapWindow(d, x->window_);
    XFlush(d);
    // Started last, because run() reads the members set above. The raw pointer stays good when the
    // unique_ptr is moved to the caller, and the destructor joins the thread before the object
    // goes away.
    x->events_ = std::thread([raw = x.get()] { raw->run(); });
    return x;
}

// The thread must be joined before the connection is closed, since run() uses it until it sees
// stop_. An idle thread notices within about 50 ms, the poll timeout.
X11Display::~X11Display() {
    stop_ = true;
    if (events_.joinable())
        events_.join();
    if (display_) {
        XFreeGC(dpy(display_), static_cast<GC>(gc_));
        XDestroyWindow(dpy(display_), window_);
        XCloseDisplay(dpy(display_));
    }
}

void X11Display::present(const Surface& screen, const RECT& changed) {
    // The window keeps the size given to open(), while the screen may have another; the smaller of
    // each keeps the copy below inside the surface. exposed_ starts true, so the first call shows
    // everything whatever changed says, and the exchange clears it so that one loss costs one full
    // repaint.
    const RECT all{0, 0, std::min(width_, screen.width()), std::min(height_, screen.height())};
    // After the X server lost the window's contents, all of it again.
    const RECT r = exposed_.exchange(false) ? all : intersection(changed, all);
    if (isEmpty(r))
        return;
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The changed part is packed into rows of exactly w pixels, which is why the image below is
    // given w * 4 bytes per line.
    std::vector<DWORD> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w),
                    screen.row(r.top + y) + r.left, static_cast<std::size_t>(w) * sizeof(DWORD));
    ::Display* d = dpy(display_);
    XLockDisplay(d);
    // 0x00RRGGBB in memory order is what a 24-bit TrueColor ZPixmap holds.
    XImage* image =
        XCreateImage(d, static_cast<Visual*>(visual_), 24, ZPixmap, 0, reinterpret_cast<char*>(pixels.data()),
                     static_cast<unsigned>(w), static_cast<unsigned>(h), 32, w * 4);
    if (image) {
        XPutImage(d, window_, static_cast<GC>(gc_), image, 0, 0, r.left, r.top, static_cast<unsigned>(w),
                  static_cast<unsigned>(h));
        // XDestroyImage would otherwise free() the vector's buffer. XPutImage is done with the
        // pixels when it returns, so the vector may go at the end of the function.
        image->data = nullptr; // the pixels are ours
        XDestroyImage(image);
    }
    // Sends the request now; it could otherwise wait in Xlib's output buffer.
    XFlush(d);
    XUnlockDisplay(d);
}

void X11Display::run() {
    ::Display* d = dpy(display_);
    const int fd = ConnectionNumber(d);
    while (!stop_) {
        pollfd p{fd, POLLIN, 0};
        // Waits without the lock, so present() is not held up. The timeout serves stop_, and also
        // events that Xlib read from the socket during a call on another thread: they sit in its
        // queue and no longer make the socket readable.
        poll(&p, 1, 50);
        XLockDisplay(d);
        // XNextEvent blocks on an empty queue while holding the lock, so XPending is asked before
        // each event.
        while (!stop_ && XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            DeviceEvent out{};
            bool send = false;
            switch (e.type) {
            case KeyPress:
            case KeyRelease: {
                // X repeats a held key as release + press at one time: a
                // PC keyboard only repeats the press.
                if (e.type == KeyRelease && XEventsQueued(d, QueuedAfterReading)) {
                    // XPeekEvent would block too, hence the queue check before it. A held key
                    // gives release and press, both at time 5000 for instance: the break drops the
                    // release with send still false, and the press is handled on the next round as
                    // another key down.
                    XEvent next;
                    XPeekEvent(d, &next);
                    if (next.type == KeyPress && next.xkey.keycode == e.xkey.keycode && next.xkey.time == e.xkey.time)
                        break;
                }
                UINT scan = 0;
                bool extended = false;
                if (!scanCodeOf(e.xkey.keycode, scan, extended))
                    break;
                out.kind = DeviceEvent::Kind::Key;
                out.scan = scan;
                out.extended = extended;
                out.down = e.type == KeyPress;
                send = true;
                break;
            }
            case ButtonPress:
            case ButtonRelease:
                // X reports the wheel as buttons 4 and up; those send nothing.
                if (e.xbutton.button < 1 || e.xbutton.button > 3)
                    break;
                out.kind = DeviceEvent::Kind::MouseButton;
                out.button = e.xbutton.button == 1   ? MouseButton::Left
                             : e.xbutton.button == 2 ? MouseButton::Middle
                                                     : MouseButton::Right;
                out.down = e.type == ButtonPress;
                // The window shows the desktop from its top left corner, so window coordinates
                // serve as screen coordinates unchanged.
                out.point = POINT{e.xbutton.x, e.xbutton.y};
                send = true;
                break;
            case MotionNotify:
                out.kind = DeviceEvent::Kind::MouseMove;
                out.point = POINT{e.xmotion.x, e.xmotion.y};
                send = true;
                break;
            case ClientMessage:
                if (static_cast<unsigned long>(e.xclient.data.l[0]) == closeAtom_)
                    PostThreadMessage(uiThread_, WM_QUIT, 0, 0);
                break;
            case Expose:
                // count tells how many more Expose events follow; waiting for the last gives one
                // repaint for the batch. The flag is set before the message is posted, so the
                // woken loop is sure to find it.
                if (e.xexpose.count == 0) {
                    exposed_ = true;
                    PostThreadMessage(uiThread_, WM_NULL, 0, 0); // wakes the loop, which presents
                }
                break;
            default:
                break;
            }
            if (send)
                queueDeviceInput(uiThread_, out);
        }
        XUnlockDisplay(d);
    }
}

#else

// Built without X11: the desktop is headless only.
bool X11Display::available() { return false; }

// The null makes openDisplayFromEnvironment answer null as well. The bodies below only complete
// the class.
std::unique_ptr<X11Display> X11Display::open(const char*, int, int, DWORD) { return nullptr; }

X11Display::~X11Display() = default;

void X11Display::present(const Surface&, const RECT&) {}

void X11Display::run() {}

#endif

} // namespace lyra
