// The note-palette bar in a page-like frame, with the host's real component
// created through the registry: creation and its failures, the layout the
// component asks for docked and floating, the commands on the component's
// values, the profile values and the floating place, the component's call
// to dock again, and the focus that always goes back to the frame.

#include <gtest/gtest.h>

#include <cstring>

#include "chord/StrumlineIds.h"
#include "chord/notebar/CNotePaletteBar.h"
#include "chord/profile/MemoryChordProfile.h"
#include "framework/frame/CTbMiniDockFrameWnd.h"
#include "host/notepalette/NotePaletteLayout.h"
#include "platform/afx/AfxRes.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CView.h"
#include "platform/afx/bars/CDockBar.h"
#include "platform/afx/frame/CCreateContext.h"
#include "platform/registry/Registry.h"
#include "platform/win32/Windows.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"
#include "support/NotePaletteServer.h"
#include "support/ScratchDir.h"

namespace strumline {
namespace {

namespace np = lyra::notepalette;

// Draws nothing. The frame creates it by runtime class through CCreateContext, which is why it
// needs the DYNCREATE macros, and it serves as the window the focus has to return to.
class BarTestView : public CView {
    DECLARE_DYNCREATE(BarTestView)

protected:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(BarTestView, CView)

class BarTestDoc : public CDocument {
public:
    // The fixture holds the document as a member, so the framework must not delete it when its
    // last view goes.
    BarTestDoc() { m_bAutoDelete = FALSE; }
};

// Makes the bar as the chord frame does: owned by the frame, docking at the
// top or bottom, the frame docking on every side.
class BarFrame : public CTbBarFrm {
public:
    CNotePaletteBar m_wndPalette;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs) {
        // The base goes first because the bar is created as a child of the finished frame window.
        // Returning -1 makes Create of the whole frame fail, so a bar that cannot be made leaves
        // no frame either.
        if (CTbBarFrm::OnCreate(cs) == -1 || !m_wndPalette.Create(this))
            return -1;
        // The bar's allowed sides and the frame's dock bars both have to be set up before
        // DockControlBar. Called without a dock bar ID, it puts the bar at the top here, the first
        // place the layout test checks.
        m_wndPalette.EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_wndPalette);
        return 0;
    }
};
BEGIN_MESSAGE_MAP(BarFrame, CTbBarFrm)
ON_WM_CREATE()
END_MESSAGE_MAP()

class NotePaletteBarTest : public testing::Test {
protected:
    void SetUp() override {
        // Time moves on only through advanceClock, so whether two clicks count as a double click
        // does not depend on the speed of the machine.
        lyra::setManualClock(true);
        lyra::Desktop::instance().setSize(800, 600);
        // A registry file in the test's own scratch folder: a component registered in one test is
        // unknown in the next, so each test that wants one registers it before makeFrame.
        lyra::setRegistryFilePath(dir.file("registry.reg"));
    }
    void TearDown() override {
        ReleaseCapture();
        // Asks for the top window anew each time, because destroying one window can take others it
        // owns with it. A list collected beforehand could hold dead handles.
        while (HWND top = GetTopWindow(nullptr))
            DestroyWindow(top);
        pump();
        CWnd::DeleteTempMap();
        // The frame object deleted itself with its window, so the pointer is only cleared. The
        // component's library is released after that, when no window uses it any more.
        frame = nullptr;
        CoFreeUnusedLibraries();
        lyra::setRegistryFilePath("");
    }

    // The frame, or null when its creation failed.
    BarFrame* makeFrame() {
        // On the heap and never deleted here, because a frame window deletes itself once its
        // window is destroyed.
        frame = new BarFrame();
        CCreateContext context;
        context.m_pNewViewClass = RUNTIME_CLASS(BarTestView);
        context.m_pCurrentDoc = &doc;
        if (!frame->Create(nullptr, "Page", WS_OVERLAPPEDWINDOW, CRect(100, 80, 560, 420), nullptr, nullptr, 0,
                           &context)) {
            frame = nullptr; // a frame whose creation fails deletes itself
            return nullptr;
        }
        // Brings the view its first update and makes it active. Without an active view,
        // viewWindow() would return null and the focus checks would compare against nothing.
        frame->InitialUpdateFrame(&doc, TRUE);
        SetActiveWindow(frame->m_hWnd);
        pump();
        return frame;
    }
    void pump() {
        MSG msg;
        // The limit ends the loop even if handling a message keeps posting new ones.
        for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            // A message taken by a window's PreTranslateMessage is finished. Dispatching it as
            // well would handle it twice.
            if (CWnd::WalkPreTranslateTree(nullptr, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    CNotePaletteBar& bar() { return frame->m_wndPalette; }
    // Where the frame passes the focus on.
    HWND viewWindow() { return frame->GetActiveView() ? frame->GetActiveView()->m_hWnd : nullptr; }
    // The component's window is the bar's first child. The dialog items the tests look up are
    // children of this window, not of the bar.
    HWND paletteWindow() { return ::GetWindow(bar().m_hWnd, GW_CHILD); }
    static CRect windowRect(HWND hwnd) {
        CRect r;
        GetWindowRect(hwnd, &r);
        return r;
    }
    NOTEPALETTE values() {
        NOTEPALETTE v{};
        // Filled with 0xEE so that a field ReadValues leaves unwritten shows up as 238 instead of
        // passing for a plausible zero.
        std::memset(&v, 0xEE, sizeof v);
        bar().ReadValues(&v);
        return v;
    }
    void clickAt(CPoint p) {
        // A second passes before each click, so two calls in a row stay two single clicks.
        lyra::advanceClock(1000);
        lyra::injectClick(p);
        pump();
    }

    lyra::test::ScratchDir dir{"lyra-notebar"};
    BarTestDoc doc;
    BarFrame* frame = nullptr;
};

TEST_F(NotePaletteBarTest, WithoutARegisteredComponentTheFrameIsNotCreated) {
    struct Case {
        const char* what;
        bool makeKey;
        const char* subkey;
    };
    const Case cases[] = {
        {"no key", false, nullptr},
        {"an empty key", true, nullptr},
        {"a subkey that is no class identifier", true, "Palette"},
        {"a class nobody serves", true, "{01234567-89AB-CDEF-0123-456789ABCDEF}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty registry, so a key made for one case cannot influence the
        // next. The folder lives until the end of the loop body, longer than the frame made in it.
        lyra::test::ScratchDir own{"lyra-notebar-case"};
        lyra::setRegistryFilePath(own.file("registry.reg"));
        if (c.makeKey) {
            // The key alone stands for the empty case. Otherwise the subkey is appended, and
            // RegCreateKeyEx makes the missing levels of the path in one call.
            std::string path = kNotePaletteRegistryKey;
            if (c.subkey)
                path += std::string("\\") + c.subkey;
            HKEY key = nullptr;
            ASSERT_EQ(
                RegCreateKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
                ERROR_SUCCESS);
            RegCloseKey(key);
        }
        EXPECT_EQ(makeFrame(), nullptr);
        pump();
        EXPECT_EQ(GetTopWindow(nullptr), nullptr) << "nothing of the frame is left";
    }
}

TEST_F(NotePaletteBarTest, TheBarTakesExactlyTheSizeTheComponentAsksForDockedAndFloating) {
    ASSERT_EQ(lyra::test::RegisterNotePalette(), S_OK);
    ASSERT_NE(makeFrame(), nullptr);
    ASSERT_NE(bar().Palette(), nullptr);
    ASSERT_NE(paletteWindow(), nullptr);

    // The expected sizes come from the component itself, TRUE for the horizontal layout and FALSE
    // for the vertical one, so the test holds no pixel sizes of its own and follows a change of
    // layout.
    SIZE wide{}, tall{};
    bar().Palette()->GetBarSize(TRUE, &wide);
    bar().Palette()->GetBarSize(FALSE, &tall);
    EXPECT_EQ(windowRect(bar().m_hWnd).Size(), CSize(wide.cx, wide.cy)) << "docked at the top";
    EXPECT_EQ(bar().m_pDockBar->GetDlgCtrlID(), static_cast<int>(AFX_IDW_DOCKBAR_TOP));

    // Floating upright, as a stored place brings it back: the component
    // lays itself out in its column.
    frame->FloatControlBar(&bar(), CPoint(300, 200), CBRS_ALIGN_LEFT);
    pump();
    ASSERT_TRUE(bar().IsFloating());
    EXPECT_EQ(windowRect(bar().m_hWnd).Size(), CSize(tall.cx, tall.cy));
    const CRect dynamics = windowRect(GetDlgItem(paletteWindow(), np::kFirstDynamicButton));
    const CRect notes = windowRect(GetDlgItem(paletteWindow(), np::kFirstNoteButton));
    EXPECT_GT(dynamics.top, notes.bottom + 60) << "vertical: the dynamics sit far below the note values";

    // Back from floating, the bar must return to the wide size. A component that stayed in its
    // upright layout would keep the tall one.
    frame->DockControlBar(&bar(), AFX_IDW_DOCKBAR_BOTTOM);
    pump();
    EXPECT_EQ(windowRect(bar().m_hWnd).Size(), CSize(wide.cx, wide.cy)) << "docked at the bottom";
    const CRect dynamicsDocked = windowRect(GetDlgItem(paletteWindow(), np::kFirstDynamicButton));
    EXPECT_EQ(dynamicsDocked.left, windowRect(GetDlgItem(paletteWindow(), np::kFirstNoteButton)).left)
        << "horizontal: the dynamics row starts under the note values";
}

TEST_F(NotePaletteBarTest, CommandsChangeTheComponentsValuesAsItsButtonsShow) {
    ASSERT_EQ(lyra::test::RegisterNotePalette(), S_OK);
    ASSERT_NE(makeFrame(), nullptr);
    struct Step {
        const char* what;
        UINT command;
        BYTE noteValue;
        LONG dotted;
        // 0 is the triplet, so "none" needs a value of its own, NOTEPALETTE_NO_TUPLET.
        BYTE tuplet;
    };
    // The steps run on one bar, and each starts from the values the one before left: F11 keeps the
    // half note of step two and only swaps its dot for a triplet. The odd offsets are dotted
    // values, offset n giving note value (n + 1) / 2, so 1 is the half and 5 the eighth.
    const Step steps[] = {
        {"F2: whole", ID_FIRST_NOTE_VALUE + 0, 0, 0, NOTEPALETTE_NO_TUPLET},
        {"F3: dotted half", ID_FIRST_NOTE_VALUE + 1, 1, 1, NOTEPALETTE_NO_TUPLET},
        {"F11 after a dot: triplet, dot cleared", ID_FIRST_TUPLET + 0, 1, 0, 0},
        {"dotted eighth after a tuplet: tuplet cleared", ID_FIRST_NOTE_VALUE + 5, 3, 1, NOTEPALETTE_NO_TUPLET},
        {"F12: quintuplet of the eighth", ID_FIRST_TUPLET + 2, 3, 0, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(RunNotePaletteCommand(bar(), s.command));
        pump();
        const NOTEPALETTE v = values();
        EXPECT_EQ(v.noteValue, s.noteValue);
        EXPECT_EQ(static_cast<LONG>(v.dotted), s.dotted);
        EXPECT_EQ(v.tuplet, s.tuplet);
        // The button IDs follow the note values, so the button to look at comes from the expected
        // value. This checks what the palette shows separately from the record it returns.
        EXPECT_EQ(SendMessage(GetDlgItem(paletteWindow(), np::kFirstNoteButton + s.noteValue), BM_GETCHECK, 0, 0),
                  BST_CHECKED);
        EXPECT_EQ(SendMessage(GetDlgItem(paletteWindow(), np::kDotButton), BM_GETCHECK, 0, 0),
                  s.dotted ? BST_CHECKED : BST_UNCHECKED);
    }
    EXPECT_TRUE(RunNotePaletteCommand(bar(), ID_FIRST_DYNAMIC + 1)); // Shift+F3: pp
    EXPECT_EQ(values().dynamic, 1);
    EXPECT_EQ(SendMessage(GetDlgItem(paletteWindow(), np::kFirstDynamicButton + 1), BM_GETCHECK, 0, 0), BST_CHECKED);

    // A dot with a tuplet the component itself holds counts as dotted.
    NOTEPALETTE both = values();
    both.dotted = 1;
    both.tuplet = 4;
    bar().WriteValues(both);
    // The note value is still 3, the eighth. With 480 ticks to the quarter a whole note has 1920,
    // an eighth 240 and a dotted eighth 360; the tuplet of 4 does not enter into it.
    EXPECT_EQ(NoteValueTicks(values(), 480), 480 * 4 / 8 * 3 / 2);
}

TEST_F(NotePaletteBarTest, ProfileValuesGoInAndComeOutAndTheReservedBytesStay) {
    ASSERT_EQ(lyra::test::RegisterNotePalette(), S_OK);
    ASSERT_NE(makeFrame(), nullptr);
    // Starts from the component's current record so that only the reserved bytes differ. No
    // profile entry carries them, so LoadValues has to keep what the component already holds.
    NOTEPALETTE start = values();
    start.reserved[0] = 0x42;
    start.reserved[2] = 0x17;
    bar().WriteValues(start);

    MemoryChordProfile profile;
    profile.ints = {{"NP Note", 4}, {"NP Dot", 0},         {"NP Tuplet", 1},
                    {"NP Velo", 2}, {"NP Velo Value", 50}, {"NP Gate", 75}};
    bar().LoadValues(profile);
    pump();
    const NOTEPALETTE v = values();
    EXPECT_EQ(v.noteValue, 4);
    EXPECT_EQ(v.tuplet, 1);
    EXPECT_EQ(v.dynamic, 2);
    EXPECT_EQ(v.velocity, 50) << "the stored velocity, not the dynamic's";
    EXPECT_EQ(v.gate, 75);
    EXPECT_EQ(v.reserved[0], 0x42);
    EXPECT_EQ(v.reserved[2], 0x17);
    EXPECT_FALSE(bar().IsFloating()) << "NP Floating 0 leaves it docked";
    char text[8] = {};
    GetWindowText(GetDlgItem(paletteWindow(), np::kVelocityEdit), text, sizeof text);
    EXPECT_STREQ(text, "50");

    // The command replaces the loaded note 4 with 2, sets the dot and drops tuplet 1. Dynamic,
    // velocity and gate must come through unchanged.
    RunNotePaletteCommand(bar(), ID_FIRST_NOTE_VALUE + 3); // dotted quarter
    MemoryChordProfile saved;
    bar().SaveValues(saved);
    // Comparing the whole map also shows that SaveValues adds no floating entries for a docked
    // bar. The missing tuplet is saved as 255.
    EXPECT_EQ(saved.ints, (std::map<std::string, int>{{"NP Note", 2},
                                                      {"NP Dot", 1},
                                                      {"NP Tuplet", 255},
                                                      {"NP Velo", 2},
                                                      {"NP Velo Value", 50},
                                                      {"NP Gate", 75}}));
}

TEST_F(NotePaletteBarTest, AStoredFloatingPlaceOutsideTheWorkAreaComesBackInsideIt) {
    ASSERT_EQ(lyra::test::RegisterNotePalette(), S_OK);
    ASSERT_NE(makeFrame(), nullptr);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    MemoryChordProfile profile;
    // Both coordinates miss the work area: x is raised to its left edge, y is lowered to 20 pixels
    // above its bottom. With a work area as high as the 600 pixel desktop that would be y = 580.
    profile.ints = {{"NP Floating", 1}, {"NP Float x", -300}, {"NP Float y", 5000}};
    bar().LoadValues(profile);
    pump();
    ASSERT_TRUE(bar().IsFloating());
    EXPECT_EQ(windowRect(bar().m_hWnd).TopLeft(), CPoint(work.left, work.bottom - 20))
        << "the bar itself sits at the place, its floating frame around it";
    EXPECT_FALSE(bar().IsHorizontal()) << "a stored place floats the palette upright";
    EXPECT_EQ(GetFocus(), viewWindow());
}

TEST_F(NotePaletteBarTest, ADoubleClickOnTheFloatingComponentDocksTheBarAgain) {
    ASSERT_EQ(lyra::test::RegisterNotePalette(), S_OK);
    ASSERT_NE(makeFrame(), nullptr);
    frame->FloatControlBar(&bar(), CPoint(300, 200), CBRS_ALIGN_TOP);
    pump();
    ASSERT_TRUE(bar().IsFloating());
    const CRect palette = windowRect(paletteWindow());
    // Two pixels inside the lower right corner, where the clicks must meet the component's own
    // background and not one of its buttons.
    const CPoint background(palette.right - 2, palette.bottom - 2);
    // clickAt would not do here, as it lets a second pass before each click. The clock moves once,
    // to separate this from earlier input, and then both clicks arrive at the same moment and
    // count as a double click.
    lyra::advanceClock(1000);
    lyra::injectClick(background);
    lyra::injectClick(background);
    pump();
    EXPECT_FALSE(bar().IsFloating());
    EXPECT_EQ(bar().m_pDockBar->GetDlgCtrlID(), static_cast<int>(AFX_IDW_DOCKBAR_TOP));
}

TEST_F(NotePaletteBarTest, TheFocusGoesBackToTheFrameAfterAClickOnTheBarOrThePalette) {
    ASSERT_EQ(lyra::test::RegisterNotePalette(), S_OK);
    ASSERT_NE(makeFrame(), nullptr);
    clickAt(windowRect(GetDlgItem(paletteWindow(), np::kFirstNoteButton + 4)).CenterPoint());
    EXPECT_EQ(values().noteValue, 4);
    EXPECT_EQ(GetFocus(), viewWindow()) << "after a palette button";

    bar().SetFocus();
    // Read without a pump in between, so the bar has to pass the focus on within SetFocus itself
    // and not by a posted message.
    EXPECT_EQ(GetFocus(), viewWindow()) << "the bar never keeps the focus";
}

TEST_F(NotePaletteBarTest, DestroyingTheBarDetachesTheComponentAndLetsGoOfTheSite) {
    ASSERT_EQ(lyra::test::RegisterNotePalette(), S_OK);
    ASSERT_NE(makeFrame(), nullptr);
    EXPECT_GT(bar().SiteReferences(), 0u) << "the attached component keeps the site";
    // Taken beforehand, because paletteWindow() goes through the bar's window, which the next line
    // destroys. The bar object itself is a member of the frame and can still be asked afterwards.
    const HWND palette = paletteWindow();
    bar().DestroyWindow();
    EXPECT_FALSE(IsWindow(palette));
    EXPECT_EQ(bar().SiteReferences(), 0u);
    EXPECT_EQ(bar().Palette(), nullptr);
    NOTEPALETTE untouched = kDefaultNotePalette;
    // Makes the record differ from the defaults, so that a ReadValues that filled in the defaults
    // without a component would be noticed.
    untouched.gate = 33;
    NOTEPALETTE read = untouched;
    bar().ReadValues(&read);
    EXPECT_EQ(std::memcmp(&read, &untouched, sizeof read), 0) << "without a component the record stays";
}

} // namespace
} // namespace strumline
