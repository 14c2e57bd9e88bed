/*
 * Checks the text form of the registry in both directions: formatRegistryText turns a RegistryTree
 * into text, and parseRegistryText turns text into a tree or fails with a message that names the
 * line. Trees with awkward names and data must survive the round trip unchanged. Hand-written text
 * with loose spacing, any of three line ends or a byte-order mark must read as well. Tables of bad
 * input fix the exact messages and the limits on nesting and expanded size.
 */
#include <gtest/gtest.h>

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryText.h"

namespace {

using lyra::Hive;
using lyra::parseRegistryText;
using lyra::RegistryTree;

// Adds no terminator. A literal passed directly ends at its first zero byte, so data with zeros
// inside needs a string built with a length.
std::vector<BYTE> bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(RegistryText, AnyNameAndValueSurvivesWritingAndReading) {
    RegistryTree tree;
    // addChild returns the new child, so a chain of calls builds one path downwards. This name
    // holds characters that mean something in the text form: quotes, brackets, a percent sign and
    // a semicolon.
    auto& odd = tree.hive(Hive::CurrentUser).addChild("Software").addChild("a \"quoted\" [key] 100% ;x");
    odd.addChild("改行\nと\tタブ\x01\x7F");
    odd.setValue("", REG_SZ, bytes("default"));
    odd.setValue("back\\slash \"name\"", REG_SZ, bytes("line1\r\nline2 \\ \"q\" \x1b end "));
    // A value really named @ must stay apart from the default value, whose name is empty and which
    // the text form writes as a bare @.
    odd.setValue("@", REG_EXPAND_SZ, bytes("%HOME%\\x"));
    // The zero in the middle must not cut the string short.
    odd.setValue("embedded", REG_SZ, std::vector<BYTE>{'a', 0, 'b'});
    odd.setValue("Type", REG_DWORD, {0x52, 0, 0, 0});
    // A REG_DWORD with only two bytes has to come back with two, not widened to four.
    odd.setValue("Short", REG_DWORD, {1, 2});
    odd.setValue("Blob", REG_BINARY, {0, 0xFF, 0x10});
    odd.setValue("Empty", REG_BINARY, {});
    odd.setValue("Multi", 7, bytes(std::string("a\0b\0", 4)));
    tree.hive(Hive::ClassesRoot).setValue("root", REG_SZ, bytes("x"));
    // Keys without values must be written too, or this branch would vanish.
    tree.hive(Hive::LocalMachine).addChild("Empty").addChild("Keys");

    const std::string text = lyra::formatRegistryText(tree);
    std::string error;
    const auto back = parseRegistryText(text, &error);
    ASSERT_TRUE(back) << error << "\n" << text;
    EXPECT_TRUE(*back == tree) << text;
    // Formatting the parsed tree gives the same text again, so repeated loading and saving does
    // not change a file.
    EXPECT_EQ(lyra::formatRegistryText(*back), text);
}

TEST(RegistryText, ReadsAHandWrittenFile) {
    // Mixes CRLF and LF, indented lines, spaces around the equals sign, long and short hive names
    // in either case, and %5D standing for a closing bracket inside a key name.
    const std::string text = "; written by hand\r\n"
                             "\r\n"
                             "  [hkey_local_machine\\Software\\Meridian\\LYRA\\Plugins\\{6BBF}]  \r\n"
                             "\"Type\" = dword:52\r\n"
                             "  @=\"Strumline\"\n"
                             "[HKCU\\Odd%5Dname]\n"
                             "\"Bytes\"=hex: 01 , ab\n"
                             "\"Typed\"=hex(7):\n";
    std::string error;
    const auto tree = parseRegistryText(text, &error);
    ASSERT_TRUE(tree) << error;
    const auto* plugin = tree->find(Hive::LocalMachine, {"SOFTWARE", "meridian", "lyra", "plugins", "{6bbf}"});
    ASSERT_NE(plugin, nullptr);
    ASSERT_NE(plugin->value("type"), nullptr);
    // The digits are hexadecimal, may be fewer than eight, and are stored low byte first, so 52
    // becomes 52 00 00 00.
    EXPECT_EQ(plugin->value("type")->data, (std::vector<BYTE>{0x52, 0, 0, 0}));
    EXPECT_EQ(plugin->value("")->data, bytes("Strumline"));
    const auto* odd = tree->find(Hive::CurrentUser, {"Odd]name"});
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->value("Bytes")->data, (std::vector<BYTE>{1, 0xAB}));
    EXPECT_EQ(odd->value("Typed")->type, 7u);
}

// Files written or edited elsewhere: any line end, and a byte-order mark.
TEST(RegistryText, ReadsEveryLineEndAndAByteOrderMark) {
    // The last line holds a backslash and an r, not a real carriage return, so it stays one line
    // even where CR is the line end and reads back as a, CR, b.
    const std::string lines[] = {"; LYRA registry", "", "[HKCU\\Software\\Meridian]", "\"Type\"=dword:00000052",
                                 "@=\"a\\rb\""};
    const struct {
        const char* name;
        std::string start, end;
    } forms[] = {
        {"LF", "", "\n"},
        {"CRLF", "", "\r\n"},
        {"CR", "", "\r"},
        {"byte-order mark, LF", "\xEF\xBB\xBF", "\n"},
        {"byte-order mark, CR", "\xEF\xBB\xBF", "\r"},
    };
    for (const auto& form : forms) {
        std::string text = form.start;
        for (const std::string& line : lines)
            text += line + form.end;
        std::string error;
        const auto tree = parseRegistryText(text, &error);
        ASSERT_TRUE(tree) << form.name << ": " << error;
        const auto* key = tree->find(Hive::CurrentUser, {"Software", "Meridian"});
        ASSERT_NE(key, nullptr) << form.name;
        ASSERT_NE(key->value("Type"), nullptr) << form.name;
        EXPECT_EQ(key->value("Type")->data, (std::vector<BYTE>{0x52, 0, 0, 0})) << form.name;
        ASSERT_NE(key->value(""), nullptr) << form.name;
        EXPECT_EQ(key->value("")->data, bytes("a\rb")) << form.name;

        // Lines are counted the same way in every form.
        EXPECT_FALSE(parseRegistryText(text + "\"x\"=dword:zz" + form.end, &error)) << form.name;
        // Five lines come before the bad one, so it is the sixth. Counting a CRLF pair as two line
        // ends would give 11.
        EXPECT_EQ(error, "line 6: bad dword") << form.name;
    }
}

// Builds a single line for one deep key: 2 levels with length 1 give [HKCU\a\b]. Letters repeat
// after 26 levels.
std::string nestedKeyLine(int levels, std::size_t nameLength) {
    std::string line = "[HKCU";
    for (int i = 0; i < levels; ++i)
        line += "\\" + std::string(nameLength, static_cast<char>('a' + i % 26));
    return line + "]\n";
}

// Nesting is bounded, and so is what a small file may expand to when it is
// printed: every key prints its full path.
TEST(RegistryText, BoundsNestingAndWhatAFileExpandsTo) {
    // Levels are counted below the hive, so 512 names after HKCU are still read. Both limits must
    // be reported as errors with a line number.
    const struct {
        const char* name;
        std::string text;
        const char* error; // null: read
    } cases[] = {
        {"512 levels", nestedKeyLine(512, 1), nullptr},
        {"513 levels", nestedKeyLine(513, 1), "line 1: keys nested deeper than 512 levels"},
        {"100,000 levels", "; deep\n" + nestedKeyLine(100000, 1), "line 2: keys nested deeper than 512 levels"},
        // 130 KB whose 512 keys would print their paths in about 33 MB.
        {"long names", nestedKeyLine(512, 255), "line 1: keys expand to more than 16 MiB"},
    };
    // For an accepted file the tree must also survive being written and read again, so the limits
    // may not refuse what the formatter itself produces from it.
    for (const auto& c : cases) {
        std::string error;
        const auto tree = parseRegistryText(c.text, &error);
        if (!c.error) {
            ASSERT_TRUE(tree) << c.name << ": " << error;
            // The deepest key prints and reads back as it was.
            const auto again = parseRegistryText(lyra::formatRegistryText(*tree), &error);
            ASSERT_TRUE(again) << c.name << ": " << error;
            EXPECT_TRUE(*again == *tree) << c.name;
        } else {
            EXPECT_FALSE(tree) << c.name;
            EXPECT_EQ(error, c.error) << c.name;
        }
    }
}

TEST(RegistryText, RefusesWhatItCannotReadAndSaysWhere) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"@=\"x\"\n", "line 1: value before the first key"},
        {"[HKEY_NOWHERE\\x]\n", "line 1: unknown hive"},
        {"\n[HKCU\\x\n", "line 2: expected ']'"},
        {"[HKCU\\a\\\\b]\n", "line 1: bad key name"},
        {"[HKCU\\a%4]\n", "line 1: bad key name"},
        {"[HKCU\\a%zz]\n", "line 1: bad key name"},
        {"[HKCU]\n\"x\"=\"open\n", "line 2: unterminated string"},
        {"[HKCU]\n\"x\"=\"a\\q\"\n", "line 2: unknown escape"},
        {"[HKCU]\n\"x\"=\"a\\x4\"\n", "line 2: bad \\x escape"},
        {"[HKCU]\n\"x\"=\"a\" b\n", "line 2: text after the string"},
        {"[HKCU]\n\"x\"\"a\"\n", "line 2: expected '='"},
        {"[HKCU]\n\"x\"=dword:123456789\n", "line 2: bad dword"},
        {"[HKCU]\n\"x\"=dword:\n", "line 2: bad dword"},
        {"[HKCU]\n\"x\"=hex:1,2\n", "line 2: bad hex bytes"},
        {"[HKCU]\n\"x\"=hex:01,\n", "line 2: bad hex bytes"},
        {"[HKCU]\n\"x\"=hex(zz):01\n", "line 2: bad value type"},
        {"[HKCU]\n\"x\"=qword:1\n", "line 2: unknown value form"},
        {"[HKCU]\nplain text\n", "line 2: expected '\"'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parseRegistryText(c.text, &error)) << c.text;
        // The whole message is compared, so rewording one in the parser means changing this table
        // too.
        EXPECT_EQ(error, c.error) << c.text;
    }
}

} // namespace
