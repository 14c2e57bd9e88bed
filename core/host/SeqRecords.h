#pragma once
// The records exchanged between the sequencer host and its plug-ins.
//
// Field order and meaning are fixed. Compiled for 32 bits the records have the
// published sizes and offsets (checked below); on 64 bits pointer fields are
// pointer-sized and the compiler lays the records out naturally. Code names
// fields, never offsets.
//
// Contract for the fields the plug-ins leave to the host:
// - SEQTRACK::number is the track's number as a user sees it (1 = the first
//   track after the conductor track, 0 for the conductor track itself).
// - SEQTRACK::name is the track's name in task memory, or null when it is
//   empty; the host fills it on every track read and the reader frees it.
// - SEQBLOCK::name is the block's name in task memory, or null; the host
//   fills it only when the read's kind mask has SEQMASK_WITH_NAME, and the
//   reader frees it.

#include "platform/com/Unknown.h"

// ---- addresses ----------------------------------------------------------------
// Handles of a track, a block of that track and an event of that block; 0 is
// "none". Level 1 addresses a track, level 2 a block, level 3 an event.
struct SEQKEY {
    DWORD track;
    DWORD block;
    DWORD event;
};

constexpr DWORD SEQLEVEL_TRACK = 1;
constexpr DWORD SEQLEVEL_BLOCK = 2;
constexpr DWORD SEQLEVEL_EVENT = 3;

// ---- time -----------------------------------------------------------------------
constexpr DWORD SEQUNIT_MILLISECONDS = 1;
constexpr DWORD SEQUNIT_TICKS = 2;

struct SEQTIME {
    INT64 value;
    DWORD unit;
    DWORD reserved;
};

// ---- kinds ---------------------------------------------------------------------
// Track and block kinds.
constexpr DWORD SEQKIND_AUDIO = 1; // a track or block the plug-ins do not write to
constexpr DWORD SEQKIND_MIDI = 2;

// Event kinds: one bit each.
constexpr DWORD SEQEV_DISCARDED = 0x1; // the kind of a record that was discarded
constexpr DWORD SEQEV_RPN = 0x4;       // data 1, 2: parameter number; data 3: its value
constexpr DWORD SEQEV_NOTE = 0x40;     // key, velocity, note-off velocity; duration
constexpr DWORD SEQEV_KEYPRESSURE = 0x80;
constexpr DWORD SEQEV_CONTROL = 0x100; // data 1 controller, data 2 value
constexpr DWORD SEQEV_PROGRAM = 0x200;
constexpr DWORD SEQEV_CHANPRESSURE = 0x400;
constexpr DWORD SEQEV_PITCHBEND = 0x800;    // data 1 low 7 bits, data 2 high 7 bits
constexpr DWORD SEQEV_NOTEDATA = 0x80000;   // a note carried in a data block
constexpr DWORD SEQEV_META = 0x100000;      // data block: meta type byte, then its data
constexpr DWORD SEQEV_SYSTEM = 0x200000;    // data block: system-exclusive bytes
constexpr DWORD SEQEV_DATAKINDS = 0x3F0000; // kinds that carry a data block
constexpr DWORD SEQEV_CHANNELKINDS = 0xFFF; // kinds that are channel messages

constexpr DWORD PITCHBEND_CENTRE = 8192;

// Kind masks passed to reads. For events the kind bits select which events an
// enumeration visits; SEQMASK_ALL widens an enumeration without kind bits to
// every kind. For tracks and blocks the bits select kinds, and
// SEQMASK_WITH_NAME asks for the block's name.
constexpr DWORD SEQMASK_EVENTS = 0x3F0FFF;
constexpr DWORD SEQMASK_ALL = 0x80000000;
constexpr DWORD SEQMASK_EVENTS_ALL = 0x803F0FFF;
constexpr DWORD SEQMASK_OBJECTS = 0x1F;
constexpr DWORD SEQMASK_WITH_NAME = 0x10000000;

// Event flags.
constexpr DWORD SEQEVF_SELECTED = 0x4;

// ---- records --------------------------------------------------------------------
struct SEQTRACK {
    DWORD kind;
    DWORD number;
    LPOLESTR name;    // task memory or null; see the contract above
    DWORD playerData; // copied into event records sent to the player
    DWORD channel;    // 0..15; a larger value is "no channel"
    DWORD reserved[4];
};

constexpr DWORD SEQCHANNEL_NONE = 0xFFFFFFFF;

struct SEQBLOCK {
    DWORD kind;
    DWORD reserved1[3];
    INT64 start;
    INT64 end;
    DWORD unit; // unit of start and end
    DWORD reserved2[2];
    LPOLESTR name; // task memory or null; see the contract above
};

struct SEQEVENT {
    DWORD kind;
    DWORD flags;      // SEQEVF_SELECTED
    IUnknown* object; // owned by the record; released when it is discarded
    DWORD playerData; // for the player: the track record's playerData
    DWORD channel;
    DWORD track; // for the player: the track handle
    INT64 time;  // relative to the block's start
    DWORD unit;
    DWORD reserved1;
    union {
        DWORD duration;   // note: duration in ticks
        DWORD dataLength; // data kinds but SEQEV_SYSTEM: length of the data block
        BYTE* systemData; // SEQEV_SYSTEM: its data block (task memory)
    } u40;
    union {
        struct {
            BYTE key;         // data 1
            BYTE velocity;    // data 2
            BYTE offVelocity; // data 3
        } bytes;
        BYTE* data; // data kinds but SEQEV_SYSTEM: the data block (task memory)
    } u44;
    DWORD reserved2[4];
};

// The length of a SEQEV_SYSTEM record's data block: the host stores it in the
// block's first four bytes (little-endian), followed by the bytes themselves.
constexpr DWORD SEQSYSTEM_LENGTH_PREFIX = 4;

struct SEQNOTIFY {
    GUID id; // names the notification
    DWORD unused1[5];
    DWORD flags; // SEQNF_ change flags
    DWORD unused2;
    DWORD level;       // SEQLEVEL_ of the object
    SEQKEY address;    // the object
    SEQKEY newAddress; // where it is after a move, or its new handle
};

// Change flags of SEQNOTIFY_OBJECT. One meaning at every level:
//
//   bit        name                 meaning
//   0x000001   SEQNF_ATTRIBUTES     name or kind changed (with SEQNF_MODIFIED)
//   0x000002   SEQNF_SELECTION      selection state changed (with SEQNF_MODIFIED)
//   0x000100   SEQNF_REORDERED      a track took another place in the track list;
//                                   newAddress holds its new handle
//   0x000200   SEQNF_CHANNEL        a track's channel or output changed (with MODIFIED)
//   0x008000   SEQNF_DATA           an event's key, velocity, duration or data
//                                   changed (with SEQNF_MODIFIED)
//   0x010000   SEQNF_MODIFIED       the object changed in place, address stays
//   0x020000   SEQNF_ADDED          the object is new; address and newAddress name it
//   0x040000   SEQNF_REMOVED        the object is gone; address names where it was
//   0x080000   SEQNF_MOVED          the object went to another parent (a block to
//                                   another track, an event to another block);
//                                   newAddress names it there
//   0x200000   SEQNF_REKEYED        the object got a new handle in the same parent
//                                   (an event whose time changed); newAddress
//                                   holds it
//   0x80000000 SEQNF_PENDING        SEQNOTIFY_DEE only: a selection change follows
constexpr DWORD SEQNF_ATTRIBUTES = 0x1;
constexpr DWORD SEQNF_SELECTION = 0x2;
constexpr DWORD SEQNF_REORDERED = 0x100;
constexpr DWORD SEQNF_CHANNEL = 0x200;
constexpr DWORD SEQNF_DATA = 0x8000;
constexpr DWORD SEQNF_MODIFIED = 0x10000;
constexpr DWORD SEQNF_ADDED = 0x20000;
constexpr DWORD SEQNF_REMOVED = 0x40000;
constexpr DWORD SEQNF_MOVED = 0x80000;
constexpr DWORD SEQNF_REKEYED = 0x200000;
constexpr DWORD SEQNF_PENDING = 0x80000000;

// The value of SEQPROP_PREVIEW and SEQPROP_PREVIEW_SIMPLE.
struct SEQPREVIEW {
    DWORD mode;     // SEQPROP_PREVIEW: 0 begin, 1 keep, 2 discard;
                    // SEQPROP_PREVIEW_SIMPLE: 1 begin, 0 end
    LPCOLESTR name; // the undo step's name when beginning, else null
};

#if defined(__i386__)
static_assert(sizeof(SEQKEY) == 12);
static_assert(sizeof(SEQTIME) == 16);
static_assert(sizeof(SEQTRACK) == 36);
static_assert(offsetof(SEQTRACK, playerData) == 12);
static_assert(offsetof(SEQTRACK, channel) == 16);
static_assert(sizeof(SEQBLOCK) == 48);
static_assert(offsetof(SEQBLOCK, start) == 16);
static_assert(offsetof(SEQBLOCK, end) == 24);
static_assert(offsetof(SEQBLOCK, unit) == 32);
static_assert(offsetof(SEQBLOCK, name) == 44);
static_assert(sizeof(SEQEVENT) == 64);
static_assert(offsetof(SEQEVENT, flags) == 4);
static_assert(offsetof(SEQEVENT, object) == 8);
static_assert(offsetof(SEQEVENT, playerData) == 12);
static_assert(offsetof(SEQEVENT, channel) == 16);
static_assert(offsetof(SEQEVENT, track) == 20);
static_assert(offsetof(SEQEVENT, time) == 24);
static_assert(offsetof(SEQEVENT, unit) == 32);
static_assert(offsetof(SEQEVENT, u40) == 40);
static_assert(offsetof(SEQEVENT, u44) == 44);
static_assert(sizeof(SEQNOTIFY) == 72);
static_assert(offsetof(SEQNOTIFY, flags) == 9 * 4);
static_assert(offsetof(SEQNOTIFY, level) == 11 * 4);
static_assert(offsetof(SEQNOTIFY, address) == 12 * 4);
static_assert(offsetof(SEQNOTIFY, newAddress) == 15 * 4);
static_assert(sizeof(SEQPREVIEW) == 8);
#endif
static_assert(sizeof(SEQNOTIFY) == 72, "the notification record is 18 DWORDs on every build");
