#pragma once
// What the chord window does with the note palette's values: the lengths of
// entered notes and of a step of the song position, the effect of its
// note-value, dynamic and tuplet commands, and keeping the values in the
// profile.

#include <optional>

#include "chord/profile/ChordProfile.h"
#include "core/host/NOTEPALETTE.h"

namespace strumline {

// The palette component as the chord window reaches it. Without a component
// Read leaves the caller's record as it was and the rest does nothing.
class NotePalettePort {
public:
    virtual void ReadValues(NOTEPALETTE* values) = 0;
    virtual void WriteValues(const NOTEPALETTE& values) = 0;
    virtual void SelectDynamic(BYTE dynamic) = 0;

protected:
    ~NotePalettePort() = default;
};

// Ticks per quarter note when the host cannot tell.
inline constexpr DWORD kDefaultTicksPerQuarter = 480;

// One note value in ticks: (4 quarters >> note value), half again when dotted,
// else scaled by 2^k / n for a tuplet of n = tuplet + 3 notes (k = the integer
// part of log2 n), multiplying first. The dot wins over a tuplet. The gate
// does not apply; stepping the song position uses this.
LONG NoteValueTicks(const NOTEPALETTE& values, DWORD ticksPerQuarter);
// The length of an entered note: the note value x gate / 100, at least 1.
LONG NoteLength(const NOTEPALETTE& values, DWORD ticksPerQuarter);

// ---- commands (ID_FIRST_NOTE_VALUE .. ID_LAST_TUPLET, chord/StrumlineIds.h) --------
bool IsNotePaletteCommand(UINT id);
// A note value command: note value (id - 40249) / 2, dotted for the odd ids
// 40251 to 40261, no tuplet. Other ids leave the values alone.
void ApplyNoteValueCommand(NOTEPALETTE& values, UINT id);
// A tuplet command: tuplet id - 40278, not dotted.
void ApplyTupletCommand(NOTEPALETTE& values, UINT id);
// The dynamic a dynamic command selects.
std::optional<BYTE> DynamicOfCommand(UINT id);
// Carries out any note-palette command on the component: read, change,
// write; dynamics go through SelectDynamic. FALSE for other ids.
BOOL RunNotePaletteCommand(NotePalettePort& palette, UINT id);

// ---- profile ------------------------------------------------------------------------
// The palette's own values: a quarter note, not dotted, no tuplet, gate 100,
// f (5), velocity 88. A fresh profile gives them, and so does a missing
// component.
inline constexpr NOTEPALETTE kDefaultNotePalette = {2, 0, NOTEPALETTE_NO_TUPLET, 100, 5, 88, {0, 0, 0}};

// Replaces note value, dotted, tuplet, dynamic, velocity and gate by the
// profile's values ("NP Note", "NP Dot", "NP Tuplet", "NP Velo",
// "NP Velo Value", "NP Gate"; kDefaultNotePalette's where the profile has
// none); the reserved bytes stay.
void LoadNotePaletteValues(NOTEPALETTE& values, const ChordProfile& profile);
void SaveNotePaletteValues(const NOTEPALETTE& values, ChordProfile& profile);

// Where a floating palette comes back: "NP Float x" and "NP Float y" clamped
// into work-area left .. right - 20 and top .. bottom - 20; none when
// "NP Floating" is 0.
std::optional<POINT> FloatingPalettePosition(const ChordProfile& profile, const RECT& workArea);
// What the frame writes when the palette bar floats or docks.
void SaveFloatingPalette(ChordProfile& profile, const POINT& topLeft);
void SaveDockedPalette(ChordProfile& profile);

} // namespace strumline
