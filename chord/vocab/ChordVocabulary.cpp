/*
 * Holds the fixed names and byte codes of the chord vocabulary and converts chords to and from the
 * chord-name block. Writing builds the block from a root, a type and a spelling; reading checks
 * length and prefix, then decodes root and type. The two directions treat bad values differently:
 * writing replaces them with index 0, reading rejects the whole block. The functions keep no
 * state, and the name lookups check their index, so a bad one does not read past a table.
 */
#include "chord/vocab/ChordVocabulary.h"

namespace strumline {
namespace {

constexpr std::array<std::string_view, kRootCount> kRootCaptions = {
    "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B",
};

// Each name is padded to two characters so the type name starts in the same column: "C  Maj" and
// "C# Maj".
constexpr std::array<std::string_view, kRootCount> kRootLabelNames = {
    "C ", "C#", "D ", "D#", "E ", "F ", "F#", "G ", "G#", "A ", "A#", "B ",
};

// Button and label wording differ for some types: type 1 is "6" on its button and "M6" in the
// label.
struct TypeNames {
    std::string_view caption;
    std::string_view label;
};

// Index = chord type = radio button 4016 + index = voicing table column.
constexpr std::array<TypeNames, kTypeCount> kTypeNames = {{
    {"Maj", "Maj"},         //  0
    {"6", "M6"},            //  1
    {"M7", "M7"},           //  2
    {"M7(#11)", "M7(#11)"}, //  3
    {"add9", "M(9)"},       //  4
    {"M7(9)", "M7(9)"},     //  5
    {"6(9)", "M6(9)"},      //  6
    {"aug", "aug"},         //  7
    {"m", "min"},           //  8
    {"m6", "m6"},           //  9
    {"m7", "m7"},           // 10
    {"m7b5", "m7b5"},       // 11
    {"madd9", "m(9)"},      // 12
    {"m7(9)", "m7(9)"},     // 13
    {"m7(11)", "m7(11)"},   // 14
    {"mM7", "mM7"},         // 15
    {"mM7(9)", "mM7(9)"},   // 16
    {"dim", "dim"},         // 17
    {"dim7", "dim7"},       // 18
    {"7", "7th"},           // 19
    {"7sus4", "7sus4"},     // 20
    {"7b5", "7b5 "},        // 21
    {"7(9)", "7(9)"},       // 22
    {"7(#11)", "7(#11)"},   // 23
    {"7(13)", "7(13)"},     // 24
    {"7(b9)", "7(b9)"},     // 25
    {"7(b13)", "7(b13)"},   // 26
    {"7(#9)", "7(#9)"},     // 27
    {"M7aug", "M7aug"},     // 28
    {"7aug", "7aug"},       // 29
    {"1+8", "1+8"},         // 30
    {"1+5", "1+5"},         // 31
    {"sus4", "sus4"},       // 32
    {"1+2+5", "1+2+5"},     // 33
    {"cc", "cc"},           // 34
}};

constexpr std::array<std::string_view, kPositionCount> kPositionCaptions = {"Hi", "Lo", "Custom"};

// Root bytes by root index: letter in the low nibble, accidental + 3 above.
constexpr std::array<BYTE, kRootCount> kSharpRootBytes = {
    0x31, 0x41, 0x32, 0x42, 0x33, 0x34, 0x44, 0x35, 0x45, 0x36, 0x46, 0x37,
};
// Index 1 is D flat here: 0x22 is letter 2 with accidental 2 - 3 = -1, where the sharp table has
// 0x41, letter 1 raised by one.
constexpr std::array<BYTE, kRootCount> kFlatRootBytes = {
    0x31, 0x22, 0x32, 0x23, 0x33, 0x34, 0x25, 0x35, 0x26, 0x36, 0x27, 0x37,
};

// Pitch classes of the natural letters 1 (C) .. 7 (B); index 0 is unused.
constexpr std::array<int, 8> kLetterPitch = {0, 0, 2, 4, 5, 7, 9, 11};

constexpr BYTE kMetaSequencerSpecific = 0x7F;
constexpr std::array<BYTE, 4> kChordNamePrefix = {kMetaSequencerSpecific, 0x43, 0x7B, 0x01};
constexpr BYTE kNoBass = 0x7F;
constexpr DWORD kRootOffset = 4;
constexpr DWORD kTypeOffset = 5;

} // namespace

std::string_view RootCaption(BYTE root) { return root < kRootCount ? kRootCaptions[root] : std::string_view{}; }

std::string_view RootLabelName(BYTE root) {
    if (root < kRootCount) {
        return kRootLabelNames[root];
    }
    // The label table has 128 entries so that any 7-bit index can be looked up.
    return root < 16 ? std::string_view{"  "} : std::string_view{};
}

std::string_view TypeCaption(BYTE type) { return type < kTypeCount ? kTypeNames[type].caption : std::string_view{}; }

std::string_view TypeLabelName(BYTE type) { return type < kTypeCount ? kTypeNames[type].label : std::string_view{}; }

std::string_view PositionCaption(BYTE position) {
    return position < kPositionCount ? kPositionCaptions[position] : std::string_view{};
}

std::string LabelText(BYTE root, BYTE type) {
    std::string text{RootLabelName(root)};
    text += ' ';
    text += TypeLabelName(type);
    return text;
}

BYTE RootByte(BYTE root, Spelling spelling) {
    if (root >= kRootCount) {
        root = 0;
    }
    return spelling == Spelling::Flat ? kFlatRootBytes[root] : kSharpRootBytes[root];
}

// The write side never emits 34, so a "cc" chord reads back as type 0.
BYTE TypeByte(BYTE type) { return type < kTypeCc ? type : 0; }

// Adds the accidental to the letter's pitch class: 0x42 gives 2 + 4 - 3 = 3, the same root as the
// flat spelling 0x23 with 4 + 2 - 3.
std::optional<BYTE> DecodeRootByte(BYTE rootByte) {
    const int letter = rootByte & 0x0F;
    const int accidental = rootByte >> 4;
    // Letter 8 and above would index past the table, and entry 0 is only a filler.
    if (letter == 0 || letter >= 8 || accidental >= 7) {
        return std::nullopt;
    }
    int pitch = kLetterPitch[letter] + accidental - 3;
    // The sum lies between -3 and 14, so one octave step brings it into 0..11: 0x21 gives -1 and
    // wraps to 11, 0x47 gives 12 and wraps to 0.
    if (pitch < 0) {
        pitch += 12;
    } else if (pitch >= 12) {
        pitch -= 12;
    }
    return static_cast<BYTE>(pitch);
}

std::optional<BYTE> AcceptTypeByte(BYTE typeByte) {
    if (typeByte >= kTypeCount) {
        return std::nullopt;
    }
    return typeByte;
}

ChordNameData MakeChordNameData(BYTE root, BYTE type, Spelling spelling) {
    return {kChordNamePrefix[0],
            kChordNamePrefix[1],
            kChordNamePrefix[2],
            kChordNamePrefix[3],
            RootByte(root, spelling),
            TypeByte(type),
            kNoBass,
            kNoBass};
}

bool IsChordNameData(const BYTE* data, DWORD length) {
    // Requires at least six bytes; the two bass bytes behind the type are neither required nor
    // checked.
    if (data == nullptr || length <= kTypeOffset) {
        return false;
    }
    for (DWORD i = 0; i < kChordNamePrefix.size(); ++i) {
        if (data[i] != kChordNamePrefix[i]) {
            return false;
        }
    }
    return true;
}

std::optional<DecodedChord> DecodeChordNameData(const BYTE* data, DWORD length) {
    // This check must come first: it guarantees that bytes 4 and 5 exist.
    if (!IsChordNameData(data, length)) {
        return std::nullopt;
    }
    const auto root = DecodeRootByte(data[kRootOffset]);
    const auto type = AcceptTypeByte(data[kTypeOffset]);
    if (!root || !type) {
        return std::nullopt;
    }
    return DecodedChord{*root, *type};
}

} // namespace strumline
