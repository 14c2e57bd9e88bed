/*
 * Runs the host from start to exit status. It first settles what can fail without a window
 * (language, script text, output folder, display), then starts COM, creates the app, opens the
 * song and the palettes, and enters the message loop. With a script, a ScriptRunner feeds that
 * loop and supplies the exit status; without one, the loop's own result is returned.
 */
#include "host/app/RunHost.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "host/app/HostApp.h"
#include "host/app/ScriptRunner.h"
#include "platform/com/Activation.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/display/X11Display.h"
#include "platform/win32/message/Clock.h"
#include "platform/win32/resource/Resources.h"

namespace lyra::host::app {

namespace {

constexpr int kDesktopWidth = 1600;
constexpr int kDesktopHeight = 900;
constexpr RECT kHostRect{0, 0, 960, 900};

bool readLines(const std::string& source, std::vector<std::string>* lines) {
    std::ifstream file;
    std::istream* in = &std::cin;
    // "-" reads standard input to its end; other names are opened as files, and only those can
    // fail here.
    if (source != "-") {
        file.open(source);
        if (!file)
            return false;
        in = &file;
    }
    for (std::string line; std::getline(*in, line);)
        lines->push_back(line);
    return true;
}

} // namespace

int runHost(const RunOptions& options) {
    // Static, so the addresses handed over stay valid after this function returns.
    static const Language japanese = Language::Japanese, english = Language::English;
    if (options.language == "ja")
        setUserLanguageOverride(&japanese);
    else if (options.language == "en")
        setUserLanguageOverride(&english);

    const bool scripted = !options.script.empty();
    std::vector<std::string> lines;
    // The whole script is read before any window exists, so an unreadable file ends the run with
    // nothing to undo.
    if (scripted && !readLines(options.script, &lines)) {
        std::fprintf(stderr, "lyra run: cannot read the script %s\n", options.script.c_str());
        return 1;
    }
    if (!options.outDir.empty()) {
        std::error_code ec;
        // A folder that is already there is not an error; ec is set only when it cannot be made.
        std::filesystem::create_directories(options.outDir, ec);
        if (ec) {
            std::fprintf(stderr, "lyra run: cannot make the folder %s: %s\n", options.outDir.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }

    Desktop::instance().setSize(kDesktopWidth, kDesktopHeight);
    std::unique_ptr<Display> display;
    if (options.display == "x11") {
        display = X11Display::open(nullptr, kDesktopWidth, kDesktopHeight, GetCurrentThreadId());
        if (!display) {
            std::fprintf(stderr, "lyra run: no X display can be reached (DISPLAY=%s)\n",
                         std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
            return 2;
        }
    } else if (options.display != "headless") {
        // Here a missing display is not yet an error: the test below lets a script go on without
        // one, while "x11" asked for by name has already failed above.
        display = openDisplayFromEnvironment(kDesktopWidth, kDesktopHeight);
    }
    if (!display && !scripted) {
        std::fprintf(stderr, "lyra run: no X display to show the host on; give a script (--script) to run it "
                             "headless\n");
        return 2;
    }
    // Scripts run on the manual clock: time moves only by their "advance" lines.
    if (scripted)
        setManualClock(true);
    if (display)
        Desktop::instance().setDisplay(std::move(display));
    CoInitialize(nullptr);

    int status = 0;
    {
        // The app lives in this inner block so that its windows and COM objects are gone before
        // the display is taken away and CoUninitialize runs.
        HostApp app({!scripted, !scripted});
        if (!app.create(kHostRect)) {
            std::fprintf(stderr, "lyra run: the host window cannot be created\n");
            return 1;
        }
        std::string error;
        if (!options.song.empty() && !app.openSong(options.song, &error)) {
            std::fprintf(stderr, "lyra run: %s\n", error.c_str());
            return 1;
        }
        for (const std::string& name : options.palettes) {
            const PluginEntry* plugin = findPlugin(app.plugins(), name);
            if (!plugin) {
                std::fprintf(stderr, "lyra run: no palette named %s is registered (run lyra setup)\n", name.c_str());
                return 1;
            }
            if (!app.openPalette(*plugin, &error)) {
                std::fprintf(stderr, "lyra run: %s\n", error.c_str());
                return 1;
            }
        }
        if (scripted) {
            ScriptRunner runner(app, std::move(lines), {options.outDir, stdout, stderr});
            if (!runner.start())
                return 1;
            // start() has only posted the first step; the script runs inside this message loop.
            // Its status is taken from the runner, not from what run() returns.
            app.run();
            status = runner.exitCode();
        } else {
            status = app.run();
        }
    }
    Desktop::instance().setDisplay(nullptr);
    CoUninitialize();
    return status;
}

} // namespace lyra::host::app
