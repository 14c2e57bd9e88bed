// Displays: headless PNG screenshots, and the X11 backend under Xvfb showing
// the same pixels and feeding input.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "WindowFixture.h"
#include "XvfbServer.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/display/PngFile.h"
#include "platform/win32/display/X11Display.h"
#include "support/ScratchDir.h"

using namespace lyra::test;

// POSIX leaves the declaration of environ to the program. The demo test copies it to build the
// environment of the process it starts.
extern char** environ;

namespace {

class Displays : public WindowTest {
protected:
    // The drain comes before the drawing: the window's own first paint is then over and cannot
    // erase the block and the text, which go straight to the window through GetDC and not through
    // WM_PAINT.
    HWND paintedWindow() {
        HWND w = topLevel("Shown", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, {50, 40, 350, 240});
        drain();
        HDC dc = GetDC(w);
        HBRUSH b = CreateSolidBrush(RGB(200, 30, 30));
        RECT r{20, 20, 120, 80};
        FillRect(dc, &r, b);
        DeleteObject(b);
        TextOut(dc, 20, 100, "Headless", -1);
        ReleaseDC(w, dc);
        return w;
    }
    std::string outPath(const char* name) const { return scratch.file(name); }
    ScratchDir scratch{"display"};
};

// Compares area, given in the coordinates of a, with b shifted by (dx, dy): with a shift of 50, 40
// the pixel (50, 40) of a is held against (0, 0) of b. The mask leaves the top byte out, and right
// and bottom are exclusive. No bounds are checked here, so the tests compare the sizes first.
bool samePixels(const lyra::Surface& a, const lyra::Surface& b, const RECT& area, int dx, int dy) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x - dx, y - dy) & 0xFFFFFF))
                return false;
    return true;
}

} // namespace

TEST_F(Displays, AHeadlessScreenshotIsTheComposedScreen) {
    HWND w = paintedWindow();
    const std::string path = outPath("headless.png");
    ASSERT_TRUE(lyra::Desktop::instance().saveScreenshot(path.c_str()));
    lyra::Surface read;
    ASSERT_TRUE(lyra::readPng(path.c_str(), read));
    const lyra::Surface& screen = lyra::Desktop::instance().screen();
    ASSERT_EQ(read.width(), screen.width());
    ASSERT_EQ(read.height(), screen.height());
    EXPECT_TRUE(samePixels(read, screen, screen.bounds(), 0, 0));
    // The window is there: its caption colour and the red block in its client area.
    POINT client{30, 30};
    // Client point (30, 30) lies in the filled rectangle, 20 to 120 by 20 to 80, wherever the
    // caption and border push the client area. RGB(200, 30, 30) reads back as 0xC81E1E, because
    // surface pixels hold red in the high byte and COLORREF holds it in the low one.
    ClientToScreen(w, &client);
    EXPECT_EQ(screen.pixel(client.x, client.y), 0xC81E1Eu);
    EXPECT_EQ(screen.pixel(53, 45), lyra::toPixel(GetSysColor(COLOR_ACTIVECAPTION))); // where the gradient starts

    const std::string one = outPath("window.png");
    ASSERT_TRUE(lyra::Desktop::instance().saveScreenshot(one.c_str(), w));
    ASSERT_TRUE(lyra::readPng(one.c_str(), read));
    EXPECT_EQ(read.width(), 300);
    EXPECT_EQ(read.height(), 200);
    // The picture of one window starts at the window's corner, so screen pixel (50, 40) is (0, 0)
    // in the file, and the size is 350 - 50 by 240 - 40.
    EXPECT_TRUE(samePixels(screen, read, RECT{50, 40, 350, 240}, 50, 40));
    EXPECT_FALSE(lyra::Desktop::instance().saveScreenshot("/nonexistent-dir/x.png"));
}

TEST(X11Backend, IsAvailableExactlyWhenTheBuildHasX11) {
    EXPECT_EQ(lyra::X11Display::available(), LYRA_HAVE_X11 != 0);
    if (lyra::X11Display::available())
        return;
    // Without X11 every way of asking for the X window answers "none", and
    // the headless desktop stays the only one.
    EXPECT_EQ(lyra::X11Display::open(":0", 640, 480, GetCurrentThreadId()), nullptr);
    // The environment belongs to the whole process, so the variable is removed again before other
    // tests run.
    setenv("LYRA_DISPLAY", "x11", 1);
    EXPECT_EQ(lyra::openDisplayFromEnvironment(640, 480), nullptr);
    unsetenv("LYRA_DISPLAY");
}

#if LYRA_HAVE_X11

TEST_F(Displays, X11ShowsTheSamePixelsAndTurnsXInputIntoMessages) {
    XvfbServer server;
    if (!server.installed())
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    const int width = lyra::Desktop::instance().width(), height = lyra::Desktop::instance().height();
    auto display = lyra::X11Display::open(server.name(), width, height, GetCurrentThreadId());
    ASSERT_TRUE(display);
    // Read before std::move gives the display to the desktop, since the local pointer is empty
    // afterwards.
    const unsigned long xwindow = display->window();
    lyra::Desktop::instance().setDisplay(std::move(display));
    HWND w = paintedWindow();
    SetFocus(w);
    drainAndForget();

    server.sendKey(xwindow, 38, true); // the A key
    server.sendKey(xwindow, 38, false);
    server.sendButton(xwindow, 100, 100, true);
    server.sendButton(xwindow, 100, 100, false);
    bool sawKey = false, sawClick = false;
    // The input comes from another process at its own pace, so the loop polls until both messages
    // have been seen. The deadline turns a lost event into a failed expectation instead of an
    // endless wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((!sawKey || !sawClick) && std::chrono::steady_clock::now() < deadline) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_KEYDOWN && msg.hwnd == w) {
                sawKey = true;
                EXPECT_EQ(msg.wParam, static_cast<WPARAM>('A'));
                // Bits 16 to 23 of lParam hold the scan code and bit 24 the extended flag, so the
                // 0x1FF mask checks both at once. 0x1E is also what the scan code test expects for
                // keycode 38.
                EXPECT_EQ((msg.lParam >> 16) & 0x1FF, 0x1E); // its scan code, not extended
            }
            if (msg.message == WM_LBUTTONDOWN && msg.hwnd == w) {
                sawClick = true;
                // The button went down at (100, 100) of the X window, which stands for the same
                // point of the screen, while the message carries client coordinates. The expected
                // point is therefore converted first.
                POINT p{100, 100};
                ScreenToClient(w, &p);
                EXPECT_EQ(GET_X_LPARAM(msg.lParam), p.x);
                EXPECT_EQ(GET_Y_LPARAM(msg.lParam), p.y);
            }
            DispatchMessage(&msg);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(sawKey);
    EXPECT_TRUE(sawClick);

    // What the X window shows is the headless screen, pixel for pixel.
    lyra::paintPendingWindows();
    lyra::Desktop::instance().present();
    lyra::Surface shown;
    ASSERT_TRUE(server.grab(xwindow, width, height, shown));
    const lyra::Surface& screen = lyra::Desktop::instance().screen();
    EXPECT_TRUE(samePixels(shown, screen, screen.bounds(), 0, 0));
    // Detached while the server still exists: server is a local and goes away at the end of the
    // test, and the desktop must not keep a display on it.
    lyra::Desktop::instance().setDisplay(nullptr);
}

TEST(Demo, RunsOnX11AndEndsCleanlyWhenItsWindowCloses) {
    XvfbServer server;
    if (!server.installed())
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(server.running());
    const std::string program = std::string(LYRA_BIN_DIR) + "/lyra-windemo";
    std::vector<std::string> env;
    // Both variables are left out of the copy, so that a display of the surrounding session cannot
    // compete with the one added below. The lengths 8 and 13 include the '=', so only these exact
    // names match.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "LYRA_DISPLAY=", 13) != 0)
            env.emplace_back(*e);
    env.push_back(std::string("DISPLAY=") + server.name());
    // The pointers lead into the strings of env, so they are gathered only after its last
    // push_back; a later one could move the strings. posix_spawn finds the end of the list by the
    // null pointer.
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawn returns the error number itself, and 0 means success.
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    unsigned long window = 0;
    // Waits up to 200 times 25 ms, five seconds, for the demo to show its window.
    for (int i = 0; i < 200 && !window; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        window = server.findWindow("LYRA desktop");
    }
    ASSERT_NE(window, 0u) << "the demo showed no window";
    server.sendKey(window, 114, true); // Right
    server.sendKey(window, 114, false);
    server.sendButton(window, 500, 300, true);
    server.sendButton(window, 500, 300, false);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    server.requestClose(window);
    int status = -1;
    // Waits up to 400 times 25 ms, ten seconds. A status of -1 means "not ended yet" and is set
    // again after each fruitless poll, so that the check below can tell a timeout from an exit.
    for (int i = 0; i < 400; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        status = -1;
    }
    if (status == -1) {
        // The blocking waitpid reaps the killed process so that no zombie is left. FAIL returns
        // from the test and therefore comes last.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "the demo did not end";
    }
    // Asserted first, because WEXITSTATUS has a meaning only for a process that exited and was not
    // ended by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0); // a leak or a sanitizer error would fail it
}

#endif

TEST(X11Keys, EvdevKeycodesMapToPcScanCodes) {
    struct Case {
        unsigned keycode;
        UINT scan;
        bool extended;
    };
    // In the rows that are not extended the keycode is the scan code plus 8: 38 - 8 = 30 = 0x1E.
    // The extended rows do not follow this. Keypad 2 and Down share 0x50, so only the flag tells
    // them apart.
    const Case cases[] = {
        {9, 0x01, false},  // Esc
        {38, 0x1E, false}, // A
        {50, 0x2A, false}, // left Shift
        {88, 0x50, false}, // keypad 2
        {116, 0x50, true}, // Down
        {110, 0x47, true}, // Home
        {105, 0x1D, true}, // right Ctrl
        {106, 0x35, true}, // keypad /
        {77, 0x45, false}, // Num Lock
    };
    for (const Case& c : cases) {
        UINT scan = 0;
        bool extended = false;
        ASSERT_TRUE(lyra::X11Display::scanCodeOf(c.keycode, scan, extended)) << c.keycode;
        EXPECT_EQ(scan, c.scan) << c.keycode;
        EXPECT_EQ(extended, c.extended) << c.keycode;
    }
    UINT scan = 0;
    bool extended = false;
    // 3 lies below 8, the lowest keycode X uses, and 255 is the highest; neither has a scan code,
    // and the lookup must say so.
    EXPECT_FALSE(lyra::X11Display::scanCodeOf(3, scan, extended));
    EXPECT_FALSE(lyra::X11Display::scanCodeOf(255, scan, extended));
}
