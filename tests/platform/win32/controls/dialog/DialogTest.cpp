// The dialog manager: dialogs from templates, dialog units, keyboard
// navigation, default and cancel buttons, the modal loop.

#include <string>
#include <vector>

#include "platform/win32/controls/DialogFixture.h"

using namespace lyra::test;
using lyra::injectClick;
using lyra::injectKeyPress;

namespace {

// Creates dialogs from a template held in memory, works them with injected keys and clicks, and
// checks the focus, the button states and the commands their procedure received. Modeless dialogs
// are made by the fixture and pumped by hand after each input. Modal ones block the test inside
// their own loop, so their steps are queued in script() beforehand and run from that loop. The
// dialog procedures are plain functions and leave what they hear in g_heard, which has to be reset
// before each dialog whose commands are counted.
enum : UINT {
    // The three radio buttons need consecutive ids, because CheckRadioButton works on a range from
    // first to last.
    kRadio1 = 101,
    kRadio2,
    kRadio3,
    kCheck = 110,
    kDisabled = 111,
    kLabel = 112,
    // In the template this is a push button placed right after the label, so that the label's
    // mnemonic has a control to hand the focus to.
    kEditLike = 113,
    kPush = 114
};

// A group box round three auto radio buttons, a check box, a disabled
// button, a label with a mnemonic, a push button, then OK and Cancel.
const lyra::DialogControlResource kControls[] = {
    {"Button", "Choice", 100, 4, 4, 100, 60, BS_GROUPBOX | WS_VISIBLE},
    {"Button", "&One", kRadio1, 10, 14, 80, 10, BS_AUTORADIOBUTTON | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {"Button", "&Two", kRadio2, 10, 26, 80, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {"Button", "T&hree", kRadio3, 10, 38, 80, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {"Button", "&Check", kCheck, 110, 14, 80, 10, BS_AUTOCHECKBOX | WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    {"Button", "Off", kDisabled, 110, 28, 50, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_DISABLED | WS_TABSTOP},
    {"Static", "&Label", kLabel, 110, 46, 40, 8, SS_LEFT | WS_VISIBLE | WS_GROUP},
    {"Button", "Next", kEditLike, 150, 44, 40, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {"Button", "&Push", kPush, 110, 62, 50, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
    {MAKEINTRESOURCE(0x0080), "OK", IDOK, 110, 80, 50, 14, BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {MAKEINTRESOURCE(0x0080), "Cancel", IDCANCEL, 164, 80, 50, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
};
// Position and size are in dialog units and become pixels through the template's font, so changing
// the face or the point size changes the whole layout.
const lyra::DialogResource kTemplate{900,
                                     WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME,
                                     0,
                                     10,
                                     10,
                                     220,
                                     100,
                                     "Test",
                                     "MS Sans Serif",
                                     8,
                                     kControls};

// What the dialog procedure heard, and what it ends with.
struct Heard {
    // Control ids in the order their WM_COMMAND came. The notification code is not kept.
    std::vector<int> commands;
    std::vector<DRAWITEMSTRUCT> drawItems;
    // The control WM_INITDIALOG named for the first focus; null until that message arrives.
    HWND initFocus = nullptr;
};
// Shared by all dialogs of a test. A second dialog adds to the same list of commands unless the
// record is replaced first.
Heard g_heard;

INT_PTR recordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        g_heard.initFocus = reinterpret_cast<HWND>(wParam);
        // TRUE leaves it to the dialog manager to set the focus to the control it named in wParam.
        return TRUE;
    case WM_COMMAND:
        g_heard.commands.push_back(LOWORD(wParam));
        return TRUE;
    default:
        (void)dialog;
        // FALSE means not handled, so the dialog manager does its default work.
        return FALSE;
    }
}

// Ends on OK and Cancel, as a modal dialog's procedure does.
INT_PTR endingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // The button's id becomes the return value of the modal call. This command is not passed
        // on, so it does not show up in g_heard.
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return recordingDialogProc(dialog, message, wParam, lParam);
}

class Dialog : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        g_heard = Heard{};
    }
    // Pumps once after creation, so that the first focus and painting are settled when the test
    // looks. The dialog has no owner, and a test that makes several in a loop destroys each before
    // the next.
    HWND modeless(const lyra::DialogResource& t = kTemplate) {
        HWND d = CreateDialogIndirectParam(nullptr, &t, nullptr, recordingDialogProc, 0);
        pumpDialog(d);
        return d;
    }
    // Hides the fixture's press(), which knows nothing of dialogs: here the key has to pass
    // through the dialog's keyboard handling for Tab, Enter and mnemonics to mean anything.
    void press(HWND dialog, UINT vk, std::initializer_list<UINT> modifiers = {}) {
        injectKeyPress(vk, modifiers);
        pumpDialog(dialog);
    }
};

TEST_F(Dialog, ControlsComeFromTheTemplateInOrderWithTheDialogFont) {
    HWND d = modeless();
    ASSERT_TRUE(d);
    std::vector<int> ids;
    // Walks the children from the top of the z-order down. Tab follows this same order, so it has
    // to match the template.
    for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        ids.push_back(GetDlgCtrlID(c));
    std::vector<int> expected;
    for (const auto& c : kControls)
        expected.push_back(static_cast<int>(c.id));
    EXPECT_EQ(ids, expected);
    const LRESULT font = SendMessage(d, WM_GETFONT, 0, 0);
    EXPECT_NE(font, 0);
    EXPECT_EQ(SendDlgItemMessage(d, IDOK, WM_GETFONT, 0, 0), font);
    char cls[32] = {};
    GetClassName(GetDlgItem(d, IDOK), cls, sizeof cls);
    EXPECT_STREQ(cls, "Button"); // named by its atom in the template
    // The template's style does not name DS_SETFONT; the dialog carries it all the same because
    // the template gives a font.
    EXPECT_EQ(GetWindowLongPtr(d, GWL_STYLE) & DS_SETFONT, static_cast<LONG_PTR>(DS_SETFONT));
}

// Dialog units are a quarter of the font's average letter width and an
// eighth of its height; every control and the client area are laid out so.
TEST_F(Dialog, DialogUnitsFollowTheTemplateFont) {
    struct Case {
        const char* face;
        WORD points;
    };
    for (const Case c : {Case{"MS Sans Serif", 8}, Case{"ＭＳ Ｐゴシック", 9}, Case{"MS Sans Serif", 14}}) {
        SCOPED_TRACE(c.face + std::to_string(c.points));
        // A copy, so that the shared template keeps its own font for the other tests.
        lyra::DialogResource t = kTemplate;
        t.fontFace = c.face;
        t.fontPointSize = c.points;
        HWND d = modeless(t);
        ASSERT_TRUE(d);
        // The base units, measured independently from the same font.
        HFONT font =
            CreateFont(-MulDiv(c.points, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, c.face);
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        SIZE extent{};
        GetTextExtentPoint32(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &extent);
        TEXTMETRIC tm{};
        GetTextMetrics(dc, &tm);
        // A font must not be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(font);
        // The 52 letters measured are two alphabets, so the width over 26 is twice the average;
        // adding one before halving rounds it. A width of 312 gives (12 + 1) / 2 = 6. With that
        // and a height of 13 the client area is 220 * 6 / 4 = 330 wide and 100 * 13 / 8, rounded,
        // 163 high.
        const int bx = (extent.cx / 26 + 1) / 2, by = tm.tmHeight;

        RECT client{};
        GetClientRect(d, &client);
        EXPECT_EQ(client.right, MulDiv(220, bx, 4));
        EXPECT_EQ(client.bottom, MulDiv(100, by, 8));
        RECT ok{};
        GetWindowRect(GetDlgItem(d, IDOK), &ok);
        // The rectangle is passed as its two corner points and moved from the screen to the
        // dialog's client area.
        MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&ok), 2);
        EXPECT_EQ(ok.left, MulDiv(110, bx, 4));
        EXPECT_EQ(ok.top, MulDiv(80, by, 8));
        // The size is the difference of two rounded edges, not the rounded size. At a base width
        // of 7 the edges are 280 and 193, so the button is 87 wide, where 50 units scaled alone
        // would give 88.
        EXPECT_EQ(ok.right - ok.left, MulDiv(160, bx, 4) - MulDiv(110, bx, 4));
        EXPECT_EQ(ok.bottom - ok.top, MulDiv(94, by, 8) - MulDiv(80, by, 8));
        DestroyWindow(d);
    }
}

TEST_F(Dialog, InitDialogNamesTheFirstTabStopAndItGetsTheFocus) {
    HWND d = modeless();
    // The group box comes first in the template but is no tab stop, so the first radio button is
    // named.
    EXPECT_EQ(g_heard.initFocus, GetDlgItem(d, kRadio1));
    EXPECT_EQ(GetFocus(), GetDlgItem(d, kRadio1));
}

// Tab walks the WS_TABSTOP controls that are visible and enabled, in
// template order and round; entering a radio group lands on its checked
// button; arrows stay within a WS_GROUP and check auto radio buttons.
TEST_F(Dialog, TabAndArrowsFollowTabStopsAndGroups) {
    HWND d = modeless();
    // Each step starts from the focus the one before it left, so the table has to be read and
    // changed as one walk.
    struct Step {
        UINT vk;
        bool shift;
        UINT expectedFocus;
    };
    const Step steps[] = {
        {VK_TAB, false, kCheck},    // the disabled button is skipped
        {VK_TAB, false, kEditLike}, // the label is no tab stop
        {VK_TAB, false, kPush},     {VK_TAB, false, IDOK},
        {VK_TAB, false, IDCANCEL},  {VK_TAB, false, kRadio1},  // round to the start
        {VK_DOWN, false, kRadio2},                             // arrows within the group, checking
        {VK_DOWN, false, kRadio3},  {VK_DOWN, false, kRadio1}, // the group wraps, it is not left
        {VK_UP, false, kRadio3},    {VK_TAB, true, IDCANCEL},  // Shift+Tab backwards round the start
        {VK_TAB, false, kRadio3},                              // back into the group: its checked button
        {VK_RIGHT, false, kRadio1}, {VK_TAB, false, kCheck},
        {VK_TAB, true, kRadio1},                          // into the group from behind: its checked button
        {VK_TAB, true, IDCANCEL},   {VK_TAB, true, IDOK}, // within the OK/Cancel group
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.expectedFocus);
        if (s.shift)
            press(d, s.vk, {VK_SHIFT});
        else
            press(d, s.vk);
        EXPECT_EQ(GetFocus(), GetDlgItem(d, static_cast<int>(s.expectedFocus)));
    }
    // The last arrow step, VK_RIGHT, went from the third button round to the first and checked it.
    // The Tab steps after it moved the focus without changing which one is checked.
    EXPECT_EQ(IsDlgButtonChecked(d, kRadio1), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(d, kRadio2), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(d, kRadio3), BST_UNCHECKED);
    EXPECT_EQ(GetNextDlgGroupItem(d, GetDlgItem(d, kCheck), FALSE), GetDlgItem(d, kCheck))
        << "the check box and the disabled button form a group of one enabled control";
}

TEST_F(Dialog, EnterPressesTheDefaultButtonAndEscCancel) {
    struct Case {
        const char* what;
        UINT okStyle;
        WPARAM setDefId; // 0: none
        UINT key;
        int expected;
    };
    const Case cases[] = {
        {"Enter with OK as default", BS_DEFPUSHBUTTON, 0, VK_RETURN, IDOK},
        {"Enter without a default button", BS_PUSHBUTTON, 0, VK_RETURN, IDOK},
        {"Enter after DM_SETDEFID", BS_DEFPUSHBUTTON, kPush, VK_RETURN, kPush},
        {"Esc", BS_DEFPUSHBUTTON, 0, VK_ESCAPE, IDCANCEL},
        {"Esc without a default button", BS_PUSHBUTTON, 0, VK_ESCAPE, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<lyra::DialogControlResource> controls(std::begin(kControls), std::end(kControls));
        // Index 9 is the OK button in kControls, so a control added before it shifts this. Just
        // the type bits are exchanged; the tab stop and group bits must stay as they are.
        controls[9].style = (controls[9].style & ~BS_TYPEMASK) | c.okStyle;
        lyra::DialogResource t = kTemplate;
        t.controls = controls;
        // Each case opens a new dialog in the same test, so the record is emptied here and not
        // left to SetUp.
        g_heard = Heard{};
        HWND d = modeless(t);
        if (c.setDefId)
            SendMessage(d, DM_SETDEFID, c.setDefId, 0);
        // The answer is zero when the template has no default button and none was set since. Enter
        // still sends IDOK in that case, as the second row shows.
        EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0) != 0, c.okStyle == BS_DEFPUSHBUTTON || c.setDefId != 0);
        // The focus is on a radio button at this point. Enter on a focused push button would press
        // that button and not the default one.
        press(d, c.key);
        EXPECT_EQ(g_heard.commands, std::vector<int>{c.expected});
        DestroyWindow(d);
    }
}

TEST_F(Dialog, EnterOnAFocusedPushButtonPressesThatButton) {
    HWND d = modeless();
    // OK is still the template's default button; the focused push button has to win over it.
    SetFocus(GetDlgItem(d, kPush));
    press(d, VK_RETURN);
    EXPECT_EQ(g_heard.commands, std::vector<int>{kPush});
}

TEST_F(Dialog, MnemonicsClickButtonsAndLabelsGiveTheFocusOn) {
    HWND d = modeless();
    press(d, 'C', {VK_MENU}); // Alt+C: the check box is focused and clicked
    EXPECT_EQ(GetFocus(), GetDlgItem(d, kCheck));
    EXPECT_EQ(IsDlgButtonChecked(d, kCheck), BST_CHECKED);
    press(d, 'L', {VK_MENU}); // the label's control follows it
    EXPECT_EQ(GetFocus(), GetDlgItem(d, kEditLike));
    press(d, 'H'); // a letter alone where the focus takes no characters
    EXPECT_EQ(IsDlgButtonChecked(d, kRadio3), BST_CHECKED);
    // The mnemonics above clicked buttons too, and their commands must not be counted with the
    // next one.
    g_heard.commands.clear();
    press(d, 'P', {VK_MENU});
    EXPECT_EQ(g_heard.commands, std::vector<int>{kPush});
}

TEST_F(Dialog, RadioButtonsOfAGroupCheckOneAtATimeByMouse) {
    HWND d = modeless();
    // Starts with the second button and ends with the first, so each click has to move the mark
    // away from where it was.
    for (UINT id : {kRadio2, kRadio3, kRadio1}) {
        injectClick(centreOf(GetDlgItem(d, static_cast<int>(id))));
        pumpDialog(d);
        for (UINT other : {kRadio1, kRadio2, kRadio3})
            EXPECT_EQ(IsDlgButtonChecked(d, static_cast<int>(other)), other == id ? BST_CHECKED : BST_UNCHECKED)
                << id << " clicked, " << other;
    }
    // One command for each click and in the same order: unchecking the other buttons of the group
    // sends the parent nothing.
    EXPECT_EQ(g_heard.commands, (std::vector<int>{kRadio2, kRadio3, kRadio1}));
    // The check box in the next group is not touched by the radio group.
    CheckDlgButton(d, kCheck, BST_CHECKED);
    injectClick(centreOf(GetDlgItem(d, kRadio2)));
    pumpDialog(d);
    EXPECT_EQ(IsDlgButtonChecked(d, kCheck), BST_CHECKED);
    // The call clears the rest of the range as well, here the second button that the click above
    // had checked.
    CheckRadioButton(d, kRadio1, kRadio3, kRadio3);
    EXPECT_EQ(IsDlgButtonChecked(d, kRadio2), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(d, kRadio3), BST_CHECKED);
}

TEST_F(Dialog, ItemIntegersReadAndWrite) {
    HWND d = modeless();
    struct Case {
        const char* text;
        BOOL isSigned;
        UINT value;
        BOOL ok;
    };
    // The last three rows stand at the limits: 4294967295 is the largest unsigned value,
    // 4294967296 is one past it, and 2147483648 is one past the largest signed value. Blanks round
    // a number are accepted, other characters after it are not, and a failed read gives 0.
    const Case cases[] = {
        {"42", FALSE, 42, TRUE},
        {"  17 ", FALSE, 17, TRUE},
        {"-5", TRUE, static_cast<UINT>(-5), TRUE},
        {"-5", FALSE, 0, FALSE},
        {"12x", FALSE, 0, FALSE},
        {"", FALSE, 0, FALSE},
        {"4294967295", FALSE, 4294967295u, TRUE},
        {"4294967296", FALSE, 0, FALSE},
        {"2147483648", TRUE, 0, FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SetDlgItemText(d, kLabel, c.text);
        // Neither TRUE nor FALSE, so a call that forgets to write the flag fails the comparison
        // below.
        BOOL ok = -1;
        EXPECT_EQ(GetDlgItemInt(d, kLabel, &ok, c.isSigned), c.value);
        EXPECT_EQ(ok, c.ok);
    }
    // The value travels as unsigned and the last argument brings its sign back; with FALSE the
    // text would be 4294967284.
    SetDlgItemInt(d, kLabel, static_cast<UINT>(-12), TRUE);
    char text[16] = {};
    GetDlgItemText(d, kLabel, text, sizeof text);
    EXPECT_STREQ(text, "-12");
    BOOL ok = TRUE;
    // There is no control with this id. The value 0 could be a real reading, so the flag is what
    // tells the two apart.
    EXPECT_EQ(GetDlgItemInt(d, 4242, &ok, FALSE), 0u);
    EXPECT_FALSE(ok);
}

// The modal loop disables the owner, which then gets no input; it is enabled
// again when the dialog ends with the button's result.
TEST_F(Dialog, AModalDialogDisablesItsOwnerUntilItEnds) {
    HWND owner = scriptedOwner();
    // Both flags start at the value that fails the test, so a script step that never runs cannot
    // let it pass.
    bool ownerDisabled = false;
    bool ownerGotClick = true;
    // Queued before the dialog opens, because DialogBoxIndirectParam returns only after the dialog
    // has ended. The captured locals outlive that call.
    script().push_back([&](HWND) {
        ownerDisabled = !IsWindowEnabled(owner);
        // Emptied just before the click, so what the next step finds for the owner can come from
        // this click alone.
        received().clear();
        RECT r{};
        GetWindowRect(owner, &r);
        injectClick(POINT{r.right - 20, r.bottom - 20}); // outside the dialog, on the owner
    });
    script().push_back([&](HWND dialog) {
        // Checked in a second step, since the click injected by the first has to go through the
        // modal loop before its absence at the owner means anything.
        ownerGotClick = !messages(owner, {WM_LBUTTONDOWN, WM_LBUTTONUP}).empty();
        injectClick(centreOf(GetDlgItem(dialog, IDCANCEL)));
    });
    const INT_PTR result = DialogBoxIndirectParam(nullptr, &kTemplate, owner, endingDialogProc, 0);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_FALSE(ownerGotClick);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // An empty script shows that both steps really ran.
    EXPECT_TRUE(script().empty());
}

TEST_F(Dialog, AModalDialogAnswersByKeyboard) {
    struct Case {
        std::vector<UINT> keys;
        INT_PTR expected;
    };
    // In the last row the five Tabs go from the first radio button over the check box, Next, Push
    // and OK to Cancel, and Enter then presses the focused button and not the default one.
    const Case cases[] = {
        {{VK_RETURN}, IDOK},
        {{VK_ESCAPE}, IDCANCEL},
        {{VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_TAB, VK_RETURN}, IDCANCEL}, // Enter on the focused Cancel
    };
    for (const Case& c : cases) {
        HWND owner = scriptedOwner();
        // All keys are injected in one step, and the modal loop takes them in order.
        script().push_back([&](HWND) {
            for (UINT k : c.keys)
                injectKeyPress(k);
        });
        EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kTemplate, owner, endingDialogProc, 0), c.expected);
        DestroyWindow(owner);
    }
}

TEST_F(Dialog, DialogBoxWithoutATemplateFails) {
    // The modal call reports the missing template as -1 and the modeless one as a null handle.
    // Neither may reach the dialog procedure.
    EXPECT_EQ(DialogBoxParam(nullptr, MAKEINTRESOURCE(4242), nullptr, endingDialogProc, 0), -1);
    EXPECT_EQ(CreateDialogParam(nullptr, MAKEINTRESOURCE(4242), nullptr, endingDialogProc, 0), nullptr);
}

INT_PTR colouringDialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_CTLCOLORSTATIC) {
        // The control paints with the brush after this function has returned, so it has to live
        // on. Being static it is also made once and not at each painting.
        static HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
        // The brush fills the area, while this colour goes behind the letters; without it the text
        // would stand on a different background.
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 0));
        return reinterpret_cast<INT_PTR>(yellow);
    }
    // TRUE for WM_INITDIALOG and FALSE for the rest, which leaves the dialog's own background to
    // the default colours.
    return message == WM_INITDIALOG;
}

TEST_F(Dialog, ControlColoursComeFromTheDialogProcedure) {
    HWND d = CreateDialogIndirectParam(nullptr, &kTemplate, nullptr, colouringDialogProc, 0);
    HWND label = GetDlgItem(d, kLabel);
    RECT r{};
    GetClientRect(label, &r);
    // The label's text is at the left, so the bottom right corner shows the background brush and
    // no letter.
    EXPECT_EQ(pixelAt(label, r.right - 1, r.bottom - 1), RGB(255, 255, 0));
    EXPECT_EQ(pixelAt(d, 1, 1), GetSysColor(COLOR_3DFACE)); // the dialog itself: the default
}

} // namespace

namespace {

TEST_F(Dialog, TheDefaultButtonsRingMovesWithDmSetDefId) {
    HWND d = modeless();
    HWND ok = GetDlgItem(d, IDOK), push = GetDlgItem(d, kPush);
    // The default button has a frame drawn round its outer edge, so its corner pixel tells whether
    // it is the default one.
    EXPECT_EQ(pixelAt(ok, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_NE(pixelAt(push, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    SendMessage(d, DM_SETDEFID, kPush, 0);
    // The id is in the low word; DC_HASDEFID in the high word says that there is a default button
    // at all.
    EXPECT_EQ(SendMessage(d, DM_GETDEFID, 0, 0), MAKELONG(kPush, DC_HASDEFID));
    EXPECT_NE(pixelAt(ok, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(pixelAt(push, 0, 0), GetSysColor(COLOR_WINDOWFRAME));
}

TEST_F(Dialog, NextDlgCtlMovesTheFocusLikeTab) {
    HWND d = modeless();
    // With FALSE as lParam, wParam is a direction: 0 moves to the next tab stop, any other value
    // to the previous one. With TRUE it is the handle of the control to focus.
    SendMessage(d, WM_NEXTDLGCTL, 0, FALSE);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, kCheck));
    SendMessage(d, WM_NEXTDLGCTL, 1, FALSE);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, kRadio1));
    SendMessage(d, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(d, IDCANCEL)), TRUE);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, IDCANCEL));
}

} // namespace

namespace {

// A module's templates by id, in the user's language.
TEST_F(Dialog, TemplatesByIdComeFromTheModulesResourcesInTheUsersLanguage) {
    // The resource sets are registered by address, so they and all they point to are static and
    // stay valid for as long as they are registered.
    static const lyra::DialogControlResource buttons[] = {
        {"Button", "OK", IDOK, 10, 10, 50, 14, BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP}};
    static const lyra::DialogResource english[] = {
        {4200, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 80, 40, "Setup", "MS Sans Serif", 8, buttons}};
    static const lyra::DialogResource japanese[] = {{4200, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 80, 40,
                                                     "チャンネル設定", "ＭＳ Ｐゴシック", 9, buttons}};
    static const lyra::ResourceSet englishSet{.dialogs = english};
    static const lyra::ResourceSet japaneseSet{.dialogs = japanese};
    // No module is loaded at this handle; it serves as the key under which the templates are
    // registered and looked up.
    const auto module = reinterpret_cast<HMODULE>(0x4200);
    lyra::registerResources(module, lyra::Language::English, &englishSet);
    lyra::registerResources(module, lyra::Language::Japanese, &japaneseSet);
    struct Case {
        lyra::Language language;
        const char* caption;
    };
    for (const Case& c : {Case{lyra::Language::English, "Setup"}, Case{lyra::Language::Japanese, "チャンネル設定"}}) {
        lyra::setUserLanguageOverride(&c.language);
        HWND owner = scriptedOwner();
        std::string caption;
        // The caption is read while the dialog is still up, for its window is gone once the call
        // returns. Enter then presses OK and ends it.
        script().push_back([&](HWND dialog) {
            char text[64] = {};
            GetWindowText(dialog, text, sizeof text);
            caption = text;
            injectKeyPress(VK_RETURN);
        });
        EXPECT_EQ(DialogBoxParam(module, MAKEINTRESOURCE(4200), owner, endingDialogProc, 0), IDOK);
        EXPECT_EQ(caption, c.caption);
        // A name made of '#' and digits stands for the numeric id, so this has to find the same
        // template as MAKEINTRESOURCE(4200).
        HWND modelessOne = CreateDialogParam(module, "#4200", nullptr, recordingDialogProc, 0);
        ASSERT_TRUE(modelessOne);
        char text[64] = {};
        GetWindowText(modelessOne, text, sizeof text);
        EXPECT_STREQ(text, c.caption);
        DestroyWindow(modelessOne);
        DestroyWindow(owner);
    }
    // Takes the sets away again, so that no later test finds templates under this handle.
    lyra::unregisterResources(module);
}

} // namespace

namespace {

TEST_F(Dialog, AModalDialogDestroyedInItsLoopGivesTheOwnerBack) {
    HWND owner = scriptedOwner();
    // The dialog goes away without EndDialog, so there is no result to give. The loop has to
    // notice that its window is gone, return -1 and enable the owner, which would otherwise stay
    // locked.
    script().push_back([](HWND dialog) { DestroyWindow(dialog); });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kTemplate, owner, endingDialogProc, 0), -1);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetWindow(owner, GW_HWNDPREV), nullptr) << "no dialog is left above the owner";
}

} // namespace

namespace {

INT_PTR endsAtOnceProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        // Called before the modal loop has started; the result must be kept until the loop would
        // begin, and the dialog must not be shown in between.
        EndDialog(dialog, 42);
        return TRUE;
    }
    return FALSE;
}

} // namespace

TEST_F(Dialog, EndDialogFromInitDialogEndsItBeforeItShows) {
    HWND owner = scriptedOwner();
    // A child of the owner holds the focus beforehand, so the test can tell that the focus
    // returned to the same control and not merely to the owner window.
    HWND focus =
        CreateWindowEx(0, "Button", "x", WS_CHILD | WS_VISIBLE, 10, 10, 60, 20, owner, nullptr, nullptr, nullptr);
    SetFocus(focus);
    drain();
    bool shown = false;
    // Meant to stay in the queue: it would run if the loop idled, and the size check below counts
    // it as still waiting.
    script().push_back([&](HWND dialog) { shown = IsWindowVisible(dialog) != FALSE; });
    EXPECT_EQ(DialogBoxIndirectParam(nullptr, &kTemplate, owner, endsAtOnceProc, 0), 42);
    EXPECT_FALSE(shown);
    EXPECT_EQ(script().size(), 1u); // the loop never idled
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(GetFocus(), focus);
}

TEST_F(Dialog, AMessageBoxOverADialogGivesTheFocusBackToTheControlThatHadIt) {
    HWND owner = scriptedOwner();
    // Created directly and not through modeless(), which gives no owner; the message box's loop
    // takes its script step from this one.
    HWND d = CreateDialogIndirectParam(nullptr, &kTemplate, owner, recordingDialogProc, 0);
    drain();
    // Not the control a dialog focuses by itself, so finding the focus here at the end means it
    // was remembered and not set afresh.
    SetFocus(GetDlgItem(d, kPush));
    script().push_back([](HWND) { injectKeyPress(VK_RETURN); });
    EXPECT_EQ(MessageBox(d, "Sure?", "Test", MB_OKCANCEL), IDOK);
    drain();
    // The message box disabled the dialog as its owner. It has to be enabled again for the
    // activation and the focus to come back to it.
    EXPECT_TRUE(IsWindowEnabled(d));
    EXPECT_EQ(GetActiveWindow(), d);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, kPush));
}
