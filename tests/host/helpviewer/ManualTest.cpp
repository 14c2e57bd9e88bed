// The installed manual: its topics as our reader and an independent one see
// them, the same bytes as the sources, and the same file from every build.

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/helpviewer/ChmArchive.h"
#include "host/helpviewer/Programs.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using lyra::test::ReadBytes;
using lyra::test::RunProgram;

namespace {

// Checks the built Strumline.chm with the files under manual as the reference. ChmArchive must
// list and return them byte for byte, an outside archiver must see the same topics, and a fresh
// compile followed by the stamp tool must give the same file again. Outside programs run through
// RunProgram, which answers their exit status and keeps their output in a scratch folder.
const std::string kManual = std::string(LYRA_BIN_DIR) + "/Strumline.chm";
const std::string kSources = std::string(LYRA_SOURCE_DIR) + "/manual";

// Compared in order with what TopicFiles returns, so a new topic must go in at its sorted place;
// the capital S sorts before the lower-case names. The leading slash lets each name be appended
// directly to kSources.
const std::vector<std::string> kTopics = {"/Strumline.hhc",    "/Strumline.hhk",     "/en/common.html",
                                          "/en/slurline.html", "/en/strumline.html", "/index.html",
                                          "/ja/common.html",   "/ja/slurline.html",  "/ja/strumline.html"};
// The compiler adds a note of its own beside the topics.
const std::string kCompilerNote = "/_#_README_#_";

TEST(Manual, OurReaderListsEveryTopicWithItsSourceBytes) {
    const auto archive = lyra::help::ChmArchive::Open(kManual);
    ASSERT_NE(archive, nullptr);
    std::vector<std::string> listed = archive->TopicFiles();
    // Removes nothing if the note is absent, so the comparison does not depend on the compiler
    // adding it.
    std::erase(listed, kCompilerNote);
    EXPECT_EQ(listed, kTopics);
    for (const std::string& topic : kTopics) {
        const std::optional<std::string> bytes = archive->Read(topic);
        // Stops here for a missing topic, because the next check dereferences the result.
        ASSERT_TRUE(bytes) << topic;
        EXPECT_TRUE(*bytes == ReadBytes(kSources + topic)) << topic;
    }
    EXPECT_EQ(archive->DefaultTopic(), "/index.html");
    EXPECT_EQ(archive->ContentsFile(), "/Strumline.hhc");
    EXPECT_EQ(archive->IndexFile(), "/Strumline.hhk");
    EXPECT_EQ(archive->Title(), "Strumline and Slurline");
    EXPECT_FALSE(archive->Read("/en/missing.html"));
}

TEST(Manual, AnIndependentReaderSeesTheSameTopics) {
    lyra::test::ScratchDir dir("lyra-manual");
    ASSERT_EQ(RunProgram({SEVEN_ZIP, "l", "-slt", kManual}, "", dir.file("list.txt")), 0);
    std::istringstream list(ReadBytes(dir.file("list.txt")));
    std::set<std::string> listed;
    bool archiveLine = true; // the first path is the archive's own
    for (std::string line; std::getline(list, line);) {
        // The prefix is 7 characters long, so "Path = en/common.html" becomes /en/common.html.
        if (line.rfind("Path = ", 0) != 0)
            continue;
        const std::string name = "/" + line.substr(7);
        // Names with these marks are the format's and the compiler's own entries, such as the note
        // above, and not topics.
        if (!archiveLine && name.find('#') == std::string::npos && name.find('$') == std::string::npos &&
            name.find("::") == std::string::npos)
            listed.insert(name);
        archiveLine = false;
    }
    std::set<std::string> expected(kTopics.begin(), kTopics.end());
    for (const std::string& topic : kTopics) {
        const std::string folder = fs::path(topic).parent_path().string();
        if (folder != "/")
            expected.insert(folder);
    }
    EXPECT_EQ(listed, expected);
    // The topic goes to standard output, which RunProgram sends to topic.html together with
    // standard error, so a stray message would also break the comparison.
    ASSERT_EQ(RunProgram({SEVEN_ZIP, "e", "-so", kManual, "ja/strumline.html"}, "", dir.file("topic.html")), 0);
    EXPECT_TRUE(ReadBytes(dir.file("topic.html")) == ReadBytes(kSources + "/ja/strumline.html"));
}

TEST(Manual, CompilingTheSourcesAgainGivesTheSameFile) {
    lyra::test::ScratchDir dir("lyra-manual");
    const fs::path work = dir / "sources";
    // The compiler writes its result beside the project file, so it works on a copy and the
    // sources stay as they were.
    fs::copy(kSources, work, fs::copy_options::recursive);
    ASSERT_EQ(RunProgram({CHMCMD, "--no-html-scan", "--verbosity", "0", "Strumline.hhp"}, work.string(),
                         dir.file("chmcmd.txt")),
              0)
        << ReadBytes(dir.file("chmcmd.txt"));
    const std::string compiled = (work / "Strumline.chm").string();
    // Read before stamping, because the tool rewrites the file in place.
    const std::string raw = ReadBytes(compiled);
    ASSERT_EQ(RunProgram({CHMSTAMP, compiled}, "", dir.file("stamp.txt")), 0) << ReadBytes(dir.file("stamp.txt"));
    const std::string stamped = ReadBytes(compiled);
    EXPECT_TRUE(stamped == ReadBytes(kManual)) << "the compiled manual depends on more than its sources";
    // Only the time stamps changed: the header's and the system file's.
    ASSERT_EQ(raw.size(), stamped.size());
    EXPECT_EQ(stamped.substr(0x10, 4), std::string(4, '\0'));
    std::size_t differing = 0;
    for (std::size_t i = 0; i < raw.size(); ++i)
        differing += raw[i] != stamped[i];
    // Two stamps of four bytes allow 8 differences; there may be fewer, as a byte can already have
    // its final value.
    EXPECT_LE(differing, 8u);
}

TEST(Manual, TheStampToolRefusesWhatIsNotACompiledHelpFile) {
    lyra::test::ScratchDir dir("lyra-manual");
    const std::string file = dir.file("not.chm");
    // Starts with the right signature, so the tool has to look further than the first four bytes
    // to refuse it.
    std::ofstream(file) << "ITSF but nothing else";
    EXPECT_EQ(RunProgram({CHMSTAMP, file}, "", dir.file("out.txt")), 3);
    EXPECT_EQ(ReadBytes(file), "ITSF but nothing else");
    // A file that is not there answers 2, apart from the 3 for one that is refused.
    EXPECT_EQ(RunProgram({CHMSTAMP, dir.file("missing.chm")}, "", dir.file("out.txt")), 2);
}

} // namespace
