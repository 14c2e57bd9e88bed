// CDialog and data exchange: modal dialogs answered by keys the test types
// while their loop runs, values written into the controls and read back,
// refused values reported in a message box with the focus put back, and
// modeless dialogs.

#include <deque>
#include <functional>

#include "platform/afx/CWinApp.h"
#include "platform/afx/dialog/CDialog.h"
#include "platform/afx/dialog/DDX.h"
#include "platform/afx/window/WindowFixture.h"
#include "platform/win32/WinControls.h"

namespace lyra::test {
namespace {

constexpr int kName = 101;
constexpr int kCount = 102;
constexpr int kCheck = 103;
constexpr int kRadio1 = 104;
constexpr int kRadio2 = 105;

// The order is also the tab order: one Tab leads from the name to the count, a second to the check
// box. WS_GROUP on "&One" opens the radio group and on "OK" ends it, so DDX_Radio counts "&One" as
// 0 and "&Two" as 1.
const DialogControlResource kControls[] = {
    {"Edit", "", kName, 10, 10, 100, 12, ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE | WS_TABSTOP},
    {"Edit", "", kCount, 10, 26, 40, 12, ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE | WS_TABSTOP},
    {"Button", "&Check", kCheck, 10, 42, 80, 10, BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {"Button", "&One", kRadio1, 10, 56, 80, 10, BS_AUTORADIOBUTTON | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {"Button", "&Two", kRadio2, 10, 68, 80, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {"Button", "OK", IDOK, 120, 10, 50, 14, BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP | WS_GROUP},
    {"Button", "Cancel", IDCANCEL, 120, 28, 50, 14, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP},
};
const DialogResource kTemplate{
    .id = 700,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE,
    .exStyle = 0,
    .x = 20,
    .y = 20,
    .cx = 180,
    .cy = 90,
    .caption = "Values",
    .fontFace = "MS Sans Serif",
    .fontPointSize = 8,
    .controls = kControls,
};

// What runs each time a modal loop (the dialog's or a message box's) goes idle.
using Step = std::function<void(HWND idleWindow)>;
// Tests queue their steps before DoModal, which blocks until the dialog ends. Some steps capture a
// test's locals by reference, so the fixture empties the queue before and after each test.
std::deque<Step>& script() {
    static std::deque<Step> steps;
    return steps;
}
// Plays one step per idle report. With the queue empty it closes the idle window, so a loop left
// without answers ends instead of hanging the test.
void runStep(HWND idleWindow) {
    if (script().empty()) {
        logHandler("script ran out");
        PostMessage(idleWindow, WM_CLOSE, 0, 0);
        return;
    }
    // Taken off the queue before it runs: if a step started a loop that idles in turn, that loop
    // would get the next step and not this one again.
    Step step = std::move(script().front());
    script().pop_front();
    step(idleWindow);
    // Windows reports idleness when the queue runs dry after a message, so a step that injects no
    // input would otherwise leave the next one waiting.
    PostMessage(idleWindow, WM_NULL, 0, 0); // the loop idles again after the step
}

// A modal loop reports to the owner of its window and passes that window's handle in lParam. This
// class therefore drives the dialogs, while a message box owned by a dialog reports to CValuesDlg;
// both draw on the same queue.
class COwnerWnd : public CWnd {
protected:
    afx_msg LRESULT OnEnterIdle(WPARAM, LPARAM lParam) {
        runStep(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(COwnerWnd, CWnd)
ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
END_MESSAGE_MAP()

class CValuesDlg : public CDialog {
public:
    // The cast picks the constructor that takes an id, as a bare 0 would fit a null template name
    // just as well. The dialog is then built from m_lpDialogTemplate.
    explicit CValuesDlg(CWnd* parent) : CDialog(static_cast<UINT>(0), parent) { m_lpDialogTemplate = &kTemplate; }

    CWnd m_nameEdit;
    CString m_name = "Chord";
    int m_count = 4;
    int m_check = BST_CHECKED;
    int m_choice = 1;

protected:
    // Runs in both directions: members to controls at the start, controls to members on OK or
    // UpdateData(TRUE). A refused value leaves the function at its line, so nothing below it is
    // read or logged, though the name above it has been read already.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, kName, m_nameEdit);
        DDX_Text(pDX, kName, m_name);
        DDX_Text(pDX, kCount, m_count);
        // Has to follow the count's own exchange directly, because a failed check puts the focus
        // on the control exchanged last. A typed 20 is refused here, while "ab" already fails in
        // DDX_Text one line earlier.
        DDV_MinMaxInt(pDX, m_count, 1, 12);
        DDX_Check(pDX, kCheck, m_check);
        DDX_Radio(pDX, kRadio1, m_choice);
        if (pDX->m_bSaveAndValidate)
            logHandler("saved");
    }
    // A message box over the dialog idles here.
    afx_msg LRESULT OnEnterIdle(WPARAM, LPARAM lParam) {
        runStep(reinterpret_cast<HWND>(lParam));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CValuesDlg, CDialog)
ON_MESSAGE(WM_ENTERIDLE, OnEnterIdle)
END_MESSAGE_MAP()

CString itemText(HWND dialog, int id) {
    CString text;
    CWnd::FromHandle(dialog)->GetDlgItemText(id, text);
    return text;
}

// The texts of a message box's children, joined by "|".
CString childTexts(HWND box) {
    CString all;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        CString text;
        CWnd::FromHandle(child)->GetWindowText(text);
        all += text + "|";
    }
    return all;
}

// Letters have the key code of their capital and digits their own, so 'b' is sent as 'B'; a raw
// 'a' (0x61) would be the 1 of the number pad. Pass lower-case letters and digits only, as other
// characters go through unconverted.
void type(const char* keys) {
    for (const char* k = keys; *k; ++k)
        injectKeyPress(static_cast<UINT>(*k >= 'a' && *k <= 'z' ? *k - 'a' + 'A' : *k));
}

class DialogTest : public AfxWindowTest {
protected:
    void SetUp() override {
        AfxWindowTest::SetUp();
        script().clear();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, "owner", kTopStyle, 40, 40, 600, 400, nullptr, nullptr));
    }
    void TearDown() override {
        script().clear();
        // googletest calls TearDown after a failed ASSERT too, so a language set by one test does
        // not reach the next.
        setUserLanguageOverride(nullptr);
        owner.DestroyWindow();
        AfxWindowTest::TearDown();
    }

    CWinApp app{"Values Test"};
    COwnerWnd owner;
};

TEST_F(DialogTest, TheControlsShowTheMembersAndOkReadsBackWhatWasTyped) {
    CValuesDlg dialog(&owner);
    CString shown;
    // Runs at the first idle, when the members already stand in the controls: name, count, check
    // box and second radio button give "Chord,4,1,1".
    script().push_back([&](HWND d) {
        shown = itemText(d, kName) + "," + itemText(d, kCount) + "," +
                std::to_string(IsDlgButtonChecked(d, kCheck)).c_str() + "," +
                std::to_string(IsDlgButtonChecked(d, kRadio2)).c_str();
        EXPECT_EQ(dialog.m_nameEdit.m_hWnd, GetDlgItem(d, kName)) << "DDX_Control bound the member";
        EXPECT_FALSE(IsWindowEnabled(owner.m_hWnd)) << "the owner waits while the dialog runs";
        type("bend"); // replaces the selected name
    });
    // One key at a time, each worked off before the next, as a user types.
    script().push_back([](HWND) { injectKeyPress(VK_TAB); }); // to the count, selected
    // The Tab selected the old text, so 7 replaces the 4. Added to it, the field would read 47 or
    // 74 and be refused.
    script().push_back([](HWND) { type("7"); });
    script().push_back([](HWND) { injectKeyPress(VK_TAB); }); // to the check box
    script().push_back([](HWND) { injectKeyPress(VK_SPACE); });
    script().push_back([](HWND) { injectKeyPress(VK_RETURN); });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(shown, "Chord,4,1,1");
    EXPECT_EQ(dialog.m_name, "bend");
    EXPECT_EQ(dialog.m_count, 7);
    EXPECT_EQ(dialog.m_check, static_cast<int>(BST_UNCHECKED));
    EXPECT_EQ(dialog.m_choice, 1);
    EXPECT_EQ(dialog.m_hWnd, nullptr) << "the dialog's window is gone";
    EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
    EXPECT_EQ(GetActiveWindow(), owner.m_hWnd) << "the owner is active again, so keys reach it";
    // Exactly one entry, because the exchange that filled the controls runs with
    // m_bSaveAndValidate off.
    EXPECT_EQ(log(), (std::vector<std::string>{"saved"}));
}

TEST_F(DialogTest, EscapeCancelsAndLeavesTheMembersAlone) {
    CValuesDlg dialog(&owner);
    script().push_back([](HWND) { type("xyz"); });
    script().push_back([](HWND) { injectKeyPress(VK_ESCAPE); });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.m_name, "Chord");
    EXPECT_TRUE(log().empty()) << "nothing was read back";
    EXPECT_EQ(GetActiveWindow(), owner.m_hWnd) << "the owner is active again";
}

// Each case takes six steps: Tab, the bad text, Return, an answer to the message box, a good 9 and
// Return again. The fourth arrives through the dialog's idle handler, the others through the
// owner's.
TEST_F(DialogTest, ARefusedNumberIsReportedAndTheFocusGoesBackToItsField) {
    const Language japanese = Language::Japanese;
    struct Case {
        const char* typed;
        const Language* language;
        const char* message;
    };
    // 20 and 0 lie on either side of the range, and "ab" is no number at all, which has a message
    // of its own. A null language sets no override.
    const Case cases[] = {
        {"20", nullptr, "Enter a whole number from 1 to 12."},
        {"0", nullptr, "Enter a whole number from 1 to 12."},
        {"ab", nullptr, "Enter a whole number."},
        {"20", &japanese, "1 から 12 までの整数を入力してください。"},
        {"ab", &japanese, "整数を入力してください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        setUserLanguageOverride(c.language);
        handlerLog().clear();
        CValuesDlg dialog(&owner);
        CString boxCaption, boxTexts;
        bool focusBack = false;
        DWORD selection = 0;
        script().push_back([](HWND) { injectKeyPress(VK_TAB); });
        script().push_back([&](HWND) { type(c.typed); });
        script().push_back([](HWND) { injectKeyPress(VK_RETURN); });
        script().push_back([&](HWND box) { // the message box idles
            CWnd::FromHandle(box)->GetWindowText(boxCaption);
            boxTexts = childTexts(box);
            injectKeyPress(VK_RETURN);
        });
        script().push_back([&](HWND d) { // the dialog again
            HWND count = GetDlgItem(d, kCount);
            focusBack = GetFocus() == count;
            // EM_GETSEL answers the start in the low word and the end in the high word, so a fully
            // selected "20" gives MAKELONG(0, 2). The 9 typed next replaces that selection.
            selection = static_cast<DWORD>(SendMessage(count, EM_GETSEL, 0, 0));
            type("9");
        });
        script().push_back([](HWND) { injectKeyPress(VK_RETURN); });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(boxCaption, "Values Test") << "the application's name";
        EXPECT_NE(boxTexts.Find(c.message), -1) << boxTexts;
        EXPECT_TRUE(focusBack);
        EXPECT_EQ(selection, MAKELONG(0, static_cast<WORD>(strlen(c.typed)))) << "the refused text is selected";
        EXPECT_EQ(dialog.m_count, 9);
        EXPECT_EQ(dialog.m_name, "Chord");
        EXPECT_EQ(log(), (std::vector<std::string>{"saved"})) << "the refused exchange stopped at its check";
    }
}

TEST_F(DialogTest, AModelessDialogLivesUntilItIsDestroyedAndReadsItsValuesOnRequest) {
    CValuesDlg dialog(&owner);
    ASSERT_TRUE(dialog.CreateIndirect(&kTemplate, &owner));
    ASSERT_NE(dialog.m_hWnd, nullptr);
    EXPECT_TRUE(dialog.IsWindowVisible());
    EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd)) << "a modeless dialog leaves its owner enabled";
    EXPECT_EQ(itemText(dialog.m_hWnd, kCount), "4");

    // Moving the focus this way selects the field's text, so the first 1 replaces the 4 and the
    // second makes it 11, still within the limit of 12. No modal loop runs here, so pump has to
    // work off each key.
    dialog.GotoDlgCtrl(dialog.GetDlgItem(kCount));
    pump(dialog.m_hWnd);
    type("1");
    pump(dialog.m_hWnd);
    type("1");
    pump(dialog.m_hWnd);
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_count, 11);
    dialog.DestroyWindow();
    EXPECT_EQ(dialog.m_hWnd, nullptr);
}

class CEndsAtOnceDlg : public CDialog {
public:
    explicit CEndsAtOnceDlg(CWnd* parent) : CDialog(static_cast<UINT>(0), parent) { m_lpDialogTemplate = &kTemplate; }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // Ends the dialog before its modal loop begins. 42 is neither IDOK nor IDCANCEL, so the
        // test can tell that DoModal hands on this very value.
        EndDialog(42);
        return TRUE;
    }
};

TEST_F(DialogTest, ADialogEndedInOnInitDialogNeverShowsAndLeavesTheOwnersFocus) {
    CWnd button;
    ASSERT_TRUE(button.Create("Button", "x", WS_CHILD | WS_VISIBLE, CRect(10, 10, 70, 30), &owner, 1));
    button.SetFocus();
    pump(owner.m_hWnd);
    ASSERT_EQ(GetFocus(), button.m_hWnd);
    bool idled = false;
    // Stays in the queue when all goes well; a loop that idled even once would run it and set the
    // flag.
    script().push_back([&](HWND) { idled = true; });

    CEndsAtOnceDlg dialog(&owner);
    EXPECT_EQ(dialog.DoModal(), 42);
    pump(owner.m_hWnd);
    EXPECT_FALSE(idled) << "the modal loop never ran";
    EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
    EXPECT_EQ(GetActiveWindow(), owner.m_hWnd);
    EXPECT_EQ(GetFocus(), button.m_hWnd);
    script().clear();
    // The button is a local and ends with the test, before TearDown destroys its parent, so its
    // window is destroyed here first.
    button.DestroyWindow();
}

// No template has this id. DoModal must tell that apart from a cancelled dialog and must not leave
// the owner disabled, while Create answers FALSE.
TEST_F(DialogTest, AMissingTemplateAnswersMinusOneAndShowsNothing) {
    CDialog dialog(static_cast<UINT>(64000), &owner);
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_TRUE(IsWindowEnabled(owner.m_hWnd));
    EXPECT_FALSE(dialog.Create(static_cast<UINT>(64000), &owner));
}

} // namespace
} // namespace lyra::test
