/*
 * Gives each test a visible recording parent and puts controls on it. Input is given by client
 * point or key, injected, and then dispatched with drain, so its effects can be checked as soon as
 * the call returns. The parent's WM_COMMAND messages land in the shared log, from which
 * notifications and count read. Making a control empties that log, so controls are made before the
 * input to be checked.
 */
#pragma once
// What the control tests share: a recording dialog-like parent, controls
// made on it, clicks and keys by client point, and the notifications the
// parent got.

#include <string>
#include <vector>

#include "platform/win32/WindowFixture.h"
#include "platform/win32/input/Input.h"

namespace lyra::test {

class ControlTest : public WindowTest {
protected:
    void SetUp() override {
        // The base comes first because it registers the class the parent is made from.
        WindowTest::SetUp();
        parent_ = topLevel("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{50, 50, 650, 550});
        drainAndForget();
    }

    HWND parent() const { return parent_; }

    HWND control(const char* cls, int id, RECT r, DWORD style, const char* text = "", DWORD exStyle = 0) {
        HWND h = CreateWindowEx(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, parent_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                                nullptr);
        drainAndForget();
        return h;
    }

public:
    static POINT screenPoint(HWND hwnd, int x, int y) {
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        return p;
    }
    void click(HWND hwnd, int x, int y) {
        injectClick(screenPoint(hwnd, x, y));
        drain();
    }
    void press(UINT vk, std::initializer_list<UINT> modifiers = {}) {
        injectKeyPress(vk, modifiers);
        drain();
    }
    // A letter's virtual-key code is its upper-case character, so 'a' becomes 65, and digits are
    // their own codes. No Shift is pressed, so 'a' and 'A' press the same key.
    void type(const std::string& keys) {
        for (char c : keys)
            press(static_cast<UINT>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    }

protected:
    // The notification codes the parent got from one control, in order.
    std::vector<WORD> notifications(HWND from) const {
        // A control's WM_COMMAND carries its handle in lParam and the code in the high word of
        // wParam.
        std::vector<WORD> out;
        for (const Received& r : received())
            if (r.hwnd == parent_ && r.message == WM_COMMAND && reinterpret_cast<HWND>(r.lParam) == from)
                out.push_back(HIWORD(r.wParam));
        return out;
    }
    int count(HWND from, WORD code) const {
        int n = 0;
        for (WORD c : notifications(from))
            n += c == code;
        return n;
    }

    static std::string textOf(HWND hwnd) {
        // Text beyond 1023 characters is cut to leave room for the null.
        char buffer[1024] = {};
        GetWindowText(hwnd, buffer, sizeof buffer);
        return buffer;
    }

private:
    HWND parent_ = nullptr;
};

} // namespace lyra::test
