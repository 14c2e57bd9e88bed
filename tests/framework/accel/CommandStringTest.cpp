/*
 * Checks from a table of texts how lyra::CommandString cuts a command's resource string at its
 * line feeds, and which piece it then offers as the tooltip.
 */
#include "framework/accel/CommandString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CommandString, SplitsPromptNameAndGenreAtEachLineFeed) {
    struct Case {
        const char* text;
        const char* prompt;
        const char* name;
        const char* genre;
        const char* tooltip;
    };
    // The tooltip is the second line if there is a line feed, even when that line is empty, and
    // otherwise the whole text: "Keyword" has the tooltip "Keyword" although its name is empty.
    const Case cases[] = {
        {"Insert\nInsert\netc.", "Insert", "Insert", "etc.", "Insert"},
        {"Show Help topics\nOnline Manual", "Show Help topics", "Online Manual", "", "Online Manual"},
        {"Keyword", "Keyword", "", "", "Keyword"},
        {"", "", "", "", ""},
        {"prompt\n\ngenre", "prompt", "", "genre", ""}, // an empty second line is an empty tooltip
        {"a\nb\nc\nd", "a", "b", "c", "b"},             // a fourth line belongs to no one
        {"\r\nname\r", "\r", "name\r", "", "name\r"},   // only the line feed separates
    };
    for (const Case& c : cases) {
        const lyra::CommandString s(c.text);
        EXPECT_EQ(s.Prompt(), c.prompt) << c.text;
        EXPECT_EQ(s.Name(), c.name) << c.text;
        EXPECT_EQ(s.Genre(), c.genre) << c.text;
        EXPECT_EQ(s.Tooltip(), c.tooltip) << c.text;
    }
}

} // namespace
