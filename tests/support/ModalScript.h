#pragma once
// Answers a modal window (a dialog, a message box, a file dialog) that a
// page opens, as a user does: each step runs when a message posted to a
// hidden driver window is dispatched, by whichever loop runs then, and only
// while a window other than the host's is active. Until a modal window is
// up the script waits: a hook on the thread's sent messages sees the
// window's WM_INITDIALOG and posts the step then, from inside the window's
// own loop. Each step posts the next behind the input it injected, so it
// sees the effects of the one before. When the steps run out, the active
// modal window is cancelled (IDCANCEL), so a test that goes wrong ends
// instead of hanging.
//
//   lyra::test::ModalScript script(host.hostWindow());
//   script.then([](HWND dialog) { lyra::injectClick(PageHost::centreOf(GetDlgItem(dialog, IDOK))); });
//   script.start();                      // before the input that opens the window
//   host.press('S', {VK_MENU}); host.press('S');
//   EXPECT_TRUE(script.finished());

#include <deque>
#include <functional>
#include <vector>

#include "platform/win32/Windows.h"

namespace lyra::test {

class ModalScript {
public:
    using Step = std::function<void(HWND modal)>;

    explicit ModalScript(HWND host) : host_(host) {
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = proc;
            wc.lpszClassName = "LyraModalScriptDriver";
            return RegisterClass(&wc) != 0;
        }();
        (void)registered;
        driver_ =
            CreateWindowEx(0, "LyraModalScriptDriver", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        current() = this;
        hook_ = SetWindowsHookEx(WH_CALLWNDPROC, &ModalScript::sent, nullptr, GetCurrentThreadId());
    }
    ~ModalScript() {
        if (hook_)
            UnhookWindowsHookEx(hook_);
        current() = nullptr;
        if (IsWindow(driver_))
            DestroyWindow(driver_);
    }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    void then(Step step) { steps_.push_back(std::move(step)); }
    // Before the input that opens the window.
    void start() { waiting_ = true; }
    // Every step ran.
    bool finished() const { return steps_.empty(); }
    // The modal windows the steps ran in, one per step.
    const std::vector<HWND>& seen() const { return seen_; }

private:
    static ModalScript*& current() {
        static ModalScript* script = nullptr;
        return script;
    }
    static LRESULT CALLBACK sent(int code, WPARAM wParam, LPARAM lParam) {
        ModalScript* script = current();
        if (code == HC_ACTION && script && lParam && script->waiting_ &&
            reinterpret_cast<const CWPSTRUCT*>(lParam)->message == WM_INITDIALOG) {
            script->waiting_ = false;
            PostMessage(script->driver_, WM_APP, 0, 0);
        }
        return CallNextHookEx(script ? script->hook_ : nullptr, code, wParam, lParam);
    }
    static LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP && current())
            current()->next();
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    void next() {
        HWND modal = GetActiveWindow();
        const bool modalUp = modal && modal != host_ && modal != driver_;
        if (steps_.empty()) {
            if (modalUp)
                PostMessage(modal, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        if (!modalUp) {
            // The window closed before the steps ran out: wait for the next.
            waiting_ = true;
            return;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        seen_.push_back(modal);
        step(modal);
        PostMessage(driver_, WM_APP, 0, 0);
    }

    HWND host_;
    HWND driver_ = nullptr;
    std::deque<Step> steps_;
    std::vector<HWND> seen_;
    HHOOK hook_ = nullptr;
    bool waiting_ = false;
};

} // namespace lyra::test
