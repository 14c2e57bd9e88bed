/*
 * Computes tick lengths from the palette's record, edits the record for commands and moves it to
 * and from the profile. A note-value or tuplet command runs as one read, change and write on the
 * port, while a dynamic goes straight to the component. Dot and tuplet exclude each other:
 * choosing a note value clears the tuplet, and choosing a tuplet clears the dot but keeps the note
 * value.
 */
#include "chord/palette/NotePaletteValues.h"

#include <algorithm>
#include <limits>

#include "chord/StrumlineIds.h"

namespace strumline {
namespace {

// The highest tuplet index that scales a length, giving 12 + 3 = 15 notes; a larger value leaves
// the length as it is.
constexpr BYTE kLastTuplet = 12;

// Callers compute in 64 bits and narrow here once, so a negative result becomes 0 and an oversized
// one the largest LONG instead of wrapping.
LONG ToLong(long long ticks) {
    return static_cast<LONG>(std::clamp<long long>(ticks, 0, std::numeric_limits<LONG>::max()));
}

} // namespace

LONG NoteValueTicks(const NOTEPALETTE& values, DWORD ticksPerQuarter) {
    // Widened before multiplying, as DWORD x 4 could wrap. The product stays below 2^34, so a
    // shift of 40 or more would leave 0 in any case, and one of 64 or more would be undefined.
    long long ticks = static_cast<long long>(ticksPerQuarter) * 4;
    // A note value from the component beyond 64th notes shifts everything out.
    ticks = values.noteValue >= 40 ? 0 : ticks >> values.noteValue;
    if (values.dotted != 0) {
        ticks += ticks / 2;
    } else if (values.tuplet <= kLastTuplet) {
        const int n = values.tuplet + 3;
        // Halving n down to 1 counts k: n = 3 gives 1, n = 5 gives 2, n = 9 gives 3.
        int k = 0;
        for (int rest = n; rest > 1; rest /= 2) {
            ++k;
        }
        // At 480 ticks a triplet gives (480 << 1) / 3 = 320 and a quintuplet (480 << 2) / 5 = 384.
        ticks = (ticks << k) / n;
    }
    return ToLong(ticks);
}

LONG NoteLength(const NOTEPALETTE& values, DWORD ticksPerQuarter) {
    // A quarter of 480 ticks at gate 50 gives 240; gate 0 gives 0, which the next line raises to
    // 1.
    const long long gated = static_cast<long long>(NoteValueTicks(values, ticksPerQuarter)) * values.gate / 100;
    return std::max<LONG>(ToLong(gated), 1);
}

bool IsNotePaletteCommand(UINT id) {
    return (id >= ID_FIRST_NOTE_VALUE && id <= ID_LAST_NOTE_VALUE) ||
           (id >= ID_FIRST_DYNAMIC && id <= ID_LAST_DYNAMIC) || (id >= ID_FIRST_TUPLET && id <= ID_LAST_TUPLET);
}

void ApplyNoteValueCommand(NOTEPALETTE& values, UINT id) {
    if (id < ID_FIRST_NOTE_VALUE || id > ID_LAST_NOTE_VALUE) {
        return;
    }
    // After the first id, each dotted id comes just before its plain one: offset 0 gives value 0
    // plain, offset 1 gives (1 + 1) / 2 = 1 dotted, offset 2 gives 3 / 2 = 1 plain.
    values.noteValue = static_cast<BYTE>((id - (ID_FIRST_NOTE_VALUE - 1)) / 2);
    values.dotted = (id - ID_FIRST_NOTE_VALUE) % 2 == 1 ? 1 : 0;
    values.tuplet = NOTEPALETTE_NO_TUPLET;
}

void ApplyTupletCommand(NOTEPALETTE& values, UINT id) {
    if (id < ID_FIRST_TUPLET || id > ID_LAST_TUPLET) {
        return;
    }
    values.tuplet = static_cast<BYTE>(id - ID_FIRST_TUPLET);
    values.dotted = 0;
}

std::optional<BYTE> DynamicOfCommand(UINT id) {
    if (id < ID_FIRST_DYNAMIC || id > ID_LAST_DYNAMIC) {
        return std::nullopt;
    }
    return static_cast<BYTE>(id - ID_FIRST_DYNAMIC);
}

BOOL RunNotePaletteCommand(NotePalettePort& palette, UINT id) {
    // Dynamics are taken out first because IsNotePaletteCommand accepts them too.
    if (const auto dynamic = DynamicOfCommand(id)) {
        palette.SelectDynamic(*dynamic);
        return TRUE;
    }
    if (!IsNotePaletteCommand(id)) {
        return FALSE;
    }
    NOTEPALETTE values{};
    palette.ReadValues(&values);
    // Both calls can run untested, since each returns at once for an id outside its own range.
    ApplyNoteValueCommand(values, id);
    ApplyTupletCommand(values, id);
    palette.WriteValues(values);
    return TRUE;
}

void LoadNotePaletteValues(NOTEPALETTE& values, const ChordProfile& profile) {
    const NOTEPALETTE& d = kDefaultNotePalette;
    values.noteValue = static_cast<BYTE>(profile.GetInt("NP Note", d.noteValue));
    values.dotted = profile.GetInt("NP Dot", d.dotted);
    values.tuplet = static_cast<BYTE>(profile.GetInt("NP Tuplet", d.tuplet));
    values.dynamic = static_cast<BYTE>(profile.GetInt("NP Velo", d.dynamic));
    values.velocity = static_cast<BYTE>(profile.GetInt("NP Velo Value", d.velocity));
    values.gate = static_cast<BYTE>(profile.GetInt("NP Gate", d.gate));
}

// The keys must stay the same as in LoadNotePaletteValues, or a saved value will not be found
// again.
void SaveNotePaletteValues(const NOTEPALETTE& values, ChordProfile& profile) {
    profile.WriteInt("NP Note", values.noteValue);
    profile.WriteInt("NP Dot", values.dotted);
    profile.WriteInt("NP Tuplet", values.tuplet);
    profile.WriteInt("NP Velo", values.dynamic);
    profile.WriteInt("NP Velo Value", values.velocity);
    profile.WriteInt("NP Gate", values.gate);
}

std::optional<POINT> FloatingPalettePosition(const ChordProfile& profile, const RECT& workArea) {
    if (profile.GetInt("NP Floating", 0) == 0) {
        return std::nullopt;
    }
    // With a work area ending at 1920, a saved x of 3000 comes back as 1900.
    constexpr LONG kMargin = 20;
    POINT at{profile.GetInt("NP Float x", 0), profile.GetInt("NP Float y", 0)};
    // Apply the upper bound, then the lower one, so that a work area narrower
    // than the margin still ends at its left and top edges.
    at.x = std::max(std::min(at.x, workArea.right - kMargin), workArea.left);
    at.y = std::max(std::min(at.y, workArea.bottom - kMargin), workArea.top);
    return at;
}

void SaveFloatingPalette(ChordProfile& profile, const POINT& topLeft) {
    profile.WriteInt("NP Floating", 1);
    profile.WriteInt("NP Float x", topLeft.x);
    profile.WriteInt("NP Float y", topLeft.y);
}

// Only the flag changes; the last floating x and y stay in the profile.
void SaveDockedPalette(ChordProfile& profile) { profile.WriteInt("NP Floating", 0); }

} // namespace strumline
