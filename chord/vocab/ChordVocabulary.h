#pragma once
// The chord vocabulary every part of the chord window shares: the twelve
// roots, the thirty-five chord types, the three chord positions, the chord
// label and the chord-name event that names a chord inside a song.
//
// A chord-name event is a meta event 0x7F whose eight-byte data block is
//   0x7F 0x43 0x7B 0x01 <root byte> <type byte> 0x7F 0x7F
// (meta type, a three-byte identifier, the root, the type, no bass note, no
// bass chord type). The root byte holds the note letter (1 = C .. 7 = B) in
// its low nibble and the accidental in semitones from 3 in its high nibble
// (3 natural, 2 flat, 4 sharp).

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "chord/StrumlineIds.h"
#include "platform/win32/WinTypes.h"

namespace strumline {

inline constexpr BYTE kRootCount = 12;
inline constexpr BYTE kTypeCount = 35;
inline constexpr BYTE kPositionCount = 3;
inline constexpr BYTE kStringCount = 6;

// Chord type 34 mutes every string; its chord name is written as type 0.
inline constexpr BYTE kTypeCc = 34;

inline constexpr BYTE kPositionHi = 0;
inline constexpr BYTE kPositionLo = 1;
inline constexpr BYTE kPositionCustom = 2;

// A note byte of 128 or more is a string that is not played; 128 is written.
inline constexpr BYTE kMutedNote = 128;

enum class Spelling { Sharp, Flat };

// ---- names ------------------------------------------------------------------------
// Root button captions: "C", "C#", .. "B"; empty for 12 or more.
std::string_view RootCaption(BYTE root);
// The two-character root name of the label: "C ", "C#", ..; two blanks for
// 12..15 and empty for 16 or more.
std::string_view RootLabelName(BYTE root);
// Type button captions ("Maj", "6", .. "cc"); empty for 35 or more.
std::string_view TypeCaption(BYTE type);
// Type names of the label ("Maj", "M6", .. "7b5 " with its trailing blank);
// empty for 35 or more.
std::string_view TypeLabelName(BYTE type);
// "Hi", "Lo", "Custom"; empty for 3 or more.
std::string_view PositionCaption(BYTE position);

// The chord label: root label name, one blank, type label name. Callers pass
// valid indices; the view draws nothing for an invalid pair.
std::string LabelText(BYTE root, BYTE type);

// ---- chord-name event ------------------------------------------------------------------
inline constexpr DWORD kChordNameDataLength = 8;
using ChordNameData = std::array<BYTE, kChordNameDataLength>;

// A root of 12 or more is written as root 0.
BYTE RootByte(BYTE root, Spelling spelling);
// The type index for 0..33, 0 for "cc" and anything above.
BYTE TypeByte(BYTE type);
// The root index 0..11, or none for a letter of 0 or 8 or more or an
// accidental of 7 or more.
std::optional<BYTE> DecodeRootByte(BYTE rootByte);
// The type index when below 35 (34 reads as "cc"), else none.
std::optional<BYTE> AcceptTypeByte(BYTE typeByte);

// The data block of the chord-name event for a chord.
ChordNameData MakeChordNameData(BYTE root, BYTE type, Spelling spelling);
// Whether a stored meta event's data block is a chord name: it begins
// 0x7F 0x43 0x7B 0x01. A block too short to hold root and type is not.
bool IsChordNameData(const BYTE* data, DWORD length);

// A chord read back from a song: taken over only when the root byte decodes
// and the type byte is accepted.
struct DecodedChord {
    BYTE root;
    BYTE type;
};
std::optional<DecodedChord> DecodeChordNameData(const BYTE* data, DWORD length);

} // namespace strumline
