// The page's menus as the user opens them: Undo and Redo named after the
// host's steps, the Shortcut Key dialog and its settings file, About.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win32/CommCtrl.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/gdi/Surface.h"
#include "support/ModalScript.h"
#include "support/PageHost.h"

namespace {

using lyra::Language;
using lyra::test::ModalScript;
using lyra::test::PageHost;
using lyra::test::Palette;

// A menu entry reduced to what these tests compare. The text is the raw menu string, with the &
// before the mnemonic and the tab before the key name, so a wrong mnemonic or key fails the
// comparison as much as a wrong word.
struct Item {
    std::string text;
    bool grayed;
    friend bool operator==(const Item&, const Item&) = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails and then prints an
// entry as "&Undo\tCtrl+Z" grayed instead of its raw bytes. It has to stay in the same namespace
// as Item.
std::ostream& operator<<(std::ostream& out, const Item& item) {
    return out << '"' << item.text << '"' << (item.grayed ? " grayed" : "");
}

// Reads by position, not by command id. A position past the end gives an empty text, and since
// GetMenuState then answers -1, which has every bit set, the entry also counts as grayed. The
// buffer holds 255 characters and the terminator; longer texts are cut.
Item itemOf(HMENU menu, UINT position) {
    char text[256] = {};
    GetMenuString(menu, position, text, sizeof text, MF_BYPOSITION);
    return {text, (GetMenuState(menu, position, MF_BYPOSITION) & MF_GRAYED) != 0};
}

// Opens Edit by its mnemonic and reads Undo and Redo as the drop-down shows
// them, then closes it.
std::pair<Item, Item> undoAndRedo(PageHost& host) {
    host.press('E', {VK_MENU});
    EXPECT_FALSE(host.popups().empty());
    // An EXPECT only records the failure, and an ASSERT can't be used in a function that returns a
    // value. The explicit test below is what keeps back() from being called on an empty list.
    EXPECT_FALSE(host.initMenus().empty());
    if (host.initMenus().empty())
        return {};
    HMENU edit = host.initMenus().back();
    // Undo is expected at position 0 and Redo at position 1. Both are read before Escape closes
    // the menu, while the page's last update of them stands.
    std::pair<Item, Item> items{itemOf(edit, 0), itemOf(edit, 1)};
    // The first Escape closes the drop-down but leaves the bar in menu mode; the second leaves
    // that too. Without it the next key a test presses would go to the menu bar.
    host.press(VK_ESCAPE);
    host.press(VK_ESCAPE);
    return items;
}

// Makes exactly one undo step in the host's song: the track added between beginEdit and endEdit is
// what the step holds, and the name is what Undo should show.
void addStep(PageHost& host, const std::u16string& name) {
    host.song().beginEdit(name);
    host.song().addTrack({});
    host.song().endEdit(true);
}

// One palette and language with the four texts expected there. Whether an item is grayed is not
// part of the case, because the same bare text is expected both grayed and enabled at different
// points of the test.
struct UndoTextCase {
    Palette palette;
    Language language;
    const char16_t* step;
    const char* undo; // with the step's name
    const char* redo;
    const char* bareUndo;
    const char* bareRedo;
};

class PageUndoTexts : public testing::TestWithParam<UndoTextCase> {};

INSTANTIATE_TEST_SUITE_P(
    PalettesAndLanguages, PageUndoTexts,
    testing::Values(
        UndoTextCase{Palette::Chord, Language::English, u"Add Track", "&Undo Add Track\tCtrl+Z",
                     "&Redo Add Track\tCtrl+Y", "&Undo\tCtrl+Z", "&Redo\tCtrl+Y"},
        UndoTextCase{Palette::Bend, Language::English, u"Insert Pitch Bend", "&Undo Insert Pitch Bend\tCtrl+Z",
                     "&Redo Insert Pitch Bend\tCtrl+Y", "&Undo\tCtrl+Z", "&Redo\tCtrl+Y"},
        UndoTextCase{Palette::Chord, Language::Japanese, u"イベント挿入", "元に戻す（&U） イベント挿入\tCtrl+Z",
                     "やり直し（&R） イベント挿入\tCtrl+Y", "元に戻す（&U）\tCtrl+Z", "やり直し（&R）\tCtrl+Y"},
        UndoTextCase{Palette::Bend, Language::Japanese, u"トラック追加", "元に戻す（&U） トラック追加\tCtrl+Z",
                     "やり直し（&R） トラック追加\tCtrl+Y", "元に戻す（&U）\tCtrl+Z", "やり直し（&R）\tCtrl+Y"}),
    [](const auto& info) {
        // Joins both parameters, as in "ChordEnglish", because each palette occurs with two
        // languages and GoogleTest needs unique test names.
        return std::string(info.param.palette == Palette::Chord ? "Chord" : "Bend") +
               (info.param.language == Language::English ? "English" : "Japanese");
    });

// One host is taken through successive states, each building on the last: undo and redo depths of
// 0 and 0, then 1 and 0, then 0 and 1. The order of the blocks therefore matters, and undoAndRedo
// must leave the song as it found it.
TEST_P(PageUndoTexts, NameTheHostsStepAndAreDisabledWhenThereIsNone) {
    const UndoTextCase& c = GetParam();
    PageHost host(c.palette, c.language);
    ASSERT_EQ(host.open(), S_OK);

    // A new song: nothing to undo or redo.
    EXPECT_EQ(undoAndRedo(host), std::make_pair(Item{c.bareUndo, true}, Item{c.bareRedo, true}));

    addStep(host, c.step);
    EXPECT_EQ(undoAndRedo(host), std::make_pair(Item{c.undo, false}, Item{c.bareRedo, true}));

    // Undo from the menu: the step moves to Redo.
    host.press('E', {VK_MENU});
    // Opening the menu by its mnemonic highlights its first item, so Return chooses Undo without
    // naming it.
    host.press(VK_RETURN);
    EXPECT_EQ(host.song().undoDepth(), 0u);
    EXPECT_EQ(undoAndRedo(host), std::make_pair(Item{c.bareUndo, true}, Item{c.redo, false}));

    // The host's name cannot be read: the item is disabled; the song cannot
    // be locked: the items keep their menu texts.
    host.song().faults().failEveryCall(lyra::host::HostMethod::GetUndoName);
    // The song still has one step to redo here, so Redo is the item that changes: its named,
    // enabled text from the check above becomes bare and grayed. A failing GetUndoName thus has to
    // disable Redo as well.
    EXPECT_EQ(undoAndRedo(host), std::make_pair(Item{c.bareUndo, true}, Item{c.bareRedo, true}));
    // A failEveryCall stays in force until it is cleared. Clearing it first makes the locking
    // failure below the only cause of what the next check sees.
    host.song().faults().clearFailures();
    host.song().faults().failEveryCall(lyra::host::HostMethod::Lock);
    // Undo is expected enabled although the undo depth is 0: without the lock the page can't tell,
    // so neither the text nor the grayed state is touched.
    EXPECT_EQ(undoAndRedo(host), std::make_pair(Item{c.bareUndo, false}, Item{c.bareRedo, false}));
    host.song().faults().clearFailures();
}

// ---- the Shortcut Key dialog -----------------------------------------------------------------

constexpr int IDC_SK_GENRES = 13001;
constexpr int IDC_SK_COMMANDS = 13002;
constexpr int IDC_SK_HOTKEY = 13003;

// Clicks with the mouse instead of sending LB_SETCURSEL, because that message selects the row
// without notifying the dialog, and the command list would not follow. The row has to be in view,
// as nothing here scrolls to it.
void clickGenre(HWND dialog, const char* name) {
    HWND list = GetDlgItem(dialog, IDC_SK_GENRES);
    // A start index of -1 searches the whole list from the top. When nothing matches the answer is
    // LB_ERR, which is -1 and fails the check below.
    const LRESULT index =
        SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    // This leaves only the helper, not the test or the running script; the failure is still
    // recorded.
    ASSERT_GE(index, 0) << name;
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    POINT p{r.left + 4, (r.top + r.bottom) / 2};
    // The list gives item rectangles in its own client coordinates, while the injected click needs
    // a point on the screen.
    ClientToScreen(list, &p);
    lyra::injectClick(p);
}

// Rows are chosen by index, so callers depend on the order of the commands in the chosen genre:
// under Edit, row 0 is Undo and row 1 is Redo. A genre must be clicked first.
void clickRow(HWND dialog, int row) {
    HWND list = GetDlgItem(dialog, IDC_SK_COMMANDS);
    RECT r{};
    // LVM_GETITEMRECT reads left on entry as the code for the part of the row wanted, then
    // overwrites the whole rectangle. It has to be set before the message is sent.
    r.left = LVIR_BOUNDS;
    SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    POINT p{r.left + 6, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    lyra::injectClick(p);
}

// Setup > Shortcut Key... by the keyboard; the script answers the dialog.
void runShortcutKeyDialog(PageHost& host, ModalScript& script) {
    // The script must be running before the keys are pressed: the second S opens a modal dialog,
    // and that press doesn't return until the dialog is closed. Nothing after it could answer the
    // dialog.
    script.start();
    host.press('S', {VK_MENU});
    host.press('S');
}

class PageShortcutKeys : public testing::TestWithParam<Palette> {};

INSTANTIATE_TEST_SUITE_P(BothPalettes, PageShortcutKeys, testing::Values(Palette::Chord, Palette::Bend),
                         [](const auto& info) { return info.param == Palette::Chord ? "Chord" : "Bend"; });

TEST_P(PageShortcutKeys, AKeyChangedInTheDialogIsSavedAndTheNextPageUsesIt) {
    // Declared before both hosts, so the folder outlives them. The settings file in it is all that
    // carries the new key from the first page to the second.
    lyra::test::ScratchDir data("pagekeys");
    PageHost::Options options;
    options.palette = GetParam();
    options.dataFolder = data.path();
    {
        // The inner block destroys the first host before the second is made, so the second page
        // can only have learned the key from the file.
        PageHost host(options);
        ASSERT_EQ(host.open(), S_OK);
        EXPECT_FALSE(std::filesystem::exists(host.settingsFile())) << "a first run writes nothing";

        ModalScript script(host.hostWindow());
        script.then([](HWND d) { clickGenre(d, "Edit"); });
        script.then([](HWND d) { clickRow(d, 0); }); // Undo
        // The click gives the key field the focus, without which the injected keys would go
        // elsewhere in the dialog.
        script.then([](HWND d) { lyra::injectClick(PageHost::centreOf(GetDlgItem(d, IDC_SK_HOTKEY))); });
        // Ctrl held while U is pressed, each key as the key field takes it.
        script.then([](HWND) { lyra::injectKey(VK_CONTROL, true); });
        script.then([](HWND) { lyra::injectKeyPress('U'); });
        script.then([](HWND) { lyra::injectKey(VK_CONTROL, false); });
        script.then([](HWND d) { clickRow(d, 1); }); // Redo, away from the key field
        script.then([](HWND d) { lyra::injectClick(PageHost::centreOf(GetDlgItem(d, IDOK))); });
        runShortcutKeyDialog(host, script);
        // An ASSERT, because if a step never ran, the checks below would say nothing about the new
        // key.
        ASSERT_TRUE(script.finished());
        EXPECT_TRUE(host.popups().empty()) << "the dialog is gone";
        ASSERT_TRUE(std::filesystem::exists(host.settingsFile())) << "OK writes the file at once";

        // This page already goes by the new key.
        addStep(host, u"Add Track");
        // The menu text takes its key name from the changed table: the default Ctrl+Z has become
        // Ctrl+U.
        EXPECT_EQ(undoAndRedo(host).first.text, "&Undo Add Track\tCtrl+U");
        // The depth has to stay at 1 here and fall to 0 on Ctrl+U, which shows that the new key
        // replaced the old one and was not merely added to it.
        host.press('Z', {VK_CONTROL});
        EXPECT_EQ(host.song().undoDepth(), 1u) << "Ctrl+Z is no key any more";
        host.press('U', {VK_CONTROL});
        EXPECT_EQ(host.song().undoDepth(), 0u);
    }
    // Uses the same options, and so the same data folder, with a fresh page and an empty song.
    // That is why a step has to be added again.
    PageHost next(options);
    ASSERT_EQ(next.open(), S_OK);
    addStep(next, u"Add Track");
    EXPECT_EQ(undoAndRedo(next).first.text, "&Undo Add Track\tCtrl+U");
    next.press('U', {VK_CONTROL});
    EXPECT_EQ(next.song().undoDepth(), 0u);
}

// Clear takes the key off Undo inside the dialog only. After Cancel, Ctrl+Z must still bring the
// undo depth from 1 to 0, and no settings file may appear.
TEST_P(PageShortcutKeys, CancelLeavesTheKeysAndWritesNothing) {
    PageHost host(GetParam());
    ASSERT_EQ(host.open(), S_OK);
    ModalScript script(host.hostWindow());
    script.then([](HWND d) { clickGenre(d, "Edit"); });
    script.then([](HWND d) { clickRow(d, 0); });
    script.then([](HWND d) { lyra::injectClick(PageHost::centreOf(GetDlgItem(d, 13006))); }); // Clear
    script.then([](HWND d) { lyra::injectClick(PageHost::centreOf(GetDlgItem(d, IDCANCEL))); });
    runShortcutKeyDialog(host, script);
    ASSERT_TRUE(script.finished());
    EXPECT_FALSE(std::filesystem::exists(host.settingsFile()));
    addStep(host, u"Add Track");
    host.press('Z', {VK_CONTROL});
    EXPECT_EQ(host.song().undoDepth(), 0u);
}

// ---- About ---------------------------------------------------------------------------------------

struct AboutCase {
    Palette palette;
    Language language;
    // The expected caption also shows which language the dialog was loaded in.
    const char* title;
};

class PageAbout : public testing::TestWithParam<AboutCase> {};

INSTANTIATE_TEST_SUITE_P(PalettesAndLanguages, PageAbout,
                         testing::Values(AboutCase{Palette::Chord, Language::English, "About"},
                                         AboutCase{Palette::Bend, Language::Japanese, "バージョン情報"}),
                         [](const auto& info) { return info.param.palette == Palette::Chord ? "Chord" : "Bend"; });

TEST_P(PageAbout, HelpAboutShowsTheBoxUntilTheUserClosesIt) {
    PageHost host(GetParam().palette, GetParam().language);
    ASSERT_EQ(host.open(), S_OK);
    std::string title;
    ModalScript script(host.hostWindow());
    // The caption is read inside the step because the window is gone once press returns. Capturing
    // title by reference works since the step runs during that press, while the local is still
    // alive.
    script.then([&](HWND d) {
        char text[128] = {};
        GetWindowText(d, text, sizeof text);
        title = text;
        // Return presses the box's default button. Without it the dialog would stay open and the
        // press of A below would not return.
        lyra::injectKeyPress(VK_RETURN);
    });
    script.start();
    host.press('H', {VK_MENU});
    host.press('A');
    ASSERT_TRUE(script.finished());
    EXPECT_EQ(title, GetParam().title);
    EXPECT_TRUE(host.popups().empty());
}

} // namespace

// ---- the menu bar in the page ---------------------------------------------------------------

namespace {

constexpr int IDR_MENU_BAR_ID = 4015;

// The window's rectangle in the parent's client coordinates. A null source window means the
// screen, and the count of 2 maps the RECT as its two corner points.
RECT rectIn(HWND window, HWND parent) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

TEST(PageMenuBar, ANarrowPageWrapsTheMenuIntoRowsAndTheBandGrowsAboveTheView) {
    PageHost host(Palette::Chord);
    ASSERT_EQ(host.open(), S_OK);
    // The height expected for one row of items. If SM_CYMENU were 20, a row would be 22 pixels,
    // and the narrow bar would have to be 44 or more and a multiple of 22.
    const int row = GetSystemMetrics(SM_CYMENU) + 2;
    HWND bar = host.child(IDR_MENU_BAR_ID);
    ASSERT_NE(bar, nullptr);
    RECT r = rectIn(bar, host.pageWindow());
    EXPECT_EQ(r.bottom - r.top, row) << "one row when the page is wide";
    EXPECT_GE(rectIn(host.view(), host.pageWindow()).top, r.bottom);

    RECT narrow{0, 0, 110, 300};
    ASSERT_EQ(host.page()->Move(&narrow), S_OK);
    host.pump();
    r = rectIn(bar, host.pageWindow());
    EXPECT_GE(r.bottom - r.top, 2 * row) << "the items wrap into rows";
    EXPECT_EQ((r.bottom - r.top) % row, 0);
    EXPECT_GE(rectIn(host.view(), host.pageWindow()).top, r.bottom) << "the view starts below the taller band";

    // Moving to the rectangle the page already has must succeed too. The wide Move follows with no
    // messages pumped between them, and the bar must still end at one row.
    ASSERT_EQ(host.page()->Move(&narrow), S_OK);
    RECT wide{0, 0, 600, 300};
    ASSERT_EQ(host.page()->Move(&wide), S_OK);
    host.pump();
    r = rectIn(bar, host.pageWindow());
    EXPECT_EQ(r.bottom - r.top, row) << "one row again";
}

// The user picks other system colours: the host passes WM_SYSCOLORCHANGE on
// to its page, whose menu bar paints itself in them; the page's layout stays.
TEST(PageMenuBar, NewSystemColoursRepaintTheMenuBarAndKeepTheLayout) {
    PageHost host(Palette::Bend);
    ASSERT_EQ(host.open(), S_OK);
    HWND bar = host.child(IDR_MENU_BAR_ID);
    ASSERT_NE(bar, nullptr);
    RECT barRect{};
    GetWindowRect(bar, &barRect);
    // Right of the bar's items, where it shows only its face.
    const POINT face{barRect.right - 3, (barRect.top + barRect.bottom) / 2};
    // Composes the desktop before each reading, so the pixel shows what the windows have painted
    // by then and not an earlier picture.
    auto pixelAt = [](POINT p) {
        lyra::Desktop::instance().compose();
        return lyra::Desktop::instance().screen().pixel(p.x, p.y);
    };
    // Establishes that the point really lies on the bar's bare face. Otherwise the comparison
    // after the change could concern some other part of the window.
    ASSERT_EQ(pixelAt(face), lyra::toPixel(GetSysColor(COLOR_3DFACE)));
    RECT page{};
    GetWindowRect(host.pageWindow(), &page);
    const RECT view = rectIn(host.view(), host.pageWindow());

    const int index = COLOR_3DFACE;
    const COLORREF old = GetSysColor(COLOR_3DFACE);
    const COLORREF rose = RGB(230, 180, 190);
    // System colours are shared state that outlives this host, so they are put back at the end.
    // The checks in between are EXPECTs for that reason: an ASSERT failing there would return
    // early and leave the new colour to later tests.
    ASSERT_TRUE(SetSysColors(1, &index, &rose));
    host.pump();
    EXPECT_EQ(pixelAt(face), lyra::toPixel(rose));
    RECT pageNow{};
    GetWindowRect(host.pageWindow(), &pageNow);
    EXPECT_TRUE(EqualRect(&pageNow, &page)) << "the page is its old size again";
    const RECT viewNow = rectIn(host.view(), host.pageWindow());
    EXPECT_TRUE(EqualRect(&viewNow, &view));
    SetSysColors(1, &index, &old);
    host.pump();
}

// The menu bar holds the mouse while a drop-down is open; a click anywhere
// else closes the menus and still does what it does there.
TEST(PageMenuBar, AClickOnTheViewWhileAMenuIsOpenClosesItAndReachesTheButtonUnderIt) {
    constexpr int IDC_ROOT_C = 4001;
    constexpr int IDC_ROOT_E = 4005;
    PageHost host(Palette::Chord);
    ASSERT_EQ(host.open(), S_OK);
    HWND e = host.child(IDC_ROOT_E);
    ASSERT_NE(e, nullptr);
    // Fixes the starting state, so that the two checks at the end show the selection moving from
    // one button to the other.
    ASSERT_EQ(SendMessage(host.child(IDC_ROOT_C), BM_GETCHECK, 0, 0), BST_CHECKED);
    host.press('E', {VK_MENU});
    ASSERT_FALSE(host.popups().empty());
    // A single click has to do both things: close the menu and press the button. No second click
    // follows.
    host.click(PageHost::centreOf(e));
    EXPECT_TRUE(host.popups().empty()) << "the menu closed";
    EXPECT_EQ(SendMessage(e, BM_GETCHECK, 0, 0), BST_CHECKED) << "the click reached the root button";
    EXPECT_EQ(SendMessage(host.child(IDC_ROOT_C), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// The file is only a name; the test decides which folder it goes in.
struct LookCase {
    Language language;
    const char16_t* step;
    const char* file;
};

class PageLook : public testing::TestWithParam<LookCase> {};

INSTANTIATE_TEST_SUITE_P(BothLanguages, PageLook,
                         testing::Values(LookCase{Language::English, u"Add Track", "page-menu-en.png"},
                                         LookCase{Language::Japanese, u"トラック追加", "page-menu-ja.png"}),
                         [](const auto& info) {
                             return info.param.language == Language::English ? "English" : "Japanese";
                         });

// The chord page with Edit open below its bar item, Undo naming the host's
// step. LYRA_PAGE_SCREENSHOTS names the folder for docs/.
TEST_P(PageLook, EditOpenBelowTheMenuBar) {
    PageHost::Options options;
    options.palette = Palette::Chord;
    options.language = GetParam().language;
    // A fixed host window of 480 by 300 pixels keeps the pictures of both languages the same size.
    options.hostRect = {40, 40, 40 + 480, 40 + 300};
    PageHost host(options);
    ASSERT_EQ(host.open(), S_OK);
    addStep(host, GetParam().step);
    host.press('E', {VK_MENU});
    const std::vector<HWND> open = host.popups();
    // An ASSERT, because open[0] is read next; it also rules out a submenu being open.
    ASSERT_EQ(open.size(), 1u);
    RECT dropDown{};
    GetWindowRect(open[0], &dropDown);
    RECT bar{};
    GetWindowRect(host.child(IDR_MENU_BAR_ID), &bar);
    EXPECT_GT(dropDown.top, bar.top);
    // The drop-down may start at most one pixel below the bar. With a bar from 60 to 80, its top
    // may be anywhere from 61 to 81.
    EXPECT_LE(dropDown.top, bar.bottom + 1);
    EXPECT_GT(dropDown.left, bar.left) << "below Edit, the second item";

    lyra::test::ScratchDir dir("pagelook");
    const char* out = std::getenv("LYRA_PAGE_SCREENSHOTS");
    // With the variable unset the picture goes to the scratch folder, so writing it is tested on
    // every run.
    const std::filesystem::path path = out ? std::filesystem::path(out) / GetParam().file : dir / GetParam().file;
    EXPECT_TRUE(host.screenshot(path));
    EXPECT_TRUE(std::filesystem::exists(path));
}

} // namespace
