#pragma once
// What the fretboard control knows without a window: the current chord
// (root, type, position), the open strings of the tuning, the six notes on
// display, the custom voicing table, and the geometry of the 420 x 63 neck
// picture (strings run horizontally, string 1 at the top, the nut at the
// left). Every other part of the chord window asks it for notes.
//
// All indices are unsigned bytes. A setter given an index out of range keeps
// the old value; a note getter given one answers 128 (muted).

#include <optional>
#include <vector>

#include "chord/voicing/VoicingTables.h"

namespace strumline {

class Fretboard {
public:
    static constexpr int kFretCount = 21; // fret cell 0 is the open string
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 63;
    static constexpr int kDotSize = 9;
    using CustomTable = std::array<BYTE, size_t{kRootCount} * kTypeCount * kStringCount>;

    // Standard tuning, chord C Maj "Hi", nothing on display, and the custom
    // table a copy of the "Hi" voicings until a user chord file is read.
    Fretboard();

    // ---- the chord --------------------------------------------------------------
    void SetRoot(BYTE root);
    void SetType(BYTE type);
    void SetPosition(BYTE position);
    BYTE Root() const { return root_; }
    BYTE Type() const { return type_; }
    BYTE Position() const { return position_; }

    // ---- tuning -------------------------------------------------------------------
    void SetOpenNote(BYTE string, BYTE note);
    void SetOpenNotes(const Voicing& notes);
    BYTE OpenNote(BYTE string) const;

    // ---- notes --------------------------------------------------------------------
    // The note a string plays for root and type in the current position under
    // the current tuning: the stored byte, or 128 when that lies below the
    // open string. Input, monitor and recording use only this.
    BYTE ChordNote(BYTE string, BYTE root, BYTE type) const;
    BYTE CustomNote(BYTE string, BYTE root, BYTE type) const;
    void SetCustomNote(BYTE string, BYTE note, BYTE root, BYTE type);
    // Copies the stored voicing of the current chord into the notes on display,
    // as stored: the tuning rule does not apply.
    void LoadChord();
    BYTE SoundingNote(BYTE string) const;
    void SetSoundingNote(BYTE string, BYTE note);
    // note - open note as an unsigned byte (a note below the open string gives
    // more than 20); 128 for a string of 6 or more or a muted open string.
    BYTE FretOf(BYTE string, BYTE note) const;
    // open note + fret as a byte; 128 under the same conditions as FretOf.
    BYTE NoteAt(BYTE string, BYTE fret) const;

    // ---- geometry -------------------------------------------------------------------
    struct Span {
        int left;
        int right;
    };
    struct Band {
        int top;
        int bottom;
    };
    struct Dot {
        BYTE string;
        int x; // top-left corner of the 9 x 9 dot
        int y;
    };
    // The string whose band holds y; above the picture string 1, below it 6.
    static BYTE StringAt(int y);
    // The fret cell 0..20 whose span holds x; none right of 378.
    static std::optional<int> FretAt(int x);
    static std::optional<Span> FretSpan(int fret);
    static std::optional<Band> StringBand(int string);
    // Where drawing puts a dot: one per string whose note on display sounds at
    // a fret 0..20 of the current tuning, centred in the fret's cell.
    std::vector<Dot> Dots() const;

    // ---- custom editing -------------------------------------------------------------------
    // A click released at (x, y): in "Custom", the string at y takes the note
    // of the fret at x, or is muted when it already sounds that note; the note
    // goes into the custom table and on display. TRUE when it changed
    // something and the control must redraw; in "Hi" and "Lo" nothing changes.
    BOOL EditAt(int x, int y);

private:
    static size_t CustomOffset(BYTE root, BYTE type) { return (size_t{root} * kTypeCount + type) * kStringCount; }
    BYTE StoredNote(BYTE position, BYTE root, BYTE type, BYTE string) const;

    BYTE root_ = 0;
    BYTE type_ = 0;
    BYTE position_ = kPositionHi;
    Voicing openNotes_ = kStandardTuning;
    Voicing soundingNotes_;
    CustomTable custom_;
};

} // namespace strumline
