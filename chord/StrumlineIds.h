#pragma once
// Resource, control and command identifiers of the chord palette. The menu,
// the default keys, the string table, the view's logic and the tests all
// name them from here.

#include "platform/win32/WinTypes.h"

namespace strumline {

// ---- the chord frame's resources and controls ----------------------------------------
inline constexpr UINT IDR_CHORD_TOOLBAR = 4013; // open, save, record chord; its bitmap has the same id
inline constexpr UINT IDC_TRACK_LIST = 13010;

// ---- the chord view's buttons ---------------------------------------------------
inline constexpr UINT IDC_FIRST_ROOT = 4001;     // + root, C .. B
inline constexpr UINT IDC_FIRST_TYPE = 4016;     // + chord type
inline constexpr UINT IDC_FIRST_POSITION = 4052; // + position: Hi, Lo, Custom
inline constexpr UINT IDC_FIRST_INPUT = 4057;    // + input index: strings 1 .. 6, 4-6, all, monitor
inline constexpr UINT IDC_LAST_INPUT_STRING = 4064;
inline constexpr UINT IDC_CHORD_LABEL = 4051; // owner-drawn static
inline constexpr UINT IDC_FRETBOARD = 4056;   // owner-drawn button, the fretboard control

// ---- the chord view's template and the fretboard's bitmaps ------------------------------
inline constexpr UINT IDD_CHORD_VIEW = 4000;
inline constexpr UINT IDB_NECK_FOCUSED = 4007; // 420 x 63, dark border
inline constexpr UINT IDB_NECK = 4008;         // the same neck with a light border
inline constexpr UINT IDB_DOT = 4009;          // 9 x 9
inline constexpr UINT IDB_DOT_MASK = 4010;     // white where the dot is transparent

// ---- the channel and tuning setup dialog ------------------------------------------------
inline constexpr UINT IDD_SETUP = 24001;
inline constexpr UINT IDC_FIRST_CHANNEL_EDIT = 24241; // + 2 x string; its spin is the next id
inline constexpr UINT IDC_TUNING_VARIATION = 24386;
inline constexpr UINT IDC_FIRST_TUNING_EDIT = 24387; // + 2 x string; its spin is the next id

// ---- commands of the chord view ---------------------------------------------------
inline constexpr UINT ID_KEY_MONITOR = 4065;              // the monitor button: all strings while held
inline constexpr UINT ID_FOCUS_ROOT = 4066;               // R
inline constexpr UINT ID_FOCUS_TYPE = 4067;               // T
inline constexpr UINT ID_FOCUS_POSITION = 4068;           // O
inline constexpr UINT ID_STEP_DOWN = 4069;                // Down arrow
inline constexpr UINT ID_STEP_UP = 4070;                  // Up arrow
inline constexpr UINT ID_FOCUS_NEXT = 4071;               // Tab
inline constexpr UINT ID_POSITION_HI = 4080;              // H
inline constexpr UINT ID_POSITION_LO = 4081;              // L
inline constexpr UINT ID_POSITION_CUSTOM = 4082;          // C
inline constexpr UINT ID_FIRST_POSITION = ID_POSITION_HI; // + position
inline constexpr UINT ID_LAST_POSITION = ID_POSITION_CUSTOM;
inline constexpr UINT ID_NEXT_TRACK = 4083; // the edit track
inline constexpr UINT ID_NEXT_BLOCK = 4084; // the edit block

// ---- commands of the menu ----------------------------------------------------------
inline constexpr UINT ID_OPEN_USER_CHORDS = 32771;
inline constexpr UINT ID_SAVE_USER_CHORDS = 32772;
inline constexpr UINT ID_RECORD_CHORD = 32773;
inline constexpr UINT ID_NOTE_PALETTE = 32781;
inline constexpr UINT ID_CHANNEL_SETUP = 32788;

// ---- input: + input index 0 .. 7 (strings 1 .. 6, 4-6, all) -----------------------------
inline constexpr UINT ID_FIRST_INPUT = 32800;       // keys 1 .. 8
inline constexpr UINT ID_FIRST_FLAT_INPUT = 32808;  // Alt+1 .. 8, with the chord name in flats
inline constexpr UINT ID_FIRST_SHARP_INPUT = 32816; // Ctrl+1 .. 8, with the chord name in sharps
inline constexpr UINT ID_NAME_ONLY_FLAT = 32824;
inline constexpr UINT ID_NAME_ONLY_SHARP = 32825;

// ---- the note palette ----------------------------------------------------------------
inline constexpr UINT ID_FIRST_NOTE_VALUE = 40250; // whole .. 64th note, dotted between
inline constexpr UINT ID_LAST_NOTE_VALUE = 40262;
inline constexpr UINT ID_FIRST_DYNAMIC = 40270; // ppp .. fff
inline constexpr UINT ID_LAST_DYNAMIC = 40277;
inline constexpr UINT ID_FIRST_TUPLET = 40278; // 3- .. 15-tuplet
inline constexpr UINT ID_LAST_TUPLET = 40290;

// ---- the song position, one note value at a time -------------------------------------------
inline constexpr UINT ID_STEP_FORWARD = 40300; // Right arrow
inline constexpr UINT ID_STEP_BACK = 40301;    // Left arrow

} // namespace strumline
