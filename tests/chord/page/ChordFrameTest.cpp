// The chord frame as the user meets it in the host: the bars it builds, the
// track and block lists and how the song keeps them current, the commands
// that change them, and the note palette by its keys, its menu item and its
// floating place, with the song checked through the host.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "chord/StrumlineIds.h"
#include "framework/shortcut/DialogScript.h"
#include "framework/shortcut/ShortcutKeyIds.h"
#include "host/notepalette/NotePaletteComponent.h"
#include "host/notepalette/NotePaletteLayout.h"
#include "host/song/SongSnapshot.h"
#include "host/transport/Transport.h"
#include "platform/registry/Registry.h"
#include "platform/win32/CommCtrl.h"
#include "support/NotePaletteServer.h"
#include "support/PageHost.h"

namespace {

using lyra::host::SeqHost;
using lyra::test::PageHost;
using lyra::test::Palette;
namespace np = lyra::notepalette;
using namespace strumline;

// Returns the combo box's texts in list order. CB_GETLBTEXT is given no buffer size, so each name
// must fit in the 256 bytes together with its terminating zero.
std::vector<std::string> Items(HWND combo) {
    std::vector<std::string> items;
    const int n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[256] = {};
        SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.emplace_back(text);
    }
    return items;
}

std::string Selected(HWND combo) {
    const LRESULT at = SendMessage(combo, CB_GETCURSEL, 0, 0);
    if (at < 0)
        return "<none>";
    char text[256] = {};
    SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(text));
    return text;
}

using Strings = std::vector<std::string>;

// Each test gets a host of its own with the chord page loaded but not yet open. Tracks, blocks and
// profile entries are put in place first and host.open() comes after, so the page finds them when
// it builds its lists and bars.
class ChordFrameTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(host.loaded()); }
    SeqHost& song() { return host.song(); }
    DWORD AddTrack(const char16_t* name, DWORD channel = 0) {
        return song().addTrack({SEQKIND_MIDI, name, static_cast<BYTE>(channel), 0});
    }
    DWORD AddBlock(DWORD track, const char16_t* name, LONG start = 0) {
        // Every block is 7680 ticks long. At the 480 ticks to the quarter that the entered eighths
        // of 240 imply, that is four bars of 4/4, and a second block at 7680 begins exactly where
        // the first ends.
        return song().addBlock(track, {SEQKIND_MIDI, start, start + 7680, name});
    }
    HWND tracks() { return host.child(IDC_TRACK_LIST); }
    HWND blocks() { return host.child(13011); }

    PageHost host{Palette::Chord};
};

TEST_F(ChordFrameTest, TheListsOfferEveryTrackButTheFirstThatHasABlock) {
    // The conductor track is 0, so Guitar is 1, Empty 2 and the unnamed track 3. It is therefore
    // listed as "Track3" although it is only the second entry: tracks that are not offered still
    // count.
    const DWORD guitar = AddTrack(u"Guitar");
    AddBlock(guitar, u"Verse");
    AddTrack(u"Empty"); // no block: not offered
    const DWORD unnamed = AddTrack(u"");
    AddBlock(unnamed, u"");
    ASSERT_EQ(host.open(), S_OK);
    // An unnamed track is named by the host's number of it, its index in the
    // song's track list (the conductor track is 0).
    EXPECT_EQ(Items(tracks()), (Strings{"Guitar", "Track3"}));
    EXPECT_EQ(Selected(tracks()), "Guitar");
    // Only the selected track's blocks are listed. The unnamed track has a block too, which must
    // not appear here.
    EXPECT_EQ(Items(blocks()), (Strings{"Verse"}));
    EXPECT_EQ(Selected(blocks()), "Verse");
}

// One host at a time: each case has its own.
TEST(ChordFrameBlocks, UnnamedBlocksAreNumberedAmongTheUnnamedOnly) {
    struct Case {
        const char* what;
        const char16_t* first;
        Strings listed;
    };
    // In the second case the unnamed block is the second of its track and is still called
    // "Block1", since a named block does not move the counter on.
    const Case cases[] = {
        {"both unnamed", u"", {"Block1", "Block2"}},
        {"the first named", u"Intro", {"Intro", "Block1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageHost page(Palette::Chord);
        ASSERT_TRUE(page.loaded());
        const DWORD guitar = page.song().addTrack({SEQKIND_MIDI, u"Guitar", 0, 0});
        page.song().addBlock(guitar, {SEQKIND_MIDI, 0, 1920, c.first});
        page.song().addBlock(guitar, {SEQKIND_MIDI, 1920, 3840, u""});
        ASSERT_EQ(page.open(), S_OK);
        EXPECT_EQ(Items(page.child(13011)), c.listed);
    }
}

TEST_F(ChordFrameTest, ASongWithoutAnEligibleTrackListsNothingAndEntersNothing) {
    AddTrack(u"Empty");
    AddTrack(u"Also empty");
    ASSERT_EQ(host.open(), S_OK);
    EXPECT_EQ(Items(tracks()), Strings{});
    EXPECT_EQ(Selected(tracks()), "<none>");
    EXPECT_EQ(Items(blocks()), Strings{});
    // Taken after the page has opened, so the comparison covers only what the key press does to
    // the song. An empty description means the two snapshots are equal.
    const auto before = lyra::host::snapshot(song().song());
    host.press('8');
    EXPECT_EQ(lyra::host::describeDifference(before, lyra::host::snapshot(song().song())), "");
}

// The Shortcut Key dialog's lists, clicked where the user sees a name.
void ClickListed(HWND dialog, int id, const std::string& name) {
    HWND list = GetDlgItem(dialog, id);
    // The genres are in a list box and the commands in a list view. The two take different
    // messages for count, text and rectangle, but the rest of the loop is the same for both.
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
            // LVM_GETITEMRECT reads from the left field which part of the row is wanted, then
            // overwrites the rectangle with the answer. It has to be set again for each row.
            r.left = LVIR_BOUNDS;
            SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        }
        if (name != text)
            continue;
        // Four pixels into the row and halfway down it, converted because injected clicks are in
        // screen coordinates. The row must be in view, as nothing here scrolls the list.
        POINT p{r.left + 4, (r.top + r.bottom) / 2};
        ClientToScreen(list, &p);
        lyra::injectClick(p);
        return;
    }
    // Reached only when no row matched. The failure is recorded without stopping the script, so
    // its later steps still run and can close the dialog.
    ADD_FAILURE() << "no " << name << " listed";
}

// The dialog's script starts once the dialog is there.
shortcut_test::DialogScript* g_script = nullptr;
LRESULT CALLBACK StartScriptOnInit(int code, WPARAM wParam, LPARAM lParam) {
    // A WH_CALLWNDPROC hook sees each sent message before the window does. At WM_INITDIALOG the
    // controls already exist, so the presence of the hot key field tells this dialog from any
    // other.
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (sent->message == WM_INITDIALOG && g_script && GetDlgItem(sent->hwnd, IDC_SK_HOTKEY))
        g_script->start();
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The track and block commands have no default key, menu item or button:
// the user gives them keys in the Shortcut Key dialog (K and J here).
void GiveTrackAndBlockKeys(PageHost& host) {
    // The steps follow the order a user needs: choose the genre so that its commands are listed,
    // choose a command, click into the hot key field, press the key. The genre stays chosen for
    // the second command, and OK comes last so that both keys are saved together.
    shortcut_test::DialogScript script;
    script.then([](HWND d) { ClickListed(d, IDC_SK_GENRES, "編集対象"); });
    script.then([](HWND d) { ClickListed(d, IDC_SK_COMMANDS, "トラック"); });
    script.then([](HWND d) { shortcut_test::clickControl(d, IDC_SK_HOTKEY); });
    script.then([](HWND) { lyra::injectKeyPress('K'); });
    script.then([](HWND d) { ClickListed(d, IDC_SK_COMMANDS, "ブロック"); });
    script.then([](HWND d) { shortcut_test::clickControl(d, IDC_SK_HOTKEY); });
    script.then([](HWND) { lyra::injectKeyPress('J'); });
    script.then([](HWND d) { shortcut_test::clickControl(d, IDOK); });
    g_script = &script;
    // Installed for this thread only and before the menu is opened, so the dialog's first message
    // cannot be missed.
    HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, StartScriptOnInit, nullptr, GetCurrentThreadId());
    host.press('S', {VK_MENU}); // the Setup menu
    // This press has to last until the dialog is closed again. The lines after it remove the hook
    // and clear g_script, and the script itself is a local that ends with this function.
    host.press('S');            // "Shortcut Key..."
    UnhookWindowsHookEx(hook);
    g_script = nullptr;
    ASSERT_TRUE(std::filesystem::exists(host.settingsFile())) << "OK saved the keys";
}

TEST_F(ChordFrameTest, NextTrackWrapsFromTheLastToTheFirstAndListsItsBlocks) {
    const DWORD a = AddTrack(u"A");
    AddBlock(a, u"A1");
    AddBlock(a, u"A2", 7680);
    const DWORD b = AddTrack(u"B");
    AddBlock(b, u"B1");
    ASSERT_EQ(host.open(), S_OK);
    GiveTrackAndBlockKeys(host);
    // Confirms the starting point after the dialog, so that a failure further down is the fault of
    // the K key and not of the setup.
    ASSERT_EQ(Selected(tracks()), "A");
    host.press('K');
    EXPECT_EQ(Selected(tracks()), "B");
    EXPECT_EQ(Items(blocks()), (Strings{"B1"}));
    host.press('K');
    EXPECT_EQ(Selected(tracks()), "A");
    EXPECT_EQ(Items(blocks()), (Strings{"A1", "A2"}));
    // Coming back to a track selects its first block; the earlier selection in it is not what
    // decides. From there J goes to A2 and then round to A1 again.
    EXPECT_EQ(Selected(blocks()), "A1");
    host.press('J');
    EXPECT_EQ(Selected(blocks()), "A2");
    host.press('J');
    EXPECT_EQ(Selected(blocks()), "A1") << "wraps";
}

TEST_F(ChordFrameTest, TheSongsChangesKeepTheListsCurrent) {
    const DWORD a = AddTrack(u"A");
    AddBlock(a, u"A1");
    const DWORD b = AddTrack(u"B");
    const DWORD b1 = AddBlock(b, u"B1");
    const DWORD c = AddTrack(u"C");
    AddBlock(c, u"C1");
    ASSERT_EQ(host.open(), S_OK);
    GiveTrackAndBlockKeys(host);
    host.press('K');
    ASSERT_EQ(Selected(tracks()), "B");

    // The selected track deleted: the following one takes its place.
    song().removeTrack(b);
    // The page learns of changes to the song through messages, so the queue has to be emptied
    // before the lists are read. The same goes for each change below.
    host.pump();
    EXPECT_EQ(Items(tracks()), (Strings{"A", "C"}));
    EXPECT_EQ(Selected(tracks()), "C");
    EXPECT_EQ(Items(blocks()), (Strings{"C1"}));

    // A renamed track keeps its place and the selection.
    song().setTrack(c, {SEQKIND_MIDI, u"Chords", 0, 0});
    host.pump();
    EXPECT_EQ(Items(tracks()), (Strings{"A", "Chords"}));
    EXPECT_EQ(Selected(tracks()), "Chords");

    // A new block is selected with its track.
    const DWORD a2 = AddBlock(a, u"A2", 7680);
    host.pump();
    EXPECT_EQ(Selected(tracks()), "A");
    EXPECT_EQ(Items(blocks()), (Strings{"A1", "A2"}));
    EXPECT_EQ(Selected(blocks()), "A2");

    // The selected block deleted: the selection moves on; the last block of
    // a track gone takes the track with it.
    song().removeBlock(a, a2);
    host.pump();
    EXPECT_EQ(Items(blocks()), (Strings{"A1"}));
    EXPECT_EQ(Selected(blocks()), "A1");
    (void)b1;
}

TEST_F(ChordFrameTest, BlocksMovedBetweenTracksAndTracksMovedKeepTheListsCurrent) {
    const DWORD a = AddTrack(u"A");
    const DWORD a1 = AddBlock(a, u"A1");
    const DWORD a2 = AddBlock(a, u"A2", 7680);
    const DWORD b = AddTrack(u"B");
    // B1 starts at 15360, later than the A1 that joins it at the end of the test. A block list
    // sorted by time would then show A1 first, which lets the last check tell the host's order
    // from time order.
    AddBlock(b, u"B1", 15360);
    const DWORD c = AddTrack(u"C");
    AddBlock(c, u"C1");
    ASSERT_EQ(host.open(), S_OK);
    ASSERT_EQ(Selected(tracks()), "A");

    // A block moved to another track: both tracks listed, the new one
    // selected with the block.
    ASSERT_EQ(song().moveBlock(a, a2, c), S_OK);
    host.pump();
    EXPECT_EQ(Items(tracks()), (Strings{"A", "B", "C"}));
    EXPECT_EQ(Selected(tracks()), "C");
    EXPECT_EQ(Items(blocks()), (Strings{"C1", "A2"}));
    EXPECT_EQ(Selected(blocks()), "A2");

    // The selected track taking another place keeps the selection.
    ASSERT_NE(song().moveTrack(c, 1), 0u);
    host.pump();
    EXPECT_EQ(Items(tracks()), (Strings{"C", "A", "B"}));
    EXPECT_EQ(Selected(tracks()), "C");
    EXPECT_EQ(Items(blocks()), (Strings{"C1", "A2"}));
    EXPECT_EQ(Selected(blocks()), "A2");

    // A track's last block moved away takes the track out of the list.
    ASSERT_EQ(song().moveBlock(a, a1, b), S_OK);
    host.pump();
    EXPECT_EQ(Items(tracks()), (Strings{"C", "B"}));
    EXPECT_EQ(Selected(tracks()), "B");
    EXPECT_EQ(Items(blocks()), (Strings{"B1", "A1"})) << "in the host's order: the moved block last";
    EXPECT_EQ(Selected(blocks()), "A1");
}

TEST_F(ChordFrameTest, TheNotePalettesKeysSetTheComponentAndKey8EntersItsNoteValue) {
    const DWORD guitar = AddTrack(u"Guitar");
    const DWORD verse = AddBlock(guitar, u"Verse");
    ASSERT_EQ(host.open(), S_OK);
    // Looks the control up anew at each call, so the answer is what the palette shows at that
    // moment.
    auto checked = [&](int id) { return SendMessage(host.child(id), BM_GETCHECK, 0, 0) == BST_CHECKED; };
    // Entry 0 of the list means no tuplet, so the selected entry is one higher than the
    // component's tuplet value: the triplet, value 0, is entry 1.
    auto tuplet = [&] { return SendMessage(host.child(np::kTupletList), CB_GETCURSEL, 0, 0); };

    host.press(VK_F2);
    EXPECT_TRUE(checked(np::kFirstNoteButton + 0)) << "F2: whole note";
    EXPECT_FALSE(checked(np::kDotButton));
    host.press(VK_F3);
    EXPECT_TRUE(checked(np::kFirstNoteButton + 1)) << "F3: dotted half";
    EXPECT_TRUE(checked(np::kDotButton));
    // The triplet acts on the note value already set. It keeps the half note from F3 and takes
    // away only its dot.
    host.press(VK_F11);
    EXPECT_TRUE(checked(np::kFirstNoteButton + 1)) << "F11: a triplet of the half note";
    EXPECT_FALSE(checked(np::kDotButton));
    EXPECT_EQ(tuplet(), 1) << "the list shows 3";
    // A plain note value clears the tuplet that F11 set. If it stayed, the notes entered below
    // would be shorter than a full eighth.
    host.press(VK_F8);
    EXPECT_TRUE(checked(np::kFirstNoteButton + 3)) << "F8: eighth note, no tuplet";
    EXPECT_EQ(tuplet(), 0);
    host.press(VK_F2, {VK_SHIFT});
    EXPECT_TRUE(checked(np::kFirstDynamicButton + 0)) << "Shift+F2: ppp";

    // Lo C Maj on all strings: five notes an eighth long (gate 100) with
    // the velocity ppp set, and the song position one eighth on.
    host.press('L');
    host.press('8');
    const lyra::host::Block* block = song().song().block(guitar, verse);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->events.size(), 5u);
    // Every note of the chord is checked, not just the first. An eighth is 240 ticks, and gate 100
    // keeps the whole of it, so the length equals the step the song position takes from 0 to 240.
    for (const auto& [key, event] : block->events) {
        EXPECT_EQ(event.value, 240u);
        EXPECT_EQ(event.data2, np::kDynamicVelocity[0]);
    }
    EXPECT_EQ(song().songPosition(), 240);
}

TEST_F(ChordFrameTest, DigitsTypedIntoThePalettesFieldsAreTheFieldsNotChordKeys) {
    const DWORD guitar = AddTrack(u"Guitar");
    const DWORD verse = AddBlock(guitar, u"Verse");
    ASSERT_EQ(host.open(), S_OK);
    // A real click gives the field the focus. From here on the digits have to reach the field
    // before the page can take them as chord keys.
    host.click(PageHost::centreOf(host.child(np::kVelocityEdit)));
    host.press(VK_END);
    // Two Backspaces from the end empty a field of two digits, so the 6 and 4 make up the whole
    // text. A starting velocity of three digits would leave one in front.
    host.press(VK_BACK);
    host.press(VK_BACK);
    host.press('6');
    host.press('4');
    host.press(VK_RETURN);
    char text[8] = {};
    GetWindowText(host.child(np::kVelocityEdit), text, sizeof text);
    EXPECT_STREQ(text, "64");
    EXPECT_TRUE(song().song().block(guitar, verse)->events.empty()) << "no key entered a chord";
    EXPECT_EQ(song().songPosition(), 0);

    // After Enter the keys are the page's again: 8 enters at velocity 64.
    host.press('8');
    ASSERT_FALSE(song().song().block(guitar, verse)->events.empty());
    EXPECT_EQ(song().song().block(guitar, verse)->events.begin()->second.data2, 64);
}

// Lies under HKEY_CURRENT_USER. The page reads its entries while opening, so a test has to write
// them before host.open().
constexpr const char* kProfileKey = "Software\\MERIDIAN\\LYRA\\Strumline\\Strumline Setup";

BOOL CALLBACK FindControl(HWND hwnd, LPARAM lParam) {
    // The parameter is a pair: the control ID to look for goes in, the window found comes out.
    // Returning FALSE ends the enumeration at the first match, and without one the window stays
    // null.
    auto* found = reinterpret_cast<std::pair<int, HWND>*>(lParam);
    if (GetDlgCtrlID(hwnd) == found->first) {
        found->second = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The bar of the floating palette: the parent of the component's window in
// the floating frame.
HWND FloatingBar(PageHost& host) {
    // Finds the first note button, whose parent is the component's window and whose grandparent is
    // the bar. A popup must exist, since front() is taken unchecked, so callers assert the number
    // of popups first.
    std::pair<int, HWND> found{np::kFirstNoteButton, nullptr};
    EnumChildWindows(host.popups().front(), FindControl, reinterpret_cast<LPARAM>(&found));
    return found.second ? GetParent(GetParent(found.second)) : nullptr;
}

// Negative places are stored as the DWORD with the same bits: -300 becomes 4294966996, and
// ReadProfileInt casts it back.
void WriteProfileInt(const char* name, DWORD value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, kProfileKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

// An entry that is missing gives no value at all, which differs from a stored 0. Compared with a
// number it is unequal, so a check on an entry nobody wrote fails.
std::optional<LONG> ReadProfileInt(const char* name) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kProfileKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    DWORD value = 0, size = sizeof value, type = 0;
    const LONG read = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS)
        return std::nullopt;
    return static_cast<LONG>(value);
}

TEST_F(ChordFrameTest, AStoredFloatingPlaceOutsideTheWorkAreaComesBackInsideAndStays) {
    WriteProfileInt("NP Floating", 1);
    WriteProfileInt("NP Float x", static_cast<DWORD>(-300));
    WriteProfileInt("NP Float y", 5000);
    ASSERT_EQ(host.open(), S_OK);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    RECT bar{};
    // Exactly one popup, the palette's floating frame. This must hold before FloatingBar takes the
    // first one.
    ASSERT_EQ(host.popups().size(), 1u) << "the palette floats";
    GetWindowRect(FloatingBar(host), &bar);
    EXPECT_EQ(bar.left, work.left);
    EXPECT_EQ(bar.top, work.bottom - 20);
    // The corrected place is already in the profile while the page is still open, so it does not
    // depend on the page closing properly.
    EXPECT_EQ(ReadProfileInt("NP Float x"), work.left);
    EXPECT_EQ(ReadProfileInt("NP Float y"), work.bottom - 20);

    // Closed and opened again, it floats at the same place.
    ASSERT_EQ(host.deactivate(), S_OK);
    EXPECT_TRUE(host.popups().empty()) << "the floating palette went with the page";
    // This opening reads the corrected entries instead of the -300 and 5000 written at the start,
    // and must leave them where they are.
    ASSERT_EQ(host.activate(), S_OK);
    ASSERT_EQ(host.popups().size(), 1u);
    GetWindowRect(FloatingBar(host), &bar);
    EXPECT_EQ(bar.left, work.left);
    EXPECT_EQ(bar.top, work.bottom - 20);
}

TEST_F(ChordFrameTest, TheViewMenuShowsAndHidesThePaletteWithItsCheckMark) {
    ASSERT_EQ(host.open(), S_OK);
    // From the note button up to the component's window and on to the bar. The handle is kept for
    // the whole test, so the palette has to be hidden and shown again; a bar destroyed and made
    // anew would fail the last check.
    const HWND bar = GetParent(GetParent(host.child(np::kFirstNoteButton)));
    ASSERT_TRUE(IsWindowVisible(bar));
    RECT viewBefore{};
    GetWindowRect(host.view(), &viewBefore);
    // View > Note Palette, by Alt+V and the item's P.
    host.press('V', {VK_MENU});
    // The host collects the menus as they open, the latest at the back. The check mark is read at
    // that point because the framework brings the items up to date when their menu opens.
    ASSERT_FALSE(host.initMenus().empty());
    const HMENU viewMenu = host.initMenus().back();
    EXPECT_EQ(GetMenuState(viewMenu, ID_NOTE_PALETTE, MF_BYCOMMAND) & MF_CHECKED, static_cast<UINT>(MF_CHECKED));
    // Pressed while the menu is still open, so it picks the item and does not reach the page as a
    // key of its own.
    host.press('P');
    EXPECT_FALSE(IsWindowVisible(bar));
    RECT viewAfter{};
    GetWindowRect(host.view(), &viewAfter);
    EXPECT_LT(viewAfter.top, viewBefore.top) << "the view takes the palette's room";

    host.press('V', {VK_MENU});
    // Opened a second time to see the mark gone before P shows the palette again.
    EXPECT_EQ(GetMenuState(host.initMenus().back(), ID_NOTE_PALETTE, MF_BYCOMMAND) & MF_CHECKED, 0u);
    host.press('P');
    EXPECT_TRUE(IsWindowVisible(bar));
}

TEST_F(ChordFrameTest, ClosingThePageKeepsThePalettesValuesForTheNextOne) {
    ASSERT_EQ(host.open(), S_OK);
    // F5 sets note value 2 with a dot. Shift+F2 is dynamic 0, so Shift+F8 is dynamic 6, and its
    // velocity is stored next to it as an entry of its own.
    host.press(VK_F5);             // dotted quarter
    host.press(VK_F8, {VK_SHIFT}); // ff
    ASSERT_EQ(host.deactivate(), S_OK);
    EXPECT_EQ(ReadProfileInt("NP Note"), 2);
    EXPECT_EQ(ReadProfileInt("NP Dot"), 1);
    EXPECT_EQ(ReadProfileInt("NP Velo"), 6);
    EXPECT_EQ(ReadProfileInt("NP Velo Value"), np::kDynamicVelocity[6]);
    ASSERT_EQ(host.activate(), S_OK);
    // The controls are looked up again because closing the page destroyed the old ones. Their
    // state can only have come from the saved entries.
    EXPECT_EQ(SendMessage(host.child(np::kFirstNoteButton + 2), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(host.child(np::kDotButton), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessage(host.child(np::kFirstDynamicButton + 6), BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ChordFrameTest, RecordChordPlaysTheSongAndSwitchingToAnotherWindowStopsIt) {
    const DWORD guitar = AddTrack(u"Guitar");
    AddBlock(guitar, u"Verse");
    ASSERT_EQ(host.open(), S_OK);
    // The same key starts and stops, so the test goes through one full round first and then starts
    // once more, to have something for the window switch to stop.
    host.press('R', {VK_MENU});
    EXPECT_TRUE(song().transport().playing()) << "Alt+R starts the song";
    host.press('R', {VK_MENU});
    EXPECT_FALSE(song().transport().playing()) << "and again stops it";

    host.press('R', {VK_MENU});
    ASSERT_TRUE(song().transport().playing());
    // Another application's window becomes active: the host's window hears
    // it, the page with it, and recording ends with the song stopped.
    const HWND other = CreateWindowEx(0, "Static", "Other", WS_POPUP | WS_VISIBLE, 600, 500, 80, 40, nullptr, nullptr,
                                      nullptr, nullptr);
    SetActiveWindow(other);
    host.pump();
    EXPECT_FALSE(song().transport().playing());
    // The window has no owner, so it does not go with the host and has to be destroyed here.
    DestroyWindow(other);
}

TEST_F(ChordFrameTest, AFloatingPaletteHidesWhileAnotherWindowIsActiveAndComesBack) {
    // A place well inside the screen, which needs no correction, so this test is only about
    // showing and hiding.
    WriteProfileInt("NP Floating", 1);
    WriteProfileInt("NP Float x", 500);
    WriteProfileInt("NP Float y", 300);
    ASSERT_EQ(host.open(), S_OK);
    ASSERT_EQ(host.popups().size(), 1u) << "the palette floats";
    const HWND floating = host.popups().front();
    const HWND bar = FloatingBar(host);
    ASSERT_NE(bar, nullptr);

    // The user clicks another application's window, then the host's again.
    const HWND other = CreateWindowEx(0, "Static", "Other", WS_POPUP | WS_VISIBLE, 700, 600, 80, 40, nullptr, nullptr,
                                      nullptr, nullptr);
    // The middle of the other window, which starts at 700, 600 and is 80 by 40: 700 + 40 and 600 +
    // 20.
    host.click(POINT{740, 620});
    // Time moves on before anything is read, so the palette may hide a little after the click
    // instead of during it.
    host.advance(300);
    ASSERT_EQ(GetActiveWindow(), other);
    EXPECT_FALSE(IsWindowVisible(floating)) << "the palette is out of the way of the other window";
    // Asked separately from its frame: IsWindowVisible is also false for a child whose parent is
    // hidden, so this holds whichever of the two was hidden. Both must be visible again further
    // down.
    EXPECT_FALSE(IsWindowVisible(bar));

    RECT hostRect{};
    GetWindowRect(host.hostWindow(), &hostRect);
    host.click(POINT{hostRect.left + 10, hostRect.top + 10});
    host.advance(300);
    EXPECT_TRUE(IsWindowVisible(floating)) << "and back with the page";
    EXPECT_TRUE(IsWindowVisible(bar));
    // The palette's item still reads as shown.
    host.press('V', {VK_MENU});
    ASSERT_FALSE(host.initMenus().empty());
    EXPECT_EQ(GetMenuState(host.initMenus().back(), ID_NOTE_PALETTE, MF_BYCOMMAND) & MF_CHECKED,
              static_cast<UINT>(MF_CHECKED));
    // The first Escape closes the open menu, the second leaves the menu bar. Otherwise the test
    // would end in menu mode.
    host.press(VK_ESCAPE);
    host.press(VK_ESCAPE);
    DestroyWindow(other);
}

BOOL CALLBACK FindToolbar(HWND hwnd, LPARAM lParam) {
    char name[32] = {};
    GetClassName(hwnd, name, sizeof name);
    // The palette's bar is a toolbar too, but without buttons.
    if (std::string(name) == "ToolbarWindow32" && SendMessage(hwnd, TB_BUTTONCOUNT, 0, 0) > 0) {
        *reinterpret_cast<HWND*>(lParam) = hwnd;
        return FALSE;
    }
    return TRUE;
}

TEST_F(ChordFrameTest, TheToolbarsButtonsShowTheirCommandsAndTips) {
    ASSERT_EQ(host.open(), S_OK);
    HWND toolbar = nullptr;
    EnumChildWindows(host.pageWindow(), FindToolbar, reinterpret_cast<LPARAM>(&toolbar));
    ASSERT_NE(toolbar, nullptr) << "toolbar 4013 sits in the rebar";
    // TB_BUTTONCOUNT includes separators, so the four are three commands and the separator, whose
    // command is 0 in the list below.
    ASSERT_EQ(SendMessage(toolbar, TB_BUTTONCOUNT, 0, 0), 4);
    const UINT commands[] = {ID_OPEN_USER_CHORDS, ID_SAVE_USER_CHORDS, 0, ID_RECORD_CHORD};
    for (int i = 0; i < 4; ++i) {
        TBBUTTON button{};
        SendMessage(toolbar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button));
        EXPECT_EQ(static_cast<UINT>(button.idCommand), commands[i]) << i;
    }
    RECT r{};
    SendMessage(toolbar, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r));
    // A RECT is two points in a row, so a count of 2 converts both corners at once. The null
    // target means screen coordinates, which moveMouse needs.
    MapWindowPoints(toolbar, nullptr, reinterpret_cast<POINT*>(&r), 2);
    const POINT record{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    host.moveMouse(record);
    // A second move, by one pixel and still on the button, gives the tip a mouse movement inside
    // the button and not only the arrival on it. The clock then runs past the tip's delay.
    host.moveMouse(POINT{record.x + 1, record.y});
    host.advance(150);
    bool shown = false;
    // The tip is a top-level window of its own and not a child of the toolbar, so it is looked for
    // by class among the popups.
    for (HWND popup : host.popups()) {
        char name[32] = {};
        GetClassName(popup, name, sizeof name);
        if (std::string(name) == "tooltips_class32")
            shown = true;
    }
    EXPECT_TRUE(shown) << "the Record Chord button's tip shows";
}

TEST(ChordFrameRegistry, WithAnEmptyPaletteKeyThePageDoesNotOpen) {
    lyra::test::PageHost::Options options;
    // Keeps the host from registering the component itself. The key made below is then all the
    // page finds: present, but naming no class.
    options.noteComponent = false;
    PageHost host(options);
    ASSERT_TRUE(host.loaded());
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "Software\\Meridian\\LYRA\\NotePalette", 0, nullptr, 0, KEY_WRITE,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(host.open(), E_UNEXPECTED);
    EXPECT_EQ(host.pageWindow(), nullptr);
    EXPECT_EQ(GetWindow(host.hostWindow(), GW_CHILD), nullptr) << "nothing of the page is left";

    // Registered, the next activation opens it.
    ASSERT_EQ(lyra::test::RegisterNotePalette(), S_OK);
    // The same host is used again without loading anything anew, so the failed opening must leave
    // it in a state from which the page can still be created.
    EXPECT_EQ(host.activate(), S_OK);
    EXPECT_NE(host.pageWindow(), nullptr);
}

// Pictures of the whole page for the documentation, in English and
// Japanese, the palette docked and floating. LYRA_CHORD_SCREENSHOTS names
// the folder (docs/); else a scratch folder.
class ChordPagePictures : public testing::TestWithParam<lyra::Language> {};

TEST_P(ChordPagePictures, DockedAndFloating) {
    lyra::test::PageHost::Options options;
    options.language = GetParam();
    options.hostRect = RECT{20, 20, 20 + 470, 20 + 560};
    PageHost host(options);
    ASSERT_TRUE(host.loaded());
    const DWORD guitar = host.song().addTrack({SEQKIND_MIDI, u"Guitar", 0, 0});
    host.song().addBlock(guitar, {SEQKIND_MIDI, 0, 7680, u"Verse"});
    host.song().addBlock(guitar, {SEQKIND_MIDI, 7680, 15360, u""});
    ASSERT_EQ(host.open(), S_OK);
    lyra::test::ScratchDir scratch{"lyra-chord-page-pictures"};
    // Unset, the variable gives null and the pictures go to the scratch folder, made either way
    // and living until the end of the test. The checks are the same in both cases.
    const char* out = std::getenv("LYRA_CHORD_SCREENSHOTS");
    const std::filesystem::path folder = out ? std::filesystem::path(out) : scratch.path();
    // Both languages write to the same folder, so without the suffix the second run would
    // overwrite the pictures of the first.
    const std::string suffix = GetParam() == lyra::Language::Japanese ? "-ja" : "-en";
    const auto docked = folder / ("chord-page-docked" + suffix + ".png");
    EXPECT_TRUE(host.screenshot(docked));
    EXPECT_TRUE(std::filesystem::exists(docked));

    // A double click on the palette's gripper floats it; moved by its
    // caption below the page.
    RECT bar{};
    GetWindowRect(host.child(np::kFirstNoteButton), &bar);
    // The gripper has no window to ask for, so its place is taken from the first note button: 6
    // pixels left of its edge and 4 below its top. A change to the palette's margins has to be
    // followed here.
    const POINT gripper{bar.left - 6, bar.top + 4};
    host.click(gripper);
    host.click(gripper);
    host.advance(100);
    const std::vector<HWND> popups = host.popups();
    ASSERT_FALSE(popups.empty()) << "the palette floats in a frame of its own";
    RECT frame{};
    GetWindowRect(popups.front(), &frame);
    // The caption is gripped 60 pixels in and 4 down and released at 90 and 360, so the frame
    // moves 30 pixels to the right and 356 down.
    host.moveMouse(POINT{frame.left + 60, frame.top + 4});
    // Press, move and release are all injected before the pump. A caption drag reads messages in a
    // loop of its own until the button goes up, so the release has to be waiting already.
    lyra::injectMouseButton(lyra::MouseButton::Left, true);
    lyra::injectMouseMove(POINT{frame.left + 90, frame.top + 360});
    lyra::injectMouseButton(lyra::MouseButton::Left, false);
    host.pump();
    const auto floating = folder / ("chord-page-floating" + suffix + ".png");
    EXPECT_TRUE(host.screenshot(floating));
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ChordPagePictures,
                         testing::Values(lyra::Language::English, lyra::Language::Japanese));

} // namespace
