// The page's help as the user reaches it: Help > Online Manual and Index,
// and the host's Help call, open the installed manual through the viewer
// the host registered.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/com/Activation.h"
#include "platform/win32/Module.h"
#include "support/PageHost.h"

namespace {

using lyra::test::PageHost;
using lyra::test::Palette;

// The browser stand-in's record: one line per argument, the program first.
std::vector<std::string> lines(const std::string& path) {
    std::vector<std::string> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

class PageHelp : public testing::TestWithParam<Palette> {
protected:
    void SetUp() override {
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
        setenv("LYRA_HELP_BROWSER", RECORD_BROWSER, 1);
        setenv("LYRA_HELP_RECORD", record.c_str(), 1);
        ASSERT_TRUE(host.loaded());
        // The host's installation registers its viewer for the help class.
        viewer = LoadLibrary(HELP_VIEWER);
        ASSERT_NE(viewer, nullptr);
        auto registerServer = reinterpret_cast<DllRegisterServerFn>(GetProcAddress(viewer, "DllRegisterServer"));
        wait = reinterpret_cast<BOOL (*)(DWORD)>(GetProcAddress(viewer, "LyraHelpViewerWait"));
        ASSERT_TRUE(registerServer && wait);
        ASSERT_EQ(registerServer(), S_OK);
        ASSERT_EQ(host.open(), S_OK);
    }
    void TearDown() override {
        if (viewer)
            FreeLibrary(viewer);
        unsetenv("XDG_CACHE_HOME");
        unsetenv("LYRA_HELP_BROWSER");
        unsetenv("LYRA_HELP_RECORD");
    }
    // The pages the browser was given, after every launch so far ended.
    std::vector<std::string> opened() {
        EXPECT_TRUE(wait(10000));
        std::vector<std::string> pages;
        for (const std::string& line : lines(record))
            if (line != RECORD_BROWSER)
                pages.push_back(line.substr(line.rfind('/') + 1));
        return pages;
    }

    lyra::test::ScratchDir dir{"pagehelp"};
    std::string cache = dir.file("cache");
    std::string record = dir.file("argv.txt");
    PageHost host{GetParam()};
    HMODULE viewer = nullptr;
    BOOL (*wait)(DWORD) = nullptr;
};

INSTANTIATE_TEST_SUITE_P(BothPalettes, PageHelp, testing::Values(Palette::Chord, Palette::Bend),
                         [](const auto& info) { return info.param == Palette::Chord ? "Chord" : "Bend"; });

TEST_P(PageHelp, TheHelpMenuAndTheHostsHelpCallOpenTheInstalledManual) {
    // Each command's browsers run side by side, so only what a command
    // opened is compared, not in which order its browsers wrote it down.
    using Pages = std::multiset<std::string>;
    std::size_t seen = 0;
    auto newPages = [&] {
        const std::vector<std::string> all = opened();
        Pages fresh(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())), all.end());
        seen = all.size();
        return fresh;
    };
    host.press('H', {VK_MENU});
    host.press('M'); // Online Manual: its first topic, then the contents
    const Pages manual = newPages();
    ASSERT_EQ(manual.size(), 2u);
    EXPECT_EQ(manual.count("~contents.html"), 1u);
    EXPECT_EQ(manual.count("index.html"), 1u) << "the manual's default topic";

    host.press('H', {VK_MENU});
    host.press('I'); // Index
    EXPECT_EQ(newPages(), Pages{"~index.html"});

    // The host's Help button: the page opens its manual as Online Manual does.
    EXPECT_EQ(host.page()->Help(nullptr), S_OK);
    EXPECT_EQ(newPages(), manual);
}

} // namespace
