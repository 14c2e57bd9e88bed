// The Shortcut Key dialog as a user works it: genres and commands clicked,
// keys typed into the key field one at a time while its own loop reads
// them, OK and Cancel clicked; what the command table and the settings file
// hold afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bend/SlurlineIds.h"
#include "bend/resources/SlurlineResources.h"
#include "chord/resources/StrumlineResources.h"
#include "framework/accel/AccelTestSupport.h"
#include "framework/accel/KeyNames.h"
#include "framework/shortcut/DialogScript.h"
#include "framework/shortcut/ShortcutKeyDialog.h"
#include "framework/shortcut/ShortcutKeyDialogResource.h"
#include "framework/shortcut/ShortcutKeyIds.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/window/WindowFixture.h"
#include "platform/win32/CommCtrl.h"
#include "platform/win32/WinControls.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/display/PngFile.h"

using namespace accel_test;
using namespace shortcut_test;

namespace {

// The buffer starts zeroed, so a window without text gives "". Text beyond 511 characters is cut.
std::string windowText(HWND hwnd) {
    char text[512] = {};
    GetWindowText(hwnd, text, sizeof text);
    return text;
}
std::string itemText(HWND dialog, int id) { return windowText(GetDlgItem(dialog, id)); }

// Asks the list box itself and not the command table, so a test sees the names as displayed, in
// display order. An empty list gives an empty vector.
std::vector<std::string> genreTexts(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_SK_GENRES);
    std::vector<std::string> texts;
    const int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[512] = {};
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.push_back(text);
    }
    return texts;
}

// The row travels in wParam; the item only carries the column and the buffer to fill.
std::string cell(HWND list, int row, int column) {
    char text[512] = {};
    LVITEM item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

// "command|key" per row.
std::vector<std::string> commandRows(HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_SK_COMMANDS);
    std::vector<std::string> rows;
    const int n = static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
        rows.push_back(cell(list, i, 0) + "|" + cell(list, i, 1));
    return rows;
}

// Compares the part of each row before the first '|', so "Undo|Ctrl+Z" is found as "Undo". The
// first match wins. A name that is not in the genre on display fails the test and gives -1, which
// callers have to check before using it as a row.
int rowOf(HWND dialog, const std::string& name) {
    const std::vector<std::string> rows = commandRows(dialog);
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].substr(0, rows[i].find('|')) == name)
            return static_cast<int>(i);
    ADD_FAILURE() << "no command " << name;
    return -1;
}

// A missing command gives "?", because "" is a valid answer: a command without a key.
std::string keyCell(HWND dialog, const std::string& name) {
    const int row = rowOf(dialog, name);
    return row < 0 ? "?" : cell(GetDlgItem(dialog, IDC_SK_COMMANDS), row, 1);
}

// The name is the displayed one, without & markers. The click is only injected here: the dialog
// handles it after the current step returns, so its effect can be checked in the next step at the
// earliest.
void clickGenre(HWND dialog, const std::string& name) {
    const std::vector<std::string> genres = genreTexts(dialog);
    for (std::size_t i = 0; i < genres.size(); ++i) {
        if (genres[i] != name)
            continue;
        HWND list = GetDlgItem(dialog, IDC_SK_GENRES);
        SendMessage(list, LB_SETTOPINDEX, i, 0); // scrolled into view, as the user would
        RECT r{};
        // The rectangle is in client coordinates and depends on the scroll position, so it is read
        // after the list has been scrolled.
        SendMessage(list, LB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r));
        // Just inside the left edge and halfway down the item: an item from 16 to 32 is clicked at
        // y 24.
        POINT p{r.left + 4, (r.top + r.bottom) / 2};
        ClientToScreen(list, &p);
        lyra::injectClick(p);
        return;
    }
    ADD_FAILURE() << "no genre " << name;
}

void clickCommand(HWND dialog, const std::string& name) {
    const int row = rowOf(dialog, name);
    // rowOf has already failed the test. The script goes on without the click, so the dialog still
    // gets closed by a later step.
    if (row < 0)
        return;
    HWND list = GetDlgItem(dialog, IDC_SK_COMMANDS);
    // FALSE means a partly visible row is not enough; the list scrolls until the whole row shows.
    SendMessage(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
    RECT r{};
    // The message reads the wanted part of the row from the left field before it overwrites the
    // rectangle, so this has to be set first.
    r.left = LVIR_BOUNDS;
    SendMessage(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    POINT p{r.left + 6, (r.top + r.bottom) / 2};
    ClientToScreen(list, &p);
    lyra::injectClick(p);
}

// The key field's value as the control packs it: virtual key in the low byte, HOTKEYF_ flags in
// the high byte. Ctrl+Z is 0x5A with HOTKEYF_CONTROL 0x02, so 0x025A; an empty field is 0.
WORD hotKey(HWND dialog) {
    return static_cast<WORD>(SendMessage(GetDlgItem(dialog, IDC_SK_HOTKEY), HKM_GETHOTKEY, 0, 0));
}

// A test loads a table with openStrumline or openSlurline, queues steps on script_ and calls run,
// which returns once the dialog has closed. The steps run inside that call, so locals they capture
// by reference are filled in by the time the test checks them.
class ShortcutKeyDialogTest : public lyra::test::AfxWindowTest {
protected:
    void SetUp() override {
        AfxWindowTest::SetUp();
        // A fatal failure here makes the framework skip the test body, so no test runs without an
        // owner window.
        ASSERT_TRUE(owner_.CreateEx(0, nullptr, "page", lyra::test::kTopStyle, 40, 40, 700, 500, nullptr, nullptr));
    }
    void TearDown() override {
        // Reverse order of SetUp: the owner goes before the base fixture takes down what it set
        // up.
        owner_.DestroyWindow();
        AfxWindowTest::TearDown();
    }

    // The chord palette's table as its first run makes it.
    void openStrumline() {
        source_ = strumline::StrumlineCommandSource(strumline_.handle());
        fileName_ = strumline::kShortcutKeyFile;
        LoadShortcutKeys(table_, source_, fileName_, home_.moduleFolder());
    }
    void openSlurline() {
        source_ = slurline::SlurlineCommandSource(slurline_.handle());
        fileName_ = slurline::kShortcutKeyFile;
        LoadShortcutKeys(table_, source_, fileName_, home_.moduleFolder());
    }
    // TRUE when the dialog was closed with OK, FALSE for Cancel. The first message is posted
    // before the dialog opens because the call below does not return until it closes. The last
    // queued step has to click OK or Cancel; otherwise the script runs out, cancels the dialog and
    // the expectation fails.
    BOOL run() {
        script_.start();
        const BOOL ok = RunShortcutKeyDialog(&owner_, table_, source_, fileName_, home_.moduleFolder());
        EXPECT_FALSE(script_.ranOut()) << "the dialog was left open";
        return ok;
    }
    // Only valid after one of the open methods has set fileName_.
    std::filesystem::path settingsFile() const { return home_.settingsFolder() / fileName_; }
    // A table read from the settings file as the page's next creation reads it.
    std::string reloaded() {
        // A separate table, so what comes back is from the load and not left over from table_. The
        // description can be compared directly with that of table_.
        CAccelTable fresh;
        EXPECT_TRUE(LoadShortcutKeys(fresh, source_, fileName_, home_.moduleFolder()));
        return describe(fresh.GetGenres());
    }

    CWinApp app_{"Shortcut Key Test"};
    ScratchDataHome home_;
    ResourceModule strumline_{strumline::StrumlineResources(lyra::Language::English),
                              strumline::StrumlineResources(lyra::Language::Japanese)};
    // Both modules are declared before source_, which takes a handle from one of them, so they are
    // destroyed after it.
    ResourceModule slurline_{slurline::SlurlineResources(lyra::Language::English),
                             slurline::SlurlineResources(lyra::Language::Japanese)};
    // The source and the file name are empty until an open method sets them, and always change
    // together, so that a palette's commands go with its own settings file.
    CommandTableSource source_{};
    LPCSTR fileName_ = nullptr;
    CAccelTable table_;
    CWnd owner_;
    DialogScript script_;
};

} // namespace

// The first step reads the dialog before anything is clicked; each later step reads what the click
// before it caused. Most values are kept in locals and compared after the dialog has closed.
TEST_F(ShortcutKeyDialogTest, OpensOnTheFirstGenreWithItsCommandsAndKeysAndFollowsTheGenreClicked) {
    openSlurline();
    std::vector<std::string> genres, firstRows, editRows;
    int commandWidth = 0, keyWidth = 0, clientWidth = 0;
    std::string title, prompt;
    WORD undoKey = 0;
    script_.then([&](HWND d) {
        title = windowText(d);
        genres = genreTexts(d);
        firstRows = commandRows(d);
        HWND list = GetDlgItem(d, IDC_SK_COMMANDS);
        RECT client{};
        GetClientRect(list, &client);
        clientWidth = client.right;
        commandWidth = static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, 0, 0));
        keyWidth = static_cast<int>(SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0));
        // Index 0 is selected without a click.
        EXPECT_EQ(SendMessage(GetDlgItem(d, IDC_SK_GENRES), LB_GETCURSEL, 0, 0), 0);
        EXPECT_FALSE(IsWindowVisible(GetDlgItem(d, IDC_SK_CONFLICT_LABEL)));
        // Edit is already the first genre, so this click must leave the same rows in the list.
        clickGenre(d, "Edit");
    });
    script_.then([&](HWND d) {
        editRows = commandRows(d);
        clickCommand(d, "Undo");
    });
    script_.then([&](HWND d) {
        undoKey = hotKey(d);
        prompt = itemText(d, IDC_SK_PROMPT);
        clickControl(d, IDCANCEL);
    });
    // Closed with Cancel, hence FALSE.
    EXPECT_FALSE(run());
    EXPECT_EQ(title, "Shortcut Key dialog");
    // Menu genres, "&" markers gone, then the genres of the string commands.
    EXPECT_EQ(genres, (std::vector<std::string>{"Edit", "Setup", "Help", "etc.", "Select"}));
    EXPECT_EQ(firstRows, (std::vector<std::string>{"Undo|Ctrl+Z", "Redo|Ctrl+Y"}));
    EXPECT_EQ(editRows, firstRows);
    // The columns share the client width two to one, each rounded down: 301 pixels give 200 and
    // 100.
    EXPECT_EQ(commandWidth, clientWidth * 2 / 3);
    EXPECT_EQ(keyWidth, clientWidth / 3);
    EXPECT_EQ(undoKey, MAKEWORD('Z', HOTKEYF_CONTROL));
    EXPECT_EQ(prompt, "") << "Undo has no string of its own in this plug-in";
}

// Follows the key area through a selection: filled when a command is clicked, emptied when the
// genre changes.
TEST_F(ShortcutKeyDialogTest, SelectingACommandShowsItsKeyAndPromptAndAnotherGenreRefillsTheList) {
    // Set before the table is loaded, because the names the steps look for are the Japanese ones.
    const LanguageOverride japanese(lyra::Language::Japanese);
    openStrumline();
    std::string prompt, conflictName;
    WORD key = 0;
    std::vector<std::string> rows;
    script_.then([&](HWND d) { clickGenre(d, "試聴"); });
    script_.then([&](HWND d) {
        rows = commandRows(d);
        clickCommand(d, "試聴");
    });
    script_.then([&](HWND d) {
        // Read before the genre click at the end of the step, which will empty both the field and
        // the prompt.
        key = hotKey(d);
        prompt = itemText(d, IDC_SK_PROMPT);
        clickGenre(d, "選択"); // another genre clears the key area
    });
    script_.then([&](HWND d) {
        // 0 is an empty key field: no command is selected in the new genre yet.
        EXPECT_EQ(hotKey(d), 0);
        EXPECT_EQ(itemText(d, IDC_SK_PROMPT), "");
        EXPECT_EQ(keyCell(d, "アップ"), "Down") << "the default gray arrow";
        clickControl(d, IDCANCEL);
    });
    EXPECT_FALSE(run());
    EXPECT_EQ(rows, (std::vector<std::string>{"試聴|M"}));
    // No modifier, so the high byte is 0.
    EXPECT_EQ(key, MAKEWORD('M', 0));
    EXPECT_EQ(prompt, "コードを試聴します") << "the first line of the command's string";
}

// Keys typed into the key field, each worked off before the next as a user
// presses them; modifiers are held across steps.
struct Typed {
    const char* name;
    // One script step for each entry, so a modifier's press, the key and the modifier's release
    // are dispatched separately.
    std::vector<std::function<void()>> presses;
    // Num Lock is switched off before the presses and on again afterwards; the other cases type
    // with it on.
    bool numLockOff;
    WORD key;   // stored in the command
    // Accelerator flags: FVIRTKEY 0x01 and FNOINVERT 0x02 are in every case, FSHIFT adds 0x04,
    // FCONTROL 0x08, FALT 0x10 and the gray bit 0x40. Ctrl+Shift+keypad divide is therefore 0x4F
    // and Alt+F5 is 0x13.
    BYTE flags; // stored in the command
    const char* cell;
};

// Each case opens the dialog anew, types its keys for Reset and closes with OK. The result is
// checked in three places: the list while the dialog is open, then the key and the flags in the
// table.
TEST_F(ShortcutKeyDialogTest, TheKeyFieldTakesEveryKeyAsTheCommandsKey) {
    using lyra::injectKey;
    using lyra::injectKeyPress;
    using lyra::injectKeyScan;
    // The virtual key is captured by value, because the returned function runs long after this
    // call has ended.
    const auto press = [](UINT vk) { return std::function<void()>([vk] { injectKeyPress(vk); }); };
    // Press and release are separate functions here, so other keys can be typed while this one is
    // held.
    const auto down = [](UINT vk) { return std::function<void()>([vk] { injectKey(vk, true); }); };
    const auto up = [](UINT vk) { return std::function<void()>([vk] { injectKey(vk, false); }); };
    // Sent by scan code with virtual key 0, so the Num Lock state decides what arrives: VK_NUMPAD2
    // when it is on, VK_DOWN when it is off.
    const auto keypad2 = std::function<void()>([] {
        injectKeyScan(0, 0x50, false, true);
        injectKeyScan(0, 0x50, false, false);
    });
    // Num Lock off makes keypad 2 the same stored key as the gray arrow, 0x43 included. Ctrl alone
    // is a valid entry too: it stores key 0 and so leaves the command without a key.
    const Typed cases[] = {
        {"gray Down", {press(VK_DOWN)}, false, VK_DOWN, 0x43, "Down"},
        {"keypad 2, Num Lock off", {keypad2}, true, VK_DOWN, 0x43, "Down"},
        {"keypad 2, Num Lock on", {keypad2}, false, VK_NUMPAD2, 0x03, "Num 2"},
        {"Ctrl alone", {down(VK_CONTROL), up(VK_CONTROL)}, false, 0, 0x03, ""},
        {"Ctrl+Shift+keypad divide",
         {down(VK_CONTROL), down(VK_SHIFT), press(VK_DIVIDE), up(VK_SHIFT), up(VK_CONTROL)},
         false,
         VK_DIVIDE,
         0x4F,
         "Ctrl+Shift+Num /"},
        {"Alt+F5", {down(VK_MENU), press(VK_F5), up(VK_MENU)}, false, VK_F5, 0x13, "Alt+F5"},
        // Keys that would move the focus or close the dialog are keys here.
        {"Escape", {press(VK_ESCAPE)}, false, VK_ESCAPE, 0x03, "Esc"},
        {"Tab", {press(VK_TAB)}, false, VK_TAB, 0x03, "Tab"},
        {"Enter", {press(VK_RETURN)}, false, VK_RETURN, 0x03, "Enter"},
        {"Backspace", {press(VK_BACK)}, false, VK_BACK, 0x03, "Backspace"},
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round loads into an empty table. The round before ended with OK and wrote its
        // settings, so from the second round on Reset starts with the key of the previous case.
        table_.GetGenres().RemoveAllAndDelete();
        openSlurline();
        std::string cellText;
        // Constructed after the fixture's script_, it becomes the script that driver windows call,
        // and its destructor leaves none current. This is why the test starts it itself and does
        // not use run.
        DialogScript script;
        // Num Lock is pressed where the dialog gets it, and set back before OK.
        const auto numLock = [&](HWND) {
            // A press toggles, so the two calls in a round cancel out; the other cases leave Num
            // Lock alone.
            if (c.numLockOff)
                injectKeyPress(VK_NUMLOCK);
        };
        script.then(numLock);
        script.then([&](HWND d) { clickGenre(d, "etc."); });
        script.then([&](HWND d) { clickCommand(d, "Reset"); });
        // The field needs the focus before the presses, since its own loop reads them.
        script.then([&](HWND d) { clickControl(d, IDC_SK_HOTKEY); });
        // The reference stays valid: the functions live in the cases array, which outlasts the
        // script.
        for (const auto& p : c.presses)
            script.then([&](HWND) { p(); });
        script.then([&](HWND d) {
            // The cell already shows the new key while the field still has the focus, before OK.
            cellText = keyCell(d, "Reset");
            EXPECT_EQ(GetFocus(), GetDlgItem(d, IDC_SK_HOTKEY)) << "the focus stays in the key field";
            // Takes the focus out of the key field, so that the Num Lock press that follows
            // reaches the dialog and is not taken as Reset's key.
            clickGenre(d, "etc.");
        });
        script.then(numLock);
        script.then([&](HWND d) {
            // The low bit of GetKeyState is the toggle, not whether the key is down.
            EXPECT_EQ(GetKeyState(VK_NUMLOCK) & 1, 1) << "Num Lock is on again";
            clickControl(d, IDOK);
        });
        script.start();
        EXPECT_TRUE(RunShortcutKeyDialog(&owner_, table_, source_, fileName_, home_.moduleFolder()));
        EXPECT_FALSE(script.ranOut());
        EXPECT_EQ(cellText, c.cell);
        // Looked up again in each round, because the commands of the round before were deleted
        // with their genres.
        const CAccelCommand* reset = findCommand(table_.GetGenres(), static_cast<WORD>(slurline::IDC_PB_RESET));
        ASSERT_NE(reset, nullptr);
        EXPECT_EQ(reset->m_key, c.key);
        EXPECT_EQ(reset->m_fVirt, c.flags);
    }
}

// Redo is given Undo's Ctrl+Z. The dialog only reports the conflict: it takes neither key away,
// and the duplicate has to survive into the command table, the accelerator table and the settings
// file.
TEST_F(ShortcutKeyDialogTest, AKeyAnotherCommandHoldsShowsThatCommandAndBothKeepItOnOk) {
    const LanguageOverride japanese(lyra::Language::Japanese);
    openStrumline();
    bool labelShown = false;
    std::string conflictName, labelText;
    script_.then([&](HWND d) { clickGenre(d, "編集(E)"); });
    script_.then([&](HWND d) { clickCommand(d, "やり直し（R）"); });
    script_.then([&](HWND d) { clickControl(d, IDC_SK_HOTKEY); });
    script_.then([](HWND) { lyra::injectKey(VK_CONTROL, true); });
    script_.then([](HWND) { lyra::injectKeyPress('Z'); });
    script_.then([](HWND) { lyra::injectKey(VK_CONTROL, false); });
    script_.then([&](HWND d) {
        // Compared with FALSE because IsWindowVisible promises only a nonzero value.
        labelShown = IsWindowVisible(GetDlgItem(d, IDC_SK_CONFLICT_LABEL)) != FALSE;
        labelText = itemText(d, IDC_SK_CONFLICT_LABEL);
        conflictName = itemText(d, IDC_SK_CONFLICT);
        // Redo shows the typed key at once, and Undo's row has not lost its own.
        EXPECT_EQ(keyCell(d, "やり直し（R）"), "Ctrl+Z");
        EXPECT_EQ(keyCell(d, "元に戻す（U）"), "Ctrl+Z");
        clickControl(d, IDOK);
    });
    EXPECT_TRUE(run());
    EXPECT_TRUE(labelShown);
    EXPECT_EQ(labelText, "既に割り当てられているコマンド");
    EXPECT_EQ(conflictName, "元に戻す（&U）") << "the name as stored";
    for (WORD cmd : {static_cast<WORD>(ID_EDIT_UNDO), static_cast<WORD>(ID_EDIT_REDO)}) {
        const CAccelCommand* c = findCommand(table_.GetGenres(), cmd);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->m_key, 'Z');
        // FVIRTKEY 0x01, FNOINVERT 0x02 and FCONTROL 0x08.
        EXPECT_EQ(c->m_fVirt, 0x0B);
    }
    // Both are in the accelerator table; Undo, earlier, wins.
    ACCEL entries[128];
    // Copies at most 128 entries and returns how many it copied, so the loop below stays within
    // the filled part.
    const int n = CopyAcceleratorTable(table_.GetAccelerators(), entries, 128);
    int ctrlZ = 0;
    WORD first = 0;
    // The counter is tested and raised last, so it moves only for entries that are Ctrl+Z, and
    // only the first of them sets the command. With Undo before Redo it goes from 0 to 1 at Undo,
    // which is kept, and to 2 at Redo, which is only counted.
    for (int i = 0; i < n; ++i)
        if (entries[i].key == 'Z' && entries[i].fVirt == 0x0B && ctrlZ++ == 0)
            first = entries[i].cmd;
    EXPECT_EQ(ctrlZ, 2);
    EXPECT_EQ(first, ID_EDIT_UNDO);
    // The settings file was written at once and the next page reads it.
    EXPECT_EQ(reloaded(), describe(table_.GetGenres()));
}

// Types a key that is taken and then a free one, noting the conflict name and the label's
// visibility after each.
TEST_F(ShortcutKeyDialogTest, AConflictIsForgottenWhenTheNextKeyIsFree) {
    openSlurline();
    std::vector<std::string> shown;
    script_.then([&](HWND d) { clickGenre(d, "etc."); });
    script_.then([&](HWND d) { clickCommand(d, "Reset"); });
    script_.then([&](HWND d) { clickControl(d, IDC_SK_HOTKEY); });
    script_.then([](HWND) { lyra::injectKeyPress('M'); }); // Monitor's key
    script_.then([&](HWND d) {
        shown.push_back(itemText(d, IDC_SK_CONFLICT) + "|" +
                        (IsWindowVisible(GetDlgItem(d, IDC_SK_CONFLICT_LABEL)) ? "shown" : "hidden"));
        // The field still has the focus from the earlier click, so the second key needs no new
        // one.
        lyra::injectKeyPress('Q');
    });
    script_.then([&](HWND d) {
        shown.push_back(itemText(d, IDC_SK_CONFLICT) + "|" +
                        (IsWindowVisible(GetDlgItem(d, IDC_SK_CONFLICT_LABEL)) ? "shown" : "hidden"));
        clickControl(d, IDCANCEL);
    });
    EXPECT_FALSE(run());
    // Both parts have to go: the name is emptied and the label hidden.
    EXPECT_EQ(shown, (std::vector<std::string>{"Monitor|shown", "|hidden"}));
}

// Both commands end with key 0. Were empty keys compared like others, Redo would be reported as
// conflicting with Undo.
TEST_F(ShortcutKeyDialogTest, TwoCommandsEmptiedByAModifierAloneDoNotConflict) {
    openSlurline();
    std::vector<std::string> shown;
    // Queues the five steps for one command and runs none of them. The name is captured by value,
    // since the parameter is gone when the steps run; the results vector outlives the dialog and
    // is captured by reference.
    const auto emptyWithCtrl = [&](const char* command) {
        script_.then([&, command](HWND d) { clickCommand(d, command); });
        script_.then([&](HWND d) { clickControl(d, IDC_SK_HOTKEY); });
        script_.then([](HWND) { lyra::injectKey(VK_CONTROL, true); });
        script_.then([](HWND) { lyra::injectKey(VK_CONTROL, false); });
        script_.then([&, command](HWND d) {
            shown.push_back(keyCell(d, command) + "|" +
                            (IsWindowVisible(GetDlgItem(d, IDC_SK_CONFLICT_LABEL)) ? "shown" : "hidden"));
        });
    };
    // Undo and Redo are in the genre the dialog opens on, so no genre is clicked first.
    emptyWithCtrl("Undo");
    emptyWithCtrl("Redo");
    script_.then([&](HWND d) { clickControl(d, IDOK); });
    EXPECT_TRUE(run());
    EXPECT_EQ(shown, (std::vector<std::string>{"|hidden", "|hidden"}));
    EXPECT_EQ(table_.GetKeyText(ID_EDIT_UNDO), "");
    EXPECT_EQ(table_.GetKeyText(ID_EDIT_REDO), "");
}

// The key is changed from its default before the dialog opens, so Default has something to alter
// and Cancel something to keep.
TEST_F(ShortcutKeyDialogTest, DefaultThenCancelLeavesTheTableAndTheFileAsTheyWere) {
    openSlurline();
    CAccelCommand* reset = findCommand(table_.GetGenres(), slurline::IDC_PB_RESET);
    ASSERT_NE(reset, nullptr);
    reset->m_key = 'Q';
    // The key was set directly in the command, so the accelerators are built again to match.
    table_.BuildAccelerators();
    // Saved now so that the file exists: reading its time below throws when it does not.
    SaveShortcutKeys(table_, fileName_, home_.moduleFolder());
    const std::string before = describe(table_.GetGenres());
    const auto written = std::filesystem::last_write_time(settingsFile());
    std::string afterDefault;
    script_.then([&](HWND d) { clickGenre(d, "etc."); });
    script_.then([&](HWND d) {
        // The dialog starts from the user's key and not from the default R.
        EXPECT_EQ(keyCell(d, "Reset"), "Q");
        clickControl(d, IDC_SK_DEFAULT);
    });
    script_.then([&](HWND d) {
        // Default shows in the list at once, although nothing has been accepted yet.
        afterDefault = keyCell(d, "Reset");
        // Looks up the name at the selected index, so the check holds wherever "etc." stands in
        // the list.
        EXPECT_EQ(
            genreTexts(d)[static_cast<std::size_t>(SendMessage(GetDlgItem(d, IDC_SK_GENRES), LB_GETCURSEL, 0, 0))],
            "etc.")
            << "the genre stays selected";
        clickControl(d, IDCANCEL);
    });
    EXPECT_FALSE(run());
    EXPECT_EQ(afterDefault, "R");
    // The default seen in the dialog never reached the caller's table.
    EXPECT_EQ(describe(table_.GetGenres()), before);
    EXPECT_EQ(std::filesystem::last_write_time(settingsFile()), written) << "nothing was written";
}

// Default has to undo both kinds of change, a replaced key and a removed one, and OK has to carry
// the result into the table and the file.
TEST_F(ShortcutKeyDialogTest, DefaultThenOkTakesExactlyTheDefaultKeysAndWritesThem) {
    const LanguageOverride japanese(lyra::Language::Japanese);
    openStrumline();
    // Taken before the keys are changed; everything after OK is measured against it.
    const std::string defaults = describe(table_.GetGenres());
    // The user's own keys: one changed, one cleared.
    findCommand(table_.GetGenres(), strumline::ID_KEY_MONITOR)->m_key = 'Q';
    CAccelCommand* undo = findCommand(table_.GetGenres(), ID_EDIT_UNDO);
    undo->m_key = 0;
    // A cleared command keeps FVIRTKEY and loses its modifiers.
    undo->m_fVirt = FVIRTKEY;
    SaveShortcutKeys(table_, fileName_, home_.moduleFolder());
    // Makes sure the table really differs, or the test would pass with a Default button that does
    // nothing.
    ASSERT_NE(describe(table_.GetGenres()), defaults);
    script_.then([&](HWND d) { clickControl(d, IDC_SK_DEFAULT); });
    script_.then([&](HWND d) { clickControl(d, IDOK); });
    EXPECT_TRUE(run());
    EXPECT_EQ(describe(table_.GetGenres()), defaults);
    // The file held the user's keys, so this shows that OK wrote over them.
    EXPECT_EQ(reloaded(), defaults);
}

// Presses Clear twice, before and after a command is selected; the checks on Undo and Redo show
// that only the second press had an effect.
TEST_F(ShortcutKeyDialogTest, ClearRemovesTheSelectedCommandsKeyAndWithoutASelectionDoesNothing) {
    openSlurline();
    std::string cellAfterClear;
    script_.then([&](HWND d) { clickControl(d, IDC_SK_CLEAR); }); // nothing selected yet
    script_.then([&](HWND d) { clickCommand(d, "Redo"); });
    script_.then([&](HWND d) { clickControl(d, IDC_SK_CLEAR); });
    script_.then([&](HWND d) {
        cellAfterClear = keyCell(d, "Redo");
        // Clear empties the key field along with the cell.
        EXPECT_EQ(hotKey(d), 0);
        clickControl(d, IDOK);
    });
    EXPECT_TRUE(run());
    EXPECT_EQ(cellAfterClear, "");
    const CAccelCommand* redo = findCommand(table_.GetGenres(), ID_EDIT_REDO);
    EXPECT_EQ(redo->m_key, 0);
    // Clear leaves FVIRTKEY alone, whereas a modifier typed by itself leaves 0x03 with the empty
    // key.
    EXPECT_EQ(redo->m_fVirt, FVIRTKEY);
    // The press without a selection did not fall on the first command.
    EXPECT_EQ(findCommand(table_.GetGenres(), ID_EDIT_UNDO)->m_key, 'Z');
    EXPECT_EQ(table_.GetKeyText(ID_EDIT_REDO), "");
}

// The key field's own drawing of the keypad divide key, compared with the
// same text drawn in the field's font one pixel in.
TEST_F(ShortcutKeyDialogTest, TheKeypadDivideKeyReadsNumSlashInTheFieldAndInTheList) {
    openSlurline();
    // Stored by an older file without the gray bit: the field is given the
    // key without HOTKEYF_EXT, and still names it "Num /".
    CAccelCommand* reset = findCommand(table_.GetGenres(), slurline::IDC_PB_RESET);
    reset->m_key = VK_DIVIDE;
    // 0x0F, where the same keys typed into the field are stored as 0x4F.
    reset->m_fVirt = FVIRTKEY | FNOINVERT | FCONTROL | FSHIFT;
    std::string cellText;
    // Stays at -1 if the drawing step never runs, so the final comparison with 0 cannot pass by
    // default.
    int mismatches = -1;
    int inked = 0;
    script_.then([&](HWND d) { clickGenre(d, "etc."); });
    script_.then([&](HWND d) { clickCommand(d, "Reset"); });
    script_.then([&](HWND d) {
        cellText = keyCell(d, "Reset");
        HWND field = GetDlgItem(d, IDC_SK_HOTKEY);
        // No HOTKEYF_EXT in the high byte, so the field has to recognise the divide key from its
        // virtual key alone.
        EXPECT_EQ(hotKey(d), MAKEWORD(VK_DIVIDE, HOTKEYF_CONTROL | HOTKEYF_SHIFT));
        // The field is painted immediately and the screen composed after it; the pixels read below
        // would otherwise be from an earlier state.
        RedrawWindow(field, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        lyra::Desktop::instance().compose();
        RECT client{};
        GetClientRect(field, &client);
        HDC screenDc = GetDC(field);
        HDC mem = CreateCompatibleDC(screenDc);
        // Made compatible with the field's DC, because a bitmap made for the new memory DC would
        // be monochrome.
        HBITMAP bitmap = CreateCompatibleBitmap(screenDc, client.right, client.bottom);
        HGDIOBJ oldBitmap = SelectObject(mem, bitmap);
        // A new bitmap has no defined contents, so the background is filled in before the text is
        // drawn.
        FillRect(mem, &client, GetSysColorBrush(COLOR_WINDOW));
        // The field's own font; another would give different glyph pixels. It belongs to the field
        // and is not deleted here.
        HGDIOBJ oldFont = SelectObject(mem, reinterpret_cast<HGDIOBJ>(SendMessage(field, WM_GETFONT, 0, 0)));
        SetBkMode(mem, TRANSPARENT);
        SetTextColor(mem, GetSysColor(COLOR_WINDOWTEXT));
        // The field puts spaces around the plus signs, the list does not: "Ctrl+Shift+Num /".
        const char* text = "Ctrl + Shift + Num /";
        TextOut(mem, 1, 1, text, static_cast<int>(strlen(text)));
        SIZE extent{};
        GetTextExtentPoint32(mem, text, static_cast<int>(strlen(text)), &extent);
        mismatches = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < extent.cx; ++x) { // the caret stands after the text
                POINT p{x, y};
                // The reference is addressed in client coordinates, the composed screen in screen
                // coordinates.
                ClientToScreen(field, &p);
                const COLORREF want = GetPixel(mem, x, y);
                // Counts reference pixels that are not background, to show that the comparison is
                // not between two blank areas.
                if (want != GetSysColor(COLOR_WINDOW))
                    ++inked;
                if (lyra::toColorRef(lyra::Desktop::instance().screen().pixel(p.x, p.y)) != want)
                    ++mismatches;
            }
        // The old objects go back first: a bitmap cannot be deleted while it is selected into a
        // DC.
        SelectObject(mem, oldFont);
        SelectObject(mem, oldBitmap);
        DeleteObject(bitmap);
        DeleteDC(mem);
        ReleaseDC(field, screenDc);
        clickControl(d, IDCANCEL);
    });
    EXPECT_FALSE(run());
    EXPECT_EQ(cellText, "Ctrl+Shift+Num /");
    EXPECT_GT(inked, 50) << "the reference has text";
    EXPECT_EQ(mismatches, 0);
}

// Opens the dialog for two sources, one with an overlong genre name and one with short names, and
// compares the list's horizontal extent with its client width.
TEST_F(ShortcutKeyDialogTest, TheGenreListScrollsSidewaysOnlyWhenAGenreNameIsWiderThanIt) {
    // A plug-in with one genre whose name is far wider than the list.
    static const lyra::MenuItemResource kMenu[] = {{0, "&Edit", 0, MF_POPUP}, {1, "&Undo", ID_EDIT_UNDO}};
    static const lyra::MenuResource kMenus[] = {{IDR_ACCEL_MENU, kMenu}};
    static const lyra::StringResource kStrings[] = {
        {2001, "Play\nPlay\nCommands for the transport and the monitor of the palette"}};
    // Both ends belong to the range, so this covers the single string 2001, whose third line
    // becomes the genre name.
    static const CommandIdRange kIds[] = {{2001, 2001}};
    static const lyra::DialogResource kDialogs[] = {lyra::ShortcutKeyDialogResource(lyra::Language::English)};
    // Static, as are the arrays it refers to, because the module is given only a pointer to the
    // set.
    static const lyra::ResourceSet kSet{.strings = kStrings, .menus = kMenus, .dialogs = kDialogs};
    const ResourceModule wide(&kSet);

    struct Case {
        const char* plugin;
        CommandTableSource source;
        bool scrolls;
    };
    const Case cases[] = {
        {"long genre name", {wide.handle(), kIds}, true},
        {"Slurline's short names", slurline::SlurlineCommandSource(slurline_.handle()), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plugin);
        // Not loaded beforehand: the dialog itself gathers the commands from the source.
        CAccelTable table;
        int extent = 0, width = 0;
        bool bar = false;
        std::vector<std::string> genres;
        DialogScript script;
        script.then([&](HWND d) {
            HWND list = GetDlgItem(d, IDC_SK_GENRES);
            genres = genreTexts(d);
            // The width the list can scroll across, which is set even when it fits and no bar is
            // needed.
            extent = static_cast<int>(SendMessage(list, LB_GETHORIZONTALEXTENT, 0, 0));
            RECT client{};
            GetClientRect(list, &client);
            width = client.right;
            // The style bit tells whether the list has the bar at this moment.
            bar = (GetWindowLong(list, GWL_STYLE) & WS_HSCROLL) != 0;
            clickControl(d, IDCANCEL);
        });
        script.start();
        EXPECT_FALSE(RunShortcutKeyDialog(&owner_, table, c.source, "wide.stg", home_.moduleFolder()));
        EXPECT_FALSE(script.ranOut());
        EXPECT_EQ(bar, c.scrolls);
        // The bar and the extent have to agree: wider than the client area with a bar, no wider
        // without one.
        EXPECT_EQ(extent > width, c.scrolls) << extent << " " << width;
        EXPECT_GT(extent, 0) << "every name widens the extent";
        if (c.scrolls) {
            // Genres of string commands come after those of the menu, so the long name is last.
            EXPECT_EQ(genres.back(), "Commands for the transport and the monitor of the palette");
        }
    }
}

// Both languages' texts, with a conflict on the screen. With
// LYRA_SCREENSHOT_DIR set the dialog is written there as a PNG.
TEST_F(ShortcutKeyDialogTest, SpeaksTheUsersLanguage) {
    struct Case {
        lyra::Language language;
        const char* shot;
        const char* edit;
        const char* redo;
        std::vector<std::string> texts; // every child's text, in template order
    };
    // Both rounds give Redo the key of Undo, so the conflict label and name are among the expected
    // texts. The name keeps its & marker; controls without text count as "".
    const Case cases[] = {
        {lyra::Language::English,
         "shortcut-key-dialog-en",
         "Edit",
         "Redo",
         {"Genre", "", "Commands", "", "Shortcut Key", "", "Clear", "Default", "Already assigned command", "&Undo", "",
          "OK", "Cancel"}},
        {lyra::Language::Japanese,
         "shortcut-key-dialog-ja",
         "編集(E)",
         "やり直し（R）",
         {"ジャンル", "", "コマンド", "", "ショートカットキー", "", "クリア", "デフォルト",
          "既に割り当てられているコマンド", "元に戻す（&U）", "", "OK", "キャンセル"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        // In force for the whole round, so the table and the dialog are in the same language, and
        // set before the table is loaded.
        const LanguageOverride language(c.language);
        table_.GetGenres().RemoveAllAndDelete();
        openStrumline();
        std::vector<std::string> texts;
        DialogScript script;
        script.then([&](HWND d) { clickGenre(d, c.edit); });
        script.then([&](HWND d) { clickCommand(d, c.redo); });
        script.then([&](HWND d) { clickControl(d, IDC_SK_HOTKEY); });
        script.then([](HWND) { lyra::injectKey(VK_CONTROL, true); });
        script.then([](HWND) { lyra::injectKeyPress('Z'); });
        script.then([](HWND) { lyra::injectKey(VK_CONTROL, false); });
        script.then([&](HWND d) {
            // Sibling order is the order in which the dialog created its controls, so the texts
            // can be compared by position.
            for (HWND child = GetWindow(d, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
                texts.push_back(windowText(child));
            if (const char* dir = std::getenv("LYRA_SCREENSHOT_DIR")) {
                // Children and frame are repainted at once, so the composed picture shows the
                // dialog in its current state.
                RedrawWindow(d, nullptr, nullptr,
                             RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
                lyra::Desktop::instance().compose();
                RECT r{};
                // Screen coordinates, used to cut the dialog out of the picture of the whole
                // screen.
                GetWindowRect(d, &r);
                lyra::writePng((std::string(dir) + "/" + c.shot + ".png").c_str(), lyra::Desktop::instance().screen(),
                               r);
            }
            // Cancel keeps the duplicate key out of the settings file, so the next language starts
            // from the defaults again.
            clickControl(d, IDCANCEL);
        });
        script.start();
        EXPECT_FALSE(RunShortcutKeyDialog(&owner_, table_, source_, fileName_, home_.moduleFolder()));
        EXPECT_FALSE(script.ranOut());
        EXPECT_EQ(texts, c.texts);
    }
}

// Each control is used with no genre and no command to act on; the dialog has to stay open through
// all of it and still accept OK.
TEST_F(ShortcutKeyDialogTest, WithoutGenresBothListsStayEmptyAndEveryButtonActsOnNothing) {
    // A module without menu 4015: the command table gathers nothing.
    static const lyra::DialogResource kDialogs[] = {lyra::ShortcutKeyDialogResource(lyra::Language::English)};
    static const lyra::ResourceSet kSet{.dialogs = kDialogs};
    const ResourceModule bare(&kSet);
    // The empty braces mean no string ranges, so there are no string commands either.
    const CommandTableSource source{bare.handle(), {}};
    CAccelTable table;
    std::vector<std::string> seen;
    DialogScript script;
    script.then([&](HWND d) { clickControl(d, IDC_SK_CLEAR); });
    script.then([&](HWND d) { clickControl(d, IDC_SK_DEFAULT); });
    script.then([&](HWND d) { clickControl(d, IDC_SK_HOTKEY); });
    script.then([](HWND) { lyra::injectKeyPress('A'); });
    script.then([&](HWND d) {
        seen.push_back(std::to_string(genreTexts(d).size()) + " genres, " + std::to_string(commandRows(d).size()) +
                       " rows");
        clickControl(d, IDOK);
    });
    script.start();
    // OK gives TRUE even though there was nothing to change.
    EXPECT_TRUE(RunShortcutKeyDialog(&owner_, table, source, "bare.stg", home_.moduleFolder()));
    EXPECT_FALSE(script.ranOut());
    EXPECT_EQ(seen, (std::vector<std::string>{"0 genres, 0 rows"}));
    EXPECT_TRUE(table.GetGenres().IsEmpty());
    // Without commands there is no accelerator table at all, not an empty one.
    EXPECT_EQ(table.GetAccelerators(), nullptr);
}
