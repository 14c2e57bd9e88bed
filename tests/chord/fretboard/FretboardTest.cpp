/*
 * Checks the fretboard model: which note a string gives for a chord, how tuning and position
 * change that, and how pixels map to strings and frets. ChordNote() works from the stored tables
 * and the tuning, while LoadChord() copies a voicing into the sounding notes, which Dots() draws
 * and EditAt() changes; a test has to load before it looks at either. A new board stands in Hi
 * position with standard tuning and C Maj. Strings count from 0, the highest, to 5, the lowest.
 */
#include "chord/fretboard/Fretboard.h"

#include <gtest/gtest.h>

namespace strumline {
namespace {

constexpr BYTE X = kMutedNote;
// Roots count semitones up from C.
constexpr BYTE kC = 0, kE = 4, kMaj = 0;

Voicing ChordNotes(const Fretboard& board, BYTE root, BYTE type) {
    Voicing v{};
    for (BYTE s = 0; s < kStringCount; ++s) {
        v[s] = board.ChordNote(s, root, type);
    }
    return v;
}

// Sets position and tuning but loads no chord, so the sounding notes are not filled from the
// voicing yet.
Fretboard BoardIn(BYTE position, int variation, const Voicing& user = kStandardTuning) {
    Fretboard board;
    board.SetPosition(position);
    board.SetOpenNotes(OpenNotesFor(variation, user));
    return board;
}

// The highest valid root and type go in first, then the values just past them; a setter that
// clamped or wrapped would show. Reading outside the tables gives the muted note.
TEST(FretboardSetters, RefuseOutOfRangeValuesAndKeepTheOld) {
    Fretboard board;
    board.SetRoot(11);
    board.SetType(34);
    board.SetPosition(kPositionLo);
    board.SetRoot(12);
    board.SetType(35);
    board.SetPosition(3);
    EXPECT_EQ(board.Root(), 11);
    EXPECT_EQ(board.Type(), 34);
    EXPECT_EQ(board.Position(), kPositionLo);

    board.SetOpenNote(6, 30);
    board.SetSoundingNote(6, 30);
    board.SetCustomNote(0, 70, 12, 0);
    EXPECT_EQ(board.OpenNote(6), X);
    EXPECT_EQ(board.SoundingNote(6), X);
    EXPECT_EQ(board.CustomNote(0, 12, 0), X);
    EXPECT_EQ(board.ChordNote(6, 0, 0), X);
    EXPECT_EQ(board.ChordNote(0, 12, 0), X);
    EXPECT_EQ(board.ChordNote(0, 0, 35), X);
}

// The tables hold pitches, not frets, so retuning a string moves the fret and not the sound. A
// note is muted only when it lies below the open string: G (55) on string 2 sounds in Open G but
// not in Open E, where that string starts at 56.
TEST(TuningRule, NotesKeepTheirPitchAndMuteBelowTheOpenString) {
    struct Case {
        const char* what;
        BYTE position;
        int variation;
        BYTE root;
        Voicing notes;
    };
    const Case cases[] = {
        {"Lo E Maj, standard", kPositionLo, 0, kE, {64, 59, 56, 52, 47, 40}},
        {"Lo E Maj, Open E: the same pitches at fret 0", kPositionLo, 2, kE, {64, 59, 56, 52, 47, 40}},
        {"Lo E Maj, Drop D: E on the D string", kPositionLo, 6, kE, {64, 59, 56, 52, 47, 40}},
        {"Hi C Maj, Open E", kPositionHi, 2, kC, {67, 64, 60, 55, 48, X}},
        {"Lo C Maj, Open E: G below G sharp", kPositionLo, 2, kC, {64, 60, X, 52, 48, X}},
        {"Lo C Maj, Open G", kPositionLo, 3, kC, {64, 60, 55, 52, 48, X}},
        {"Lo C Maj, Open D: string 3 open F sharp", kPositionLo, 1, kC, {64, 60, 55, 52, 48, X}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChordNotes(BoardIn(c.position, c.variation), c.root, kMaj), c.notes);
    }
    Voicing user = kStandardTuning;
    // One semitone above standard, so the stored 64 can no longer be played on string 0.
    user[0] = 65;
    EXPECT_EQ(BoardIn(kPositionLo, kTuningUser, user).ChordNote(0, kC, kMaj), X);
    // Open G lowers string 0 to 62, so 64 is at fret 2.
    EXPECT_EQ(BoardIn(kPositionLo, 3).FretOf(0, 64), 2);
}

// The Custom position is covered too, as its table starts as a copy of Hi.
TEST(TuningRule, CcSoundsNothingAnywhere) {
    for (BYTE position = 0; position < kPositionCount; ++position) {
        for (int variation = 0; variation < kTuningCount; ++variation) {
            Fretboard board = BoardIn(position, variation);
            for (BYTE root = 0; root < kRootCount; ++root) {
                EXPECT_EQ(ChordNotes(board, root, kTypeCc), (Voicing{X, X, X, X, X, X}));
            }
        }
    }
}

TEST(CustomTable, StartsAsTheHiTableAndIsReadInCustomPosition) {
    Fretboard board;
    board.SetPosition(kPositionCustom);
    EXPECT_EQ(ChordNotes(board, kC, kMaj), (Voicing{67, 64, 60, 55, 48, X}));
    board.SetCustomNote(5, 43, kC, kMaj);
    EXPECT_EQ(board.ChordNote(5, kC, kMaj), 43);
    EXPECT_EQ(board.CustomNote(5, kC, kMaj), 43);
    // The custom table is a separate copy: the edit above must not show through in Hi.
    board.SetPosition(kPositionHi);
    EXPECT_EQ(board.ChordNote(5, kC, kMaj), X);
}

// The sounding notes keep what the table says, whatever the tuning. Code that needs the playable
// note has to ask ChordNote(), which mutes 55 under the open 56.
TEST(LoadChord, CopiesTheStoredVoicingWithoutTheTuningRule) {
    Fretboard board = BoardIn(kPositionLo, 2); // Open E
    board.LoadChord();                         // Lo C Maj
    EXPECT_EQ(board.SoundingNote(2), 55);      // stored, though muted when played
    EXPECT_EQ(board.ChordNote(2, kC, kMaj), X);
}

TEST(FretArithmetic, FretOfAndNoteAtWrapAsBytes) {
    Fretboard board;
    EXPECT_EQ(board.FretOf(0, 67), 3);
    // 63 - 64 is -1, which becomes 255 as a byte. A caller has to treat such a large fret as not
    // playable.
    EXPECT_EQ(board.FretOf(0, 63), 255); // below the open string
    EXPECT_EQ(board.FretOf(6, 67), X);
    // 40 + 5: the lowest string at fret 5.
    EXPECT_EQ(board.NoteAt(5, 5), 45);
    EXPECT_EQ(board.NoteAt(6, 5), X);
    board.SetOpenNote(1, X);
    EXPECT_EQ(board.FretOf(1, 60), X);
    EXPECT_EQ(board.NoteAt(1, 0), X);
    board.SetOpenNote(2, 250);
    EXPECT_EQ(board.NoteAt(2, 1), X);
}

// Points above or below the neck count for the nearest string, so there is no failing y. These
// edges are not those of StringBand(): y 21 hits string 1 here but is the top of band 2.
TEST(Geometry, StringAtYSplitsBetweenStringCentres) {
    const std::pair<int, BYTE> cases[] = {
        {-5, 0}, {0, 0},  {11, 0}, {12, 1}, {21, 1}, {22, 2}, {30, 2},
        {31, 3}, {39, 3}, {40, 4}, {48, 4}, {49, 5}, {60, 5}, {1000, 5},
    };
    for (const auto& [y, string] : cases) {
        EXPECT_EQ(Fretboard::StringAt(y), string) << "y " << y;
    }
}

// Left of the neck counts as the open string, but right of fret 20 there is no fret. A shared edge
// belongs to the fret on its left: x 12 is still fret 0, and 13 is fret 1.
TEST(Geometry, FretAtXAndFretSpansMeetAtTheCellEdges) {
    const std::pair<int, std::optional<int>> cases[] = {
        {-3, 0},
        {0, 0},
        {12, 0},
        {13, 1},
        {44, 1},
        {45, 2},
        {50, 2},
        {377, 20},
        {378, 20},
        {379, std::nullopt},
        {400, std::nullopt},
    };
    for (const auto& [x, fret] : cases) {
        EXPECT_EQ(Fretboard::FretAt(x), fret) << "x " << x;
    }
    EXPECT_EQ(Fretboard::FretSpan(0)->left, 0);
    EXPECT_EQ(Fretboard::FretSpan(0)->right, 12);
    EXPECT_EQ(Fretboard::FretSpan(1)->left, 12);
    EXPECT_EQ(Fretboard::FretSpan(20)->right, 378);
    EXPECT_FALSE(Fretboard::FretSpan(21));
    for (int fret = 1; fret < Fretboard::kFretCount; ++fret) {
        EXPECT_EQ(Fretboard::FretSpan(fret)->left, Fretboard::FretSpan(fret - 1)->right);
        EXPECT_EQ(Fretboard::FretAt(Fretboard::FretSpan(fret)->right), fret);
    }
}

TEST(Geometry, StringBandsAreHalfTheGapToTheStringAbove) {
    const std::tuple<int, int, int> bands[] = {
        {0, 3, 11}, {1, 12, 20}, {2, 21, 31}, {3, 31, 39}, {4, 40, 48}, {5, 49, 57},
    };
    // The bands are 8 pixels high except that of string 2, which has 10, and some leave a pixel
    // between them. They place the dots and are not meant for hit tests.
    for (const auto& [string, top, bottom] : bands) {
        EXPECT_EQ(Fretboard::StringBand(string)->top, top) << string;
        EXPECT_EQ(Fretboard::StringBand(string)->bottom, bottom) << string;
    }
    EXPECT_FALSE(Fretboard::StringBand(6));
}

TEST(Dots, LoEMajorSitsOnFrets001220) {
    Fretboard board = BoardIn(kPositionLo, 0);
    board.SetRoot(kE);
    board.LoadChord();
    const std::vector<Fretboard::Dot> dots = board.Dots();
    ASSERT_EQ(dots.size(), 6u);
    // By string, note minus open note: 64 - 64, 59 - 59, 56 - 55, 52 - 50, 47 - 45, 40 - 40.
    const int frets[] = {0, 0, 1, 2, 2, 0};
    for (const Fretboard::Dot& dot : dots) {
        const auto span = *Fretboard::FretSpan(frets[dot.string]);
        // The middle of the fret less 4: fret 0 spans 0 to 12 and gives 6 - 4 = 2, fret 1 gives 12
        // + 16 - 4 = 24.
        EXPECT_EQ(dot.x, span.left + (span.right - span.left) / 2 - 4);
        EXPECT_EQ(dot.y, Fretboard::StringBand(dot.string)->top);
    }
    EXPECT_EQ(dots[0].x, 2);
    EXPECT_EQ(dots[2].x, 24); // fret 1: 12..44
}

TEST(Dots, MutedStringsAndNotesBelowTheOpenStringShowNothing) {
    Fretboard board = BoardIn(kPositionLo, 0);
    board.LoadChord(); // Lo C Maj: string 6 muted
    std::vector<Fretboard::Dot> dots = board.Dots();
    ASSERT_EQ(dots.size(), 5u);
    EXPECT_EQ(dots.back().string, 4);

    // The chord is not loaded again. Dots() works out the frets from the current tuning, so string
    // 2 drops out although its sounding note is unchanged.
    board.SetOpenNotes(TuningVariations()[2].openNotes); // Open E: 55 on string 3 (56)
    dots = board.Dots();
    ASSERT_EQ(dots.size(), 4u);
    for (const auto& dot : dots) {
        EXPECT_NE(dot.string, 2);
    }

    // Fret 21 has no span, so string 0 loses its dot as well and three remain.
    board.SetSoundingNote(0, 64 + 21); // beyond fret 20
    EXPECT_EQ(board.Dots().size(), 3u);
}

// The point (50, 20) is string 1 at fret 2, so 59 + 2 = 61. A click on the fret that already
// sounds mutes the string; otherwise the new note replaces what was there. Both the sounding note
// and the custom table change, so the edit is still there when the chord is loaded again.
TEST(CustomEditing, ClickSetsTheFretAndASecondClickMutes) {
    Fretboard board;
    board.SetPosition(kPositionCustom);
    board.LoadChord(); // custom C Maj = the Hi copy: string 2 is 64
    ASSERT_TRUE(board.EditAt(50, 20));
    EXPECT_EQ(board.SoundingNote(1), 61);
    EXPECT_EQ(board.CustomNote(1, kC, kMaj), 61);
    EXPECT_EQ(board.ChordNote(1, kC, kMaj), 61);
    ASSERT_TRUE(board.EditAt(50, 20));
    EXPECT_EQ(board.SoundingNote(1), X);
    EXPECT_EQ(board.CustomNote(1, kC, kMaj), X);
    ASSERT_TRUE(board.EditAt(50, 20));
    EXPECT_EQ(board.SoundingNote(1), 61);
}

TEST(CustomEditing, ClicksOffTheNeckOrOutsideCustomChangeNothing) {
    Fretboard board;
    board.LoadChord();
    EXPECT_FALSE(board.EditAt(50, 20)); // "Hi"
    EXPECT_EQ(board.SoundingNote(1), 64);
    EXPECT_EQ(board.CustomNote(1, kC, kMaj), 64);

    board.SetPosition(kPositionCustom);
    board.LoadChord();
    // The y is good but x 400 lies past the last fret, so the edit is refused as a whole.
    EXPECT_FALSE(board.EditAt(400, 20));
    EXPECT_EQ(board.SoundingNote(1), 64);

    // The Hi copy has string 5 muted for C Maj, so this click turns it into the open note, 40 + 0.
    ASSERT_TRUE(board.EditAt(5, 60)); // below the neck: string 6, open
    EXPECT_EQ(board.CustomNote(5, kC, kMaj), 40);
}

// The sum 120 + 20 = 140 is not cut down to the MIDI range. ChordNote() hands it back as stored,
// so whoever plays the note has to reject bytes above 127.
TEST(CustomEditing, ANoteAbove127IsStoredButNeverSounds) {
    Fretboard board;
    board.SetPosition(kPositionCustom);
    board.SetOpenNote(0, 120);
    board.LoadChord();
    ASSERT_TRUE(board.EditAt(370, 5)); // fret 20
    EXPECT_EQ(board.CustomNote(0, kC, kMaj), 140);
    EXPECT_EQ(board.ChordNote(0, kC, kMaj), 140); // a muted byte: input skips it
    const std::vector<Fretboard::Dot> dots = board.Dots();
    // String 0 is left out for its note of 140 and string 5 because it is muted, which leaves
    // strings 1 to 4.
    ASSERT_EQ(dots.size(), 4u);
    EXPECT_EQ(dots[0].string, 1);
}

} // namespace
} // namespace strumline
