// Replacing a file whole: links written through, what is not a regular file
// refused, and the temporary files of killed writers removed by the next.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/registry/FileVersion.h"
#include "platform/registry/RegistryFixture.h"

using lyra::FileReplacement;
using lyra::test::readFile;
using lyra::test::ScratchDir;
using lyra::test::writeFile;

namespace {

// A set makes comparisons independent of the order in which the directory lists its entries.
std::set<std::string> namesIn(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// Runs one whole replacement and stops at the first step that fails. The object is destroyed on
// return, so after a failure the caller sees the folder as the destructor leaves it.
bool replace(const std::string& path, const std::string& text) {
    FileReplacement replacement;
    return replacement.begin(path) && replacement.write(text) && replacement.commit(false);
}

TEST(FileReplacement, WritesThroughLinksAndKeepsTheReplacedFilesPermissions) {
    const ScratchDir scratch{"replace"};
    std::filesystem::create_directory(scratch / "real");
    writeFile(scratch / "real/song.mid", "old");
    ::chmod(scratch.file("real/song.mid").c_str(), 0640);
    // A relative link target is resolved from the folder of the link, not from the working
    // directory, so these links work wherever the scratch folder is.
    std::filesystem::create_symlink("real/song.mid", scratch / "link");
    std::filesystem::create_symlink("link", scratch / "link-to-link");
    std::filesystem::create_symlink("real/new.mid", scratch / "dangling");

    struct Case {
        const char* path;
        const char* writes;
        const char* target;
    } cases[] = {
        {"link", "through one link", "real/song.mid"},
        {"link-to-link", "through two links", "real/song.mid"},
        {"dangling", "a new file where the link points", "real/new.mid"},
    };
    // The first two cases reach the same file, so each writes a different text; content left by
    // the case before would not pass.
    for (const auto& c : cases) {
        ASSERT_TRUE(replace(scratch.file(c.path), c.writes)) << c.path;
        EXPECT_TRUE(std::filesystem::is_symlink(scratch / c.path)) << c.path << " stays a link";
        EXPECT_EQ(readFile(scratch / c.target), c.writes) << c.path;
    }
    struct stat st {};
    ASSERT_EQ(::stat(scratch.file("real/song.mid").c_str(), &st), 0);
    // The mask drops the file type bits. The mode was set with chmod, which the umask does not
    // affect, and has by now survived two replacements of song.mid.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Exactly these two names also means that no temporary file stayed beside the targets.
    EXPECT_EQ(namesIn(scratch / "real"), (std::set<std::string>{"new.mid", "song.mid"}));
}

TEST(FileReplacement, RefusesWhatIsNotARegularFileAndLeavesItAlone) {
    const ScratchDir scratch{"replace"};
    ASSERT_EQ(::mkfifo(scratch.file("pipe").c_str(), 0644), 0);
    std::filesystem::create_directory(scratch / "folder");
    std::filesystem::create_symlink("pipe", scratch / "link-to-pipe");
    // The two links point at each other, so resolving either one never ends at a file and must
    // give ELOOP.
    std::filesystem::create_symlink("loop-b", scratch / "loop-a");
    std::filesystem::create_symlink("loop-a", scratch / "loop-b");
    struct Case {
        const char* path;
        int error;
    } cases[] = {{"pipe", EINVAL}, {"link-to-pipe", EINVAL}, {"folder", EISDIR}, {"loop-a", ELOOP}};
    for (const auto& c : cases) {
        FileReplacement replacement;
        // Cleared so that an error left by the previous case cannot pass for this one.
        errno = 0;
        EXPECT_FALSE(replacement.begin(scratch.file(c.path))) << c.path;
        EXPECT_EQ(errno, c.error) << c.path;
    }
    EXPECT_TRUE(std::filesystem::is_fifo(scratch / "pipe"));
    EXPECT_TRUE(std::filesystem::is_symlink(scratch / "link-to-pipe"));
    EXPECT_EQ(namesIn(scratch.path()), (std::set<std::string>{"folder", "link-to-pipe", "loop-a", "loop-b", "pipe"}));
}

TEST(FileReplacement, AnAbandonedOrFailedReplacementLeavesTheOldFileAndNoTemporary) {
    const ScratchDir scratch{"replace"};
    writeFile(scratch / "file", "old");
    {
        // The inner block destroys the replacement without a commit, so the checks below see what
        // its destructor left.
        FileReplacement replacement;
        ASSERT_TRUE(replacement.begin(scratch.file("file")));
        ASSERT_TRUE(replacement.write("new but never committed"));
    }
    EXPECT_EQ(readFile(scratch / "file"), "old");
    EXPECT_EQ(namesIn(scratch.path()), std::set<std::string>{"file"});
}

TEST(FileReplacement, TemporaryNamesAreRecognisedForTheirFileOnly) {
    // A temporary name carries exactly 16 lower-case hex digits; the cases below try 15 digits,
    // upper case, another base name and an extra ending.
    const std::string digits = "0123456789abcdef";
    struct Case {
        std::string name;
        bool temporary;
    } cases[] = {
        {"chords.ini.~" + digits + ".tmp", true},
        {"chords.ini", false},
        {"chords.ini.tmp", false},
        {"chords.ini.~" + digits.substr(1) + ".tmp", false},
        {"chords.ini.~0123456789ABCDEF.tmp", false},
        {"other.ini.~" + digits + ".tmp", false},
        {"chords.ini.~" + digits + ".tmp.bak", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lyra::isReplacementTemporary(c.name, "chords.ini"), c.temporary) << c.name;
    // A name too long for a suffix is shortened, and still recognised.
    const std::string longBase(250, 'n');
    // With its suffix the full name would take 250 + 2 + 16 + 4 = 272 bytes, over the usual limit
    // of 255 for a file name. Cut to 200 it takes 222.
    EXPECT_TRUE(lyra::isReplacementTemporary(longBase.substr(0, 200) + ".~" + digits + ".tmp", longBase));
}

// A writer killed while it writes leaves no temporary file behind, or one the
// next writer of that file removes; the file itself stays whole.
TEST(FileReplacement, TheNextWriterRemovesWhatKilledWritersLeftButNotWhatLiveOnesHold) {
    const ScratchDir scratch{"replace"};
    writeFile(scratch / "file", "old");
    // Fourteen zeros, to which each name adds two more digits to reach the 16 that a temporary
    // name needs.
    const std::string digits = "00000000000000";
    writeFile(scratch / ("file.~" + digits + "01.tmp"), "left by a killed writer");
    writeFile(scratch / ("file.~" + digits + "02.tmp"), "being written");
    writeFile(scratch / ("other.~" + digits + "03.tmp"), "another file's");
    // Plays the part of a writer still at work: the lock belongs to this open file, so it lasts
    // until live is closed. An exclusive flock does not need the file open for writing.
    const int live = ::open(scratch.file("file.~" + digits + "02.tmp").c_str(), O_RDONLY);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);

    // A writer killed between its writes and its rename.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        FileReplacement replacement;
        if (!replacement.begin(scratch.file("file")) || !replacement.write(std::string(1 << 20, 'x')))
            _exit(1);
        (void)!::write(ready[1], "r", 1);
        // The child waits here to be killed. SIGKILL runs no destructors, so its replacement gets
        // no chance to tidy up.
        pause();
        _exit(2);
    }
    char c = 0;
    // Blocks until the child has written its whole 1 MiB, so the kill falls after the writes and
    // before any commit.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(readFile(scratch / "file"), "old");

    ASSERT_TRUE(replace(scratch.file("file"), "new"));
    EXPECT_EQ(readFile(scratch / "file"), "new");
    // The file ending in 01 and whatever the child left are gone. The one ending in 02 stays
    // because it is locked, and the one ending in 03 because it belongs to another file.
    EXPECT_EQ(namesIn(scratch.path()),
              (std::set<std::string>{"file", "file.~" + digits + "02.tmp", "other.~" + digits + "03.tmp"}));
    ::close(live);
    ::close(ready[0]);
    ::close(ready[1]);
}

} // namespace
