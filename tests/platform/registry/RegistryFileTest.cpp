/*
 * Tests how the registry behaves as a file on disk: shared between processes, damaged, oversized,
 * unwritable, moved by environment variables, and saved once per transaction. Most tests change
 * keys through the Reg functions and then look at the file itself, or do the reverse by writing
 * the file and asking the functions. Child processes and the lyra-reg tool provide a second reader
 * or writer with memory of its own. Small guard classes change process-wide state, such as limits
 * and environment variables, and put it back when their scope ends. ReplacementCounter watches the
 * folder to count saves.
 */
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/registry/RegistryFixture.h"

using namespace lyra::test;

namespace {

// Runs body in a child process; true when it exits with 0.
bool inChild(const std::function<int()>& body) {
    const pid_t pid = fork();
    // The child ends right here with the result of body. Returning would let a second copy of the
    // test runner go on with the remaining tests.
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class RegistryFile : public RegistryFixture {};

// Caps the size of files this process writes for its lifetime; a write past
// it fails with EFBIG instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    // Remembers the old limit and handler, then lowers only the soft limit. The hard limit stays
    // as it was, because an unprivileged process could not raise it again afterwards.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // Ignored before the limit drops, since the signal's default action would end the test
        // process at the first oversized write.
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Undone in reverse: the limit goes up first, so there is no moment with the low limit and
        // the default handler together.
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    // A copy would restore the limit and handler a second time, perhaps while another object still
    // relies on them.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(RegistryFile, ChangesOfAnotherProcessAreSeenThroughKeysAlreadyOpen) {
    ScopedKey shared;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Shared", shared.out()), ERROR_SUCCESS);
    ScopedKey doomed;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Doomed", doomed.out()), ERROR_SUCCESS);

    // The child opens the key in different letter case, which must find the same key. Its return
    // codes 1 to 3 tell the steps apart in the code only; inChild reduces them to true or false.
    ASSERT_TRUE(inChild([] {
        ScopedKey key;
        if (RegOpenKey(HKEY_CURRENT_USER, "software\\shared", key.out()) != ERROR_SUCCESS)
            return 1;
        if (setDword(key, "FromChild", 7) != ERROR_SUCCESS)
            return 2;
        return RegDeleteKey(HKEY_CURRENT_USER, "Software\\Doomed") == ERROR_SUCCESS ? 0 : 3;
    }));

    // Asked through the handle opened before the fork, so the parent has to take in the child's
    // change without opening the key again.
    EXPECT_EQ(queryDword(shared, nullptr, "FromChild"), 7u);
    char name[32];
    // The handle outlives the key that the child deleted, and using it must give an error rather
    // than stale data.
    EXPECT_EQ(RegEnumKey(doomed, 0, name, sizeof name), ERROR_BADKEY);
}

TEST_F(RegistryFile, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kKeys = 60;
    int go[2];
    ASSERT_EQ(pipe(go), 0);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        if (children[c] == 0) {
            // Without this the child would hold the write end itself, and its read could not end
            // if the parent went away.
            close(go[1]);
            char start;
            if (read(go[0], &start, 1) != 1)
                _exit(10);
            for (int i = 0; i < kKeys; ++i) {
                ScopedKey key;
                // Each writer has its own branch under Software, so the two never touch the same
                // key. A lost key therefore means that one save overwrote the other's file.
                const std::string path = "Software\\Writer" + std::to_string(c) + "\\Key" + std::to_string(i);
                if (RegCreateKey(HKEY_CURRENT_USER, path.c_str(), key.out()) != ERROR_SUCCESS ||
                    setDword(key, "Index", static_cast<DWORD>(i)) != ERROR_SUCCESS)
                    _exit(11);
            }
            _exit(0);
        }
    }
    // Only the children read from the pipe; the parent needs just the write end.
    close(go[0]);
    // Both children wait on the pipe, so they start together.
    ASSERT_EQ(write(go[1], "gg", 2), 2);
    close(go[1]);
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    int missing = 0;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kKeys; ++i) {
            const std::string path = "Software\\Writer" + std::to_string(c) + "\\Key" + std::to_string(i);
            // An absent value and a wrong one both compare unequal to i, so missing counts either.
            if (queryDword(HKEY_CURRENT_USER, path.c_str(), "Index") != static_cast<DWORD>(i))
                ++missing;
        }
    EXPECT_EQ(missing, 0);
    EXPECT_TRUE(lyra::registryFileReadable());
    EXPECT_FALSE(std::filesystem::exists(file_.string() + ".tmp"));
}

TEST_F(RegistryFile, ACorruptFileIsReportedOnceLeftUntouchedAndTheRegistryRunsEmpty) {
    const std::string corrupt = "; LYRA registry\n[HKEY_CURRENT_USER\\Software]\n\"Type\"=dword:zz\n";
    writeFile(file_, corrupt);

    ::testing::internal::CaptureStderr();
    // The damaged text is met by this query, after the capture has started, so its message is
    // caught.
    EXPECT_EQ(queryDword(HKEY_CURRENT_USER, "Software", "Type"), std::nullopt);
    EXPECT_FALSE(lyra::registryFileReadable());
    ScopedKey key;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Meridian", key.out()), ERROR_SUCCESS);
    // This change has nowhere to be saved, yet it must succeed: the damaged file is kept for its
    // owner and the registry goes on in memory.
    ASSERT_EQ(setDword(key, "Type", 82), ERROR_SUCCESS);
    EXPECT_EQ(queryDword(key, nullptr, "Type"), 82u) << "changes live on in memory";
    const std::string messages = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(readFile(file_), corrupt);
    EXPECT_NE(messages.find(file_.string()), std::string::npos) << messages;
    EXPECT_NE(messages.find("line 3"), std::string::npos) << messages;
    // The first line break being the last character means exactly one line was printed, although
    // several calls ran into the bad file.
    EXPECT_EQ(messages.find('\n'), messages.size() - 1) << "reported once: " << messages;

    // Once the file is replaced by a readable one, the registry follows it.
    RegCloseKey(key.h);
    // The handle was closed by hand just above, so key must not go on holding it.
    key.h = nullptr;
    writeFile(file_, "[HKEY_CURRENT_USER\\Software]\n\"Type\"=dword:00000001\n");
    // The file says 1 while memory held 82 under another key; the answer has to come from the new
    // file.
    EXPECT_EQ(queryDword(HKEY_CURRENT_USER, "Software", "Type"), 1u);
    EXPECT_TRUE(lyra::registryFileReadable());
}

// A file saved with old Mac line ends or a byte-order mark is read as the
// registry it is, so the next change keeps what it held.
TEST_F(RegistryFile, AFileWithCarriageReturnsOrAByteOrderMarkKeepsItsEntriesThroughAWrite) {
    for (const std::string& start : std::initializer_list<std::string>{"", "\xEF\xBB\xBF"}) {
        for (const std::string& end : std::initializer_list<std::string>{"\r", "\n"}) {
            // Skips the ordinary form without a mark and with LF, leaving three combinations to
            // test.
            if (start.empty() && end == "\n")
                continue;
            writeFile(file_, start + "; LYRA registry" + end + end + "[HKEY_CLASSES_ROOT\\CLSID\\{6BBF}]" + end +
                                 "@=\"Strumline\"" + end);
            ScopedKey key;
            ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Meridian", key.out()), ERROR_SUCCESS);
            ASSERT_EQ(setDword(key, "Type", 82), ERROR_SUCCESS);
            EXPECT_TRUE(lyra::registryFileReadable());
            const std::string text = readFile(file_);
            // Whatever line ends the file came with, it is written back with LF, and the entry
            // that was there before must still be in it.
            EXPECT_NE(text.find("[HKEY_CLASSES_ROOT\\CLSID\\{6BBF}]\n@=\"Strumline\"\n"), std::string::npos) << text;
            // The value 82 is stored as eight hexadecimal digits: 82 = 5 * 16 + 2, hence 52.
            EXPECT_NE(text.find("\"Type\"=dword:00000052"), std::string::npos) << text;
        }
    }
}

// What is not a regular file is refused without being read or locked, and
// the registry runs in memory only, as with any file it cannot use.
TEST_F(RegistryFile, APathThatIsNotARegularFileIsRefusedAndNothingIsCreatedBesideIt) {
    // Opening a FIFO for reading normally blocks until a writer appears, so code that simply
    // opened the path would hang here.
    const auto fifo = scratch_.path() / "registry.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = scratch_.path() / "registry.dir";
    std::filesystem::create_directory(folder);
    for (const auto& path : {fifo, folder}) {
        lyra::setRegistryFilePath(path.string());
        ::testing::internal::CaptureStderr();
        ScopedKey key;
        // Succeeds although nothing can be saved, since the key lives in memory.
        ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Meridian", key.out()), ERROR_SUCCESS);
        EXPECT_EQ(setDword(key, "Type", 82), ERROR_SUCCESS);
        EXPECT_FALSE(lyra::registryFileReadable());
        const std::string messages = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(messages.find(path.string() + " (not a regular file)"), std::string::npos) << messages;
        // Neither helper file may appear, which shows that the path was turned down before any
        // locking or saving began.
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".lock")) << path;
        EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp")) << path;
    }
}

TEST_F(RegistryFile, AFileOverTheSizeLimitIsRefusedAndNeverWritten) {
    {
        std::ofstream out(file_, std::ios::binary);
        out << "; LYRA registry\n";
    }
    // Grows the file with zero bytes to 16,777,217, one byte past the limit, without having to
    // write them.
    std::filesystem::resize_file(file_, 16 * 1024 * 1024 + 1);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(lyra::registryFileReadable());
    const std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("larger than 16 MiB"), std::string::npos) << messages;
    // An unchanged size shows that the refused file was not replaced by an empty registry.
    EXPECT_EQ(std::filesystem::file_size(file_), 16u * 1024 * 1024 + 1);
}

// Keys are created no deeper than the file is read back.
TEST_F(RegistryFile, KeysNestNoDeeperThanTheFileIsRead) {
    // Starts with one level and gains 511 more in the loop, so the path is 512 keys deep, the
    // deepest allowed.
    std::string path = "k";
    for (int i = 1; i < 512; ++i)
        path += "\\k";
    ScopedKey deepest;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, path.c_str(), deepest.out()), ERROR_SUCCESS);
    ScopedKey tooDeep;
    // A single further level below an open key is refused, so depth is counted from the root and
    // not from the handle passed in. The next check asks for the same 513 levels in one path.
    EXPECT_EQ(RegCreateKey(deepest, "k", tooDeep.out()), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKey(HKEY_CURRENT_USER, (path + "\\k").c_str(), tooDeep.out()), ERROR_INVALID_PARAMETER);
    // The path is moved away and back before the deepest key is opened again, so the limit is
    // tried on loading as well as on creating.
    lyra::setRegistryFilePath("");
    lyra::setRegistryFilePath(file_.string());
    EXPECT_TRUE(lyra::registryFileReadable());
    ScopedKey again;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, again.out()), ERROR_SUCCESS);
}

TEST_F(RegistryFile, AnUnchangedValueDoesNotRewriteTheFile) {
    ScopedKey key;
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\Meridian", key.out()), ERROR_SUCCESS);
    ASSERT_EQ(setDword(key, "Type", 82), ERROR_SUCCESS);
    const auto before = std::filesystem::last_write_time(file_);
    ASSERT_EQ(setDword(key, "Type", 82), ERROR_SUCCESS);
    ScopedKey same;
    // Creating a key that already exists must leave the file alone too, just like setting a value
    // it already has.
    ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\Meridian", same.out()), ERROR_SUCCESS);
    EXPECT_EQ(std::filesystem::last_write_time(file_), before);
    ASSERT_EQ(setDword(key, "Type", 83), ERROR_SUCCESS);
    EXPECT_GT(std::filesystem::last_write_time(file_), before);
}

TEST_F(RegistryFile, AFileThatCannotBeSavedLeavesTheRegistryAsTheFileHasIt) {
    ScopedKey key;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software", key.out()), ERROR_SUCCESS);
    // Taken while saving still works, as the state that both the file and the memory must return
    // to.
    const std::string before = readFile(file_);
    {
        // Files may not grow past a few bytes (which holds for root too), so
        // every save fails.
        const FileSizeLimit limit(8);
        EXPECT_EQ(setDword(key, "Lost", 1), ERROR_CANTWRITE);
    }
    // The failed change must be gone from memory as well, or the process would go on with a value
    // that no other process can see.
    EXPECT_EQ(queryDword(key, nullptr, "Lost"), std::nullopt);
    EXPECT_EQ(readFile(file_), before);
    // The limit ended with the block above, and one failed save must not keep later ones from
    // working.
    EXPECT_EQ(setDword(key, "Kept", 1), ERROR_SUCCESS);
}

// ---- where the file is ------------------------------------------------------

class ScopedEnv {
public:
    // Copies the old value at once, because a later setenv may overwrite or move the text getenv
    // points to. An unset variable leaves old_ empty, which is different from one set to an empty
    // string, and the destructor restores either state.
    explicit ScopedEnv(const char* name) : name_(name) {
        if (const char* v = std::getenv(name))
            old_ = v;
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // Null removes the variable, so a table row can tell "not set" from "set to nothing".
    void set(const char* value) {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(RegistryFilePath, ComesFromTheRegistryVariableThenTheDataFolderThenHome) {
    struct Case {
        const char* registry;
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    // The first absolute choice wins. An empty LYRA_REGISTRY counts as not set, and a data folder
    // that is empty or relative is passed over for the one under the home folder.
    const Case cases[] = {
        {"/r/file.reg", "/data", "/home/u", "/r/file.reg"},
        {"", "/data", "/home/u", "/data/lyra/registry.reg"},
        {nullptr, "/data", "/home/u", "/data/lyra/registry.reg"},
        {nullptr, "relative", "/home/u", "/home/u/.local/share/lyra/registry.reg"},
        {nullptr, "", "/home/u", "/home/u/.local/share/lyra/registry.reg"},
    };
    ScopedEnv registry("LYRA_REGISTRY"), dataHome("XDG_DATA_HOME"), home("HOME");
    for (const Case& c : cases) {
        registry.set(c.registry);
        dataHome.set(c.dataHome);
        home.set(c.home);
        EXPECT_EQ(lyra::registryFilePath(), c.expected);
    }
    // A path set by the program comes before the environment, which still names other places here.
    lyra::setRegistryFilePath("/elsewhere.reg");
    EXPECT_EQ(lyra::registryFilePath(), "/elsewhere.reg");
    // Takes the override back, since it would otherwise reach the tests that follow.
    lyra::setRegistryFilePath("");
}

} // namespace

// ---- the lyra-reg tool ------------------------------------------------------

struct ToolRun {
    // Stays -1 if the tool could not be started or was ended by a signal, so a crash cannot look
    // like a normal exit code.
    int exitCode;
    std::string output;
};

// Runs the tool on the given registry file through the shell. The variable is set for this one
// command only, and error messages are merged into the output because popen collects standard
// output alone. args goes to the shell as it stands, so callers quote key names themselves to keep
// their backslashes.
ToolRun runLyraReg(const std::filesystem::path& registry, const std::string& args) {
    const std::string tool = std::string(LYRA_BIN_DIR) + "/lyra-reg";
    const std::string command = "LYRA_REGISTRY='" + registry.string() + "' '" + tool + "' " + args + " 2>&1";
    ToolRun run{-1, {}};
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.output.append(buffer, n);
        const int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

TEST_F(RegistryFile, LyraRegPrintsTheRegistryOrOneSubTree) {
    ASSERT_TRUE(std::filesystem::exists(std::string(LYRA_BIN_DIR) + "/lyra-reg")) << "build lyra-reg first";
    {
        ScopedKey plugin;
        ASSERT_EQ(RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\Meridian\\LYRA\\Plugins\\{6BBF}", plugin.out()),
                  ERROR_SUCCESS);
        ASSERT_EQ(setDword(plugin, "Type", 82), ERROR_SUCCESS);
        ScopedKey clsid;
        ASSERT_EQ(RegCreateKey(HKEY_CLASSES_ROOT, "CLSID\\{6BBF}", clsid.out()), ERROR_SUCCESS);
        ASSERT_EQ(setString(clsid, "", "Strumline"), ERROR_SUCCESS);
    }
    // The argument spells "software" in lower case, while the expected output shows the name as it
    // was created.
    const ToolRun sub = runLyraReg(file_, "'HKEY_LOCAL_MACHINE\\software\\Meridian\\LYRA\\Plugins'");
    EXPECT_EQ(sub.exitCode, 0);
    // The Plugins key holds no values, so it prints as its header and a blank line before its
    // subkey follows.
    EXPECT_EQ(sub.output, "[HKEY_LOCAL_MACHINE\\Software\\Meridian\\LYRA\\Plugins]\n\n"
                          "[HKEY_LOCAL_MACHINE\\Software\\Meridian\\LYRA\\Plugins\\{6BBF}]\n"
                          "\"Type\"=dword:00000052\n\n");
    const ToolRun all = runLyraReg(file_, "");
    EXPECT_EQ(all.exitCode, 0);
    // The tool loads the file in its own process, so equal text means that file and memory agree.
    EXPECT_EQ(all.output, lyra::registryDump());

    // Exit code 1 stands for a key or file that cannot be used, and 2 for a wrong option.
    const ToolRun missing = runLyraReg(file_, "'HKCR\\CLSID\\{nothing}'");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("no key"), std::string::npos) << missing.output;
    EXPECT_EQ(runLyraReg(file_, "--bogus").exitCode, 2);

    // Hostile registry files: refused with a message, not a crash, a huge
    // print or a lock file beside a device.
    writeFile(
        file_, "; deep\n[HKCU" + [] {
            std::string parts;
            // Builds 100,000 levels, far beyond the 512 that may be nested, in a single header
            // line of about 200 KB.
            for (int i = 0; i < 100000; ++i)
                parts += "\\k";
            return parts;
        }() + "]\n");
    // The second path is a device that never runs out of bytes, so reading it to the end would not
    // finish.
    for (const std::filesystem::path& hostile : {file_, std::filesystem::path("/dev/zero")}) {
        const ToolRun run = runLyraReg(hostile, "");
        EXPECT_EQ(run.exitCode, 1) << hostile;
        EXPECT_NE(run.output.find("cannot use the registry file " + hostile.string()), std::string::npos)
            << run.output.substr(0, 300);
        // Keeps the message short: it may not repeat the huge key name from the file.
        EXPECT_LT(run.output.size(), 1000u) << hostile;
    }
    EXPECT_FALSE(std::filesystem::exists("/dev/zero.lock"));

    writeFile(file_, "not a registry\n");
    const ToolRun corrupt = runLyraReg(file_, "");
    EXPECT_EQ(corrupt.exitCode, 1);
    EXPECT_NE(corrupt.output.find("cannot use the registry file"), std::string::npos) << corrupt.output;
    EXPECT_EQ(readFile(file_), "not a registry\n");
}

// ---- transactions -------------------------------------------------------------

namespace {

// Counts the files renamed into a folder under one name while it lives.
class ReplacementCounter {
public:
    // Starts watching at construction, so only later renames count. The watch is for files moved
    // in, which is how a finished save takes the place of the old file; writing to a temporary
    // file does not trigger it.
    ReplacementCounter(const std::filesystem::path& folder, std::string name)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name)) {
        inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO);
    }
    ~ReplacementCounter() { close(fd_); }
    ReplacementCounter(const ReplacementCounter&) = delete;
    ReplacementCounter& operator=(const ReplacementCounter&) = delete;

    // Drains the waiting events and returns the total since construction, so calling it twice does
    // not start again from zero.
    int count() {
        // Events are read in place through a pointer to inotify_event, so the buffer needs that
        // type's alignment.
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = read(fd_, buffer, sizeof buffer);
            // The descriptor does not block, so an empty queue gives -1 here and ends the loop
            // instead of waiting.
            if (n <= 0)
                return count_;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // An event without a name has len 0. The name is padded with zeros up to len, so
                // it is compared as a C string and not by length.
                if (event->len && name_ == event->name)
                    ++count_;
                // Events vary in size: the next one starts after the fixed part plus the padded
                // name.
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int fd_;
    std::string name_;
    int count_ = 0;
};

} // namespace

TEST_F(RegistryFile, ATransactionWritesTheFileOnceAndOnlyAtItsEnd) {
    ScopedKey existing;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Existing", existing.out()), ERROR_SUCCESS);
    const std::string before = readFile(file_);
    // Created after the first key was saved, so that save is not counted.
    ReplacementCounter replacements(dir_, "registry.reg");
    const LONG rc = lyra::registryTransaction([&] {
        for (int i = 0; i < 5; ++i) {
            ScopedKey key;
            const std::string name = "Software\\Plugin\\Key" + std::to_string(i);
            // Five rounds of two changes each, plus the deletion at the end, make 11 changes that
            // would otherwise be saved one by one.
            if (RegCreateKey(HKEY_LOCAL_MACHINE, name.c_str(), key.out()) != ERROR_SUCCESS ||
                setDword(key, "Value", static_cast<DWORD>(i)) != ERROR_SUCCESS)
                return ERROR_CANTWRITE;
        }
        // Reads inside see the changes; the file, which a kill would leave,
        // does not have them yet.
        if (queryDword(HKEY_LOCAL_MACHINE, "Software\\Plugin\\Key4", "Value") != 4u)
            return ERROR_FILE_NOT_FOUND;
        // Still the old text, although all five keys are already visible to the query just above.
        EXPECT_EQ(readFile(file_), before);
        // The result of the deletion becomes the result of the transaction, so a failure here
        // would cancel the whole of it.
        return RegDeleteKey(HKEY_CURRENT_USER, "Software\\Existing");
    });
    ASSERT_EQ(rc, ERROR_SUCCESS);
    EXPECT_EQ(replacements.count(), 1);
    const std::string after = readFile(file_);
    EXPECT_NE(after.find("[HKEY_LOCAL_MACHINE\\Software\\Plugin\\Key4]\n\"Value\"=dword:00000004"), std::string::npos)
        << after;
    EXPECT_EQ(after.find("Existing"), std::string::npos) << after;
}

TEST_F(RegistryFile, AFailedTransactionLeavesTheRegistryAndTheFileAsBefore) {
    ScopedKey kept;
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, "Software\\Kept", kept.out()), ERROR_SUCCESS);
    ASSERT_EQ(setDword(kept, "Value", 1), ERROR_SUCCESS);
    const std::string before = readFile(file_);
    ReplacementCounter replacements(dir_, "registry.reg");
    // The results of the calls inside are ignored, because the error returned at the end is what
    // must undo them: a new key, a changed value and a deleted one.
    const LONG rc = lyra::registryTransaction([&] {
        ScopedKey added;
        RegCreateKey(HKEY_LOCAL_MACHINE, "Software\\HalfDone", added.out());
        setDword(kept, "Value", 2);
        RegDeleteValue(kept, "Value");
        return static_cast<LONG>(ERROR_ACCESS_DENIED);
    });
    EXPECT_EQ(rc, ERROR_ACCESS_DENIED);
    // No rename at all, which is stronger than equal content: a save followed by a second one
    // restoring the text would be counted.
    EXPECT_EQ(replacements.count(), 0);
    EXPECT_EQ(readFile(file_), before);
    ScopedKey halfDone;
    EXPECT_EQ(RegOpenKey(HKEY_LOCAL_MACHINE, "Software\\HalfDone", halfDone.out()), ERROR_FILE_NOT_FOUND);
    // Asked through the handle from before the transaction, which must still work and show 1,
    // neither the 2 set inside nor a missing value.
    EXPECT_EQ(queryDword(kept, nullptr, "Value"), 1u);
}
