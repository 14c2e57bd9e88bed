// The texts of key combinations.

#include <gtest/gtest.h>

#include <vector>

#include "framework/accel/CAccelCommand.h"
#include "framework/accel/KeyNames.h"
#include "platform/win32/WinInput.h"
#include "platform/win32/input/KeyboardLayout.h"

namespace {

// Starting with "[" makes each expectation also prove that FormatKeyName appends to the text it is
// given; a key without a name leaves the bracket alone.
CString keyName(BYTE flags, WORD key) {
    CString text("[");
    FormatKeyName(flags, key, text);
    return text;
}

// The US layout without a Caps Lock key: its scan code maps to 0.
class LayoutWithoutCapsLock {
public:
    // The layout is handed over by the address of a member, so this object must stay where it is
    // until its destructor passes null.
    LayoutWithoutCapsLock() {
        for (const lyra::KeyEntry& k : lyra::usKeyboardLayout().keys)
            if (k.vk != VK_CAPITAL)
                keys_.push_back(k);
        layout_.keys = keys_;
        lyra::setKeyboardLayout(&layout_);
    }
    ~LayoutWithoutCapsLock() { lyra::setKeyboardLayout(nullptr); }

private:
    std::vector<lyra::KeyEntry> keys_;
    lyra::KeyboardLayout layout_{};
};

} // namespace

TEST(FormatKeyName, AppendsModifiersInFixedOrderThenTheKeysName) {
    constexpr BYTE kKey = FVIRTKEY | FNOINVERT;
    struct Case {
        BYTE flags;
        WORD key;
        const char* text;
    };
    const Case cases[] = {
        {kKey | FCONTROL | FSHIFT | FALT | FEXTKEY, VK_HOME, "[Ctrl+Shift+Alt+Home"},
        {kKey | FALT | FCONTROL, 'R', "[Ctrl+Alt+R"},
        {kKey, VK_HOME, "[Num 7"}, // without the gray bit: the keypad key
        {kKey | FEXTKEY, VK_DOWN, "[Down"},
        {kKey, VK_DOWN, "[Num 2"},
        {kKey | FSHIFT, VK_F9, "[Shift+F9"},
        {kKey, VK_TAB, "[Tab"},
        {kKey, VK_DIVIDE, "[Num /"},
        {kKey | FCONTROL, VK_DIVIDE, "[Ctrl+Num /"},
        {kKey, VK_CAPITAL, "[Caps Lock"},
        {kKey, 0xFF, "["}, // a key the layout does not have
    };
    for (const Case& c : cases)
        EXPECT_EQ(keyName(c.flags, c.key), c.text) << c.key;
}

TEST(FormatKeyName, CapsLockWithoutAScanCodeStillHasItsName) {
    LayoutWithoutCapsLock layout;
    // Checks the premise first: if Caps Lock still had a scan code, the names below could come
    // from the layout and the test would prove nothing.
    ASSERT_EQ(MapVirtualKey(VK_CAPITAL, MAPVK_VK_TO_VSC), 0u);
    EXPECT_EQ(keyName(FVIRTKEY, VK_CAPITAL), "[Caps Lock");
    EXPECT_EQ(keyName(FVIRTKEY | FSHIFT, VK_CAPITAL), "[Shift+Caps Lock");
}

TEST(IsExtendedKey, HoldsForTheGrayNavigationKeysAndNumLockOnly) {
    for (WORD key = 0; key < 256; ++key) {
        // VK_PRIOR to VK_DOWN is the unbroken run 0x21 to 0x28: Page Up, Page Down, End, Home and
        // the four arrows. Trying all 256 codes catches a key wrongly included as well as one left
        // out, such as VK_DIVIDE.
        const bool gray =
            (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE || key == VK_NUMLOCK;
        EXPECT_EQ(IsExtendedKey(key), gray) << key;
    }
}
