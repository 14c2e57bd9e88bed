// The host on a real X display (Xvfb): a real pointer click on a note and a
// real key, given with xdotool, select and zoom exactly as the same click
// and key do headless: the screenshots of both runs are the same picture.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/e2e/ScriptRun.h"
#if LYRA_HAVE_X11
#include "tests/platform/win32/XvfbServer.h"
#endif

namespace lyra::test {

#if LYRA_HAVE_X11

namespace {

// The guitar's first top note (C4) in the demo song, in the song view's client area.
constexpr int kNoteX = 20, kNoteY = 262;

// "rect=L,T,R,B" from a state line: the client area's top-left on the screen.
std::pair<int, int> originOf(const std::string& state) {
    const auto at = state.find("rect=");
    if (at == std::string::npos)
        return {-1, -1};
    int left = -1, top = -1;
    std::sscanf(state.c_str() + at, "rect=%d,%d", &left, &top);
    return {left, top};
}

TEST(X11Host, ARealPointerAndKeyDoWhatTheHeadlessOnesDo) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xdotool is not installed";
    XvfbServer server;
    if (!server.installed())
        GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(server.running());

    ScriptRun headless;
    const RunResult expected = headless.run("state host/view\n"
                                            "click host/view " +
                                            std::to_string(kNoteX) + " " + std::to_string(kNoteY) +
                                            "\nkey +\nstate host\nscreenshot screen.png\n");
    ASSERT_EQ(expected.status, 0) << expected.err;
    ASSERT_NE(expected.out.find("selected=1"), std::string::npos) << expected.out;
    const auto [x, y] = originOf(expected.out);
    ASSERT_GE(x, 0) << expected.out;

    // The same host on X: the script waits in real time while xdotool acts.
    ScriptRun onX;
    std::ofstream(onX.file("script.txt")) << "state host\nwait 4000\nstate host\nscreenshot screen.png\n";
    const std::string display = std::string("DISPLAY=") + server.name() + " ";
    const std::string program =
        display + "LYRA_REGISTRY=" + onX.file("registry.reg") + " XDG_DATA_HOME=" + onX.file("data") +
        " LANG=C.UTF-8 " LYRA_BIN_DIR "/lyra run --song " LYRA_SOURCE_DIR "/songs/demo.mid --display x11 --script " +
        onX.file("script.txt") + " --out " + onX.file("out") + " >" + onX.file("x.out") + " 2>" + onX.file("x.err");
    std::thread host([&] { std::system(program.c_str()); });
    // The host is ready for input once its script's first line has printed.
    bool ready = false;
    for (int i = 0; i < 400 && !ready; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        ready = readText(onX.file("x.out")).find("host:") != std::string::npos;
    }
    ASSERT_TRUE(ready) << "the host on X did not start: " << readText(onX.file("x.err"));
    ASSERT_NE(server.findWindow("LYRA desktop"), 0u) << "the host showed no X window";
    const std::string click = display + "xdotool mousemove --sync " + std::to_string(x + kNoteX) + " " +
                              std::to_string(y + kNoteY) + " click 1 key plus";
    EXPECT_EQ(std::system(click.c_str()), 0);
    host.join();
    const std::string out = readText(onX.file("x.out"));
    EXPECT_NE(out.find("selected=0"), std::string::npos) << "nothing was selected before the click: " << out;
    EXPECT_NE(out.find("selected=1"), std::string::npos) << out << readText(onX.file("x.err"));
    const std::string headlessShot = readText(headless.file("out/screen.png"));
    ASSERT_FALSE(headlessShot.empty());
    EXPECT_TRUE(readText(onX.file("out/screen.png")) == headlessShot)
        << "the X run's screen differs from the headless one";
}

} // namespace

#endif

} // namespace lyra::test
