/*
 * Exercises the Win32-style file search and attribute calls against a real folder, and the
 * name-pattern matcher by itself. Before each test the fixture fills a scratch folder with
 * folders, dotted names, mixed-case names and a file without write permission. list() runs one
 * search to its end and gathers names with attributes, so a test compares the entries and their
 * order in one step. The expected values combine bits: 0x10 for a folder, 0x20 for a file, 0x02
 * added for a leading dot, 0x01 added when nobody may write.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/file/FileSearch.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

using Listing = std::vector<std::pair<std::string, DWORD>>;

// A folder with one entry of each kind the attribute mapping distinguishes.
class FileSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "Folder");
        fs::create_directories(root_ / ".secret");
        touch("curve.mid");
        touch("LOUD.MID");
        touch("notes.txt");
        touch(".dot.mid");
        touch("locked.mid");
        chmod((root_ / "locked.mid").c_str(), 0444);
    }
    // Runs before scratch_ is destroyed, so the file is writable again by the time the folder
    // goes.
    void TearDown() override { chmod((root_ / "locked.mid").c_str(), 0644); }
    // The temporary stream closes at the end of the statement, so the one byte is in the file when
    // touch() returns.
    void touch(const std::string& name) { std::ofstream(root_ / name) << "x"; }

    // Every entry a search yields, in order, or {} with the search's error.
    Listing list(const std::string& pattern, DWORD* error = nullptr) {
        Listing found;
        WIN32_FIND_DATA data;
        HANDLE h = FindFirstFile(pattern.c_str(), &data);
        if (h == INVALID_HANDLE_VALUE) {
            if (error)
                *error = GetLastError();
            return found;
        }
        // FindFirstFile has already filled data with the first entry, so it is stored before
        // FindNextFile is asked for another.
        do
            found.emplace_back(data.cFileName, data.dwFileAttributes);
        while (FindNextFile(h, &data));
        // Read before FindClose, which could set an error of its own; it proves that the loop
        // ended for want of entries and not through a failure.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
        EXPECT_TRUE(FindClose(h));
        return found;
    }

    lyra::test::ScratchDir scratch_{"file-search"};
    // Initialised from scratch_, so it must stay declared after it.
    const fs::path root_ = scratch_.path();
};

TEST_F(FileSearchTest, ListsEveryEntryInNameOrderWithDerivedAttributes) {
    // Order is by character code: the dot comes before capitals and capitals before small letters,
    // so LOUD.MID precedes curve.mid. The entries "." and ".." stay plain 0x10 despite their dot,
    // while .secret gets 0x10 + 0x02 = 0x12.
    const Listing expected = {
        {".", 0x10},        {"..", 0x10},        {".dot.mid", 0x22},   {".secret", 0x12},   {"Folder", 0x10},
        {"LOUD.MID", 0x20}, {"curve.mid", 0x20}, {"locked.mid", 0x21}, {"notes.txt", 0x20},
    };
    EXPECT_EQ(list(root_.string() + "/*.*"), expected);
}

TEST_F(FileSearchTest, MatchesExtensionWithoutRegardToCaseAndTakesBackslashes) {
    const Listing expected = {{".dot.mid", 0x22}, {"LOUD.MID", 0x20}, {"curve.mid", 0x20}, {"locked.mid", 0x21}};
    EXPECT_EQ(list(root_.string() + "\\*.mid"), expected);
    EXPECT_EQ(list(root_.string() + "/*.MiD"), expected);
}

TEST_F(FileSearchTest, ReportsMissingFolderAndNoMatchDifferently) {
    DWORD error = 0;
    EXPECT_TRUE(list(root_.string() + "/nowhere/*.*", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // error still holds the code of the first search, so the next check passes only if this search
    // sets a different one.
    EXPECT_TRUE(list(root_.string() + "/*.wav", &error).empty());
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileSearchTest, RefusesHandlesThatAreNotOpenSearches) {
    WIN32_FIND_DATA data;
    HANDLE h = FindFirstFile((root_.string() + "/*.txt").c_str(), &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "notes.txt");
    EXPECT_EQ(data.nFileSizeLow, 1u);
    EXPECT_TRUE(FindClose(h));
    EXPECT_FALSE(FindClose(h));
    EXPECT_FALSE(FindNextFile(h, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindNextFile(INVALID_HANDLE_VALUE, &data));
}

TEST_F(FileSearchTest, GetFileAttributesUsesTheSameMapping) {
    EXPECT_EQ(GetFileAttributes((root_ / "Folder").c_str()), 0x10u);
    // The same folder with backslashes and a trailing separator must give the same answer.
    EXPECT_EQ(GetFileAttributes((root_.string() + "\\Folder\\").c_str()), 0x10u);
    EXPECT_EQ(GetFileAttributes((root_ / ".secret").c_str()), 0x12u);
    EXPECT_EQ(GetFileAttributes((root_ / "locked.mid").c_str()), 0x21u);
    EXPECT_EQ(GetFileAttributes((root_ / "missing").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(FilePatternTest, MatchesAsWindowsNamePatternsDo) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // A pattern must cover the whole name, so "*.mid" refuses "a.midi". A trailing ".*" also
    // accepts a name with no dot at all: "data.*" takes "data" but not "database".
    const Case cases[] = {
        {"*.mid", "a.mid", true},      {"*.mid", "A.MID", true},   {"*.mid", "a.midi", false},
        {"*.mid", "mid", false},       {"*.mid", ".mid", true},    {"*.mid", "a.b.mid", true},
        {"*.*", "noext", true},        {"*.*", ".", true},         {"*", "", true},
        {"a?c", "abc", true},          {"a?c", "ac", false},       {"*b*", "abc", true},
        {"x*.txt", "x.txt", true},     {"x*.txt", "y.txt", false}, {"data.*", "data", true},
        {"data.*", "database", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lyra::matchesFilePattern(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

} // namespace
