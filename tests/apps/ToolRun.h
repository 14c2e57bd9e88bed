#pragma once
// Runs one of the build's programs as a user would, in a folder of the
// test's own, with a registry and a data folder of its own, and keeps what it
// printed on each stream and its exit status.

#include <string>
#include <utility>
#include <vector>

#include "support/ScratchDir.h"

namespace lyra::apps_test {

struct ToolResult {
    int status = -1; // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

class ToolBox {
public:
    ToolBox();
    // argv[0] names a program in the build's bin folder; the others are
    // passed as they are. Runs in workFolder(); extra entries of env
    // ("NAME=value") are added to the test's environment. With stdoutTo the
    // standard output goes to that file (out stays empty).
    ToolResult run(std::vector<std::string> argv, std::vector<std::string> env = {},
                   const std::string& stdoutTo = {}) const;

    std::string bin(const std::string& file) const;
    const std::filesystem::path& workFolder() const { return work_; }
    std::string file(const std::string& name) const { return (work_ / name).string(); }
    std::string registryFile() const { return (home_.path() / "registry.reg").string(); }
    std::string dataFolder() const { return (home_.path() / "data").string(); }

private:
    lyra::test::ScratchDir home_{"lyra-apps-home"};
    lyra::test::ScratchDir workDir_{"lyra-apps-work"};
    std::filesystem::path work_;
};

} // namespace lyra::apps_test
