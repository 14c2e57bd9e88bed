// The About box of both plug-ins in both languages: its title, the version
// text of the plug-in's string 1001 and the plug-in's icon on the screen.
// With LYRA_SCREENSHOT_DIR set, each box is also written there as a PNG.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bend/resources/SlurlineResources.h"
#include "chord/resources/StrumlineResources.h"
#include "framework/about/AboutIds.h"
#include "framework/about/CAboutDlg.h"
#include "framework/accel/AccelTestSupport.h"
#include "framework/shortcut/DialogScript.h"
#include "platform/afx/AfxModuleState.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/window/WindowFixture.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/display/PngFile.h"

using namespace accel_test;
using namespace shortcut_test;

namespace {

// The buffer takes at most 511 characters and the terminating zero; a longer text is cut.
std::string windowText(HWND hwnd) {
    char text[512] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}

// Members are built in the order they are declared, so saved_ takes the resource handle after the
// application object exists and before a test changes it. The modules outlive TearDown, which puts
// that handle back before they are destroyed.
class AboutBoxTest : public lyra::test::AfxWindowTest {
protected:
    void SetUp() override {
        AfxWindowTest::SetUp();
        // The base class has to set up first, since this creates a real window to own the box.
        ASSERT_TRUE(owner_.CreateEx(0, nullptr, "page", lyra::test::kTopStyle, 40, 40, 600, 400, nullptr, nullptr));
    }
    void TearDown() override {
        // The test leaves the handle on the last case's module. Restoring it here keeps later
        // tests from looking up resources in a module that is gone.
        AfxSetResourceHandle(saved_);
        owner_.DestroyWindow();
        AfxWindowTest::TearDown();
    }

    CWinApp app_{"About Test"};
    HINSTANCE saved_ = AfxGetResourceHandle();
    CWnd owner_;
    // Each module carries both languages, so one handle serves the English and the Japanese case
    // and the language override decides which texts appear.
    ResourceModule strumline_{strumline::StrumlineResources(lyra::Language::English),
                              strumline::StrumlineResources(lyra::Language::Japanese)};
    ResourceModule slurline_{slurline::SlurlineResources(lyra::Language::English),
                             slurline::SlurlineResources(lyra::Language::Japanese)};
};

} // namespace

TEST_F(AboutBoxTest, ShowsThePluginsVersionAndIconInEitherLanguageAndOkClosesIt) {
    struct Case {
        const char* shot; // screenshot name
        HMODULE module;
        lyra::Language language;
        const char* title;
        const char* version;
        const char* description;
    };
    const Case cases[] = {
        {"about-en", slurline_.handle(), lyra::Language::English, "About", "Slurline V1.0.1E",
         "A palette plug-in for the LYRA sequencer"},
        {"about-ja", slurline_.handle(), lyra::Language::Japanese, "バージョン情報", "Slurline V1.0.1J",
         "LYRA シーケンサ用パレットプラグイン"},
        // The chord palette's strings are Japanese only, in both boxes.
        {"about-strumline-en", strumline_.handle(), lyra::Language::English, "About", "Strumline V1.0.1J",
         "A palette plug-in for the LYRA sequencer"},
        {"about-strumline-ja", strumline_.handle(), lyra::Language::Japanese, "バージョン情報", "Strumline V1.0.1J",
         "LYRA シーケンサ用パレットプラグイン"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        // The override lasts until the end of this pass of the loop, so it covers the whole life
        // of the box and ends before the next case sets its own.
        const LanguageOverride language(c.language);
        AfxSetResourceHandle(c.module);
        std::string title, version;
        std::vector<std::string> texts;
        // -1 means the icon was never compared. If the step below does not run or stops early, the
        // final check against 0 fails instead of passing by default.
        int iconMismatches = -1;
        DialogScript script;
        // This step runs while the box is open and copies what it sees into the locals above,
        // because the window no longer exists when the expectations are checked.
        script.then([&](HWND d) {
            title = windowText(d);
            version = windowText(GetDlgItem(d, IDC_ABOUT_VERSION));
            // The walk collects the text of each direct child, so the description can be looked
            // for without knowing its control's id.
            for (HWND child = GetWindow(d, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                texts.push_back(windowText(child));
            // The box is painted at once and then composed onto the screen picture; without both,
            // the pixels read below could predate the box.
            RedrawWindow(d, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
            lyra::Desktop::instance().compose();
            // The icon static is the first child; its pixels are the icon's.
            HWND iconStatic = GetWindow(d, GW_CHILD);
            const lyra::IconResource* icon = lyra::findIcon(c.module, IDI_PLUGIN);
            // A failed assertion leaves only this lambda, not the test, and iconMismatches is then
            // still -1.
            ASSERT_NE(icon, nullptr);
            // The icon is painted a second time into plain memory, row by row, as the expected
            // picture. In an icon 32 pixels wide, the pixel at x=3, y=2 has index 2 * 32 + 3 = 67.
            std::vector<DWORD> pixels(static_cast<std::size_t>(icon->width * icon->height));
            icon->paint(pixels.data(), icon->width, icon->height);
            iconMismatches = 0;
            for (int y = 0; y < icon->height; ++y)
                for (int x = 0; x < icon->width; ++x) {
                    // The static's client corner is taken as the icon's corner, and each point is
                    // moved to screen coordinates because the composed picture covers the whole
                    // screen.
                    POINT p{x, y};
                    ClientToScreen(iconStatic, &p);
                    if (lyra::Desktop::instance().screen().pixel(p.x, p.y) !=
                        pixels[static_cast<std::size_t>(y * icon->width + x)])
                        ++iconMismatches;
                }
            // The picture has to be written before OK is clicked, while the box is still on the
            // screen. The window rectangle includes the frame and the title bar.
            if (const char* dir = std::getenv("LYRA_SCREENSHOT_DIR")) {
                RECT r{};
                GetWindowRect(d, &r);
                lyra::writePng((std::string(dir) + "/" + c.shot + ".png").c_str(), lyra::Desktop::instance().screen(),
                               r);
            }
            clickControl(d, IDOK);
        });
        // The script is started first because ShowAboutBox returns only once the box is closed,
        // and it is the script that closes it.
        script.start();
        ShowAboutBox(&owner_);
        EXPECT_FALSE(script.ranOut()) << "OK closed the box";
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(version, c.version);
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.description), texts.end());
        EXPECT_EQ(iconMismatches, 0);
    }
}
