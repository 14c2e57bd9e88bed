// MessageBox as a real modal dialog, answered by injected input while its
// loop runs.

#include <string>
#include <vector>

#include "platform/win32/controls/DialogFixture.h"
#include "platform/win32/message/Hooks.h"

using namespace lyra::test;
using lyra::injectClick;
using lyra::injectKeyPress;

namespace {

class MessageBoxTest : public ControlTest {
protected:
    // The texts of the box's buttons, left to right.
    static std::vector<std::string> buttonTexts(HWND box) {
        // Children are walked in sibling order, so left to right relies on the box creating its
        // buttons in that order. The class check leaves out the icon and the text, and the "&" of
        // a mnemonic stays in the result.
        std::vector<std::string> out;
        for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            char cls[16] = {}, text[64] = {};
            GetClassName(c, cls, sizeof cls);
            GetWindowText(c, text, sizeof text);
            if (std::string(cls) == "Button")
                out.emplace_back(text);
        }
        return out;
    }
};

// One key press of a script; a modifier of 0 means the key is pressed alone.
struct Key {
    UINT vk;
    UINT modifier = 0;
};

TEST_F(MessageBoxTest, KeysAnswerWithTheButtonsIds) {
    struct Case {
        const char* what;
        UINT type;
        std::vector<Key> keys;
        int expected;
    };
    // Where Esc must do nothing, Right and Enter follow it: the answer is IDNO only if the box was
    // still up to move from Yes to No. Left from the first of three buttons wraps round to Cancel.
    // A box with only OK answers IDOK to Esc, as it has no Cancel. The letter N works without Alt,
    // and Alt+Y wins over a different default button.
    const Case cases[] = {
        {"OK by Enter", MB_OK, {{VK_RETURN}}, IDOK},
        {"OK by Esc", MB_OK | MB_ICONEXCLAMATION, {{VK_ESCAPE}}, IDOK},
        {"OK/Cancel by Enter", MB_OKCANCEL, {{VK_RETURN}}, IDOK},
        {"OK/Cancel by Esc", MB_OKCANCEL, {{VK_ESCAPE}}, IDCANCEL},
        {"OK/Cancel: Tab to Cancel, Enter", MB_OKCANCEL, {{VK_TAB}, {VK_RETURN}}, IDCANCEL},
        {"OK/Cancel, second default", MB_OKCANCEL | MB_DEFBUTTON2, {{VK_RETURN}}, IDCANCEL},
        {"Yes/No by Enter", MB_YESNO | MB_ICONQUESTION, {{VK_RETURN}}, IDYES},
        {"Yes/No, second default", MB_YESNO | MB_DEFBUTTON2, {{VK_RETURN}}, IDNO},
        {"Yes/No ignores Esc", MB_YESNO, {{VK_ESCAPE}, {VK_RIGHT}, {VK_RETURN}}, IDNO},
        {"Yes/No/Cancel by Esc", MB_YESNOCANCEL, {{VK_ESCAPE}}, IDCANCEL},
        {"Yes/No/Cancel by N", MB_YESNOCANCEL, {{'N'}}, IDNO},
        {"Yes/No/Cancel by Alt+Y", MB_YESNOCANCEL | MB_DEFBUTTON3, {{'Y', VK_MENU}}, IDYES},
        {"Yes/No/Cancel, arrows", MB_YESNOCANCEL, {{VK_LEFT}, {VK_RETURN}}, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND owner = scriptedOwner();
        // The steps must be queued beforehand, as MessageBox does not return until it is answered.
        // Each one holds its own copy of the key, because it runs after this loop has ended.
        for (const Key& k : c.keys)
            script().push_back([k](HWND) {
                if (k.modifier)
                    injectKeyPress(k.vk, {k.modifier});
                else
                    injectKeyPress(k.vk);
            });
        EXPECT_EQ(MessageBox(owner, "Proceed?", "Question", c.type), c.expected);
        DestroyWindow(owner);
        // Steps a box did not use up would otherwise be played to the next case's box.
        script().clear();
    }
}

TEST_F(MessageBoxTest, TheOwnerIsDisabledWhileTheBoxIsUp) {
    HWND owner = scriptedOwner();
    bool disabled = false;
    HWND box = nullptr;
    // Capturing locals by reference works here because the step runs inside the MessageBox call,
    // while they are still alive.
    script().push_back([&](HWND dialog) {
        box = dialog;
        // The owner is disabled only while the box is up, so the state is sampled here and checked
        // after the call.
        disabled = !IsWindowEnabled(owner);
        injectClick(centreOf(GetDlgItem(dialog, IDOK)));
    });
    EXPECT_EQ(MessageBox(owner, "Saved.", "Done", MB_OK | MB_ICONASTERISK), IDOK);
    EXPECT_TRUE(disabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(box));
}

TEST_F(MessageBoxTest, CaptionTextAndIconShow) {
    HWND owner = scriptedOwner();
    std::string caption, text;
    RECT textRect{};
    bool iconDrawn = false;
    script().push_back([&](HWND dialog) {
        // The message is 40 times 20 characters, 800 in all, so it fits with its terminator and
        // can be compared whole.
        char buffer[1024] = {};
        GetWindowText(dialog, buffer, sizeof buffer);
        caption = buffer;
        for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
            GetWindowText(c, buffer, sizeof buffer);
            // The text control is told from the icon and the button by a word that only the
            // message contains.
            if (std::string(buffer).find("long") != std::string::npos) {
                text = buffer;
                GetWindowRect(c, &textRect);
            }
        }
        // The exclamation icon: a yellow triangle at the top left of the box.
        RECT client{};
        GetClientRect(dialog, &client);
        // Looks for one pixel of pure yellow in the top left 60 by 60 and stops at the first.
        for (int x = 0; x < 60 && !iconDrawn; ++x)
            for (int y = 0; y < 60 && !iconDrawn; ++y)
                iconDrawn = pixelAt(dialog, x, y) == RGB(255, 255, 0);
        // Enter comes last: once the box closes there is no window left to measure.
        injectKeyPress(VK_RETURN);
    });
    std::string longText;
    for (int i = 0; i < 40; ++i)
        longText += "a long message word ";
    EXPECT_EQ(MessageBox(owner, longText.c_str(), "Slurline", MB_OK | MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(caption, "Slurline");
    EXPECT_EQ(text, longText);
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // The text may take at most three fifths of the work area: on one 1024 wide that is 614, far
    // too little for 800 characters on one line.
    EXPECT_LE(textRect.right - textRect.left, (work.right - work.left) * 3 / 5) << "wrapped, not one long line";
    EXPECT_GT(textRect.bottom - textRect.top, 30) << "on several lines";
    EXPECT_TRUE(iconDrawn);
}

TEST_F(MessageBoxTest, ButtonTextsFollowTheUsersLanguage) {
    struct Case {
        lyra::Language language;
        std::vector<std::string> texts;
        const char* defaultCaption;
    };
    const Case cases[] = {
        {lyra::Language::English, {"&Yes", "&No", "Cancel"}, "Error"},
        {lyra::Language::Japanese, {"はい(&Y)", "いいえ(&N)", "キャンセル"}, "エラー"},
    };
    for (const Case& c : cases) {
        // Set before the box is made, since its button texts and default caption are chosen by
        // this language.
        lyra::setUserLanguageOverride(&c.language);
        HWND owner = scriptedOwner();
        std::vector<std::string> texts;
        std::string caption;
        script().push_back([&](HWND dialog) {
            texts = buttonTexts(dialog);
            char buffer[64] = {};
            GetWindowText(dialog, buffer, sizeof buffer);
            caption = buffer;
            injectKeyPress(VK_ESCAPE);
        });
        // A null caption makes the box use its default title, which is translated like the
        // buttons. Esc can end it because this type has a Cancel button.
        EXPECT_EQ(MessageBox(owner, "?", nullptr, MB_YESNOCANCEL), IDCANCEL);
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(caption, c.defaultCaption);
        DestroyWindow(owner);
    }
}

// Without an owner a task-modal box disables the thread's windows; it is
// answered from a hook on its first paint, as nothing idles to an owner.
HWND g_other = nullptr;
// A hook is a plain function without a context argument, so its findings go into globals that the
// test reads afterwards.
bool g_otherDisabled = false;
bool g_answered = false;
LRESULT answerOnPaint(int code, WPARAM wParam, LPARAM lParam) {
    const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
    char cls[16] = {};
    // The hook sees messages sent to any window of the thread. "#32770" is the system's dialog
    // class, which singles out the box from the other windows being painted.
    if (cwp->message == WM_PAINT && !g_answered && GetClassName(cwp->hwnd, cls, sizeof cls) &&
        std::string(cls) == "#32770") {
        // Set before the key is injected, so a later paint cannot send a second Enter.
        g_answered = true;
        g_otherDisabled = !IsWindowEnabled(g_other);
        injectKeyPress(VK_RETURN);
    }
    // The hook only watches: each message is passed on, and the handle argument may be null
    // because it is ignored.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MessageBoxTest, ATaskModalBoxWithoutOwnerDisablesTheThreadsWindows) {
    g_other = topLevel("other");
    g_answered = false;
    HHOOK hook = SetWindowsHookEx(WH_CALLWNDPROC, answerOnPaint, nullptr, GetCurrentThreadId());
    // Enter presses the default button, the first one, so the answer is IDOK. The hook covers this
    // thread only and is removed as soon as the call returns.
    EXPECT_EQ(MessageBox(nullptr, "Stop.", "Task", MB_OKCANCEL | MB_TASKMODAL | MB_ICONHAND), IDOK);
    UnhookWindowsHookEx(hook);
    EXPECT_TRUE(g_answered);
    EXPECT_TRUE(g_otherDisabled);
    EXPECT_TRUE(IsWindowEnabled(g_other));
}

} // namespace
