// How keys reach the page: the host hands each key message to the page's
// TranslateAccelerator (PageHost's pump does), which offers it to the menu
// bar, the windows from the focus up, the accelerator table and last to
// the host's site.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/PageHost.h"

namespace {

using lyra::test::PageHost;
using lyra::test::Palette;

class PageKeys : public testing::TestWithParam<Palette> {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.loaded());
        // One step of the host's history to undo.
        host.song().beginEdit(u"Add Track");
        host.song().addTrack({});
        host.song().endEdit(true);
        ASSERT_EQ(host.open(), S_OK);
        host.site().translated.clear();
    }

    // Whether the site was handed a key-down (or system key-down) of vk.
    bool siteSawKeyDown(UINT vk) const {
        const auto& seen = host.site().translated;
        return std::any_of(seen.begin(), seen.end(), [vk](const MSG& m) {
            return (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) && m.wParam == vk;
        });
    }
    bool dropDownOpen() const { return !host.popups().empty(); }

    PageHost host{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(BothPalettes, PageKeys, testing::Values(Palette::Chord, Palette::Bend),
                         [](const auto& info) { return info.param == Palette::Chord ? "Chord" : "Bend"; });

TEST_P(PageKeys, OnlyKeyMessagesGoDownTheChainAndTheSiteHasTheLastWord) {
    struct Case {
        UINT message;
        bool keyMessage;
    };
    const Case cases[] = {
        {WM_MOUSEMOVE, false}, {WM_KEYFIRST - 1, false}, {WM_KEYLAST + 1, false}, {WM_LBUTTONDOWN, false},
        {WM_KEYUP, true},      {WM_CHAR, true},          {WM_SYSCHAR, true},      {WM_KEYLAST, true},
    };
    for (HRESULT siteAnswer : {S_FALSE, S_OK}) {
        host.site().translateResult = siteAnswer;
        for (const Case& c : cases) {
            host.site().translated.clear();
            // A character nobody binds, sent to the view as a host would pass it.
            MSG msg{host.view(), c.message, 'q', 0, 0, {0, 0}};
            const HRESULT hr = host.page()->TranslateAccelerator(&msg);
            if (c.keyMessage) {
                EXPECT_EQ(hr, siteAnswer) << std::hex << c.message;
                ASSERT_EQ(host.site().translated.size(), 1u) << std::hex << c.message;
                EXPECT_EQ(host.site().translated[0].message, c.message);
            } else {
                EXPECT_EQ(hr, S_FALSE) << std::hex << c.message;
                EXPECT_TRUE(host.site().translated.empty()) << std::hex << c.message;
            }
        }
    }

    // Without a site the chain ends with S_FALSE.
    ASSERT_EQ(host.page()->SetPageSite(nullptr), S_OK);
    MSG msg{host.view(), WM_CHAR, 'q', 0, 0, {0, 0}};
    EXPECT_EQ(host.page()->TranslateAccelerator(&msg), S_FALSE);
    EXPECT_EQ(host.page()->TranslateAccelerator(nullptr), E_POINTER);
    ASSERT_EQ(host.page()->SetPageSite(&host.site()), S_OK);
}

TEST_P(PageKeys, CtrlZAndCtrlYUndoAndRedoTheHostsStepsByTheDefaultKeys) {
    host.press('Z', {VK_CONTROL});
    EXPECT_EQ(host.song().undoDepth(), 0u);
    EXPECT_EQ(host.song().redoDepth(), 1u);
    EXPECT_FALSE(siteSawKeyDown('Z')) << "the page's table took the key";
    host.press('Y', {VK_CONTROL});
    EXPECT_EQ(host.song().undoDepth(), 1u);
    EXPECT_EQ(host.song().redoDepth(), 0u);
    EXPECT_FALSE(siteSawKeyDown('Y'));
}

TEST_P(PageKeys, TheTableWaitsWhileAWindowHoldsTheMouseCapture) {
    SetCapture(host.hostWindow());
    host.press('Z', {VK_CONTROL});
    EXPECT_EQ(host.song().undoDepth(), 1u);
    EXPECT_TRUE(siteSawKeyDown('Z')) << "unused, the key goes back to the host";
    ReleaseCapture();
    host.press('Z', {VK_CONTROL});
    EXPECT_EQ(host.song().undoDepth(), 0u);
}

TEST_P(PageKeys, AKeyWhileADropDownIsOpenGoesToTheMenuBarFirst) {
    // U is no shortcut key: with no menu open it goes back to the host.
    host.press('U');
    EXPECT_TRUE(siteSawKeyDown('U'));
    EXPECT_EQ(host.song().undoDepth(), 1u);

    host.site().translated.clear();
    host.press('E', {VK_MENU});
    ASSERT_TRUE(dropDownOpen());
    // In the open Edit menu, U is Undo's mnemonic.
    host.press('U');
    EXPECT_FALSE(siteSawKeyDown('U'));
    EXPECT_FALSE(dropDownOpen());
    EXPECT_EQ(host.song().undoDepth(), 0u);
    EXPECT_EQ(host.song().redoDepth(), 1u);
}

TEST_P(PageKeys, AltThenALetterOpensItsMenuAndAltTabLeavesMenuMode) {
    host.press(VK_MENU);
    host.press('E');
    EXPECT_TRUE(dropDownOpen());
    EXPECT_FALSE(siteSawKeyDown('E'));
    host.press(VK_ESCAPE);
    EXPECT_FALSE(dropDownOpen());

    host.press(VK_MENU);
    host.press(VK_ESCAPE);
    host.press(VK_MENU);
    host.press(VK_TAB, {VK_MENU});
    host.site().translated.clear();
    host.press('E');
    EXPECT_FALSE(dropDownOpen()) << "Alt+Tab ended menu mode";
    EXPECT_TRUE(siteSawKeyDown('E'));
}

} // namespace
