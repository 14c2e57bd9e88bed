#pragma once
// Runs `lyra run` as a user runs it: a process with a registry of its own
// (set up by `lyra setup`, as a user installs), a script, an output folder;
// answers what it printed and its exit status.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "support/ScratchDir.h"

namespace lyra::test {

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ScriptRun {
public:
    ScriptRun() : dir_("lyra-e2e") { registerPalettes(); }
    const ScratchDir& dir() const { return dir_; }
    std::string file(const std::string& name) const { return dir_.file(name); }

    // The script's lines as given; extra arguments go before the script's.
    RunResult run(const std::string& script,
                  const std::string& arguments = "--song " LYRA_SOURCE_DIR "/songs/demo.mid") {
        std::ofstream(file("script.txt")) << script;
        return command(std::string(LYRA_BIN_DIR "/lyra run ") + arguments + " --display headless --script " +
                       file("script.txt") + " --out " + file("out"));
    }

    RunResult command(const std::string& line) {
        const std::string full = environment() + line + " >" + file("stdout.txt") + " 2>" + file("stderr.txt");
        const int raw = std::system(full.c_str());
        RunResult r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = readText(file("stdout.txt"));
        r.err = readText(file("stderr.txt"));
        return r;
    }

private:
    std::string environment() const {
        return "LYRA_REGISTRY=" + file("registry.reg") + " XDG_DATA_HOME=" + file("data") + " LANG=C.UTF-8 ";
    }
    void registerPalettes() {
        const RunResult setup = command(LYRA_BIN_DIR "/lyra setup");
        if (setup.status != 0)
            ADD_FAILURE() << "lyra setup failed: " << setup.out << setup.err;
    }

    ScratchDir dir_;
};

} // namespace lyra::test
