// The key names the shortcut-key texts use, asked of the system's own
// MapVirtualKey and GetKeyNameText with the US layout loaded.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/win32/KeyNameCases.h"

using namespace lyra::test;

namespace {

TEST(KeyNameOracle, KeysHaveTheUsLayoutsNames) {
    ASSERT_NE(LoadKeyboardLayoutA("00000409", KLF_ACTIVATE), nullptr);
    for (const KeyNameCase& c : kKeyNameCases) {
        const UINT scan = MapVirtualKeyA(c.vk, MAPVK_VK_TO_VSC);
        ASSERT_NE(scan, 0u) << c.name;
        char name[31];
        const LONG lParam = static_cast<LONG>((scan << 16) | (c.extended ? 1u << 24 : 0u));
        EXPECT_GT(GetKeyNameTextA(lParam, name, sizeof name), 0) << c.name;
        EXPECT_STREQ(name, c.name);
    }
    EXPECT_EQ(MapVirtualKeyA(VK_DIVIDE, MAPVK_VK_TO_VSC), 0x35u);
    EXPECT_EQ(MapVirtualKeyA(0x2A, MAPVK_VSC_TO_VK), static_cast<UINT>(VK_SHIFT));
    EXPECT_EQ(MapVirtualKeyA(0x36, MAPVK_VSC_TO_VK_EX), static_cast<UINT>(VK_RSHIFT));
    char shortName[3];
    EXPECT_EQ(GetKeyNameTextA(static_cast<LONG>(0x0E0000), shortName, sizeof shortName), 2); // truncated
}

} // namespace
