/*
 * Checks a 12-byte palette record and the functions that measure, change and store it. Tick
 * lengths are computed from the record alone, and the note value and tuplet commands edit it in
 * place. RunNotePaletteCommand wraps those edits in a read and a write through a port, but hands a
 * dynamic straight to SelectDynamic. The profile tests save and reload the same record and bring a
 * floating palette's position back inside a work area.
 */
#include "chord/palette/NotePaletteValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chord/StrumlineIds.h"
#include "chord/profile/MemoryChordProfile.h"

namespace strumline {
namespace {

// Dynamic, velocity and the reserved bytes stay zero here, so two records built this way can be
// compared with memcmp.
NOTEPALETTE Values(BYTE noteValue, LONG dotted, BYTE tuplet, BYTE gate) {
    NOTEPALETTE v{};
    v.noteValue = noteValue;
    v.dotted = dotted;
    v.tuplet = tuplet;
    v.gate = gate;
    return v;
}

TEST(NotePaletteRecord, HasTheComponentsByteLayout) {
    // The fields are packed: the four-byte dotted flag starts at offset 1, least significant byte
    // first, so 1, 0, 0, 0 reads as 1. Tuplet follows at offset 5 and the reserved bytes fill
    // offsets 9 to 11.
    const BYTE bytes[12] = {3, 1, 0, 0, 0, 255, 80, 4, 100, 0xAA, 0xBB, 0xCC};
    NOTEPALETTE v;
    std::memcpy(&v, bytes, sizeof v);
    EXPECT_EQ(v.noteValue, 3);
    // Copying into a LONG gives the macro's reference parameter an aligned object, because the
    // field itself sits at an odd offset.
    EXPECT_EQ(LONG{v.dotted}, 1);
    EXPECT_EQ(v.tuplet, 255);
    EXPECT_EQ(v.gate, 80);
    EXPECT_EQ(v.dynamic, 4);
    EXPECT_EQ(v.velocity, 100);
    EXPECT_EQ(v.reserved[2], 0xCC);
}

TEST(NoteLength, GatedLengthsAt480TicksPerQuarter) {
    struct Case {
        const char* what;
        NOTEPALETTE values;
        LONG length;
        LONG step;
    };
    // The step ignores the gate and the length applies it as a percentage. A dotted eighth is 240
    // * 3 / 2 = 360 ticks, and gate 80 leaves 288. Tuplet index n means n + 3 notes, so index 12
    // on a whole note gives 1920 * 8 / 15 = 1024. A length never falls below 1 in these cases,
    // even where the step is 0.
    const Case cases[] = {
        {"quarter, gate 100", Values(2, 0, 255, 100), 480, 480},
        {"dotted eighth, gate 80", Values(3, 1, 255, 80), 288, 360},
        {"eighth triplet", Values(3, 0, 0, 100), 160, 160},
        {"quarter quintuplet", Values(2, 0, 2, 100), 384, 384},
        {"64th quintuplet", Values(6, 0, 2, 100), 24, 24},
        {"whole 15-tuplet", Values(0, 0, 12, 100), 1024, 1024},
        {"dotted beats the tuplet", Values(3, 1, 0, 100), 360, 360},
        {"tuplet 13 is none", Values(2, 0, 13, 100), 480, 480},
        {"gate 0", Values(0, 0, 255, 0), 1, 1920},
        {"gate 255", Values(2, 0, 255, 255), 1224, 480},
        {"a note value past 64ths", Values(200, 0, 255, 100), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NoteLength(c.values, 480), c.length);
        EXPECT_EQ(NoteValueTicks(c.values, 480), c.step);
    }
    EXPECT_EQ(NoteLength(Values(2, 0, 255, 100), 96), 96);
}

TEST(NotePaletteCommands, NoteValuesSetValueAndDotAndClearTheTuplet) {
    struct Case {
        UINT id;
        BYTE noteValue;
        LONG dotted;
    };
    // Odd offsets are the dotted forms and even ones the plain forms, with note value (offset + 1)
    // / 2: offset 3 gives 2 dotted, offset 4 gives 2 plain. The whole note has no dotted command.
    const Case cases[] = {
        {ID_FIRST_NOTE_VALUE + 0, 0, 0},  {ID_FIRST_NOTE_VALUE + 1, 1, 1},  {ID_FIRST_NOTE_VALUE + 2, 1, 0},
        {ID_FIRST_NOTE_VALUE + 3, 2, 1},  {ID_FIRST_NOTE_VALUE + 4, 2, 0},  {ID_FIRST_NOTE_VALUE + 5, 3, 1},
        {ID_FIRST_NOTE_VALUE + 6, 3, 0},  {ID_FIRST_NOTE_VALUE + 7, 4, 1},  {ID_FIRST_NOTE_VALUE + 8, 4, 0},
        {ID_FIRST_NOTE_VALUE + 9, 5, 1},  {ID_FIRST_NOTE_VALUE + 10, 5, 0}, {ID_FIRST_NOTE_VALUE + 11, 6, 1},
        {ID_FIRST_NOTE_VALUE + 12, 6, 0},
    };
    for (const Case& c : cases) {
        // The starting value and tuplet match none of the expected results, so a field the command
        // failed to set would show up.
        NOTEPALETTE v = Values(5, 0, 4, 90);
        ApplyNoteValueCommand(v, c.id);
        EXPECT_EQ(v.noteValue, c.noteValue) << c.id;
        EXPECT_EQ(LONG{v.dotted}, c.dotted) << c.id;
        EXPECT_EQ(v.tuplet, NOTEPALETTE_NO_TUPLET) << c.id;
        EXPECT_EQ(v.gate, 90);
    }
}

TEST(NotePaletteCommands, TupletsKeepTheNoteValueAndClearTheDot) {
    NOTEPALETTE v = Values(3, 1, 255, 100);
    ApplyTupletCommand(v, ID_FIRST_TUPLET);
    EXPECT_EQ(v.noteValue, 3);
    EXPECT_EQ(LONG{v.dotted}, 0);
    EXPECT_EQ(v.tuplet, 0);
    ApplyTupletCommand(v, ID_LAST_TUPLET);
    EXPECT_EQ(v.tuplet, 12);
    EXPECT_EQ(DynamicOfCommand(ID_FIRST_DYNAMIC + 4), 4);
    EXPECT_EQ(DynamicOfCommand(ID_FIRST_TUPLET), std::nullopt);
}

class FakePalette : public NotePalettePort {
public:
    void ReadValues(NOTEPALETTE* values) override {
        ++reads;
        *values = current;
    }
    void WriteValues(const NOTEPALETTE& values) override {
        ++writes;
        current = values;
    }
    void SelectDynamic(BYTE dynamic) override { selected = dynamic; }

    NOTEPALETTE current = Values(2, 0, 255, 100);
    int reads = 0;
    int writes = 0;
    int selected = -1;
};

TEST(NotePaletteCommands, RunReadsChangesAndWritesTheComponentsValues) {
    FakePalette palette;
    // A marked reserved byte proves that the command edits the record it has read instead of
    // building a new one.
    palette.current.reserved[0] = 0x5A;
    EXPECT_TRUE(RunNotePaletteCommand(palette, ID_FIRST_NOTE_VALUE + 3)); // F5: dotted quarter
    EXPECT_EQ(palette.current.noteValue, 2);
    EXPECT_EQ(LONG{palette.current.dotted}, 1);
    EXPECT_EQ(palette.current.reserved[0], 0x5A);
    EXPECT_TRUE(RunNotePaletteCommand(palette, ID_FIRST_TUPLET + 2)); // F12: quintuplet
    EXPECT_EQ(palette.current.tuplet, 2);
    EXPECT_EQ(LONG{palette.current.dotted}, 0);
    EXPECT_EQ(palette.writes, 2);

    // A dynamic bypasses the record, so the write count stays at 2 and, as checked at the end, so
    // does the read count.
    EXPECT_TRUE(RunNotePaletteCommand(palette, ID_LAST_DYNAMIC));
    EXPECT_EQ(palette.selected, 7);
    EXPECT_EQ(palette.writes, 2);
    EXPECT_FALSE(RunNotePaletteCommand(palette, ID_LAST_NOTE_VALUE + 1));
    EXPECT_FALSE(RunNotePaletteCommand(palette, ID_FIRST_DYNAMIC - 1));
    EXPECT_EQ(palette.reads, 2);
}

TEST(NotePaletteProfile, DefaultsAndRoundTripKeepTheReservedBytes) {
    MemoryChordProfile profile;
    NOTEPALETTE v{};
    v.reserved[1] = 7;
    LoadNotePaletteValues(v, profile);
    EXPECT_EQ(v.noteValue, 2);
    EXPECT_EQ(LONG{v.dotted}, 0);
    EXPECT_EQ(v.tuplet, 255);
    EXPECT_EQ(v.dynamic, 5);
    EXPECT_EQ(v.velocity, 88);
    EXPECT_EQ(v.gate, 100);
    EXPECT_EQ(v.reserved[1], 7);

    NOTEPALETTE saved = Values(4, 1, 3, 75);
    saved.dynamic = 1;
    saved.velocity = 33;
    SaveNotePaletteValues(saved, profile);
    // One integer is stored for each field outside the reserved bytes, which is why loading leaves
    // those bytes as the caller had them.
    EXPECT_EQ(profile.ints.size(), 6u);
    NOTEPALETTE loaded{};
    LoadNotePaletteValues(loaded, profile);
    EXPECT_EQ(std::memcmp(&loaded, &saved, sizeof loaded), 0);
}

TEST(NotePaletteProfile, FloatingPositionIsClampedIntoTheWorkArea) {
    MemoryChordProfile profile;
    const RECT work{0, 0, 1024, 740};
    EXPECT_FALSE(FloatingPalettePosition(profile, work));
    SaveFloatingPalette(profile, {-50, 900});
    auto at = FloatingPalettePosition(profile, work);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->x, 0);
    // The lowest y allowed is 20 above the bottom edge: 740 - 20 = 720.
    EXPECT_EQ(at->y, 720);
    SaveFloatingPalette(profile, {300, 200});
    at = FloatingPalettePosition(profile, work);
    EXPECT_EQ(at->x, 300);
    EXPECT_EQ(at->y, 200);
    SaveDockedPalette(profile);
    EXPECT_FALSE(FloatingPalettePosition(profile, work));
    // Docking only stops the position from being reported; the stored coordinates remain.
    EXPECT_EQ(profile.ints["NP Float x"], 300);
}

} // namespace
} // namespace strumline
