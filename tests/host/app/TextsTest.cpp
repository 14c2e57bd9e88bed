// What the host reads and writes as text: the chord names it shows above the
// notes (from the chord-name events' bytes) and the keys a script names.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "host/app/ChordLabel.h"
#include "host/app/KeyStroke.h"
#include "platform/win32/WinInput.h"

namespace lyra::host::app {

namespace {

// A null label makes the case a refusal: the test then expects no result at all, which is
// different from an empty name.
struct LabelCase {
    std::vector<BYTE> data; // meta type byte first, as the host keeps it
    const char* label;      // null: not a chord name the view shows
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter. Streaming a null
// char pointer is undefined, so a refused case gets a placeholder.
void PrintTo(const LabelCase& c, std::ostream* out) { *out << (c.label ? c.label : "(refused)"); }

class ChordLabels : public testing::TestWithParam<LabelCase> {};

TEST_P(ChordLabels, ShowTheRootAsSpelledAndTheType) {
    const auto label = chordLabel(GetParam().data.data(), static_cast<DWORD>(GetParam().data.size()));
    if (GetParam().label)
        EXPECT_EQ(label, std::string(GetParam().label));
    else
        EXPECT_FALSE(label);
}

// The fifth byte packs the accidental in its high half and the letter in its low half: 0x31 gives
// C, 0x41 gives C# and 0x22 gives Db. The sixth is the chord type, where 34 is still accepted and
// 35 is the first refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChordLabels,
    testing::Values(LabelCase{{0x7F, 0x43, 0x7B, 0x01, 0x31, 0, 0x7F, 0x7F}, "C"},
                    LabelCase{{0x7F, 0x43, 0x7B, 0x01, 0x36, 8, 0x7F, 0x7F}, "Am"},
                    LabelCase{{0x7F, 0x43, 0x7B, 0x01, 0x41, 19, 0x7F, 0x7F}, "C#7"},
                    LabelCase{{0x7F, 0x43, 0x7B, 0x01, 0x22, 10, 0x7F, 0x7F}, "Dbm7"},
                    LabelCase{{0x7F, 0x43, 0x7B, 0x01, 0x17, 34, 0x7F, 0x7F}, "Bbbcc"},
                    LabelCase{{0x7F, 0x43, 0x7B, 0x01, 0x30, 0, 0x7F, 0x7F}, nullptr},  // letter 0
                    LabelCase{{0x7F, 0x43, 0x7B, 0x01, 0x71, 0, 0x7F, 0x7F}, nullptr},  // accidental 7
                    LabelCase{{0x7F, 0x43, 0x7B, 0x01, 0x31, 35, 0x7F, 0x7F}, nullptr}, // type 35
                    LabelCase{{0x7F, 0x43, 0x7B, 0x02, 0x31, 0, 0x7F, 0x7F}, nullptr},  // another identifier
                    LabelCase{{0x7F, 0x43, 0x7B, 0x01, 0x31}, nullptr},                 // cut short
                    LabelCase{{0x06, 'V', 'e', 'r', 's', 'e'}, nullptr}),               // a marker
    [](const auto& info) {
        // Must come before the loop below, which builds a string from the label. The index keeps
        // the names of the refused cases distinct, as GoogleTest requires.
        if (!info.param.label)
            return "Refused" + std::to_string(info.index);
        std::string name;
        // Test names may not contain '#', so "C#7" becomes "CSharp7".
        for (char c : std::string(info.param.label))
            name += c == '#' ? std::string("Sharp") : std::string(1, c);
        return name;
    });

struct KeyCase {
    const char* text;
    UINT vk; // 0: refused
    std::vector<UINT> modifiers;
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.text; }

class KeyStrokes : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyStrokes, NameAKeyWithItsModifiers) {
    const auto stroke = parseKeyStroke(GetParam().text);
    // A refused text has no stroke to look into, so the test ends before the dereferences below.
    if (!GetParam().vk) {
        EXPECT_FALSE(stroke) << GetParam().text;
        return;
    }
    ASSERT_TRUE(stroke) << GetParam().text;
    EXPECT_EQ(stroke->vk, GetParam().vk);
    // Vectors compare in order, so Ctrl has to come before Shift, as in "Ctrl+Shift+N".
    EXPECT_EQ(stroke->modifiers, GetParam().modifiers);
}

// '+' is both the separator and a key: "Ctrl++" is Ctrl with the plus key, and Shift is added
// because typing '+' needs it.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyStrokes,
    testing::Values(KeyCase{"8", '8', {}}, KeyCase{"z", 'Z', {}}, KeyCase{"Ctrl+Z", 'Z', {VK_CONTROL}},
                    KeyCase{"Alt+8", '8', {VK_MENU}}, KeyCase{"Shift+F2", VK_F2, {VK_SHIFT}},
                    KeyCase{"Ctrl+Shift+N", 'N', {VK_CONTROL, VK_SHIFT}}, KeyCase{"Down", VK_DOWN, {}},
                    KeyCase{"Num 2", VK_NUMPAD2, {}}, KeyCase{"Esc", VK_ESCAPE, {}}, KeyCase{"Enter", VK_RETURN, {}},
                    KeyCase{"+", VK_OEM_PLUS, {VK_SHIFT}}, KeyCase{"Ctrl++", VK_OEM_PLUS, {VK_CONTROL, VK_SHIFT}},
                    KeyCase{"F24", VK_F24, {}}, KeyCase{"F25", 0, {}}, KeyCase{"Hyper+Z", 0, {}},
                    KeyCase{"Nothing", 0, {}}),
    [](const auto& info) {
        std::string name;
        // "Ctrl++" becomes "CtrlPlusPlus" and "Num 2" becomes "Num_2". The cast matters because
        // isalnum is undefined for negative char values.
        for (char c : std::string(info.param.text))
            name += std::isalnum(static_cast<unsigned char>(c)) ? std::string(1, c)
                    : c == '+'                                  ? std::string("Plus")
                                                                : std::string("_");
        return name;
    });

TEST(KeyForCharacter, TypesWithShiftWhereTheLayoutNeedsIt) {
    EXPECT_EQ(keyForCharacter('a')->vk, UINT('A'));
    EXPECT_TRUE(keyForCharacter('a')->modifiers.empty());
    EXPECT_EQ(keyForCharacter('A')->modifiers, std::vector<UINT>{VK_SHIFT});
    EXPECT_EQ(keyForCharacter('5')->vk, UINT('5'));
    // Shares its key with '3', so the character has to be mapped back to the key that types it.
    EXPECT_EQ(keyForCharacter('#')->vk, UINT('3'));
    // A control character that no key types gives an empty result, so callers must check before
    // dereferencing.
    EXPECT_FALSE(keyForCharacter('\x01'));
}

} // namespace

} // namespace lyra::host::app
