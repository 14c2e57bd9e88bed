/*
 * Turns the arguments of lyra run into RunOptions, taken in pairs of option and value, and returns
 * what runHost() answers as the exit status. The first argument that does not fit ends it with the
 * usage text and status 2, before the host is started. Values cannot be joined with "=" here. A
 * repeated option replaces the earlier value, except --palettes, which adds to the list.
 */
#include "apps/lyra/RunCommand.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>

#include "host/app/RunHost.h"

namespace lyra::app {

namespace {

constexpr const char* kUsage =
    "usage: lyra run [--song FILE] [--script FILE|-] [--lang en|ja] [--display headless|x11] [--out DIR]\n"
    "                [--palettes NAME[,NAME...]]\n"
    "Opens the host window with the song (and the palettes named). With a script, the host is driven\n"
    "by its lines as a user drives it (see docs/host-guide.md); without one it needs an X display.\n";

} // namespace

int runCommand(std::span<char*> args) {
    host::app::RunOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // A value never looks like an option ("--out --lang" is no folder
        // named "--lang"); "-" alone is the standard input of --script.
        const bool hasValue =
            i + 1 < args.size() && !(std::string_view(args[i + 1]).size() > 1 && args[i + 1][0] == '-');
        // A last "--lang" is told that a value must follow; a bare word such as "song.lyra" is
        // "unexpected".
        if (!hasValue || !a.starts_with("--")) {
            std::fprintf(stderr, "lyra run: %s %.*s\n%s", a.starts_with("--") ? "a value must follow" : "unexpected",
                         static_cast<int>(a.size()), a.data(), kUsage);
            return 2;
        }
        const std::string value = args[++i];
        if (a == "--song")
            options.song = value;
        else if (a == "--script")
            options.script = value;
        else if (a == "--out")
            options.outDir = value;
        else if (a == "--lang" && (value == "en" || value == "ja"))
            options.language = value;
        else if (a == "--display" && (value == "headless" || value == "x11"))
            options.display = value;
        else if (a == "--palettes") {
            // Empty names are dropped, so "a,,b" gives "a" and "b".
            std::istringstream names(value);
            for (std::string name; std::getline(names, name, ',');)
                if (!name.empty())
                    options.palettes.push_back(name);
        } else {
            // Unknown options and refused values both end here, as in "--lang fr".
            std::fprintf(stderr, "lyra run: %.*s does not take %s\n%s", static_cast<int>(a.size()), a.data(),
                         value.c_str(), kUsage);
            return 2;
        }
    }
    return host::app::runHost(options);
}

} // namespace lyra::app
