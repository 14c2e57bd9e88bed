/*
 * Starts a built program with posix_spawn, waits for it to end and returns its exit status and
 * output. run() passes the child's streams through files in the home folder and reads them once
 * waitpid has returned. Those files have fixed names and are truncated at each start, so runs of
 * one ToolBox must not overlap.
 */
#include "ToolRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

extern char** environ;

namespace lyra::apps_test {

namespace {

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

ToolBox::ToolBox() : work_(workDir_.path()) {}

std::string ToolBox::bin(const std::string& file) const {
    const char* env = std::getenv("LYRA_BIN_DIR");
    return std::string(env && *env ? env : LYRA_BIN_DIR) + "/" + file;
}

ToolResult ToolBox::run(std::vector<std::string> argv, std::vector<std::string> env,
                        const std::string& stdoutTo) const {
    argv[0] = bin(argv[0]);
    // The tools' own registry and data folder, never the user's.
    std::vector<std::string> environment;
    // Inherited entries of these two names are left out, so that they can't shadow the ones added
    // below.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("LYRA_REGISTRY=", 0) != 0 && entry.rfind("XDG_DATA_HOME=", 0) != 0)
            environment.push_back(entry);
    }
    environment.push_back("LYRA_REGISTRY=" + registryFile());
    environment.push_back("XDG_DATA_HOME=" + dataFolder());
    environment.insert(environment.end(), env.begin(), env.end());

    // The arrays point into the strings of argv and environment, so neither vector may change
    // before posix_spawn returns.
    std::vector<char*> args, envp;
    for (std::string& a : argv)
        args.push_back(a.data());
    args.push_back(nullptr);
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::filesystem::path outFile = home_.path() / "stdout", errFile = home_.path() / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutTo.empty() ? outFile.c_str() : stdoutTo.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The actions run in order: with the folder changed last, a relative stdoutTo is resolved
    // against the test's own current folder.
    posix_spawn_file_actions_addchdir_np(&actions, work_.c_str());
    ToolResult result;
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        // A program killed by signal 9 gives 137; if posix_spawn itself fails, the status stays at
        // -1.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (stdoutTo.empty())
        result.out = readAll(outFile);
    result.err = readAll(errFile);
    return result;
}

} // namespace lyra::apps_test
