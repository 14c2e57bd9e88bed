// Where the plug-ins find the help viewer: the library registered for the
// HTML Help class first, else "hhctrl.ocx" by name, entry point ordinal 14;
// and a failed load is kept, never tried again.

#include <dlfcn.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "framework/help/HtmlHelp.h"
#include "platform/registry/Registry.h"
#include "support/ScratchDir.h"

extern char** environ;

namespace {

const std::string kServerKey = std::string("CLSID\\") + HTMLHELP_CLSID + "\\InprocServer32";

// A registry of the test's own; the viewer class registered or not.
class HelpRegistry {
public:
    HelpRegistry() : m_dir("lyra-help"), m_file(m_dir.file("registry.reg")) { lyra::setRegistryFilePath(m_file); }
    ~HelpRegistry() { lyra::setRegistryFilePath(""); }
    void RegisterViewer(const std::string& path) {
        ASSERT_EQ(
            RegSetValue(HKEY_CLASSES_ROOT, kServerKey.c_str(), REG_SZ, path.c_str(), static_cast<DWORD>(path.size())),
            ERROR_SUCCESS);
    }
    const std::string& File() const { return m_file; }
    const lyra::test::ScratchDir& Dir() const { return m_dir; }

private:
    lyra::test::ScratchDir m_dir;
    std::string m_file;
};

// A fake viewer's call log ("command data file" lines), read through its own
// handle; the library stays loaded, as the help loader keeps it.
std::string ViewerLog(const char* path) {
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return "(not loaded)";
    auto log = reinterpret_cast<const char* (*)()>(dlsym(handle, "FakeViewerLog"));
    std::string text = log ? log() : "(no log)";
    dlclose(handle);
    return text;
}

HWND Answer(DWORD_PTR value) { return reinterpret_cast<HWND>(value); }

// Makes "hhctrl.ocx" loadable by name: the loader matches an already loaded
// library's soname.
void* PreloadByName() { return dlopen(FAKE_BYNAME, RTLD_NOW | RTLD_GLOBAL); }

} // namespace

// The only test on the process's own loader: run alone (ctest runs each test
// in a process of its own) it sees the process's first help call. The other
// tests make loaders of their own; those that need "hhctrl.ocx" missing
// need a process in which no earlier test loaded it.
TEST(ProcessHelp, AFailedFirstLoadIsNeverRetried) {
    HelpRegistry registry;
    EXPECT_EQ(HtmlHelp(nullptr, "/nowhere/Strumline.chm", HH_DISPLAY_TOPIC, 0), nullptr);
    // The viewer becomes available afterwards, registered and by name.
    registry.RegisterViewer(FAKE_REGISTERED);
    void* byName = PreloadByName();
    ASSERT_NE(byName, nullptr);
    ShowOnlineManual("/nowhere/");
    ShowHelpIndex("/nowhere/");
    EXPECT_EQ(HtmlHelp(nullptr, "/nowhere/Strumline.chm", HH_DISPLAY_INDEX, 0), nullptr);
    EXPECT_EQ(ViewerLog(FAKE_BYNAME), "");
    EXPECT_EQ(ViewerLog(FAKE_REGISTERED), "(not loaded)");
}

struct LookupCase {
    const char* name;
    const char* registered; // null: the class is not registered
    bool byNameAvailable;
    DWORD_PTR answer; // 0: no viewer found
};

class HelpLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(HelpLookup, FindsTheViewerInOrder) {
    const LookupCase& c = GetParam();
    if (!c.byNameAvailable && ViewerLog(FAKE_BYNAME) != "(not loaded)")
        GTEST_SKIP() << "an earlier test of this process loaded hhctrl.ocx; ctest runs each test alone";
    HelpRegistry registry;
    if (c.registered)
        registry.RegisterViewer(c.registered);
    if (c.byNameAvailable) {
        ASSERT_NE(PreloadByName(), nullptr);
    }
    lyra::HtmlHelpLibrary help;
    EXPECT_FALSE(help.Tried());
    EXPECT_EQ(help.Call(nullptr, "/m/Strumline.chm", HH_DISPLAY_TOC, 7), Answer(c.answer));
    EXPECT_TRUE(help.Tried());
    EXPECT_EQ(help.Loaded(), c.answer != 0);
}

INSTANTIATE_TEST_SUITE_P(Order, HelpLookup,
                         testing::Values(LookupCase{"RegisteredFirst", FAKE_REGISTERED, true, 0x11},
                                         LookupCase{"RegisteredWithoutByName", FAKE_REGISTERED, false, 0x11},
                                         LookupCase{"ByNameWhenNotRegistered", nullptr, true, 0x22},
                                         LookupCase{"ByNameWhenRegisteredFileIsMissing", "/nowhere/viewer.so", true,
                                                    0x22},
                                         LookupCase{"ByNameWhenRegisteredValueIsEmpty", "", true, 0x22},
                                         // The entry point is taken by its ordinal, not by its name.
                                         LookupCase{"RegisteredWithoutOrdinalFails", FAKE_NOORDINAL, true, 0},
                                         LookupCase{"NothingAnywhere", nullptr, false, 0}),
                         [](const testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

TEST(HelpLookup, RegisteredPathLongerThanMaxPathIsNotUsed) {
    HelpRegistry registry;
    // A path of more than 260 characters that names the real fake through
    // "/./" padding: cut at 260 it names nothing.
    std::string padded = "/";
    while (padded.size() + std::string(FAKE_REGISTERED).size() <= MAX_PATH + 10)
        padded += "./";
    padded += std::string(FAKE_REGISTERED).substr(1);
    registry.RegisterViewer(padded);
    ASSERT_NE(PreloadByName(), nullptr);
    lyra::HtmlHelpLibrary help;
    EXPECT_EQ(help.Call(nullptr, "x.chm", HH_DISPLAY_TOPIC, 0), Answer(0x22));
}

TEST(HelpLookup, AFailedLoadIsKeptAndTheLibraryIsNotAskedAgain) {
    HelpRegistry registry;
    registry.RegisterViewer(FAKE_NOORDINAL);
    lyra::HtmlHelpLibrary help;
    EXPECT_EQ(help.Call(nullptr, "/m/Strumline.chm", HH_DISPLAY_TOPIC, 0), nullptr);
    registry.RegisterViewer(FAKE_REGISTERED);
    ASSERT_NE(PreloadByName(), nullptr);
    const std::string registeredBefore = ViewerLog(FAKE_REGISTERED);
    const std::string byNameBefore = ViewerLog(FAKE_BYNAME);
    EXPECT_EQ(help.Call(nullptr, "/m/Strumline.chm", HH_DISPLAY_INDEX, 0), nullptr);
    ShowOnlineManual("/m/", help);
    EXPECT_EQ(ViewerLog(FAKE_REGISTERED), registeredBefore);
    EXPECT_EQ(ViewerLog(FAKE_BYNAME), byNameBefore);
}

TEST(HelpCommands, AskTheViewerForTopicContentsAndIndexOnTheModuleFoldersFile) {
    HelpRegistry registry;
    registry.RegisterViewer(FAKE_REGISTERED);
    lyra::HtmlHelpLibrary help;
    ShowOnlineManual("/opt/lyra/", help);
    ShowHelpIndex("/opt/lyra/", help);
    ShowContextHelp("/opt/lyra/", 3, help);
    EXPECT_EQ(ViewerLog(FAKE_REGISTERED), "0 0 /opt/lyra/Strumline.chm\n"
                                          "1 0 /opt/lyra/Strumline.chm\n"
                                          "2 0 /opt/lyra/Strumline.chm\n"
                                          "15 3 /opt/lyra/Strumline.chm\n");
}

// The real viewer, registered as the installation step registers it, then
// found by the plug-ins' loader: the browser command gets the manual's page.
TEST(HelpViewerRegistered, TheLoaderFindsItAndTheBrowserGetsTheManual) {
    HelpRegistry registry;
    const lyra::test::ScratchDir& dir = registry.Dir();
    setenv("LYRA_REGISTRY", registry.File().c_str(), 1);
    pid_t child = 0;
    char* argv[] = {const_cast<char*>(REGSVR), const_cast<char*>(HELP_VIEWER), nullptr};
    ASSERT_EQ(posix_spawn(&child, REGSVR, nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    setenv("XDG_CACHE_HOME", dir.file("cache").c_str(), 1);
    setenv("LYRA_HELP_BROWSER", RECORD_BROWSER, 1);
    setenv("LYRA_HELP_RECORD", dir.file("argv.txt").c_str(), 1);
    lyra::HtmlHelpLibrary help;
    ShowHelpIndex(CString(LYRA_BIN_DIR) + "/", help);
    ASSERT_TRUE(help.Loaded());
    auto wait =
        reinterpret_cast<BOOL (*)(DWORD)>(dlsym(dlopen(HELP_VIEWER, RTLD_NOW | RTLD_NOLOAD), "LyraHelpViewerWait"));
    ASSERT_NE(wait, nullptr);
    ASSERT_TRUE(wait(30000));
    std::ifstream record(dir.file("argv.txt"));
    std::string program, page;
    std::getline(record, program);
    std::getline(record, page);
    EXPECT_EQ(program, RECORD_BROWSER);
    EXPECT_EQ(page, dir.file("cache") + "/lyra/help/Strumline/~index.html");
    EXPECT_TRUE(std::filesystem::is_regular_file(page));
}
