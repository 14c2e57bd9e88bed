/*
 * Checks the built-in voicings and the guitar tunings. Chosen chords are compared note by note,
 * then loops over each position, root and type hold the whole table to two rules: a sounding note
 * is a chord tone of its type, and only cc is silent. Notes are stored per string from the highest
 * to the lowest, and values from kMutedNote up count as silent.
 */
#include "chord/voicing/VoicingTables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace strumline {
namespace {

constexpr BYTE X = kMutedNote;

// Collects one chord string by string through BuiltInNote, so that a row can be compared as one
// voicing.
Voicing BuiltIn(BYTE position, BYTE root, BYTE type) {
    Voicing v{};
    for (BYTE s = 0; s < kStringCount; ++s) {
        v[s] = BuiltInNote(position, root, type, s);
    }
    return v;
}

TEST(BuiltInVoicings, TellingRowsHoldTheirNotes) {
    struct Row {
        BYTE position;
        BYTE root;
        BYTE type;
        Voicing notes;
    };
    // A fret is the note less the open string of the standard tuning 64 59 55 50 45 40: the first
    // row gives 67 - 64 = 3, 64 - 59 = 5 and so on to 48 - 45 = 3, with the sixth string muted.
    const Row rows[] = {
        {kPositionHi, 0, 0, {67, 64, 60, 55, 48, X}},   // 3 5 5 5 3 x
        {kPositionLo, 0, 0, {64, 60, 55, 52, 48, X}},   // 0 1 0 2 3 x
        {kPositionLo, 4, 0, {64, 59, 56, 52, 47, 40}},  // 0 0 1 2 2 0
        {kPositionLo, 7, 19, {65, 59, 55, 50, 47, 43}}, // 1 0 0 0 2 3
        {kPositionHi, 7, 19, {67, 62, 59, 53, 50, 43}}, // 3 3 4 3 5 3
        {kPositionLo, 2, 8, {65, 62, 57, 50, X, X}},    // 1 3 2 0 x x
        {kPositionHi, 0, 30, {X, 72, X, 60, X, X}},     // x 13 x 10 x x
        {kPositionHi, 2, 30, {X, 74, X, 62, X, X}},     // x 15 x 12 x x
        {kPositionLo, 11, 34, {X, X, X, X, X, X}},
        // The last voicing of the table: Lo B, 1+2+5, "22442x".
        {kPositionLo, 11, 33, {66, 61, 59, 54, 47, X}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.position) << " " << int(row.root) << " " << int(row.type));
        EXPECT_EQ(BuiltIn(row.position, row.root, row.type), row.notes);
    }
}

TEST(BuiltInVoicings, NestPositionRootTypeStringInThatOrder) {
    const BuiltInTable& table = BuiltInVoicings();
    // Two positions, 12 roots, 35 types and 6 strings make 5040 entries. Lo E Maj starts at 16 *
    // 35 * 6 = 3360, and its sixth string, at 3365, is the open 40.
    EXPECT_EQ(table.size(), 5040u);
    EXPECT_EQ(table[BuiltInOffset(kPositionLo, 4, 0) + 5], 40);
    EXPECT_EQ(BuiltInOffset(kPositionLo, 4, 0), ((1u * 12 + 4) * 35 + 0) * 6);
}

TEST(BuiltInVoicings, OutOfRangeIndicesReadAsMuted) {
    // Each call has one index just past its range. Without a check per index, root 12 in Hi would
    // read the offset of Lo C Maj, and string 6 the next type's first string.
    EXPECT_EQ(BuiltInNote(kPositionCustom, 0, 0, 0), X);
    EXPECT_EQ(BuiltInNote(0, 12, 0, 0), X);
    EXPECT_EQ(BuiltInNote(0, 0, 35, 0), X);
    EXPECT_EQ(BuiltInNote(0, 0, 0, 6), X);
}

// The chord tones each type's built-in voicings sound, in semitones above
// the root: what the type means musically.
const std::set<int> kChordTones[kTypeCount] = {
    {0, 4, 7},
    {0, 4, 7, 9},
    {0, 4, 7, 11},
    {0, 4, 6, 7, 11},
    {0, 2, 4, 7},
    {0, 2, 4, 7, 11},
    {0, 2, 4, 7, 9},
    {0, 4, 8},
    {0, 3, 7},
    {0, 3, 7, 9},
    {0, 3, 7, 10},
    {0, 3, 6, 10},
    {0, 2, 3, 7},
    {0, 2, 3, 7, 10},
    {0, 3, 5, 7, 10},
    {0, 3, 7, 11},
    {0, 2, 3, 7, 11},
    {0, 3, 6},
    {0, 3, 6, 9},
    {0, 4, 7, 10},
    {0, 5, 7, 10},
    {0, 4, 6, 10},
    {0, 2, 4, 7, 10},
    {0, 4, 6, 7, 10},
    {0, 4, 7, 9, 10},
    {0, 1, 4, 7, 10},
    {0, 4, 7, 8, 10},
    {0, 3, 4, 7, 10},
    {0, 4, 8, 11},
    {0, 4, 7, 8, 10},
    {0},
    {0, 7},
    {0, 5, 7},
    {0, 2, 7},
    {},
};

TEST(BuiltInVoicings, EverySoundingNoteIsAChordToneOfItsType) {
    std::vector<std::string> strays;
    int sounding = 0;
    for (BYTE position = 0; position < kBuiltInPositions; ++position) {
        for (BYTE root = 0; root < kRootCount; ++root) {
            for (BYTE type = 0; type < kTypeCount; ++type) {
                for (BYTE s = 0; s < kStringCount; ++s) {
                    const BYTE note = BuiltInNote(position, root, type, s);
                    if (note >= kMutedNote) {
                        continue;
                    }
                    ++sounding;
                    EXPECT_GE(note, kStandardTuning[s]) << "below the open string";
                    // Adding 120, ten octaves, keeps the remainder from going negative without
                    // changing it. The 65 in Lo G 7 gives 65 - 7 + 120 = 178, which leaves 10, a
                    // member of that type's set.
                    const int interval = (note - root + 120) % 12;
                    // Strays are collected rather than reported one by one, so a shifted table
                    // gives a count and one example instead of a flood of failures.
                    if (!kChordTones[type].count(interval)) {
                        strays.push_back(std::string(PositionCaption(position)) + " " + std::string(RootCaption(root)) +
                                         " " + std::string(TypeCaption(type)) + " string " + std::to_string(s + 1));
                    }
                }
            }
        }
    }
    // Guards the loop against passing with nothing to check: an all-muted table would have no
    // strays.
    EXPECT_GT(sounding, 3000);
    // The message is built only on failure, so front is not called on an empty vector.
    EXPECT_TRUE(strays.empty()) << strays.size() << " stray notes, first: " << strays.front();
}

TEST(BuiltInVoicings, OnlyCcMutesEveryString) {
    for (BYTE position = 0; position < kBuiltInPositions; ++position) {
        for (BYTE root = 0; root < kRootCount; ++root) {
            for (BYTE type = 0; type < kTypeCount; ++type) {
                int notes = 0;
                for (BYTE s = 0; s < kStringCount; ++s) {
                    notes += BuiltInNote(position, root, type, s) < kMutedNote;
                }
                // Tests both directions: cc must be silent, and each other type needs at least one
                // sounding string.
                EXPECT_EQ(notes == 0, type == kTypeCc) << int(position) << " " << int(root) << " " << int(type);
            }
        }
    }
}

TEST(Tunings, NineVariationsInListOrder) {
    struct Row {
        const char* name;
        Voicing notes;
    };
    // The order matters because a tuning is chosen by its index, as 6 is for Drop D. The user
    // setting itself lists the standard notes; the user's own come in through OpenNotesFor.
    const Row rows[kTuningCount] = {
        {"Standard", {64, 59, 55, 50, 45, 40}},     {"Open D", {62, 57, 54, 50, 45, 38}},
        {"Open E", {64, 59, 56, 52, 47, 40}},       {"Open G", {62, 59, 55, 50, 43, 38}},
        {"Open A", {64, 61, 57, 52, 45, 40}},       {"Open B", {63, 59, 54, 51, 47, 42}},
        {"Drop D", {64, 59, 55, 50, 45, 38}},       {"DADGAD", {62, 57, 55, 50, 45, 38}},
        {"User Setting", {64, 59, 55, 50, 45, 40}},
    };
    for (int i = 0; i < kTuningCount; ++i) {
        EXPECT_EQ(TuningVariations()[i].name, rows[i].name);
        EXPECT_EQ(TuningVariations()[i].openNotes, rows[i].notes);
    }
}

TEST(Tunings, UserSettingUsesTheUserNotesAndUnknownVariationsAreStandard) {
    const Voicing user = {65, 60, 55, 50, 45, 36};
    EXPECT_EQ(OpenNotesFor(kTuningUser, user), user);
    EXPECT_EQ(OpenNotesFor(6, user), TuningVariations()[6].openNotes);
    // 9 is one past the last variation and -1 lies below the first; neither may index the list or
    // pick up the user's notes.
    EXPECT_EQ(OpenNotesFor(9, user), kStandardTuning);
    EXPECT_EQ(OpenNotesFor(-1, user), kStandardTuning);
}

} // namespace
} // namespace strumline
