#include "chord/setup/NoteText.h"

#include <gtest/gtest.h>

namespace strumline {
namespace {

TEST(NoteText, NameOctaveAndNumber) {
    const std::pair<int, const char*> cases[] = {
        {60, "C3(60)"},   {40, "E1(40)"},   {0, "C-2(0)"},    {13, "C#-1(13)"}, {38, "D1(38)"}, {51, "D#2(51)"},
        {127, "G8(127)"}, {131, "B8(131)"}, {143, "B9(143)"}, {144, "--"},      {-1, "--"},
    };
    for (const auto& [note, text] : cases) {
        EXPECT_EQ(NoteText(note), text) << note;
    }
}

TEST(NoteTextParser, AcceptsNumbersNamesAndItsOwnTexts) {
    const std::pair<const char*, int> cases[] = {
        {"64", 64},       {"0", 0},       {"127", 127},   {"007", 7},    {"d#2", 51},  {"D#2", 51},
        {"E1(40", 40},    {"E1(40)", 40}, {"C3(60)", 60}, {"C-2(0)", 0}, {"c#-1", 13}, {"B8", 131},
        {"G8(127)", 127}, {"C#-2(1)", 1}, {"a0", 33},     {"Cb", -1},
    };
    for (const auto& [text, note] : cases) {
        SCOPED_TRACE(text);
        if (note < 0) {
            EXPECT_EQ(ParseNoteText(text), std::nullopt);
        } else {
            EXPECT_EQ(ParseNoteText(text), note);
        }
    }
}

TEST(NoteTextParser, RefusesWhatIsNotANote) {
    const char* cases[] = {
        "",           // empty
        "128",        // a number of 128 or more
        "999",        //
        "abc",        // no name
        "C",          // too short
        "C#",         // a name with no octave
        "C(5",        // nothing left after the name
        "C9",         // octave 9 cannot be typed
        "C-3",        // no such octave
        "E1 ",        // the octave must match exactly
        "E01",        //
        "C3  (60)",   // "(" beyond index 4
        "C#3(60)xyz", // ten characters
        "H2",         //
        "1234",       // four digits, no name
        "(60)",       // nothing before "("
        "\u30C92",    // a multibyte character (U+30C9) is no note name
    };
    for (const char* text : cases) {
        EXPECT_EQ(ParseNoteText(text), std::nullopt) << '"' << text << '"';
    }
}

TEST(NoteTextParser, ReadsBackEveryTextItWrites) {
    for (int note = 0; note < 128; ++note) {
        EXPECT_EQ(ParseNoteText(NoteText(note)), note) << NoteText(note);
    }
}

} // namespace
} // namespace strumline
