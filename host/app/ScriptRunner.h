#pragma once
// Script mode: the host application driven line by line as a user drives
// it. Every input goes through the real queues (injected keys and mouse);
// a line runs only when everything the lines before it caused has been
// handled, so a modal dialog or a menu that a line opens is answered by the
// lines after it while its own loop runs.
//
// One command a line, "#" starts a comment:
//   open FILE | new | save FILE | palette NAME | close NAME
//   click TARGET [X Y] | dblclick TARGET [X Y] | drag TARGET X1 Y1 X2 Y2
//   key KEY | keydown KEY | keyup KEY | type TEXT
//   menu PALETTE|host ITEM/ITEM | select TRACK NOTE [NOTE...]
//   position TICKS | play | stop | advance MS | wait MS
//   screenshot FILE [TARGET] | dump [FILE] | state TARGET
// TARGET: "host" (or host/view, host/tracks, host/transport, host/menu), a
// palette by name, a control id in the front palette, PALETTE/ID, "dialog"
// (the open modal dialog) or dialog/ID (a control in it). X and
// Y are client coordinates of the target; without them its centre.
// TRACK is the track's index in the song (0 is the conductor track), NOTE
// the index of a note of that track in time order.
//
// A line that fails stops the script: "line N: what failed" on the error
// stream and exit status 1.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/app/AppWindow.h"

namespace lyra::host::app {

class HostApp;

class ScriptRunner final : public AppWindow {
public:
    struct Options {
        std::string outDir; // relative output paths are taken from here
        std::FILE* out = stdout;
        std::FILE* err = stderr;
    };
    // Lines as read from the script, numbered from 1.
    ScriptRunner(HostApp& app, std::vector<std::string> lines, Options options);
    ~ScriptRunner() override;

    // Starts with the first line; the application's loop runs it. The loop
    // ends (WM_QUIT) after the last line or the first failure.
    bool start();
    int exitCode() const { return exitCode_; }

    using Step = std::function<std::string()>; // answers what failed, or ""

private:
    struct Pending {
        int line;
        Step step;
    };
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void runNext();
    // What a line stands for, as steps each run when the queue is idle.
    std::string expand(int number, const std::string& line, std::vector<Step>* steps);
    void fail(int line, const std::string& why);
    std::string outputPath(const std::string& name) const;

    HostApp& app_;
    std::vector<std::string> lines_;
    Options options_;
    std::size_t nextLine_ = 0;
    std::vector<Pending> pending_; // steps of the current line, in order
    std::size_t nextStep_ = 0;
    int busyRetries_ = 0;
    int exitCode_ = 0;
    bool finished_ = false;
};

} // namespace lyra::host::app
