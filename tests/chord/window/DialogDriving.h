#pragma once
// Answering the chord view's modal dialogs as a user does: the script of
// the Shortcut Key dialog's tests runs one step each time the running loop
// dispatches its driver's message; these helpers type text into the focused
// control by the keys that give its characters and read what a dialog shows.

#include <gtest/gtest.h>

#include <string>

#include "framework/shortcut/DialogScript.h"
#include "platform/win32/input/KeyboardLayout.h"

namespace strumline::test {

using shortcut_test::DialogScript;

// One step per key: each character by the key of the US layout that types
// it, with Shift where it needs it.
inline void TypeText(DialogScript& script, const std::string& text) {
    for (const char c : text) {
        script.then([c](HWND) {
            for (const lyra::KeyEntry& key : lyra::usKeyboardLayout().keys) {
                if (key.normal == c) {
                    lyra::injectKeyPress(key.vk);
                    return;
                }
                if (key.shifted == c) {
                    lyra::injectKeyPress(key.vk, {VK_SHIFT});
                    return;
                }
            }
            ADD_FAILURE() << "no key types " << c;
        });
    }
}

inline std::string WindowText(HWND window) {
    char text[512] = "";
    GetWindowText(window, text, sizeof text);
    return text;
}

} // namespace strumline::test
