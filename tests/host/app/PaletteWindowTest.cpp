// The palettes' windows as the host shows them through the page protocol:
// opened from the Palettes menu, both at once, each sized by its page; the
// close box deactivates the page and the menu activates it again; keys go to
// the page first and what it leaves reaches the host; closing the song lets
// go of every reference the palettes held.

#include <string>

#include "host/app/PaletteWindow.h"
#include "host/transport/Transport.h"
#include "platform/com/Activation.h"
#include "platform/registry/Registry.h"
#include "platform/win32/Module.h"
#include "support/ScratchDir.h"
#include "tests/host/app/HostAppFixture.h"

namespace lyra::host::app::test {

namespace {

HRESULT registerLibrary(const std::string& name) {
    const HMODULE library = LoadLibrary((std::string(LYRA_BIN_DIR "/") + name).c_str());
    if (!library)
        return CO_E_DLLNOTFOUND;
    auto* entry = reinterpret_cast<DllRegisterServerFn>(GetProcAddress(library, "DllRegisterServer"));
    const HRESULT hr = entry ? entry() : CO_E_ERRORINDLL;
    FreeLibrary(library);
    return hr;
}

class PaletteTest : public HostAppTest {
protected:
    void SetUp() override {
        setRegistryFilePath(scratch.file("registry.reg"));
        // The palettes' settings files go to the scratch folder too.
        setenv("XDG_DATA_HOME", scratch.file("data").c_str(), 1);
        for (const char* library : {"libStrumline.so", "libSlurline.so", "libNotePalette.so"})
            ASSERT_EQ(registerLibrary(library), S_OK) << library;
        HostAppTest::SetUp();
        ASSERT_EQ(app->plugins().size(), 2u);
    }
    void TearDown() override {
        HostAppTest::TearDown();
        setRegistryFilePath("");
    }

    const PluginEntry& plugin(const char* name) { return *findPlugin(app->plugins(), name); }

    // Chooses the palette in the Palettes menu, with the mouse.
    PaletteWindow* choosePalette(const char* name) {
        HostMenuBar& bar = app->menuBar();
        click(centre(bar.itemRect(bar.findItem("Palettes"))));
        EXPECT_NE(bar.dropDown(), nullptr);
        if (!bar.dropDown())
            return nullptr;
        click(centre(bar.dropDown()->itemRect(bar.dropDown()->findItem(plugin(name).name))));
        return app->findPalette(name);
    }

    // The close box of a window's caption, found where the window says it is.
    static POINT closeBox(HWND hwnd) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        for (int y = r.top; y < r.top + 24; ++y)
            for (int x = r.right - 1; x > r.right - 40; --x) {
                const LPARAM at = MAKELPARAM(x, y);
                if (SendMessage(hwnd, WM_NCHITTEST, 0, at) == HTCLOSE)
                    return {x, y};
            }
        ADD_FAILURE() << "no close box";
        return {};
    }

    static SIZE clientSize(HWND hwnd) {
        RECT r{};
        GetClientRect(hwnd, &r);
        return {r.right, r.bottom};
    }

    // Every visible control of the window lies inside its client area.
    static void expectEveryControlInside(HWND window) {
        struct Check {
            HWND window;
            RECT client;
        } check{window, {}};
        GetClientRect(window, &check.client);
        EnumChildWindows(
            window,
            [](HWND child, LPARAM data) -> BOOL {
                const auto& c = *reinterpret_cast<const Check*>(data);
                if (!IsWindowVisible(child))
                    return TRUE;
                RECT r{};
                GetWindowRect(child, &r);
                MapWindowPoints(nullptr, c.window, reinterpret_cast<POINT*>(&r), 2);
                EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= c.client.right && r.bottom <= c.client.bottom)
                    << "control " << GetDlgCtrlID(child) << " at " << r.left << "," << r.top << "-" << r.right << ","
                    << r.bottom << " is cut off by a client area of " << c.client.right << "x" << c.client.bottom;
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&check));
    }

    lyra::test::ScratchDir scratch{"lyra-palettes"};
};

TEST_F(PaletteTest, BothPalettesOpenFromTheMenuInWindowsTheirPagesSize) {
    PaletteWindow* chord = choosePalette("strumline");
    PaletteWindow* bend = choosePalette("slurline");
    ASSERT_NE(chord, nullptr);
    ASSERT_NE(bend, nullptr);
    for (PaletteWindow* p : {chord, bend}) {
        EXPECT_TRUE(IsWindowVisible(p->hwnd())) << p->plugin().name;
        ASSERT_NE(p->pageWindow(), nullptr);
        EXPECT_TRUE(IsWindowVisible(p->pageWindow()));
        // The page lives in the tool window, which the host window owns: the
        // host window is the page's grandparent, the window its hook watches.
        EXPECT_EQ(GetParent(GetParent(p->pageWindow())), app->hwnd());
    }
    // At least the size each page asks for; larger only where the page's
    // controls reach past it, so that a musician sees every control whole.
    EXPECT_EQ(clientSize(chord->hwnd()).cx, 440);
    EXPECT_GE(clientSize(chord->hwnd()).cy, 430);
    EXPECT_EQ(clientSize(bend->hwnd()).cx, 600);
    EXPECT_EQ(clientSize(bend->hwnd()).cy, 400);
    for (PaletteWindow* p : {chord, bend})
        expectEveryControlInside(p->hwnd());
    // The windows do not overlap the host's or each other.
    RECT host{}, a{}, b{}, overlap{};
    GetWindowRect(app->hwnd(), &host);
    GetWindowRect(chord->hwnd(), &a);
    GetWindowRect(bend->hwnd(), &b);
    EXPECT_FALSE(IntersectRect(&overlap, &host, &a));
    EXPECT_FALSE(IntersectRect(&overlap, &a, &b));
}

TEST_F(PaletteTest, TheCloseBoxDeactivatesThePageAndTheMenuActivatesItAgain) {
    PaletteWindow* chord = choosePalette("strumline");
    ASSERT_NE(chord, nullptr);
    const HWND first = chord->pageWindow();
    ASSERT_TRUE(IsWindow(first));
    click(closeBox(chord->hwnd()));
    EXPECT_FALSE(IsWindowVisible(chord->hwnd()));
    EXPECT_FALSE(chord->active());
    EXPECT_FALSE(IsWindow(first)) << "Deactivate destroys the page's window";

    EXPECT_EQ(choosePalette("strumline"), chord) << "the same document and page come back";
    EXPECT_TRUE(chord->active());
    EXPECT_TRUE(IsWindowVisible(chord->pageWindow()));
    EXPECT_EQ(clientSize(chord->pageWindow()).cx, 440) << "the page was moved to the window's size";
    EXPECT_EQ(clientSize(chord->pageWindow()).cy, clientSize(chord->hwnd()).cy);
    expectEveryControlInside(chord->hwnd());
}

TEST_F(PaletteTest, KeysGoToThePageFirstAndWhatItLeavesReachesTheHost) {
    // A step of the host's user that the palette's Ctrl+Z undoes.
    {
        HostEdit step(app->host(), u"Insert Note");
        app->host().addEvent(melody, app->host().song().track(melody)->blocks[0]->handle,
                             EventDesc::note(1920, 67, 80, 400));
    }
    PaletteWindow* chord = choosePalette("strumline");
    ASSERT_NE(chord, nullptr);
    pump();
    ASSERT_TRUE(IsChild(chord->hwnd(), GetFocus())) << "the palette has the focus";
    injectKeyPress('Z', {VK_CONTROL});
    pump();
    EXPECT_EQ(app->host().undoDepth(), 0u);
    EXPECT_EQ(app->host().redoDepth(), 1u);
    EXPECT_EQ(app->songView().notesInTimeOrder().size(), 4u);

    // Space is no key of the palette's: the host plays.
    ASSERT_FALSE(app->host().transport().playing());
    injectKeyPress(VK_SPACE);
    pump();
    EXPECT_TRUE(app->host().transport().playing());
    app->host().transport().setState(0);
}

TEST_F(PaletteTest, ANewSongReleasesBothPalettesAndEveryReferenceTheyHeld) {
    const long before = app->host().counters().liveObjectReferences;
    ASSERT_NE(choosePalette("strumline"), nullptr);
    ASSERT_NE(choosePalette("slurline"), nullptr);
    EXPECT_GT(app->host().counters().liveObjectReferences, before);
    HostMenuBar& bar = app->menuBar();
    click(centre(bar.itemRect(bar.findItem("File"))));
    click(centre(bar.dropDown()->itemRect(bar.dropDown()->findItem("New"))));
    EXPECT_EQ(app->findPalette("strumline"), nullptr);
    EXPECT_EQ(app->findPalette("slurline"), nullptr);
    EXPECT_EQ(app->host().counters().liveObjectReferences, before);
    EXPECT_EQ(app->host().counters().openEditGroups, 0);
}

} // namespace

} // namespace lyra::host::app::test
