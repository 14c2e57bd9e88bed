// The clipboard: who may open it, and that it owns and frees its blocks.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "platform/win32/Windows.h"

namespace {

// Fills the clipboard with small text blocks and follows their ownership by the number of live
// global blocks. A block that SetClipboardData accepts belongs to the clipboard from then on,
// while a refused one is still the test's to free. The clipboard is shared by the whole process,
// so each test closes it again before it ends.
HGLOBAL textBlock(const char* text) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::strlen(text) + 1);
    std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
    GlobalUnlock(block);
    return block;
}

TEST(Clipboard, OwnsTheBlocksItIsGivenAndFreesThemWhenEmptied) {
    const std::size_t before = lyra::liveGlobalBlocks();
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL first = textBlock("first");
    EXPECT_EQ(SetClipboardData(CF_TEXT, first), first);
    // A second block of the same format replaces (and frees) the first.
    HGLOBAL second = textBlock("second");
    EXPECT_EQ(SetClipboardData(CF_TEXT, second), second);
    // Two blocks were made and the first was freed when it was replaced, so one more than at the
    // start is left.
    EXPECT_EQ(lyra::liveGlobalBlocks(), before + 1);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(GetClipboardData(CF_TEXT))), "second");
    GlobalUnlock(second);
    EXPECT_EQ(CountClipboardFormats(), 1);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    ASSERT_TRUE(CloseClipboard());

    // Closed, nothing can be read or put.
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    HGLOBAL refused = textBlock("refused");
    EXPECT_EQ(SetClipboardData(CF_TEXT, refused), nullptr);
    EXPECT_FALSE(EmptyClipboard());
    GlobalFree(refused);

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(lyra::liveGlobalBlocks(), before);
    EXPECT_EQ(CountClipboardFormats(), 0);
}

TEST(Clipboard, IsRefusedToAnotherThreadWhileOpenAndRefusesStaleBlocks) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    // It starts as true so that the check fails unless the thread really ran and was refused.
    bool openedThere = true;
    std::thread other([&] { openedThere = OpenClipboard(nullptr) != FALSE; });
    // The join comes before the flag is read, so the two threads never touch it at once.
    other.join();
    EXPECT_FALSE(openedThere);

    HGLOBAL freed = textBlock("gone");
    GlobalFree(freed);
    EXPECT_EQ(SetClipboardData(CF_TEXT, freed), nullptr);
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    ASSERT_TRUE(CloseClipboard());

    // The clipboard belongs to the thread that opened it, so this thread also closes it itself.
    std::thread later([&] {
        openedThere = OpenClipboard(nullptr) != FALSE;
        CloseClipboard();
    });
    later.join();
    EXPECT_TRUE(openedThere);
}

} // namespace
