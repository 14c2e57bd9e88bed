/*
 * Drives the hot key control as a user and a parent window would, and checks the text made from a
 * key and its modifiers, the value the control holds, and the pixels and caret it shows. The text
 * test calls hotKeyText() directly and needs no window. The others share a fixture with a parent
 * and one focused control: a test injects input, drains the queue so that it is handled, then
 * reads the value by message and searches the log for notifications. A value is one WORD, the
 * virtual key in the low byte and the HOTKEYF_ flags in the high byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/WinUser.h"

#include "platform/win32/CommCtrl.h"
#include "platform/win32/WinControls.h"
#include "platform/win32/WindowFixture.h"
#include "platform/win32/controls/hotkey/HotKey.h"
#include "platform/win32/gdi/GdiObject.h"
#include "platform/win32/input/Input.h"

namespace {

using lyra::test::received;

// The names come out as Ctrl, Shift, Alt however the flags are combined. HOTKEYF_EXT adds no name
// of its own; it picks between two keys that share a scan code, so VK_DOWN reads "Down" with it
// and "Num 2" without.
TEST(HotKeyText, NamesTheModifiersInTheSystemsOrderAndTheKeyAsTheLayoutDoes) {
    struct Case {
        BYTE key;
        BYTE modifiers;
        const char* text;
    };
    const Case cases[] = {
        {'A', HOTKEYF_CONTROL | HOTKEYF_SHIFT, "Ctrl + Shift + A"},
        {'Z', HOTKEYF_ALT | HOTKEYF_SHIFT | HOTKEYF_CONTROL, "Ctrl + Shift + Alt + Z"},
        {'A', 0, "A"},
        {VK_F5, HOTKEYF_ALT, "Alt + F5"},
        {VK_DOWN, HOTKEYF_EXT, "Down"}, // the gray arrow
        {VK_DOWN, 0, "Num 2"},          // the keypad key of the same scan code
        {VK_NUMPAD2, 0, "Num 2"},
        {VK_DELETE, HOTKEYF_EXT | HOTKEYF_CONTROL, "Ctrl + Delete"},
        {VK_DECIMAL, 0, "Num Del"},
        {VK_DIVIDE, HOTKEYF_EXT, "Num /"},
        {0, HOTKEYF_CONTROL, "Ctrl + "}, // modifiers held, no key yet
        {0, HOTKEYF_EXT, "None"},
        {0, 0, "None"},
    };
    // The bytes are widened to int because a BYTE would be streamed as a character.
    for (const Case& c : cases)
        EXPECT_EQ(lyra::hotKeyText(c.key, c.modifiers), c.text) << int{c.key} << " " << int{c.modifiers};
    // The override is passed by address, so this variable has to outlive its use. Resetting the
    // override to nullptr at the end keeps Japanese from leaking into later tests of the same
    // process.
    const lyra::Language japanese = lyra::Language::Japanese;
    lyra::setUserLanguageOverride(&japanese);
    EXPECT_EQ(lyra::hotKeyText(0, 0), "なし");
    lyra::setUserLanguageOverride(nullptr);
}

class HotKeyTest : public lyra::test::WindowTest {
protected:
    // The focus is set before the drain, so injected keys reach the control and the messages of
    // creation and focusing are gone from the log when a test starts.
    void SetUp() override {
        WindowTest::SetUp();
        dialog_ = topLevel("Shortcut Key dialog", WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
        hk_ = CreateWindowEx(WS_EX_CLIENTEDGE, HOTKEY_CLASS, nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 200,
                             22, dialog_, reinterpret_cast<HMENU>(13003), nullptr, nullptr);
        SetFocus(hk_);
        drainAndForget();
    }
    WORD value() { return static_cast<WORD>(SendMessage(hk_, HKM_GETHOTKEY, 0, 0)); }
    // Counts the EN_CHANGE notifications logged since the log was last cleared, so a caller clears
    // it first. WM_COMMAND carries the code in the high word of wParam, the control id in the low
    // word and the control's handle in lParam; all of them must match.
    int changes() {
        int n = 0;
        for (const auto& r : received())
            if (r.hwnd == dialog_ && r.message == WM_COMMAND && HIWORD(r.wParam) == EN_CHANGE &&
                LOWORD(r.wParam) == 13003 && reinterpret_cast<HWND>(r.lParam) == hk_)
                ++n;
        return n;
    }

    HWND dialog_ = nullptr;
    HWND hk_ = nullptr;
};

TEST_F(HotKeyTest, TypedKeysBecomeTheHotKeyWithTheModifiersHeld) {
    struct Case {
        const char* name;
        void (*type)();
        WORD expected;
    };
    const Case cases[] = {
        {"Ctrl+Shift+A",
         [] {
             lyra::injectKeyPress('A', {VK_CONTROL, VK_SHIFT});
         },
         MAKEWORD('A', HOTKEYF_CONTROL | HOTKEYF_SHIFT)},
        {"Alt+X", [] { lyra::injectKeyPress('X', {VK_MENU}); }, MAKEWORD('X', HOTKEYF_ALT)},
        {"F5", [] { lyra::injectKeyPress(VK_F5); }, MAKEWORD(VK_F5, 0)},
        {"gray Down", [] { lyra::injectKeyPress(VK_DOWN); }, MAKEWORD(VK_DOWN, HOTKEYF_EXT)},
        {"keypad 2",
         [] {
             // Sends the key by scan code, press and then release. Gray Down and keypad 2 share
             // code 0x50, and this form must give VK_NUMPAD2 without HOTKEYF_EXT, where the case
             // above gives VK_DOWN with it.
             lyra::injectKeyScan(0, 0x50, false, true);
             lyra::injectKeyScan(0, 0x50, false, false);
         },
         MAKEWORD(VK_NUMPAD2, 0)},
        {"Ctrl+gray Delete", [] { lyra::injectKeyPress(VK_DELETE, {VK_CONTROL}); },
         MAKEWORD(VK_DELETE, HOTKEYF_EXT | HOTKEYF_CONTROL)},
    };
    for (const Case& c : cases) {
        // Emptying the control first keeps the previous case's value from passing for this one.
        // The log is cleared after that, so only the typing is counted.
        SendMessage(hk_, HKM_SETHOTKEY, 0, 0);
        received().clear();
        c.type();
        drain();
        EXPECT_EQ(value(), c.expected) << c.name;
        // At least one and not exactly one, since a combination may pass through values that hold
        // modifiers only before its key arrives.
        EXPECT_GT(changes(), 0) << c.name;
    }
    // Backspace alone clears the key; no menu started on the way, the focus stayed.
    lyra::injectKeyPress(VK_BACK);
    drain();
    EXPECT_EQ(value(), 0);
    EXPECT_EQ(GetFocus(), hk_);
}

// The key byte stays 0 while the flag byte follows each press and release: 0x0200 for Ctrl, 0x0300
// with Shift added, 0x0200 again, then 0. Once a key has completed the combination, the release of
// Ctrl no longer clears it.
TEST_F(HotKeyTest, ModifiersAloneShowWhileHeld) {
    lyra::injectKey(VK_CONTROL, true);
    drain();
    EXPECT_EQ(value(), MAKEWORD(0, HOTKEYF_CONTROL));
    lyra::injectKey(VK_SHIFT, true);
    drain();
    EXPECT_EQ(value(), MAKEWORD(0, HOTKEYF_CONTROL | HOTKEYF_SHIFT));
    lyra::injectKey(VK_SHIFT, false);
    drain();
    EXPECT_EQ(value(), MAKEWORD(0, HOTKEYF_CONTROL));
    lyra::injectKey(VK_CONTROL, false);
    drain();
    EXPECT_EQ(value(), 0);
    // A key typed with them stays when they are released.
    lyra::injectKeyPress('B', {VK_CONTROL});
    drain();
    EXPECT_EQ(value(), MAKEWORD('B', HOTKEYF_CONTROL));
}

TEST_F(HotKeyTest, RulesReplaceInvalidCombinations) {
    // wParam names the refused combinations, here no modifier and Shift alone; lParam holds the
    // modifiers to use instead. Shift+A therefore becomes Ctrl+Alt+A with the Shift dropped, while
    // Ctrl+A is allowed and stays. Home keeps HOTKEYF_EXT through the replacement because that
    // flag belongs to the key.
    SendMessage(hk_, HKM_SETRULES, HKCOMB_NONE | HKCOMB_S, MAKELPARAM(HOTKEYF_CONTROL | HOTKEYF_ALT, 0));
    struct Case {
        UINT key;
        std::initializer_list<UINT> held;
        WORD expected;
    };
    for (const Case& c : {Case{'A', {}, MAKEWORD('A', HOTKEYF_CONTROL | HOTKEYF_ALT)},
                          Case{'A', {VK_SHIFT}, MAKEWORD('A', HOTKEYF_CONTROL | HOTKEYF_ALT)},
                          Case{'A', {VK_CONTROL}, MAKEWORD('A', HOTKEYF_CONTROL)},
                          Case{VK_HOME, {}, MAKEWORD(VK_HOME, HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_EXT)}}) {
        lyra::injectKeyPress(c.key, c.held);
        drain();
        EXPECT_EQ(value(), c.expected) << c.key;
    }
    // Setting by message is not subject to the rules and tells nobody.
    received().clear();
    SendMessage(hk_, HKM_SETHOTKEY, MAKEWORD('Q', 0), 0);
    EXPECT_EQ(value(), MAKEWORD('Q', 0));
    EXPECT_EQ(changes(), 0);
}

// What the control paints is the text, one pixel in, in the control's font.
TEST_F(HotKeyTest, PaintsItsTextOnePixelIn) {
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    SendMessage(hk_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    // Runs a drawing function on a fresh 200 x 22 bitmap and returns its pixels row by row, so two
    // pictures compare with a plain ==. The bitmap is taken out of the DC before it is deleted.
    auto render = [&](auto draw) {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateBitmap(200, 22, 1, 32, nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap);
        draw(dc);
        std::vector<DWORD> pixels;
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 200; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        return pixels;
    };
    auto expected = [&](const char* text) {
        return render([&](HDC dc) {
            RECT all{0, 0, 200, 22};
            FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
            SelectObject(dc, font);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            TextOut(dc, 1, 1, text, -1);
        });
    };
    auto painted = [&] {
        return render([&](HDC dc) {
            // The client area is smaller than the canvas (the client edge).
            RECT all{0, 0, 200, 22};
            // Without this fill, the strip that the control does not cover would differ from
            // expected(), which fills the whole canvas.
            FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
            // The DC in wParam has the control draw into the bitmap, not on its window.
            SendMessage(hk_, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        });
    };
    SendMessage(hk_, HKM_SETHOTKEY, MAKEWORD(VK_DOWN, HOTKEYF_CONTROL | HOTKEYF_SHIFT | HOTKEYF_EXT), 0);
    EXPECT_EQ(painted(), expected("Ctrl + Shift + Down"));
    // Guards the flag: if HOTKEYF_EXT were lost on the way to the painting, the keypad name would
    // appear.
    EXPECT_NE(painted(), expected("Ctrl + Shift + Num 2"));
    SendMessage(hk_, HKM_SETHOTKEY, 0, 0);
    EXPECT_EQ(painted(), expected("None"));
    // The caret stands after the text.
    SendMessage(hk_, HKM_SETHOTKEY, MAKEWORD('A', HOTKEYF_ALT), 0);
    POINT caret{};
    GetCaretPos(&caret);
    HDC dc = GetDC(hk_);
    // The text must be measured in the control's font, as a new DC starts with the system font and
    // would give another width. The caret is then expected at that width plus the one pixel of
    // indent.
    SelectObject(dc, font);
    SIZE s{};
    GetTextExtentPoint32(dc, "Alt + A", 7, &s);
    ReleaseDC(hk_, dc);
    EXPECT_EQ(caret.x, 1 + s.cx);
    // The control was given the font but does not own it, so the window goes before the font is
    // deleted.
    DestroyWindow(hk_);
    DeleteObject(font);
}

} // namespace
