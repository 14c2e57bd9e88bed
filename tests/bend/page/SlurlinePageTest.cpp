// The pitch-bend palette's page as the host shows it: the curve view in the
// page's frame with the bundled curve library, the page's keys, undo and redo
// held back while an audition plays, the audition stopped when the host's
// window goes inactive, and the page's font.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/shortcut/DialogScript.h"
#include "framework/shortcut/ShortcutKeyIds.h"
#include "host/transport/Transport.h"
#include "platform/afx/AfxPriv.h"
#include "platform/win32/CommCtrl.h"
#include "support/PageHost.h"

namespace {

using lyra::Language;
using lyra::test::PageHost;
using lyra::test::Palette;

// Items of the curve view (dialog 1501).
constexpr int kFolders = 1502;
constexpr int kFiles = 1503;
constexpr int kCurve = 1504;
constexpr int kOffsetEdit = 1507;
constexpr int kVerticalOffsetEdit = 1516;
constexpr int kConnect = 1518;
constexpr int kAdd = 1519;
constexpr int kMonitor = 1521;
constexpr int kInsert = 1522;

class SlurlinePage : public testing::Test {
protected:
    explicit SlurlinePage(Language language = Language::English) : host(Palette::Bend, language) {}

    // A block with a selected note (the view takes it when it is set up, so
    // before the page opens) and the transport on the manual clock.
    void SetUp() override {
        ASSERT_TRUE(host.loaded());
        host.song().transport().useManualClock();
        track = host.song().addTrack({});
        block = host.song().addBlock(track, {SEQKIND_MIDI, 0, 19200, u""});
        auto n = lyra::host::EventDesc::note(1920, 60, 100, 480);
        n.selected = true;
        host.song().addEvent(track, block, n);
        ASSERT_EQ(host.open(), S_OK);
        host.site().translated.clear();
    }

    std::size_t events() { return host.song().song().block(track, block)->events.size(); }
    int selection(int list) { return static_cast<int>(SendMessage(host.child(list), LB_GETCURSEL, 0, 0)); }
    std::string selectedText(int list) {
        char text[256] = {};
        SendMessage(host.child(list), LB_GETTEXT, selection(list), reinterpret_cast<LPARAM>(text));
        return text;
    }
    std::string textOf(int id) {
        char text[64] = {};
        GetWindowText(host.child(id), text, sizeof text);
        return text;
    }
    void click(int id) {
        host.click(PageHost::centreOf(host.child(id)));
        host.advance(1000); // the next click is no double click
    }
    bool siteSawKeyDown(UINT vk) const {
        const auto& seen = host.site().translated;
        return std::any_of(seen.begin(), seen.end(), [vk](const MSG& m) {
            return (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == vk;
        });
    }

    PageHost host;
    DWORD track = 0;
    DWORD block = 0;
};

TEST_F(SlurlinePage, OpensOnTheFirstCategoryAndFileWithTheCurveLoaded) {
    ASSERT_NE(host.child(kCurve), nullptr);
    EXPECT_EQ(GetParent(host.child(kCurve)), host.view());
    EXPECT_EQ(selection(kFolders), 0);
    EXPECT_EQ(selectedText(kFolders), "Bend Up");
    EXPECT_EQ(selection(kFiles), 0);
    EXPECT_EQ(selectedText(kFiles), "Half Step.mid");
    // That curve is what Insert writes: bends over the note, one step.
    click(kInsert);
    EXPECT_GT(events(), 2u);
    EXPECT_EQ(host.song().undoDepth(), 1u);
    // Ctrl+Z is the page's Undo: the song is as it was.
    host.press('Z', {VK_CONTROL});
    EXPECT_EQ(events(), 1u);
}

TEST_F(SlurlinePage, FollowsTheNoteTheUserSelectsInTheHost) {
    constexpr int kDisplay = 1505;
    EXPECT_EQ(SendMessage(host.child(kDisplay), TBM_GETPOS, 0, 0), 1920) << "on the selected note's start";
    const DWORD other = host.song().addEvent(track, block, lyra::host::EventDesc::note(3840, 64, 100, 960));
    ASSERT_EQ(host.song().selectOnly({track, block, other}), S_OK);
    host.pump();
    // The display follows the new note: the slider from half a beat before
    // it to a beat after its end, at its start.
    EXPECT_EQ(SendMessage(host.child(kDisplay), TBM_GETRANGEMIN, 0, 0), 3840 - 240);
    EXPECT_EQ(SendMessage(host.child(kDisplay), TBM_GETRANGEMAX, 0, 0), 3840 + 960 + 480);
    EXPECT_EQ(SendMessage(host.child(kDisplay), TBM_GETPOS, 0, 0), 3840);
    // Insert now writes over that note.
    click(kInsert);
    bool bendAtTheNote = false;
    for (const auto& [key, e] : host.song().song().block(track, block)->events)
        bendAtTheNote = bendAtTheNote || (e.kind == SEQEV_PITCHBEND && key.time == 3840);
    EXPECT_TRUE(bendAtTheNote);
}

TEST_F(SlurlinePage, TabIsChangeFocusThroughTheListsSlidersAndValueBoxes) {
    SetFocus(host.child(kVerticalOffsetEdit));
    host.press(VK_TAB);
    EXPECT_EQ(GetFocus(), host.child(kFolders)) << "after the last one, the category list";
    host.press(VK_TAB);
    EXPECT_EQ(GetFocus(), host.child(kFiles));
    SetFocus(host.child(kInsert));
    host.press(VK_TAB);
    EXPECT_EQ(GetFocus(), host.child(kFolders)) << "from Insert, the category list";
    EXPECT_FALSE(siteSawKeyDown(VK_TAB)) << "the page's table took the key";
    // In Connect mode the upright controls are passed over.
    click(kConnect);
    SetFocus(host.child(1510));
    host.press(VK_TAB);
    EXPECT_EQ(GetFocus(), host.child(kFolders));
}

TEST_F(SlurlinePage, EnterInAValueBoxCommitsItAndGoesNoFurther) {
    SetFocus(host.child(kOffsetEdit));
    SendMessage(host.child(kOffsetEdit), EM_SETSEL, 0, -1);
    for (char c : std::string("999999"))
        host.press(static_cast<UINT>(c));
    host.press(VK_RETURN);
    EXPECT_EQ(textOf(kOffsetEdit), "5760") << "12 × R at the host's 480";
    EXPECT_FALSE(siteSawKeyDown(VK_RETURN));
    // Elsewhere Enter is nobody's key on the page: it goes back to the host.
    SetFocus(host.child(kFolders));
    host.press(VK_RETURN);
    EXPECT_TRUE(siteSawKeyDown(VK_RETURN));
}

TEST_F(SlurlinePage, UndoAndRedoWaitWhileAnAuditionPlays) {
    click(kInsert);
    const std::size_t inserted = events();
    ASSERT_EQ(host.song().undoDepth(), 1u);
    click(kMonitor);
    ASSERT_TRUE(host.song().transport().playing());
    host.press('Z', {VK_CONTROL});
    click(kMonitor); // stops and takes the audition back
    EXPECT_FALSE(host.song().transport().playing());
    EXPECT_EQ(events(), inserted) << "the insertion was not undone while the audition played";
    EXPECT_EQ(host.song().undoDepth(), 1u);
    host.press('Z', {VK_CONTROL});
    EXPECT_EQ(events(), 1u);
}

TEST_F(SlurlinePage, TheEditMenuShowsUndoAndRedoDisabledWhileAnAuditionPlays) {
    constexpr UINT kUndo = 57643;
    constexpr UINT kRedo = 57644;
    // A step to undo and one to redo.
    click(kInsert);
    click(kInsert);
    host.press('Z', {VK_CONTROL});
    ASSERT_EQ(host.song().undoDepth(), 1u);
    ASSERT_EQ(host.song().redoDepth(), 1u);
    // The Edit menu as the user opens it; what its items say then.
    const auto editMenu = [&] {
        host.press('E', {VK_MENU});
        EXPECT_FALSE(host.popups().empty()) << "the drop-down is open";
        EXPECT_FALSE(host.initMenus().empty());
        struct Item {
            bool grayed;
            std::string text;
        };
        std::vector<Item> items;
        if (!host.initMenus().empty()) {
            const HMENU menu = host.initMenus().back();
            for (UINT id : {kUndo, kRedo}) {
                char text[128] = {};
                GetMenuString(menu, id, text, sizeof text, MF_BYCOMMAND);
                items.push_back({(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0, text});
            }
        }
        return items;
    };
    const auto before = editMenu();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_FALSE(before[0].grayed);
    EXPECT_FALSE(before[1].grayed);
    host.press(VK_ESCAPE);
    host.press(VK_ESCAPE);
    ASSERT_TRUE(host.popups().empty());

    click(kMonitor);
    ASSERT_TRUE(host.song().transport().playing());
    const auto during = editMenu();
    ASSERT_EQ(during.size(), 2u);
    EXPECT_TRUE(during[0].grayed) << during[0].text;
    EXPECT_TRUE(during[1].grayed) << during[1].text;
    // The mnemonic of a disabled item chooses nothing.
    host.press('U');
    host.press(VK_ESCAPE);
    host.press(VK_ESCAPE);
    EXPECT_TRUE(host.song().transport().playing()) << "the audition still plays";
    click(kMonitor);
    ASSERT_FALSE(host.song().transport().playing());
    EXPECT_EQ(host.song().undoDepth(), 1u);

    const auto after = editMenu();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_FALSE(after[0].grayed);
    EXPECT_EQ(after[0].text.rfind("&Undo ", 0), 0u) << after[0].text;
    host.press(VK_ESCAPE);
    host.press(VK_ESCAPE);
}

TEST_F(SlurlinePage, TheHostWindowGoingInactiveStopsTheAuditionAndTakesItBack) {
    const std::size_t before = events();
    click(kMonitor);
    ASSERT_TRUE(host.song().transport().playing());
    ASSERT_GT(events(), before);
    // The user clicks another window of the desktop.
    HWND other = CreateWindowEx(0, "Static", "other", WS_POPUP | WS_VISIBLE | WS_BORDER, 700, 500, 90, 60, nullptr,
                                nullptr, nullptr, nullptr);
    host.click(PageHost::centreOf(other));
    host.advance(0);
    EXPECT_NE(GetActiveWindow(), host.hostWindow());
    EXPECT_FALSE(host.song().transport().playing());
    EXPECT_EQ(events(), before);
    EXPECT_EQ(host.song().undoDepth(), 0u);
    DestroyWindow(other);
}

TEST_F(SlurlinePage, ClosingThePageDuringAnAuditionStopsItAndTakesItBack) {
    const std::size_t before = events();
    click(kMonitor);
    ASSERT_TRUE(host.song().transport().playing());
    ASSERT_GT(events(), before);
    ASSERT_EQ(host.close(), S_OK);
    EXPECT_FALSE(host.song().transport().playing());
    EXPECT_EQ(events(), before);
    EXPECT_EQ(host.song().undoDepth(), 0u);
}

TEST_F(SlurlinePage, ConnectAndAddAreKeptForTheNextOpening) {
    click(kAdd);
    click(kConnect);
    ASSERT_EQ(host.close(), S_OK);
    ASSERT_EQ(host.open(), S_OK);
    EXPECT_EQ(SendMessage(host.child(kConnect), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(host.child(kAdd), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_FALSE(IsWindowEnabled(host.child(kAdd)));
    for (int id = 1512; id <= 1517; ++id)
        EXPECT_FALSE(IsWindowEnabled(host.child(id))) << id;
}

TEST_F(SlurlinePage, TheZoomButtonsFollowThePagesIdleUpdates) {
    constexpr int kZoomIn = 1524;
    constexpr int kZoomOut = 1523;
    // What the page's idle thread posts four times a second.
    const auto idlePass = [&] {
        PostMessage(host.pageWindow(), WM_IDLEUPDATECMDUI, TRUE, 0);
        host.pump();
    };
    idlePass();
    EXPECT_TRUE(IsWindowEnabled(host.child(kZoomIn)));
    click(kZoomIn); // 4 × R to 3 × R
    click(kZoomIn); // 2 × R: still enabled
    idlePass();
    EXPECT_TRUE(IsWindowEnabled(host.child(kZoomIn)));
    click(kZoomIn); // R
    idlePass();
    EXPECT_FALSE(IsWindowEnabled(host.child(kZoomIn)));
    EXPECT_TRUE(IsWindowEnabled(host.child(kZoomOut)));
    click(kZoomOut);
    idlePass();
    EXPECT_TRUE(IsWindowEnabled(host.child(kZoomIn)));
}

// The Shortcut Key dialog's lists, clicked where the user sees a name.
void clickListed(HWND dialog, int id, const std::string& name) {
    HWND list = GetDlgItem(dialog, id);
    const bool genres = id == static_cast<int>(IDC_SK_GENRES);
    const int n = static_cast<int>(SendMessage(list, genres ? LB_GETCOUNT : LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[256] = {};
        RECT r{};
        if (genres) {
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        } else {
            LVITEM item{};
            item.pszText = text;
            item.cchTextMax = sizeof text;
            SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            r.left = LVIR_BOUNDS;
            SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        }
        if (name != text)
            continue;
        POINT p{r.left + 4, (r.top + r.bottom) / 2};
        ClientToScreen(list, &p);
        lyra::injectClick(p);
        return;
    }
    ADD_FAILURE() << "no " << name << " listed";
}

// The dialog's script starts once the dialog is there.
shortcut_test::DialogScript* g_script = nullptr;
LRESULT CALLBACK startScriptOnInit(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (sent->message == WM_INITDIALOG && g_script && GetDlgItem(sent->hwnd, IDC_SK_HOTKEY))
        g_script->start();
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Connect (1525) and Add (57668) have no keys until the user gives them
// some in the Shortcut Key dialog; those keys then toggle the buttons.
TEST_F(SlurlinePage, KeysTheUserGivesConnectAndAddToggleTheButtons) {
    shortcut_test::DialogScript script;
    script.then([](HWND d) { clickListed(d, IDC_SK_GENRES, "etc."); });
    script.then([](HWND d) { clickListed(d, IDC_SK_COMMANDS, "Connect"); });
    script.then([](HWND d) { shortcut_test::clickControl(d, IDC_SK_HOTKEY); });
    script.then([](HWND) { lyra::injectKeyPress('C'); });
    script.then([](HWND d) { clickListed(d, IDC_SK_COMMANDS, "Add"); });
    script.then([](HWND d) { shortcut_test::clickControl(d, IDC_SK_HOTKEY); });
    script.then([](HWND) { lyra::injectKeyPress('A'); });
    script.then([](HWND d) { shortcut_test::clickControl(d, IDOK); });
    g_script = &script;
    HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, startScriptOnInit, nullptr, GetCurrentThreadId());
    host.press('S', {VK_MENU}); // the Setup menu
    host.press('S');            // "Shortcut Key..."
    UnhookWindowsHookEx(hook);
    g_script = nullptr;
    ASSERT_TRUE(std::filesystem::exists(host.settingsFile())) << "OK saved the keys";
    const auto checked = [&](int id) { return SendMessage(host.child(id), BM_GETCHECK, 0, 0) == BST_CHECKED; };
    ASSERT_FALSE(checked(kConnect));
    ASSERT_FALSE(checked(kAdd));

    click(kFolders); // back in the page
    host.site().translated.clear();
    host.press('A');
    EXPECT_TRUE(checked(kAdd));
    host.press('A');
    EXPECT_FALSE(checked(kAdd));
    host.press('C');
    EXPECT_TRUE(checked(kConnect));
    // As a click on Connect: Add and the upright controls are disabled, and
    // Add's key does nothing now.
    EXPECT_FALSE(IsWindowEnabled(host.child(kAdd)));
    EXPECT_FALSE(IsWindowEnabled(host.child(kVerticalOffsetEdit)));
    host.press('A');
    EXPECT_FALSE(checked(kAdd));
    host.press('C');
    EXPECT_FALSE(checked(kConnect));
    EXPECT_TRUE(IsWindowEnabled(host.child(kAdd)));
    EXPECT_FALSE(siteSawKeyDown('A'));
    EXPECT_FALSE(siteSawKeyDown('C'));
}

struct FontCase {
    Language language;
    const char* face;
    BYTE charset;
};

class SlurlinePageFont : public SlurlinePage, public testing::WithParamInterface<FontCase> {
protected:
    SlurlinePageFont() : SlurlinePage(GetParam().language) {}
};

INSTANTIATE_TEST_SUITE_P(BothLanguages, SlurlinePageFont,
                         testing::Values(FontCase{Language::English, "Arial", ANSI_CHARSET},
                                         FontCase{Language::Japanese, "ＭＳ Ｐゴシック", SHIFTJIS_CHARSET}),
                         [](const auto& info) {
                             return info.param.language == Language::English ? "English" : "Japanese";
                         });

TEST_P(SlurlinePageFont, IsEightPointsInTheUsersLanguage) {
    const auto font = reinterpret_cast<HGDIOBJ>(SendMessage(host.pageWindow(), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONT lf{};
    ASSERT_GT(GetObject(font, sizeof lf, &lf), 0);
    EXPECT_STREQ(lf.lfFaceName, GetParam().face);
    EXPECT_EQ(lf.lfCharSet, GetParam().charset);
    HDC dc = GetDC(host.pageWindow());
    EXPECT_EQ(lf.lfHeight, -MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72));
    ReleaseDC(host.pageWindow(), dc);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
}

} // namespace
