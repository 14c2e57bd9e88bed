// The help viewer on the installed manual: each command extracts its page
// from the compiled file and hands that page, alone, to the browser command;
// a missing or damaged file launches nothing.

#include "host/helpviewer/HelpViewer.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/helpviewer/Programs.h"
#include "platform/registry/Registry.h"
#include "support/ScratchDir.h"

namespace fs = std::filesystem;
using lyra::test::ReadBytes;

namespace {

// Drives HtmlHelpA against the built Strumline.chm with a recording program in place of the
// browser. The fixture points the cache, the browser command and the record file into a scratch
// folder through environment variables; Open issues one command, waits for the viewer and returns
// the recorded arguments, so an empty result means nothing was launched. The recorder appends, so
// a test that opens twice and needs separate answers removes argv.txt in between. The page tests
// compare extracted files with the manual's sources, and the last test registers the help class in
// a registry file of its own.
const std::string kManual = std::string(LYRA_BIN_DIR) + "/Strumline.chm";
const std::string kSources = std::string(LYRA_SOURCE_DIR) + "/manual";

// A file that cannot be opened yields no lines, as the first getline fails; Open relies on this to
// report a browser that never ran.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The browser command replaced by a recorder; the cache in a folder whose
// name a shell would split and expand, to show no shell runs.
class ViewerFixture : public testing::Test {
protected:
    void SetUp() override {
        m_cache = m_dir / "cache dir; $(echo x) 'q'";
        // The final 1 overwrites an inherited value; without it the viewer would work in the
        // developer's own cache folder.
        setenv("XDG_CACHE_HOME", m_cache.c_str(), 1);
        setenv("LYRA_HELP_BROWSER", RECORD_BROWSER, 1);
        setenv("LYRA_HELP_RECORD", m_dir.file("argv.txt").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_CACHE_HOME");
        unsetenv("LYRA_HELP_BROWSER");
        unsetenv("LYRA_HELP_RECORD");
    }
    // The argv the browser command got (empty when it was not run).
    std::vector<std::string> Open(const char* file, UINT command) {
        // The result is null even when a page opens, so success is judged by the recorded
        // arguments instead.
        EXPECT_EQ(HtmlHelpA(nullptr, file, command, 0), nullptr);
        // Must come before the record is read: the browser is a separate process, and argv.txt
        // could still be missing or half written. The wait has to succeed when nothing was
        // launched too, since the refusing tests also pass through here.
        EXPECT_TRUE(LyraHelpViewerWait(30000));
        return Lines(m_dir.file("argv.txt"));
    }
    // The last part matches the manual's file name without its extension.
    fs::path Folder() const { return m_cache / "lyra" / "help" / "Strumline"; }

    lyra::test::ScratchDir m_dir{"lyra-helpviewer"};
    fs::path m_cache;
};

// One command and the page it must open. The expected argument is built from page, so it must be
// the exact name below the extraction folder.
struct PageCase {
    const char* name;
    UINT command;
    const char* page;               // in the extracted folder
    std::vector<std::string> shows; // texts the page must hold
};

class ViewerPages : public ViewerFixture, public testing::WithParamInterface<PageCase> {};

TEST_P(ViewerPages, ExtractsThePageAndLaunchesTheBrowserOnIt) {
    const PageCase& c = GetParam();
    const std::vector<std::string> argv = Open(kManual.c_str(), c.command);
    const std::string page = (Folder() / c.page).string();
    // Entry 0 is the program's own name, because the recorder writes from argv[0] on. Comparing
    // the whole vector also catches a second launch, which would append two more lines.
    ASSERT_EQ(argv, (std::vector<std::string>{RECORD_BROWSER, page}));
    const std::string html = ReadBytes(page);
    for (const std::string& text : c.shows)
        EXPECT_NE(html.find(text), std::string::npos) << text;
    // Every link of the page leads to a topic extracted from the file, the
    // same bytes as the manual's source.
    const std::regex link("href=\"([^\"#]+)");
    int links = 0;
    for (std::sregex_iterator it(html.begin(), html.end(), link), end; it != end; ++it, ++links) {
        // Group 1 stops at a quote or a hash, so a link to en/a.html#part gives en/a.html. A link
        // that is a fragment alone does not match, as the pattern needs a character before the
        // hash.
        const std::string target = (*it)[1];
        // Targets are resolved against the root of the folder, which holds because the pages in
        // the table lie there; a page under en would need its own folder as the base.
        EXPECT_TRUE(ReadBytes((Folder() / target).string()) == ReadBytes(kSources + "/" + target)) << target;
    }
    // Without this, a page that lost its links would pass the loop unchecked.
    EXPECT_GT(links, 0);
}

// The generated index is ~index.html, a name apart from the manual's own index.html topic, so both
// fit in one folder. The lambda makes each name part of the test's name, so names must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Commands, ViewerPages,
    testing::Values(PageCase{"DefaultTopic", HH_DISPLAY_TOPIC, "index.html", {"Strumline and Slurline", "日本語"}},
                    PageCase{"ContextHelpOpensTheDefaultTopic", HH_HELP_CONTEXT, "index.html", {"Slurline"}},
                    PageCase{"Contents",
                             HH_DISPLAY_TOC,
                             "~contents.html",
                             {"Contents", "href=\"en/strumline.html\">Strumline: the chord palette</a>",
                              "href=\"ja/slurline.html\">Slurline：ピッチベンドパレット</a>"}},
                    PageCase{"Index",
                             HH_DISPLAY_INDEX,
                             "~index.html",
                             {"Index", "href=\"en/common.html\">Shortcut keys</a>",
                              "href=\"ja/strumline.html\">コード録音</a>"}}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST_F(ViewerFixture, TheDefaultTopicIsTheInstalledOneEvenAfterAnOlderExtraction) {
    // A stale page from an earlier installation is replaced by the file's.
    fs::create_directories(Folder());
    // The temporary stream closes at the end of the statement, so the stale bytes are on disk
    // before the viewer runs.
    std::ofstream(Folder() / "index.html") << "stale";
    ASSERT_FALSE(Open(kManual.c_str(), HH_DISPLAY_TOPIC).empty());
    EXPECT_TRUE(ReadBytes((Folder() / "index.html").string()) == ReadBytes(kSources + "/index.html"));
}

// Links planted in the cache folder, to a file or a folder outside it, are
// replaced by the extracted topics; nothing is written where they point.
TEST_F(ViewerFixture, LinksInTheCacheFolderAreNotFollowed) {
    // Following the links would do three different kinds of harm: index.html would overwrite
    // victim.txt, en would receive topics in the outside folder, and ~contents.html would create
    // missing.txt.
    const fs::path outside = m_dir / "outside";
    fs::create_directories(outside / "folder");
    std::ofstream(outside / "victim.txt") << "mine";
    fs::create_directories(Folder());
    fs::create_symlink(outside / "victim.txt", Folder() / "index.html");
    fs::create_symlink(outside / "folder", Folder() / "en");
    fs::create_symlink(outside / "missing.txt", Folder() / "~contents.html");

    ASSERT_FALSE(Open(kManual.c_str(), HH_DISPLAY_TOPIC).empty());
    // The first run's lines would otherwise satisfy the next check even if the contents command
    // launched nothing.
    fs::remove(m_dir.file("argv.txt"));
    ASSERT_FALSE(Open(kManual.c_str(), HH_DISPLAY_TOC).empty());

    EXPECT_EQ(ReadBytes((outside / "victim.txt").string()), "mine");
    EXPECT_TRUE(fs::is_empty(outside / "folder"));
    EXPECT_FALSE(fs::exists(outside / "missing.txt"));
    // Both en and a topic in it are checked, since a topic seen through a linked folder is itself
    // no link.
    for (const char* name : {"index.html", "en", "en/strumline.html", "~contents.html"})
        EXPECT_FALSE(fs::is_symlink(Folder() / name)) << name;
    EXPECT_TRUE(ReadBytes((Folder() / "index.html").string()) == ReadBytes(kSources + "/index.html"));
    EXPECT_TRUE(ReadBytes((Folder() / "en/strumline.html").string()) == ReadBytes(kSources + "/en/strumline.html"));
}

// A damaged copy of the manual, written under the test's folder.
std::string Damaged(const lyra::test::ScratchDir& dir, const std::string& how) {
    std::string bytes = ReadBytes(kManual);
    // A misspelt kind of damage leaves the copy whole, so the test fails on a launch instead of
    // passing by accident. The overwriting branch keeps the first 256 bytes and fills the rest up
    // to 0x1000 with i * 7 cut to a byte: 256 gives 1792, stored as 0, and 257 gives 7.
    if (how == "truncated header")
        bytes.resize(40);
    else if (how == "truncated directory")
        bytes.resize(0x200);
    else if (how == "truncated content")
        bytes.resize(bytes.size() / 2);
    else if (how == "garbage after the signature")
        bytes = "ITSF" + std::string(4096, '\xA5');
    else if (how == "empty")
        bytes.clear();
    else if (how == "directory overwritten")
        for (std::size_t i = 0x100; i < 0x1000 && i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 7);
    const std::string path = dir.file("Strumline.chm");
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The parameter must be one of the strings Damaged compares with.
class ViewerRefuses : public ViewerFixture, public testing::WithParamInterface<const char*> {};

TEST_P(ViewerRefuses, ADamagedFileLaunchesNothing) {
    const std::string file = Damaged(m_dir, GetParam());
    // argv.txt is not removed between commands, so one launch fails the later checks as well; the
    // first command reported is the one that launched.
    for (UINT command : {HH_DISPLAY_TOPIC, HH_DISPLAY_TOC, HH_DISPLAY_INDEX})
        EXPECT_TRUE(Open(file.c_str(), command).empty()) << command;
}

// The cases go by number, because gtest does not allow the spaces in these strings in a test name.
INSTANTIATE_TEST_SUITE_P(Damage, ViewerRefuses,
                         testing::Values("truncated header", "truncated directory", "truncated content",
                                         "garbage after the signature", "empty", "directory overwritten"));

TEST_F(ViewerFixture, AMissingFileNoFileOrAnUnknownCommandLaunchesNothing) {
    EXPECT_TRUE(Open(m_dir.file("Strumline.chm").c_str(), HH_DISPLAY_TOPIC).empty());
    EXPECT_TRUE(Open(nullptr, HH_DISPLAY_TOPIC).empty());
    EXPECT_TRUE(Open("", HH_DISPLAY_INDEX).empty());
    EXPECT_TRUE(Open(kManual.c_str(), 0x99).empty());
    // The last call above had a good manual, so this also shows that an unknown command does not
    // fall back to the contents page.
    EXPECT_FALSE(fs::exists(Folder() / "~contents.html"));
}

TEST_F(ViewerFixture, ABrowserCommandThatCannotRunShowsNothing) {
    // Replaces the recorder that SetUp chose. Open still expects the call to return and the wait
    // to succeed, so a failed launch must not leave the viewer waiting.
    setenv("LYRA_HELP_BROWSER", m_dir.file("no-such-browser").c_str(), 1);
    EXPECT_TRUE(Open(kManual.c_str(), HH_DISPLAY_TOPIC).empty());
}

TEST_F(ViewerFixture, WithoutACacheFolderSettingTheHomeCacheIsUsed) {
    const char* home = std::getenv("HOME");
    // Copied before setenv, which may invalidate the pointer getenv gave.
    const std::string savedHome = home ? home : "";
    setenv("HOME", m_dir.string().c_str(), 1);
    // An empty and a relative cache setting must both be treated as no setting.
    for (const char* cache : {"", "relative/cache"}) {
        setenv("XDG_CACHE_HOME", cache, 1);
        const std::vector<std::string> argv = Open(kManual.c_str(), HH_DISPLAY_TOPIC);
        ASSERT_EQ(argv.size(), 2u) << cache;
        EXPECT_EQ(argv[1], m_dir.file(".cache/lyra/help/Strumline/index.html")) << cache;
        // Left in place, the record would hold four lines in the second round instead of two.
        fs::remove(m_dir.file("argv.txt"));
    }
    setenv("HOME", savedHome.c_str(), 1);
}

TEST(HelpViewerRegistration, RegistersItselfAsTheHelpClassServerAndUnregisters) {
    lyra::test::ScratchDir dir("lyra-helpreg");
    // Must precede DllRegisterServer, so that the entries go to the scratch file.
    lyra::setRegistryFilePath(dir.file("registry.reg"));
    const std::string key = std::string("CLSID\\") + HTMLHELP_CLSID + "\\InprocServer32";
    ASSERT_EQ(DllRegisterServer(), S_OK);
    char path[MAX_PATH + 1] = {};
    LONG size = sizeof path;
    ASSERT_EQ(RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), path, &size), ERROR_SUCCESS);
    // canonical resolves links and dot segments on both sides, so two spellings of one path
    // compare equal.
    EXPECT_EQ(fs::canonical(path), fs::canonical(HELP_VIEWER));
    HKEY server = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &server), ERROR_SUCCESS);
    char threading[32] = {};
    DWORD bytes = sizeof threading;
    EXPECT_EQ(RegQueryValueEx(server, "ThreadingModel", nullptr, nullptr, reinterpret_cast<LPBYTE>(threading), &bytes),
              ERROR_SUCCESS);
    EXPECT_STREQ(threading, "Apartment");
    RegCloseKey(server);

    ASSERT_EQ(DllUnregisterServer(), S_OK);
    // Looks up the class key itself and not its InprocServer32 child, so the whole entry has to be
    // gone.
    EXPECT_NE(RegOpenKeyEx(HKEY_CLASSES_ROOT, (std::string("CLSID\\") + HTMLHELP_CLSID).c_str(), 0, KEY_READ, &server),
              ERROR_SUCCESS);
    // Unregistering what is not registered is not an error.
    EXPECT_EQ(DllUnregisterServer(), S_OK);
    lyra::setRegistryFilePath("");
}

} // namespace
