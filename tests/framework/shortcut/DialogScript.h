#pragma once
// Drives a modal dialog as a user does: each step of the script runs when a
// message posted to a hidden driver window is dispatched, by whichever loop
// is running then (the dialog's, or the key field's own), and posts the
// message for the next step behind the input it injected, so every step
// sees the effects of the one before. When the script runs out the active
// dialog is cancelled, so a test that goes wrong ends instead of hanging.

#include <deque>
#include <functional>
#include <string>

#include "platform/win32/Windows.h"
#include "platform/win32/input/Input.h"

namespace shortcut_test {

using Step = std::function<void(HWND dialog)>;

class DialogScript {
public:
    DialogScript() {
        static const bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = proc;
            wc.lpszClassName = "DialogScriptDriver";
            return RegisterClass(&wc) != 0;
        }();
        (void)registered;
        driver_ = CreateWindowEx(0, "DialogScriptDriver", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        current() = this;
    }
    ~DialogScript() {
        current() = nullptr;
        if (IsWindow(driver_))
            DestroyWindow(driver_);
    }
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    void then(Step step) { steps_.push_back(std::move(step)); }
    // Before the dialog opens: its loop dispatches the first step.
    void start() { PostMessage(driver_, WM_APP, 0, 0); }
    bool ranOut() const { return ranOut_; }

private:
    static DialogScript*& current() {
        static DialogScript* script = nullptr;
        return script;
    }
    static LRESULT proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_APP && current())
            current()->next();
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    void next() {
        HWND dialog = GetActiveWindow();
        if (steps_.empty()) {
            ranOut_ = true;
            if (dialog)
                PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        step(dialog);
        PostMessage(driver_, WM_APP, 0, 0);
    }

    HWND driver_ = nullptr;
    std::deque<Step> steps_;
    bool ranOut_ = false;
};

inline POINT centreOf(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}
inline void clickControl(HWND dialog, int id) { lyra::injectClick(centreOf(GetDlgItem(dialog, id))); }

} // namespace shortcut_test
