// CFile on disk: a replaced file is old or new whatever happens to its
// writer, links are written through, and what is not a regular file is
// refused without waiting.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/afx/file/CFile.h"
#include "support/ScratchDir.h"

using lyra::test::ScratchDir;

namespace {

// A file that cannot be opened reads as empty text, so a comparison with the expected contents
// fails without an error of its own.
std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void put(const std::filesystem::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::set<std::string> namesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Close counts towards the result, since the new contents take the file's place at that point;
// until then the old file stands, as the killed and the aborted writer below show.
bool writeWhole(const std::string& path, const std::string& text) {
    CFile file;
    return file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite) &&
           file.Write(text.data(), static_cast<UINT>(text.size())) && file.Close();
}

// Runs body in a child that is killed after ten seconds; its exit status,
// or -1 when it did not exit by itself.
int inChild(bool (*body)(const std::string&), const std::string& path) {
    // An Open that blocks ends the child by SIGALRM, which is no normal exit and so gives -1,
    // while the test itself goes on. _exit skips the exit handlers and buffered output copied from
    // the parent.
    const pid_t pid = fork();
    if (pid == 0) {
        alarm(10);
        _exit(body(path) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CFileOnDisk, AWriterKilledWhileReplacingLeavesTheOldFileAndTheNextWriterNoTemporary) {
    const ScratchDir scratch{"cfile"};
    const std::string path = scratch.file("chords.bin");
    put(path, "old");
    // The child sends one byte once its block is written, and the parent waits for it before
    // killing. Without that the signal could land before Open, and the test would prove nothing
    // about a half-done replacement.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        CFile file;
        const std::string block(1 << 20, 'n');
        if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite) ||
            !file.Write(block.data(), static_cast<UINT>(block.size())))
            _exit(1);
        (void)!write(ready[1], "r", 1);
        // Holds the child between Write and Close with the file open, so that neither Close nor
        // the destructor runs before the kill.
        pause();
        _exit(2);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);
    EXPECT_EQ(contents(path), "old");

    ASSERT_TRUE(writeWhole(path, "new"));
    EXPECT_EQ(contents(path), "new");
    // One name left means that the second writer also cleared away what the killed one may have
    // left behind.
    EXPECT_EQ(namesIn(scratch.path()), std::set<std::string>{"chords.bin"});
}

TEST(CFileOnDisk, ALinkIsWrittenThroughAndAbortKeepsItsFile) {
    const ScratchDir scratch{"cfile"};
    std::filesystem::create_directory(scratch / "real");
    put(scratch / "real/file", "old");
    // The target is relative and is resolved from the link's own folder, so it leads to real/file
    // inside the scratch folder.
    std::filesystem::create_symlink("real/file", scratch / "link");
    ASSERT_TRUE(writeWhole(scratch.file("link"), "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / "link"));
    EXPECT_EQ(contents(scratch / "real/file"), "new");

    CFile file;
    ASSERT_TRUE(file.Open(scratch.file("link").c_str(), CFile::modeCreate | CFile::modeWrite));
    ASSERT_TRUE(file.Write("dropped", 7));
    // Gives up the replacement where writeWhole would have closed it; "new" stays and no temporary
    // remains beside the real file.
    file.Abort();
    EXPECT_EQ(contents(scratch / "real/file"), "new");
    EXPECT_EQ(namesIn(scratch / "real"), std::set<std::string>{"file"});
}

// Opening a pipe normally waits for the other end, which nobody opens here, so each attempt runs
// in a child with a time limit.
TEST(CFileOnDisk, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    const ScratchDir scratch{"cfile"};
    const std::string pipePath = scratch.file("pipe");
    ASSERT_EQ(mkfifo(pipePath.c_str(), 0644), 0);
    std::filesystem::create_directory(scratch / "folder");
    struct Case {
        const char* what;
        std::string path;
        UINT flags;
    } cases[] = {
        {"reading a pipe", pipePath, CFile::modeRead},
        {"replacing a pipe", pipePath, CFile::modeCreate | CFile::modeWrite},
        {"appending to a pipe", pipePath, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite},
        {"reading a folder", scratch.file("folder"), CFile::modeRead},
        {"replacing a folder", scratch.file("folder"), CFile::modeCreate | CFile::modeWrite},
        {"reading a device", "/dev/zero", CFile::modeRead},
    };
    for (const auto& c : cases) {
        // inChild takes a plain function pointer, so the lambda can capture nothing. A static is
        // reachable without a capture, and the forked child gets its value with the copied memory.
        static UINT flags;
        flags = c.flags;
        // 0 means refused, 1 that Open succeeded, and -1 that it was still waiting when the alarm
        // came.
        EXPECT_EQ(inChild(
                      [](const std::string& path) {
                          CFile file;
                          return !file.Open(path.c_str(), flags);
                      },
                      c.path),
                  0)
            << c.what;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(pipePath));
    EXPECT_EQ(namesIn(scratch.path()), (std::set<std::string>{"folder", "pipe"}));
}

} // namespace
