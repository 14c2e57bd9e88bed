// lyra-windemo [--screenshot FILE] | --gallery [--lang en|ja] [--screenshot FILE]
//
// Without arguments: shows the demo on the X display ($DISPLAY) and runs
// until its window closes. With --screenshot: builds the same window on the
// headless desktop, plays a few keys and clicks, opens the owner-drawn menu
// and writes the desktop as a PNG file.

#include <cstdio>
#include <cstring>
#include <string>

#include "DemoResources.h"
#include "DemoWindow.h"
#include "FrameDemo.h"
#include "Gallery.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/display/X11Display.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace {

constexpr int kDesktopWidth = 760;
constexpr int kDesktopHeight = 520;

void pump(HACCEL accelerators) {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT)
            return;
        if (!TranslateAccelerator(msg.hwnd, accelerators, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

int screenshot(const char* path, HINSTANCE instance) {
    lyra::setManualClock(true);
    HWND window = demo::createDemoWindow(instance, 20, 16, 720, 490);
    if (!window)
        return 1;
    HACCEL accelerators = demo::demoAccelerators(instance);
    pump(accelerators);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    auto at = [&](int x, int y) { return POINT{origin.x + x, origin.y + y}; };
    // A few keys and clicks, as a user would play.
    for (int i = 0; i < 3; ++i)
        lyra::injectKeyPress(VK_RIGHT);
    lyra::injectClick(at(480, 250));
    lyra::injectClick(at(560, 290));
    lyra::injectKeyPress(VK_DOWN);
    pump(accelerators);
    // The owner-drawn menu, open with its second item under the mouse.
    lyra::injectClick(at(20, 10));
    pump(accelerators);
    lyra::injectMouseMove(at(40, 10 + GetSystemMetrics(SM_CYMENU) * 2 + 8));
    pump(accelerators);
    if (!lyra::Desktop::instance().saveScreenshot(path)) {
        std::fprintf(stderr, "lyra-windemo: cannot write %s\n", path);
        return 1;
    }
    DestroyWindow(window);
    pump(accelerators);
    return 0;
}

int interactive(HINSTANCE instance) {
    auto display = lyra::openDisplayFromEnvironment(kDesktopWidth, kDesktopHeight);
    if (!display) {
        std::fprintf(stderr, "lyra-windemo: no X display; use --screenshot FILE for a headless picture\n");
        return 1;
    }
    lyra::Desktop::instance().setDisplay(std::move(display));
    HWND window = demo::createDemoWindow(instance, 20, 16, 720, 490);
    if (!window)
        return 1;
    HACCEL accelerators = demo::demoAccelerators(instance);
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0) > 0) {
        if (!TranslateAccelerator(msg.hwnd, accelerators, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    lyra::Desktop::instance().setDisplay(nullptr);
    return static_cast<int>(msg.wParam);
}

} // namespace

namespace {

constexpr const char* kUsage =
    "usage: lyra-windemo [--screenshot FILE] | --gallery [--lang en|ja] [--screenshot FILE] |\n"
    "       --frame [--float] [--lang en|ja] [--screenshot FILE]\n"
    "  shows the window system's demonstration, every control (--gallery) or a frame\n"
    "  with docking bars (--frame); --screenshot FILE writes a picture and ends\n";

// The options every mode takes, checked before anything is shown: "" when
// they are fine, else what is wrong.
std::string checkOptions(int argc, char** argv) {
    const std::string mode = argc >= 2 ? argv[1] : "";
    const bool frame = mode == "--frame", gallery = mode == "--gallery";
    for (int i = (frame || gallery) ? 2 : 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--screenshot" || ((frame || gallery) && a == "--lang")) {
            // "--screenshot --gallery" names no file "--gallery".
            if (i + 1 >= argc || (argv[i + 1][0] == '-' && argv[i + 1][1] != '\0'))
                return a + " needs a value";
            const std::string value = argv[++i];
            if (a == "--lang" && value != "en" && value != "ja")
                return "--lang takes en or ja, not " + value;
        } else if (frame && a == "--float") {
        } else {
            return a.size() > 1 && a[0] == '-' ? "unknown option " + a : "unexpected argument " + a;
        }
    }
    if (!frame && !gallery && argc != 1 && argc != 3)
        return "one --screenshot FILE at most";
    return "";
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    if (const std::string wrong = checkOptions(argc, argv); !wrong.empty()) {
        std::fprintf(stderr, "lyra-windemo: %s\n", wrong.c_str());
        std::fputs(kUsage, stderr);
        return 2;
    }
    HINSTANCE instance = GetModuleHandle(nullptr);
    demo::registerDemoResources(instance);
    demo::registerDemoWindowClass(instance);
    lyra::Desktop::instance().setSize(kDesktopWidth, kDesktopHeight);
    if (argc >= 2 && std::strcmp(argv[1], "--frame") == 0)
        return demo::runFrameDemo(argc - 1, argv + 1);
    if (argc >= 2 && std::strcmp(argv[1], "--gallery") == 0)
        return demo::runGallery(argc, argv, instance);
    if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0)
        return screenshot(argv[2], instance);
    return interactive(instance);
}
