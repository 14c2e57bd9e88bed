/*
 * Checks how six-string chord voicings turn into comma-ended text and back, and how a fretboard's
 * custom table is saved to and loaded from an ini-style file. The first tests call the parse,
 * format and extension functions directly on literal strings. The fixture tests then go through
 * real files in a scratch folder: a table is written and read back, or hand-made text is read into
 * a board that already holds notes. What ties them together is that an entry the text does not
 * supply ends up muted, not left at its former value.
 */
#include "chord/userchord/UserChordFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/registry/IniFile.h"
#include "support/ScratchDir.h"

namespace strumline {
namespace {

// A muted string is a note value like the others, written to text as 128, so it needs no special
// mark in the format.
constexpr BYTE X = kMutedNote;

TEST(VoicingValue, ParsesUpToSixCommaEndedNumbers) {
    struct Case {
        const char* value;
        Voicing notes;
    };
    // A field with text but no digits counts as 0, while an empty field ends the parse and leaves
    // the rest muted. 300 is 256 + 44 and so keeps 44; -1 has a low byte of 255.
    const Case cases[] = {
        {"64,59,56,52,47,40,", {64, 59, 56, 52, 47, 40}},
        {"64,59,", {64, 59, X, X, X, X}},
        {",64,59,56,52,47,", {X, X, X, X, X, X}},       // a leading comma stops the parse
        {"64,,59,56,", {64, X, X, X, X, X}},            // so does an empty field
        {"300,-1,256,", {44, 255, 0, X, X, X}},         // low 8 bits
        {" 61, +62,63x,7 8,", {61, 62, 63, 7, X, X}},   // blanks, signs, stop at a non-digit
        {"64,59,56,52,47,40", {64, 59, 56, 52, 47, X}}, // the last number needs its comma
        {"abc,def,", {0, 0, X, X, X, X}},
        {"99999999999999999999,", {255, X, X, X, X, X}}, // saturates like the C library
        {"", {X, X, X, X, X, X}},
        {"1,2,3,4,5,6,7,8,", {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseVoicingValue(c.value), c.notes) << '"' << c.value << '"';
    }
}

TEST(VoicingValue, WritesSixUnsignedNumbersEachWithAComma) {
    EXPECT_EQ(FormatVoicingValue({67, 64, 60, 55, 48, X}), "67,64,60,55,48,128,");
    EXPECT_EQ(FormatVoicingValue({255, 0, 1, 2, 3, 4}), "255,0,1,2,3,4,");
    // Notes above 127 must survive the round trip, since the table stores whole bytes. The 128 in
    // the middle comes back as a muted string and does not end the list.
    EXPECT_EQ(ParseVoicingValue(FormatVoicingValue({5, 200, 0, 127, 128, 250})), (Voicing{5, 200, 0, 127, 128, 250}));
}

TEST(UserChordExtension, MustBeExactlyUpperCaseChd) {
    // The extension has to be the end of the last path component: a folder called u.CHD does not
    // count, and neither does .CHD followed by .bak.
    const std::pair<const char*, bool> cases[] = {
        {"/home/u/my.CHD", true},      {"C:\\Chords\\jazz.CHD", true},
        {"/home/u/my.chd", false},     {"/home/u/my.Chd", false},
        {"/home/u/my", false},         {"/home/u.CHD/my", false},
        {"/home/u/my.CHD.bak", false}, {"", false},
    };
    for (const auto& [path, ok] : cases) {
        EXPECT_EQ(HasUserChordExtension(path), ok) << path;
    }
}

class UserChordFiles : public ::testing::Test {
protected:
    // The ini cache is emptied on both sides of a test, so contents held from one test's files
    // cannot answer another's reads.
    void SetUp() override { lyra::clearIniFileCache(); }
    void TearDown() override { lyra::clearIniFileCache(); }
    std::string PathOf(const char* name) const { return folder_.file(name); }
    // Binary mode keeps \r\n as it is on disk, which the line-end check in the round-trip test
    // relies on.
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void WriteFile(const std::string& path, const std::string& text) {
        // The temporary stream is destroyed at the end of the statement, so the text is flushed
        // and the file closed before a reader opens it.
        std::ofstream(path, std::ios::binary) << text;
    }

    lyra::test::ScratchDir folder_{"userchord"};
};

TEST_F(UserChordFiles, WriteThenReadGivesBackTheCustomTable) {
    Fretboard written;
    // The arguments are string, note, root and type, whereas CustomNote takes string, root and
    // type.
    written.SetCustomNote(0, 72, 11, 34);
    written.SetCustomNote(5, 200, 0, 0);
    written.SetCustomNote(2, X, 6, 17);
    const std::string path = PathOf("round.CHD");
    ASSERT_TRUE(WriteUserChordFile(written, path));

    Fretboard read;
    ReadUserChordFile(read, path);
    for (BYTE root = 0; root < kRootCount; ++root) {
        for (BYTE type = 0; type < kTypeCount; ++type) {
            for (BYTE s = 0; s < kStringCount; ++s) {
                ASSERT_EQ(read.CustomNote(s, root, type), written.CustomNote(s, root, type))
                    << int(root) << " " << int(type) << " " << int(s);
            }
        }
    }
    const std::string text = Contents(path);
    // The first five numbers are notes the board started with, and the sixth is the 200 set above.
    // Type0 must follow its section header directly.
    EXPECT_NE(text.find("[Root0]\r\nType0=67,64,60,55,48,200,\r\n"), std::string::npos);
    EXPECT_NE(text.find("Type34=72,128,128,128,128,128,"), std::string::npos);
    EXPECT_EQ(text.find("Type35"), std::string::npos);
}

TEST_F(UserChordFiles, WritingKeepsWhatElseTheFileHolds) {
    const std::string path = PathOf("kept.CHD");
    // The seeded Type2 value differs from the board's own, so finding it afterwards would mean the
    // key was not overwritten. The comment, the foreign section and the extra key must stay.
    WriteFile(path, "; my chords\r\n[Notes]\r\nauthor=me\r\n[Root3]\r\nType2=1,2,3,4,5,6,\r\nComment=x\r\n");
    Fretboard board;
    ASSERT_TRUE(WriteUserChordFile(board, path));
    const std::string text = Contents(path);
    EXPECT_NE(text.find("; my chords"), std::string::npos);
    EXPECT_NE(text.find("author=me"), std::string::npos);
    EXPECT_NE(text.find("Comment=x"), std::string::npos);
    EXPECT_EQ(text.find("Type2=1,2,3,4,5,6,"), std::string::npos) << "the key is replaced";
    // Six numbers of three digits, each with a comma, take 24 characters, so 32 leaves room for
    // the terminator.
    char value[32];
    GetPrivateProfileString("Root3", "Type2", "", value, sizeof value, path.c_str());
    // Parsing and formatting again gives the same text only if the stored value is already in the
    // full six-number form.
    EXPECT_EQ(FormatVoicingValue(ParseVoicingValue(value)), value);
}

TEST_F(UserChordFiles, WhatTheFileLacksIsMuted) {
    const std::string path = PathOf("partial.CHD");
    // The names differ in case from what the writer produces, and the lines end in \n alone. Type0
    // of Root1 is present but starts with a comma, so it mutes all six strings just as an absent
    // key does.
    WriteFile(path, "[root0]\nTYPE0=64,59,56,52,47,40,\ntype1=64,59,\n[Root1]\nType0=,64,\n");
    Fretboard board;
    ReadUserChordFile(board, path);
    board.SetPosition(kPositionCustom);
    Voicing c0{}, c1{}, db{}, b{};
    for (BYTE s = 0; s < kStringCount; ++s) {
        c0[s] = board.CustomNote(s, 0, 0);
        c1[s] = board.CustomNote(s, 0, 1);
        db[s] = board.CustomNote(s, 1, 0);
        // Root 11 has no section in this file at all, the third way for an entry to be lacking.
        b[s] = board.CustomNote(s, 11, 5);
    }
    EXPECT_EQ(c0, (Voicing{64, 59, 56, 52, 47, 40})) << "sections and keys ignore case";
    EXPECT_EQ(c1, (Voicing{64, 59, X, X, X, X}));
    EXPECT_EQ(db, (Voicing{X, X, X, X, X, X}));
    EXPECT_EQ(b, (Voicing{X, X, X, X, X, X}));
}

TEST_F(UserChordFiles, AMissingFileOrNoNameMutesEverything) {
    for (const std::string& path : {PathOf("missing.CHD"), std::string()}) {
        Fretboard board; // starts as a copy of "Hi"
        // Returning early on a file that cannot be opened would leave the starting notes in place,
        // so the read has to overwrite each entry even then.
        ReadUserChordFile(board, path);
        for (BYTE root = 0; root < kRootCount; ++root) {
            for (BYTE type = 0; type < kTypeCount; ++type) {
                for (BYTE s = 0; s < kStringCount; ++s) {
                    ASSERT_EQ(board.CustomNote(s, root, type), X);
                }
            }
        }
    }
}

TEST_F(UserChordFiles, AValueLongerThanTheReadersBufferIsCut) {
    const std::string path = PathOf("long.CHD");
    // The reader takes 31 characters: "15," falls outside them.
    WriteFile(path, "[Root0]\r\nType0=0000000010,0000000011,12,13,14,15,\r\n");
    Fretboard board;
    ReadUserChordFile(board, path);
    Voicing notes{};
    for (BYTE s = 0; s < kStringCount; ++s) {
        notes[s] = board.CustomNote(s, 0, 0);
    }
    // Two fields of ten digits and a comma make 22 characters, and three fields of three bring
    // that to 31. So 14 still has its comma and counts, and the sixth string stays muted. The
    // leading zeros do not make the numbers octal.
    EXPECT_EQ(notes, (Voicing{10, 11, 12, 13, 14, X}));
}

} // namespace
} // namespace strumline
