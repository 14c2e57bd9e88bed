#include <gtest/gtest.h>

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
        {"list", 2, "usage: lyra-storage"},
        {"copy " + quoted(file), 2, "usage: lyra-storage"},
    };
    for (const auto& c : cases) {
        const auto r = run(kTool + " " + c.args + " 2>&1");
        EXPECT_EQ(WEXITSTATUS(r.status), c.exitCode) << c.args;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << ": " << r.output;
    }
}

} // namespace
