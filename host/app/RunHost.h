#pragma once
// The host application as a program: the desktop on the display asked for,
// the song, the palettes to open, then either a person at the X display or
// a script (script mode).

#include <string>
#include <vector>

namespace lyra::host::app {

struct RunOptions {
    std::string song;                  // opened first when given
    std::string script;                // a file, "-" for standard input, "" for none
    std::string language;              // "en", "ja", or "" for the user's locale
    std::string display;               // "headless", "x11", or "" (X11 when reachable)
    std::string outDir;                // where a script's relative outputs go
    std::vector<std::string> palettes; // opened after the song (names)
};

// The exit status: 0, 1 for a failing script line or song, 2 for a setup
// the environment refuses (no display). Messages go to standard error.
int runHost(const RunOptions& options);

} // namespace lyra::host::app
