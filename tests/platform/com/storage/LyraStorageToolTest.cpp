#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>

#include "StorageTestSupport.h"

using namespace storage_test;

namespace {

const std::string kTool = std::string(LYRA_BIN_DIR) + "/lyra-storage";

class LyraStorageTool : public testing::Test {
protected:
    void SetUp() override {
        ComPtr<IStorage> root;
        ASSERT_EQ(StgCreateDocfile(u16(file).c_str(), kCreate, 0, root.put()), S_OK);
        ComPtr<IStorage> accel;
        ASSERT_EQ(root->CreateStorage(u"Accel", kCreate, 0, 0, accel.put()), S_OK);
        ASSERT_EQ(writeStream(accel.get(), u"0", "genre zero"), S_OK);
        ASSERT_EQ(writeStream(accel.get(), u"1", big), S_OK);
        ASSERT_EQ(writeStream(root.get(), u"\x05Summary", "odd name"), S_OK);
    }
    const ScratchDir dir{"storage-tool"};
    const std::filesystem::path file = dir / "settings.stg";
    const std::string big = pattern(10000, 3);
};

TEST_F(LyraStorageTool, ListShowsTheTreeWithTypesAndSizes) {
    const auto r = run(kTool + " list " + quoted(file));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "storage            -  Accel\n"
                        "stream            10  Accel/0\n"
                        "stream         10000  Accel/1\n"
                        "stream             8  \\x05Summary\n");
}

TEST_F(LyraStorageTool, CatWritesAStreamsBytes) {
    const struct {
        std::string path;
        std::string bytes;
    } cases[] = {{"Accel/0", "genre zero"}, {"accel/1", big}, {"\\x05summary", "odd name"}};
    for (const auto& c : cases) {
        const auto r = run(kTool + " cat " + quoted(file) + " " + quoted(c.path));
        EXPECT_EQ(r.status, 0) << c.path;
        EXPECT_TRUE(r.output == c.bytes) << c.path;
    }
}

TEST_F(LyraStorageTool, FailuresHaveExitCodesAndMessages) {
    putFile(dir / "plain.txt", "hello");
    // A pipe without a writer would block a reader that waits for one.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
    const struct {
        std::string args;
        int exitCode;
        std::string message;
    } cases[] = {
        {"cat " + quoted(file) + " Accel/2", 1, "Accel/2: not found"},
        {"cat " + quoted(file) + " Accel", 1, "Accel: not found"},
        {"cat " + quoted(file) + " 'bad\\x4'", 2, "malformed escape"},
        {"list " + quoted(dir / "missing.stg"), 1, "missing.stg: not found"},
        {"list " + quoted(dir / "plain.txt"), 1, "plain.txt: not a compound file"},
        {"list " + quoted(dir / "pipe"), 1, "pipe: not a regular file"},
        {"list", 2, "usage: lyra-storage"},
        {"copy " + quoted(file), 2, "usage: lyra-storage"},
    };
    for (const auto& c : cases) {
        const auto r = run("timeout 20 " + kTool + " " + c.args + " 2>&1");
        EXPECT_EQ(WEXITSTATUS(r.status), c.exitCode) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
}

// Only the structure is read when the file opens, and a stream's bytes when
// it is asked for, so a file far larger than a stream may be, here 3 GiB of
// which the tail is unused sectors, lists and reads like any other.
TEST_F(LyraStorageTool, AFileLargerThanAStreamMayBeListsAndReads) {
    std::filesystem::resize_file(file, (std::uintmax_t{3} << 30) + 512);
    auto r = run(kTool + " list " + quoted(file) + " 2>&1");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("stream         10000  Accel/1\n"), std::string::npos) << r.output;
    r = run(kTool + " cat " + quoted(file) + " Accel/1");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.output == big);
    // For writing, though, the whole file would be held in memory.
    ComPtr<IStorage> root;
    EXPECT_EQ(StgOpenStorage(u16(file).c_str(), nullptr, kReadWrite, nullptr, 0, root.put()), STG_E_MEDIUMFULL);
}

} // namespace
