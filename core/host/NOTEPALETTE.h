#pragma once
// The note palette's values as the host's note-palette component and the
// chord palette exchange them: 12 bytes, no alignment.

#include <cstddef>

#include "platform/win32/WinTypes.h"

#pragma pack(push, 1)
struct NOTEPALETTE {
    BYTE noteValue;   // 0 whole, 1 half, 2 quarter, .. 6 64th note
    LONG dotted;      // 0 or 1
    BYTE tuplet;      // 0..12 for a tuplet of tuplet + 3 notes; 255 none
    BYTE gate;        // percent of the note value that the note sounds
    BYTE dynamic;     // 0..7: ppp, pp, p, mp, mf, f, ff, fff
    BYTE velocity;    // the velocity of entered notes
    BYTE reserved[3]; // carried unchanged between a read and a write
};
#pragma pack(pop)

static_assert(sizeof(NOTEPALETTE) == 12);
static_assert(offsetof(NOTEPALETTE, noteValue) == 0);
static_assert(offsetof(NOTEPALETTE, dotted) == 1);
static_assert(offsetof(NOTEPALETTE, tuplet) == 5);
static_assert(offsetof(NOTEPALETTE, gate) == 6);
static_assert(offsetof(NOTEPALETTE, dynamic) == 7);
static_assert(offsetof(NOTEPALETTE, velocity) == 8);
static_assert(offsetof(NOTEPALETTE, reserved) == 9);

inline constexpr BYTE NOTEPALETTE_NO_TUPLET = 255;
