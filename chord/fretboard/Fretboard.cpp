/*
 * Resolves a chord to six string notes and maps notes to and from pixels on the neck picture.
 * Stored voicings and the notes on display are separate: the setters for root, type and position
 * leave the display alone, so LoadChord has to follow them before Dots shows the new chord. EditAt
 * runs the other way, from a click through FretAt, StringAt and NoteAt to a note that it writes to
 * both the custom table and the display.
 */
#include "chord/fretboard/Fretboard.h"

#include <algorithm>

namespace strumline {
namespace {

constexpr std::array<int, kStringCount> kStringY = {7, 16, 26, 35, 44, 53};
// Right edge of each fret cell in pixels. The values must ascend, because FretAt takes the first
// edge that reaches x.
constexpr std::array<int, Fretboard::kFretCount> kFretRight = {
    12, 44, 72, 98, 122, 145, 166, 187, 206, 225, 243, 259, 276, 291, 305, 318, 331, 343, 355, 367, 378,
};
// Equal to kFretCount - 1, so a fret that passes this limit has a FretSpan to dereference.
constexpr int kMaxDrawnFret = 20;

} // namespace

Fretboard::Fretboard() {
    soundingNotes_.fill(kMutedNote);
    const BuiltInTable& builtIn = BuiltInVoicings();
    // Copies one whole position block in one go, so the built-in table has to order root, type and
    // string as CustomOffset does.
    std::copy_n(builtIn.begin() + static_cast<std::ptrdiff_t>(BuiltInOffset(kPositionHi, 0, 0)), custom_.size(),
                custom_.begin());
}

void Fretboard::SetRoot(BYTE root) {
    if (root < kRootCount) {
        root_ = root;
    }
}

void Fretboard::SetType(BYTE type) {
    if (type < kTypeCount) {
        type_ = type;
    }
}

void Fretboard::SetPosition(BYTE position) {
    if (position < kPositionCount) {
        position_ = position;
    }
}

void Fretboard::SetOpenNote(BYTE string, BYTE note) {
    if (string < kStringCount) {
        openNotes_[string] = note;
    }
}

void Fretboard::SetOpenNotes(const Voicing& notes) { openNotes_ = notes; }

BYTE Fretboard::OpenNote(BYTE string) const { return string < kStringCount ? openNotes_[string] : kMutedNote; }

BYTE Fretboard::StoredNote(BYTE position, BYTE root, BYTE type, BYTE string) const {
    if (position == kPositionCustom) {
        return custom_[CustomOffset(root, type) + string];
    }
    return BuiltInNote(position, root, type, string);
}

// Applies the tuning on each query and leaves the tables as they are: with an open note of 52, a
// stored 50 is answered as muted and a stored 52 as 52.
BYTE Fretboard::ChordNote(BYTE string, BYTE root, BYTE type) const {
    if (string >= kStringCount || root >= kRootCount || type >= kTypeCount) {
        return kMutedNote;
    }
    const BYTE note = StoredNote(position_, root, type, string);
    // A string cannot sound below its open pitch.
    return note < openNotes_[string] ? kMutedNote : note;
}

BYTE Fretboard::CustomNote(BYTE string, BYTE root, BYTE type) const {
    if (string >= kStringCount || root >= kRootCount || type >= kTypeCount) {
        return kMutedNote;
    }
    return custom_[CustomOffset(root, type) + string];
}

void Fretboard::SetCustomNote(BYTE string, BYTE note, BYTE root, BYTE type) {
    if (string < kStringCount && root < kRootCount && type < kTypeCount) {
        custom_[CustomOffset(root, type) + string] = note;
    }
}

void Fretboard::LoadChord() {
    for (BYTE string = 0; string < kStringCount; ++string) {
        soundingNotes_[string] = StoredNote(position_, root_, type_, string);
    }
}

BYTE Fretboard::SoundingNote(BYTE string) const { return string < kStringCount ? soundingNotes_[string] : kMutedNote; }

void Fretboard::SetSoundingNote(BYTE string, BYTE note) {
    if (string < kStringCount) {
        soundingNotes_[string] = note;
    }
}

BYTE Fretboard::FretOf(BYTE string, BYTE note) const {
    if (string >= kStringCount || openNotes_[string] >= kMutedNote) {
        return kMutedNote;
    }
    // A note below the open string wraps around: 60 on an open 64 gives 252, which Dots then skips
    // as beyond the last drawn fret.
    return static_cast<BYTE>(note - openNotes_[string]);
}

BYTE Fretboard::NoteAt(BYTE string, BYTE fret) const {
    if (string >= kStringCount || openNotes_[string] >= kMutedNote) {
        return kMutedNote;
    }
    return static_cast<BYTE>(openNotes_[string] + fret);
}

BYTE Fretboard::StringAt(int y) {
    for (BYTE s = 0; s + 1 < kStringCount; ++s) {
        // The border lies halfway to the next string, rounded down. For the top string it is 7 + 9
        // / 2 = 11, so y 11 gives 0 and y 12 gives 1.
        if (y <= kStringY[s] + (kStringY[s + 1] - kStringY[s]) / 2) {
            return s;
        }
    }
    return kStringCount - 1;
}

std::optional<int> Fretboard::FretAt(int x) {
    for (int fret = 0; fret < kFretCount; ++fret) {
        // An edge belongs to the cell on its left: x 44 gives fret 1 and x 45 gives fret 2. A
        // negative x falls into cell 0.
        if (kFretRight[fret] >= x) {
            return fret;
        }
    }
    return std::nullopt;
}

std::optional<Fretboard::Span> Fretboard::FretSpan(int fret) {
    if (fret < 0 || fret >= kFretCount) {
        return std::nullopt;
    }
    return Span{fret == 0 ? 0 : kFretRight[fret - 1], kFretRight[fret]};
}

std::optional<Fretboard::Band> Fretboard::StringBand(int string) {
    if (string < 0 || string >= kStringCount) {
        return std::nullopt;
    }
    const int half = string == 0 ? (kStringY[1] - kStringY[0]) / 2 : (kStringY[string] - kStringY[string - 1]) / 2;
    return Band{kStringY[string] - half, kStringY[string] + half};
}

std::vector<Fretboard::Dot> Fretboard::Dots() const {
    std::vector<Dot> dots;
    for (BYTE string = 0; string < kStringCount; ++string) {
        const BYTE note = soundingNotes_[string];
        if (note >= kMutedNote) {
            continue;
        }
        const BYTE fret = FretOf(string, note);
        if (fret > kMaxDrawnFret) {
            continue;
        }
        const Span span = *FretSpan(fret);
        // Fret 1 spans 12 to 44, so its dot starts at 12 + 16 - 4 = 24.
        dots.push_back({string, span.left + (span.right - span.left) / 2 - kDotSize / 2, StringBand(string)->top});
    }
    return dots;
}

BOOL Fretboard::EditAt(int x, int y) {
    if (position_ != kPositionCustom) {
        return FALSE;
    }
    const std::optional<int> fret = FretAt(x);
    if (!fret) {
        return FALSE;
    }
    const BYTE string = StringAt(y);
    BYTE note = NoteAt(string, static_cast<BYTE>(*fret));
    if (note == soundingNotes_[string]) {
        note = kMutedNote; // a second click on the same place mutes the string
    }
    // Table and display change together; with the display alone, the next LoadChord would bring
    // the old note back.
    SetCustomNote(string, note, root_, type_);
    soundingNotes_[string] = note;
    return TRUE;
}

} // namespace strumline
