/*
 * Checks how chords turn into the bytes of a chord name event and back, and into the texts shown
 * for them. Root and type bytes are tested alone first, then the eight-byte block that joins them
 * behind an identifier. Writing replaces what it cannot express while reading refuses what it
 * cannot accept, so a round trip does not return every type.
 */
#include "chord/vocab/ChordVocabulary.h"

#include <gtest/gtest.h>

namespace strumline {
namespace {

TEST(RootSpelling, EveryRootWritesItsRowAndDecodesBack) {
    struct Case {
        BYTE root;
        BYTE sharp;
        BYTE flat;
    };
    // Roots between the letters have two spellings: root 1 is C raised, 0x41, or D lowered, 0x22,
    // where high nibble 3 means natural. Both must decode to the same root.
    const Case cases[] = {
        {0, 0x31, 0x31}, {1, 0x41, 0x22}, {2, 0x32, 0x32}, {3, 0x42, 0x23}, {4, 0x33, 0x33},  {5, 0x34, 0x34},
        {6, 0x44, 0x25}, {7, 0x35, 0x35}, {8, 0x45, 0x26}, {9, 0x36, 0x36}, {10, 0x46, 0x27}, {11, 0x37, 0x37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.root));
        EXPECT_EQ(RootByte(c.root, Spelling::Sharp), c.sharp);
        EXPECT_EQ(RootByte(c.root, Spelling::Flat), c.flat);
        EXPECT_EQ(DecodeRootByte(c.sharp), c.root);
        EXPECT_EQ(DecodeRootByte(c.flat), c.root);
    }
}

TEST(RootSpelling, AnInvalidRootIsWrittenAsC) {
    EXPECT_EQ(RootByte(12, Spelling::Sharp), 0x31);
    EXPECT_EQ(RootByte(255, Spelling::Flat), 0x31);
}

TEST(RootDecoding, WrapsAccidentalsAroundTheOctaveAndRefusesBadNibbles) {
    struct Case {
        BYTE rootByte;
        std::optional<BYTE> root;
    };
    // The root is the letter's semitone plus the high nibble less 3, modulo 12: 0x01 gives 0 - 3,
    // so 9, and 0x67 gives 11 + 3 = 14, so 2. Letters run from 1 to 7 and accidentals from 0 to 6.
    const Case cases[] = {
        {0x21, 11},           // C flat
        {0x47, 0},            // B sharp
        {0x01, 9},            // C triple flat
        {0x67, 2},            // B triple sharp
        {0x11, 10},           // C double flat
        {0x30, std::nullopt}, // letter 0
        {0x38, std::nullopt}, // letter 8
        {0x3F, std::nullopt}, // letter 15
        {0x71, std::nullopt}, // accidental 7
        {0xF1, std::nullopt}, // accidental 15
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.rootByte));
        EXPECT_EQ(DecodeRootByte(c.rootByte), c.root);
    }
}

TEST(TypeBytes, CcIsWrittenAsMajorButReadBackAsCc) {
    EXPECT_EQ(TypeByte(0), 0);
    EXPECT_EQ(TypeByte(19), 19);
    EXPECT_EQ(TypeByte(33), 33);
    // cc, type 34, goes out as major like an out-of-range type, yet an incoming 34 is taken as cc,
    // so writing and reading are not inverses here.
    EXPECT_EQ(TypeByte(kTypeCc), 0);
    EXPECT_EQ(TypeByte(200), 0);
    EXPECT_EQ(AcceptTypeByte(kTypeCc), kTypeCc);
    EXPECT_EQ(AcceptTypeByte(35), std::nullopt);
}

TEST(ChordLabel, RootNameBlankTypeName) {
    // Root names fill two characters, so C brings its own blank before the separating one; the
    // blank after 7b5 belongs to the type name.
    EXPECT_EQ(LabelText(0, 0), "C  Maj");
    EXPECT_EQ(LabelText(1, 19), "C# 7th");
    EXPECT_EQ(LabelText(10, 21), "A# 7b5 ");
    EXPECT_EQ(LabelText(8, 4), "G# M(9)");
    EXPECT_EQ(LabelText(11, kTypeCc), "B  cc");
}

TEST(ChordLabel, NameTablesHaveEntriesForAnySevenBitIndex) {
    // The samples sit at the edges of the padding: 12 and 15 read as two blanks, 16 and 127 as
    // empty text.
    EXPECT_EQ(RootLabelName(12), "  ");
    EXPECT_EQ(RootLabelName(15), "  ");
    EXPECT_EQ(RootLabelName(16), "");
    EXPECT_EQ(RootLabelName(127), "");
    EXPECT_EQ(TypeLabelName(35), "");
    EXPECT_EQ(TypeLabelName(127), "");
    EXPECT_EQ(TypeCaption(8), "m");
    EXPECT_EQ(TypeLabelName(8), "min");
    EXPECT_EQ(RootCaption(6), "F#");
    EXPECT_EQ(PositionCaption(kPositionCustom), "Custom");
}

TEST(ChordNameEvent, DataBlockCarriesIdentifierRootTypeAndNoBass) {
    const ChordNameData expected = {0x7F, 0x43, 0x7B, 0x01, 0x22, 19, 0x7F, 0x7F};
    EXPECT_EQ(MakeChordNameData(1, 19, Spelling::Flat), expected);
    const ChordNameData cc = MakeChordNameData(3, kTypeCc, Spelling::Sharp);
    EXPECT_EQ(cc[4], 0x42);
    EXPECT_EQ(cc[5], 0);
}

TEST(ChordNameEvent, ReadsBackOnlyRecognisedAndValidChords) {
    const ChordNameData written = MakeChordNameData(6, 27, Spelling::Flat);
    const auto chord = DecodeChordNameData(written.data(), kChordNameDataLength);
    ASSERT_TRUE(chord);
    EXPECT_EQ(chord->root, 6);
    EXPECT_EQ(chord->type, 27);

    BYTE ccName[] = {0x7F, 0x43, 0x7B, 0x01, 0x37, 34, 0x7F, 0x7F};
    EXPECT_EQ(DecodeChordNameData(ccName, sizeof ccName)->type, kTypeCc);

    BYTE badRoot[] = {0x7F, 0x43, 0x7B, 0x01, 0x30, 0, 0x7F, 0x7F};
    BYTE badType[] = {0x7F, 0x43, 0x7B, 0x01, 0x31, 35, 0x7F, 0x7F};
    BYTE otherId[] = {0x7F, 0x43, 0x7B, 0x02, 0x31, 0, 0x7F, 0x7F};
    BYTE truncated[] = {0x7F, 0x43, 0x7B, 0x01, 0x31};
    EXPECT_FALSE(DecodeChordNameData(badRoot, sizeof badRoot));
    EXPECT_FALSE(DecodeChordNameData(badType, sizeof badType));
    EXPECT_FALSE(IsChordNameData(otherId, sizeof otherId));
    EXPECT_FALSE(IsChordNameData(truncated, sizeof truncated));
    EXPECT_FALSE(IsChordNameData(nullptr, 8));
    // Recognising a block and decoding it are separate steps: badRoot has the right length and
    // identifier, so it counts as a chord name, yet it holds no readable chord.
    EXPECT_TRUE(IsChordNameData(badRoot, sizeof badRoot));
}

} // namespace
} // namespace strumline
