#pragma once
// Message order as tests state it: a named table of the messages expected, in
// order, compared with what the recording windows got. A failure names the
// first step that differs, by message name and window text, instead of
// printing two lists of numbers.

#include <gtest/gtest.h>

#include <cstdio>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "WindowFixture.h"

namespace lyra::test {

// One step of a sequence across windows.
using Step = std::pair<HWND, UINT>;

inline std::string messageName(UINT message) {
#define LYRA_MESSAGE_NAME(m)                                                                                           \
    { m, #m }
    static const std::pair<UINT, const char*> kNames[] = {
        LYRA_MESSAGE_NAME(WM_CREATE),
        LYRA_MESSAGE_NAME(WM_DESTROY),
        LYRA_MESSAGE_NAME(WM_MOVE),
        LYRA_MESSAGE_NAME(WM_SIZE),
        LYRA_MESSAGE_NAME(WM_ACTIVATE),
        LYRA_MESSAGE_NAME(WM_SETFOCUS),
        LYRA_MESSAGE_NAME(WM_KILLFOCUS),
        LYRA_MESSAGE_NAME(WM_ENABLE),
        LYRA_MESSAGE_NAME(WM_PAINT),
        LYRA_MESSAGE_NAME(WM_ERASEBKGND),
        LYRA_MESSAGE_NAME(WM_SETCURSOR),
        LYRA_MESSAGE_NAME(WM_MOUSEACTIVATE),
        LYRA_MESSAGE_NAME(WM_GETMINMAXINFO),
        LYRA_MESSAGE_NAME(WM_WINDOWPOSCHANGING),
        LYRA_MESSAGE_NAME(WM_WINDOWPOSCHANGED),
        LYRA_MESSAGE_NAME(WM_NCCREATE),
        LYRA_MESSAGE_NAME(WM_NCDESTROY),
        LYRA_MESSAGE_NAME(WM_NCCALCSIZE),
        LYRA_MESSAGE_NAME(WM_NCACTIVATE),
        LYRA_MESSAGE_NAME(WM_MOUSEMOVE),
        LYRA_MESSAGE_NAME(WM_LBUTTONDOWN),
        LYRA_MESSAGE_NAME(WM_LBUTTONUP),
        LYRA_MESSAGE_NAME(WM_LBUTTONDBLCLK),
        LYRA_MESSAGE_NAME(WM_CAPTURECHANGED),
    };
#undef LYRA_MESSAGE_NAME
    for (const auto& [value, name] : kNames)
        if (value == message)
            return name;
    char text[24];
    if (message >= WM_USER)
        std::snprintf(text, sizeof text, "WM_USER+%u", message - WM_USER);
    else
        std::snprintf(text, sizeof text, "0x%04X", message);
    return text;
}

// Names a test gives its windows for failure output, needed where the
// windows are gone by the time the sequence is compared.
inline std::vector<std::pair<HWND, std::string>>& windowNames() {
    static std::vector<std::pair<HWND, std::string>> names;
    return names;
}
inline void nameWindows(std::initializer_list<std::pair<HWND, std::string>> names) {
    windowNames().assign(names.begin(), names.end());
}

// A window by the name the test gave it, its text, its child id or its handle.
inline std::string windowName(HWND hwnd) {
    for (const auto& [named, name] : windowNames())
        if (named == hwnd)
            return name;
    char text[64] = "";
    if (IsWindow(hwnd) && GetWindowText(hwnd, text, sizeof text) > 0)
        return std::string("\"") + text + "\"";
    if (IsWindow(hwnd) && (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_CHILD))
        return "child " + std::to_string(GetDlgCtrlID(hwnd));
    std::snprintf(text, sizeof text, "%p", static_cast<void*>(hwnd));
    return text;
}

inline std::string stepName(const Step& step) { return messageName(step.second) + " to " + windowName(step.first); }
inline std::string stepName(UINT message) { return messageName(message); }

// The messages one window (null: any) got among those of the table, in order.
inline std::vector<UINT> messagesAmong(HWND hwnd, std::span<const UINT> table) {
    std::vector<UINT> out;
    for (const Received& r : received())
        if (!hwnd || r.hwnd == hwnd)
            for (UINT m : table)
                if (m == r.message) {
                    out.push_back(m);
                    break;
                }
    return out;
}

// Every window's messages among those the steps name, in order.
inline std::vector<Step> stepsAmong(std::span<const Step> table) {
    std::vector<Step> out;
    for (const Received& r : received())
        for (const Step& s : table)
            if (s.second == r.message) {
                out.emplace_back(r.hwnd, r.message);
                break;
            }
    return out;
}

// Passes when ACTUAL is EXPECTED step for step; otherwise says where they part.
template <class T>
testing::AssertionResult sameSequence(const std::vector<T>& actual, std::type_identity_t<std::span<const T>> expected) {
    for (std::size_t i = 0; i < actual.size() || i < expected.size(); ++i) {
        if (i < actual.size() && i < expected.size() && actual[i] == expected[i])
            continue;
        auto failure = testing::AssertionFailure() << "step " << i + 1 << " of " << expected.size() << ": expected ";
        if (i < expected.size())
            failure << stepName(expected[i]);
        else
            failure << "nothing more";
        failure << ", got ";
        if (i < actual.size())
            failure << stepName(actual[i]);
        else
            failure << "nothing more";
        return failure;
    }
    return testing::AssertionSuccess();
}

// The table's messages for one window (null: any) came exactly as the table has them.
inline testing::AssertionResult gotInOrder(HWND hwnd, std::span<const UINT> table) {
    return sameSequence(messagesAmong(hwnd, table), table);
}
inline testing::AssertionResult gotInOrder(std::span<const Step> table) {
    return sameSequence(stepsAmong(table), table);
}

} // namespace lyra::test
