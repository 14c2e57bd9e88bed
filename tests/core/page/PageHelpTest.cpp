// The page's help as the user reaches it: Help > Online Manual and Index,
// and the host's Help call, open the installed manual through the viewer
// the host registered.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/afx/AfxRes.h"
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

// Context help (57669, which the host or a bar sends; no key or menu item of
// either palette carries it): the help cursor until the user clicks. A click
// on the page opens the manual on that context (it has no context map, so at
// its default topic); Esc, the right button or a click outside the page
// opens nothing. The keys reach the page again afterwards.
TEST_P(PageHelp, ContextHelpOpensTheManualForAClickOnThePageOnly) {
    const RECT hostRect = PageHost::Options{}.hostRect;
    struct Case {
        const char* what;
        std::function<void()> answer;
        std::vector<std::string> opened;
    };
    const Case cases[] = {
        {"a click on the view", [&] { lyra::injectClick(PageHost::centreOf(host.view())); }, {"index.html"}},
        {"Esc", [] { lyra::injectKeyPress(VK_ESCAPE); }, {}},
        {"the right button", [&] { lyra::injectClick(PageHost::centreOf(host.view()), lyra::MouseButton::Right); }, {}},
        {"a click outside the host",
         [&] {
             lyra::injectClick({hostRect.right + 20, hostRect.bottom + 20});
         },
         {}},
    };
    std::size_t seen = opened().size();
    for (const Case& c : cases) {
        PostMessage(host.pageWindow(), WM_COMMAND, ID_CONTEXT_HELP, 0);
        c.answer();
        host.pump();
        EXPECT_EQ(GetCapture(), nullptr) << c.what << ": the help cursor is gone";
        const std::vector<std::string> all = opened();
        EXPECT_EQ(
            std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(seen, all.size())), all.end()),
            c.opened)
            << c.what;
        seen = all.size();
    }
    host.song().beginEdit(u"Add Track");
    host.song().addTrack({});
    host.song().endEdit(true);
    host.press('Z', {VK_CONTROL});
    EXPECT_EQ(host.song().undoDepth(), 0u) << "Ctrl+Z undid the step";
}

} // namespace
