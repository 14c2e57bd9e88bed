/*
 * Checks the helpers beneath the COM layer: GUIDs to and from text, UTF-8 to and from UTF-16, and
 * the task memory allocator. The allocator keeps process-wide statistics, so the tests compare
 * against a snapshot taken at their start instead of fixed totals. Blocks are freed before a test
 * ends to bring the figures back.
 */
#include <gtest/gtest.h>

#include "platform/com/Guid.h"
#include "platform/com/TaskMemory.h"

namespace {

constexpr GUID kSong = lyra::guid("{0958ECA8-6709-4267-9696-33D56FEC4F6A}");

TEST(Guid, CompileTimeTextGivesTheFieldsInOrder) {
    EXPECT_EQ(kSong.Data1, 0x0958ECA8u);
    EXPECT_EQ(kSong.Data2, 0x6709);
    EXPECT_EQ(kSong.Data3, 0x4267);
    // The last two groups of the text, 9696 and 33D56FEC4F6A, are stored byte by byte in reading
    // order, unlike the first three, which are whole integers.
    const BYTE tail[8] = {0x96, 0x96, 0x33, 0xD5, 0x6F, 0xEC, 0x4F, 0x6A};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(kSong.Data4[i], tail[i]) << i;
}

TEST(Guid, StringFromClsidIsBracedUpperCaseInTaskMemory) {
    const auto before = lyra::taskMemoryStats();
    LPOLESTR text = nullptr;
    // The input is in lower case, so the upper-case result shows that the text is built from the
    // fields.
    ASSERT_EQ(StringFromCLSID(lyra::guid("{6bbfa6df-8637-479c-8c39-07d2caaaddea}"), &text), S_OK);
    EXPECT_EQ(lyra::oleToUtf8(text), "{6BBFA6DF-8637-479C-8C39-07D2CAAADDEA}");
    // The string is a block of its own that the caller must free with CoTaskMemFree.
    EXPECT_EQ(lyra::taskMemoryStats().liveBlocks, before.liveBlocks + 1);
    CoTaskMemFree(text);
    EXPECT_EQ(lyra::taskMemoryStats().liveBlocks, before.liveBlocks);
}

TEST(Guid, ClsidFromStringRoundTripsAndRefusesBadText) {
    // Mixed case on purpose: hex digits are accepted in either case.
    const std::u16string good = u"{473e852e-60FE-481E-88EC-7855D193E056}";
    CLSID c{};
    ASSERT_EQ(CLSIDFromString(good.c_str(), &c), S_OK);
    EXPECT_EQ(c, lyra::guid("{473E852E-60FE-481E-88EC-7855D193E056}"));

    // Among the refused texts are one without braces, one a digit short, one with an underscore
    // for a hyphen and one with the non-hex digit G.
    for (const char16_t* bad : {u"", u"473E852E-60FE-481E-88EC-7855D193E056", u"{473E852E-60FE-481E-88EC-7855D193E05}",
                                u"{473E852E_60FE-481E-88EC-7855D193E056}", u"{473E852G-60FE-481E-88EC-7855D193E056}"}) {
        EXPECT_EQ(CLSIDFromString(bad, &c), E_INVALIDARG) << lyra::oleToUtf8(bad);
    }
}

TEST(OleString, Utf8AndUtf16ConvertBothWaysIncludingJapaneseAndSurrogates) {
    const std::string text = "イベント挿入 \xF0\x9F\x8E\xB8";
    const std::u16string wide = lyra::utf8ToUtf16(text);
    // Six Japanese characters take one unit each, the space one, and the last character, outside
    // the basic plane, a surrogate pair: 9 units.
    EXPECT_EQ(wide.size(), 6u + 1u + 2u);
    EXPECT_EQ(lyra::utf16ToUtf8(wide), text);
}

TEST(OleString, MalformedUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(lyra::utf8ToUtf16("a\xC3"), u"a\uFFFD");
    // A three-byte sequence cut off after two bytes gives one replacement character for each byte,
    // not one for the whole.
    EXPECT_EQ(lyra::utf8ToUtf16("\xE3\x82"), u"\uFFFD\uFFFD");
    // C0 can never begin a valid sequence and AF is then a stray continuation byte, so each is
    // replaced separately.
    EXPECT_EQ(lyra::utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");
}

TEST(TaskMemory, CountsLiveBlocksAndBytesAndReallocKeepsContent) {
    const auto before = lyra::taskMemoryStats();
    auto* p = static_cast<char*>(CoTaskMemAlloc(10));
    ASSERT_NE(p, nullptr);
    std::memcpy(p, "abcdefghij", 10);
    EXPECT_EQ(lyra::taskMemoryStats().liveBytes, before.liveBytes + 10);
    p = static_cast<char*>(CoTaskMemRealloc(p, 100));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p, 10), "abcdefghij");
    // The new size replaces the old one, so the total is up by 100 rather than 110, and it still
    // counts as one block.
    EXPECT_EQ(lyra::taskMemoryStats().liveBytes, before.liveBytes + 100);
    EXPECT_EQ(lyra::taskMemoryStats().liveBlocks, before.liveBlocks + 1);
    CoTaskMemFree(p);
    // Freeing null is allowed and must leave the counts alone.
    CoTaskMemFree(nullptr);
    EXPECT_EQ(lyra::taskMemoryStats().liveBlocks, before.liveBlocks);
    EXPECT_EQ(lyra::taskMemoryStats().liveBytes, before.liveBytes);
}

TEST(TaskMemory, InjectedFailureHitsExactlyTheNthAllocation) {
    // The count starts with the next allocation: a succeeds, b fails, and c succeeds again because
    // the injection is used up after one hit.
    lyra::failTaskMemoryAllocation(2);
    void* a = CoTaskMemAlloc(1);
    void* b = CoTaskMemAlloc(1);
    void* c = CoTaskMemAlloc(1);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_NE(c, nullptr);
    CoTaskMemFree(a);
    CoTaskMemFree(c);
}

} // namespace
