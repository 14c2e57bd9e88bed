/*
 * Checks the profile string functions against the tables in IniCases.h, then against things a
 * table cannot express: refused names, outside changes, and writers running at the same time. Most
 * tests work on one file in a scratch folder, going through the functions under test on one side
 * and through plain readFile and writeFile on the other. The implementation keeps a cache of
 * files, shared by the whole process, so the fixture clears it around each test. Within a test it
 * is cleared where the answer must come from disk, and left alone where noticing an outside change
 * is the point.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/registry/IniCases.h"
#include "platform/registry/IniFile.h"
#include "platform/registry/RegistryFixture.h"

using namespace lyra::test;

namespace {

class IniFile : public ::testing::Test {
protected:
    void SetUp() override { lyra::clearIniFileCache(); }
    void TearDown() override { lyra::clearIniFileCache(); }

    // Reads one value the way a caller would. The buffer starts full of 0x7f, so a zero at the
    // returned length must have been written by the call, and the result is cut there.
    std::string get(const char* section, const char* key, const char* fallback = "", DWORD size = 64) {
        std::string buffer(size, '\x7f');
        const DWORD n = GetPrivateProfileString(section, key, fallback, buffer.data(), size, file_.c_str());
        EXPECT_EQ(buffer[n], '\0');
        return buffer.substr(0, n);
    }
    std::size_t filesInFolder() const {
        // The empty braces make a default directory_iterator, which is the end iterator.
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir_), {}));
    }

    ScratchDir scratch_{"ini"};
    const std::filesystem::path dir_ = scratch_.path();
    const std::string file_ = scratch_.file("User.CHD");
};

TEST_F(IniFile, ReadsValuesAsTheSystemDoes) {
    for (const IniReadCase& c : kIniReadCases) {
        SCOPED_TRACE(c.text);
        writeFile(file_, c.text);
        // Each row puts a new text in the same file, so the cache is dropped to keep a row from
        // being answered out of the previous one.
        lyra::clearIniFileCache();
        EXPECT_EQ(get(c.section, c.key, c.fallback, c.size), c.expected);
    }
}

TEST_F(IniFile, AMissingFileReadsAsEmpty) {
    EXPECT_EQ(get("Root0", "Type0", "d"), "d");
    EXPECT_EQ(get(nullptr, nullptr), "");
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(IniFile, ListsSectionAndKeyNamesEndedByTwoTerminators) {
    writeFile(file_, kIniListFile);
    for (const IniListCase& c : kIniListCases) {
        SCOPED_TRACE(std::string(c.section ? c.section : "(sections)") + " size " + std::to_string(c.size));
        std::string buffer(c.size, '\x7f');
        // The count leaves out the last terminator: two five-letter names with a zero each return
        // 12 while 13 bytes are written. When the list is cut the result is the size less 2, so a
        // size of 10 returns 8.
        EXPECT_EQ(GetPrivateProfileString(c.section, nullptr, "", buffer.data(), c.size, file_.c_str()), c.returned);
        EXPECT_EQ(buffer.substr(0, c.expected.size()), c.expected);
    }
}

TEST_F(IniFile, ReadsIntegersAsTheSystemDoes) {
    writeFile(file_, kIniIntFile);
    for (const IniIntCase& c : kIniIntCases)
        EXPECT_EQ(GetPrivateProfileInt("S", c.key, 42, file_.c_str()), c.expected) << c.key;
}

TEST_F(IniFile, WritesChangeOnlyTheirOwnLineAndKeepTheRest) {
    for (const IniWriteCase& c : kIniWriteCases) {
        SCOPED_TRACE(c.before ? c.before : "(no file)");
        // Does nothing if the file is absent, so a row with a null text really starts without one.
        std::filesystem::remove(file_);
        if (c.before)
            writeFile(file_, c.before);
        lyra::clearIniFileCache();
        EXPECT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, file_.c_str()));
        EXPECT_EQ(readFile(file_), c.after);
        EXPECT_EQ(filesInFolder(), 1u) << "no temporary file is left";
    }
    // The last row left k=v in a file that starts with a byte order mark. Reading it back without
    // clearing the cache checks that the state after a write is usable too.
    EXPECT_EQ(get("A", "k"), "v");
}

TEST_F(IniFile, RefusesNamesAndValuesThatWouldBreakTheLines) {
    writeFile(file_, "[A]\nx=1\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each entry would read back as something else: a line break in the value would start a new
    // section, "x=y" would split at its first "=", and ";c" would become a comment.
    const Case cases[] = {{"A", "x", "1\r\n[B]"}, {"A", "x=y", "1"}, {"A", "[B]", "1"},
                          {"A", ";c", "1"},       {"A", "", "1"},    {"A", "  ", "1"},
                          {"A]", "x", "1"},       {"A\n", "x", "1"}, {nullptr, "x", "1"}};
    for (const Case& c : cases) {
        // Reset on each pass, so the error code checked below must come from this call.
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, file_.c_str()))
            << (c.section ? c.section : "null") << " " << c.key;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
    EXPECT_EQ(readFile(file_), "[A]\nx=1\n");
}

TEST_F(IniFile, AFileThatCannotBeWrittenFailsAndChangesNothing) {
    const std::string nowhere = (dir_ / "missing" / "x.ini").string();
    EXPECT_FALSE(WritePrivateProfileString("A", "x", "1", nowhere.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    char buffer[8];
    // The buffer is not compared; a returned length of 0 already says that the empty default was
    // used.
    EXPECT_EQ(GetPrivateProfileString("A", "x", "", buffer, sizeof buffer, nowhere.c_str()), 0u)
        << "the failed write is not kept in memory";
}

TEST_F(IniFile, ChangesMadeByOthersArePickedUpBeforeReadingAndWriting) {
    ASSERT_TRUE(WritePrivateProfileString("A", "x", "1", file_.c_str()));
    // Written past the cache on purpose, and the cache is not cleared: the next read has to notice
    // the change by itself.
    writeFile(file_, "[A]\r\nx=changed elsewhere\r\n[Other]\r\nkept=yes\r\n");
    EXPECT_EQ(get("A", "x"), "changed elsewhere");
    writeFile(file_, "[A]\r\nx=again\r\n[Other]\r\nkept=yes\r\n[More]\r\n");
    // No read comes between the outside change and this write. Had the write started from a cached
    // copy, x would go back to its earlier value and [More] would be lost.
    ASSERT_TRUE(WritePrivateProfileString("A", "y", "2", file_.c_str()));
    EXPECT_EQ(readFile(file_), "[A]\r\nx=again\r\ny=2\r\n[Other]\r\nkept=yes\r\n[More]\r\n");
}

TEST_F(IniFile, PathsMayUseBackslashes) {
    std::filesystem::create_directory(dir_ / "sub");
    // A backslash is an ordinary file name character on POSIX systems, so without conversion this
    // would name one oddly called file instead of sub/x.ini.
    const std::string windowsStyle = dir_.string() + "\\sub\\x.ini";
    ASSERT_TRUE(WritePrivateProfileString("A", "x", "1", windowsStyle.c_str()));
    EXPECT_EQ(readFile(dir_ / "sub" / "x.ini"), "[A]\r\nx=1\r\n");
}

// A user chord file: 12 sections of 35 keys, written key by key while
// another thread reads the file from disk. Every file the reader sees is
// complete: it ends with a line break and never has fewer keys than before.
TEST_F(IniFile, AChordFileWrittenKeyByKeyIsCompleteOnDiskAfterEveryCall) {
    std::atomic<bool> done{false};
    std::atomic<int> incomplete{0};
    std::thread reader([&] {
        std::size_t lastKeys = 0;
        while (!done) {
            const std::string text = readFile(file_);
            // Before the first key is seen the file may not exist yet, so an empty text is
            // skipped. After that an empty text counts as incomplete.
            if (text.empty() && lastKeys == 0)
                continue;
            // The values hold no "=", so the number of "=" signs is the number of keys.
            const std::size_t keys = static_cast<std::size_t>(std::count(text.begin(), text.end(), '='));
            if (!text.ends_with("\r\n") || keys < lastKeys)
                ++incomplete;
            lastKeys = keys;
        }
    });
    // The first number differs for each key, from 0 to 11 * 35 + 34 = 419, so a value stored under
    // the wrong key is noticed. The longest text has 20 characters and fits the 32-byte buffer
    // used below.
    auto valueOf = [](int r, int t) { return std::to_string(r * 35 + t) + ",64,128,0,300,-1,"; };
    for (int r = 0; r < 12; ++r)
        for (int t = 0; t < 35; ++t)
            ASSERT_TRUE(WritePrivateProfileString(("Root" + std::to_string(r)).c_str(),
                                                  ("Type" + std::to_string(t)).c_str(), valueOf(r, t).c_str(),
                                                  file_.c_str()));
    // Ends the reader's loop; the join that follows makes its final count visible before it is
    // checked.
    done = true;
    reader.join();
    EXPECT_EQ(incomplete, 0);

    // From here on the values must come from the file, not from what the writes left in memory.
    lyra::clearIniFileCache();
    for (int r = 0; r < 12; ++r)
        for (int t = 0; t < 35; ++t)
            ASSERT_EQ(get(("Root" + std::to_string(r)).c_str(), ("Type" + std::to_string(t)).c_str(), "", 32),
                      valueOf(r, t));
    const std::string text = readFile(file_);
    EXPECT_TRUE(text.starts_with("[Root0]\r\nType0=0,64,128,0,300,-1,\r\nType1=1,"));
    EXPECT_EQ(filesInFolder(), 1u);
}

// Writers in separate processes, started together, each adding keys of its
// own to one file: the writes are serialized and each one starts from the
// file as the others left it, so no key is lost.
TEST_F(IniFile, ProcessesWritingOneFileAtOnceLoseNothing) {
    constexpr int kWriters = 16;
    constexpr int kKeys = 10;
    constexpr int kRounds = 5;
    for (int round = 0; round < kRounds; ++round) {
        const std::string file = scratch_.file("Shared" + std::to_string(round) + ".ini");
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (int c = 0; c < kWriters; ++c) {
            const pid_t pid = fork();
            if (pid == 0) {
                // The child drops its copy of the write end. Otherwise a child would keep the pipe
                // open itself and could never see it end.
                close(go[1]);
                char start;
                if (read(go[0], &start, 1) != 1)
                    _exit(10);
                const std::string section = "Writer" + std::to_string(c);
                for (int i = 0; i < kKeys; ++i)
                    if (!WritePrivateProfileString(section.c_str(), ("Key" + std::to_string(i)).c_str(),
                                                   std::to_string(c * 100 + i).c_str(), file.c_str()))
                        _exit(11);
                // Leaves with _exit so that the child neither returns into the test runner nor
                // runs the destructors of the fixture it was forked with.
                _exit(0);
            }
            children.push_back(pid);
        }
        close(go[0]);
        // Every child waits for one byte on the pipe, so they start together.
        const std::string start(kWriters, 'g');
        // One byte for each of the 16 children. They all sleep in read until this point, so
        // forking early gives none of them a head start.
        ASSERT_EQ(write(go[1], start.data(), start.size()), static_cast<ssize_t>(start.size()));
        close(go[1]);
        for (pid_t child : children) {
            int status = 0;
            waitpid(child, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }

        lyra::clearIniFileCache();
        int lost = 0;
        char buffer[16];
        for (int c = 0; c < kWriters; ++c)
            for (int i = 0; i < kKeys; ++i) {
                GetPrivateProfileString(("Writer" + std::to_string(c)).c_str(), ("Key" + std::to_string(i)).c_str(), "",
                                        buffer, sizeof buffer, file.c_str());
                // The value encodes writer and key, so writer 3 and key 7 must give 307. With 10
                // keys per writer no two values coincide, and a missing key reads as empty and
                // counts as lost.
                if (buffer != std::to_string(c * 100 + i))
                    ++lost;
            }
        EXPECT_EQ(lost, 0) << "round " << round;
    }
    // One shared file per round is all that may remain.
    EXPECT_EQ(filesInFolder(), static_cast<std::size_t>(kRounds)) << "no temporary or lock file is left";
}

} // namespace
