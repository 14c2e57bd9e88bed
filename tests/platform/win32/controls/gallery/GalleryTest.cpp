// The control gallery of lyra-windemo, run headless in both languages: it
// ends cleanly (no leak, no sanitizer report), shows its toolbar's tooltip
// (the program fails when the tip does not show) and writes its picture.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/ScratchDir.h"

extern char** environ;

namespace {

int run(std::vector<std::string> args) {
    const std::string program = std::string(LYRA_BIN_DIR) + "/lyra-windemo";
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Gallery, WritesItsPictureInBothLanguages) {
    for (const char* lang : {"en", "ja"}) {
        SCOPED_TRACE(lang);
        const lyra::test::ScratchDir scratch{"lyra-gallery"};
        const std::filesystem::path png = scratch / "gallery.png";
        EXPECT_EQ(run({"--gallery", "--lang", lang, "--screenshot", png.string()}), 0);
        EXPECT_TRUE(std::filesystem::exists(png));
        EXPECT_GT(std::filesystem::file_size(png), 10000u) << "a picture with something in it";
    }
}

TEST(Gallery, RefusesAnUnknownLanguage) { EXPECT_EQ(run({"--gallery", "--lang", "fr"}), 2); }

} // namespace
