#pragma once
// The sequencer host's COM interfaces and the ones its plug-ins implement.
// Methods are in COM slot order (3 is the first after IUnknown's); slots the
// plug-ins never call are named placeholders so the slots stay in place.
//
// Rules every host implementation keeps:
// - Enumeration: GetFirst fills the item's handle into the key at the level
//   (0: none), the record and a cursor; GetNext takes the key with the current
//   handle and the cursor as the last call left it. An enumeration ends when
//   the handle returned is 0, or after an item whose call left the cursor 0.
//   The kind bits of the mask select which items are visited; GetItem reads
//   any item whatever its kind. An event record's flags are always filled.
// - Records are zeroed by the host before it fills them. Data blocks, names
//   and strings handed out are task memory that the reader frees; an object
//   reference in a record is the reader's to release. A track record always
//   carries the track's name (null when it is empty), a block record only
//   when the mask has SEQMASK_WITH_NAME; the reader frees every name it gets.
// - Locks belong to the connection: Lock(0) takes a read lock, Lock(1, name)
//   opens an edit group; Unlock(flag) ends whichever is held. A read lock is
//   refused while an edit group is open and the reverse; changes outside an
//   edit group are refused, and so are changes while another connection holds
//   an edit group.
// - Unlock(1) of an edit group that changed the song records one undo step
//   named by the group's name; a group whose only change was UndoRedo records
//   no step and keeps the redo list; Unlock(0) keeps the changes without
//   recording a step. Any new change clears the redo list. UndoRedo works
//   only inside an open edit group and undoes or redoes exactly one step.

#include "core/host/SeqIds.h"
#include "core/host/SeqRecords.h"

// ---- called on the host ------------------------------------------------------
struct ISeqSong : IUnknown {
    STDMETHOD(GetFirst)(SEQKEY* key, DWORD level, void* record, DWORD* cursor, DWORD kindMask) PURE;
    STDMETHOD(GetNext)(SEQKEY* key, DWORD level, void* record, DWORD* cursor, DWORD kindMask) PURE;
    STDMETHOD(Reserved5)() PURE;
    STDMETHOD(GetItem)(SEQKEY* key, DWORD level, void* record, DWORD kindMask) PURE;
    // Only level 3. On return the key holds the event's (possibly new) handle.
    STDMETHOD(ModifyEvent)(SEQKEY* key, DWORD level, const SEQEVENT* record, DWORD fieldMask) PURE;
    STDMETHOD(InsertEvent)(SEQKEY* key, DWORD level, const SEQEVENT* record) PURE;
    STDMETHOD(Reserved9)() PURE;
    STDMETHOD(Reserved10)() PURE;
    STDMETHOD(DeleteEvent)(DWORD level, const SEQKEY* key) PURE;
    STDMETHOD(Lock)(DWORD mode, LPCOLESTR name) PURE;
    STDMETHOD(Unlock)(DWORD flag) PURE;
    STDMETHOD(Reserved14)() PURE;
    // The name of the step that undo (0) or redo (1) would act on, in task
    // memory; fails when there is none.
    STDMETHOD(GetUndoName)(LPOLESTR* name, DWORD redo) PURE;
    STDMETHOD(UndoRedo)(DWORD redo) PURE;

protected:
    ~ISeqSong() = default;
};

// Field mask bits of ModifyEvent: which parts of the record to take.
constexpr DWORD SEQFIELD_TIME = 0x1;
constexpr DWORD SEQFIELD_DATA = 0x2; // key, velocity, data bytes, data block
constexpr DWORD SEQFIELD_DURATION = 0x4;
constexpr DWORD SEQFIELD_CHANNEL = 0x8;
constexpr DWORD SEQFIELD_FLAGS = 0x10;
constexpr DWORD SEQFIELD_KIND = 0x20;
constexpr DWORD SEQFIELD_ALL = 0xFFFF;

struct ISeqProperties : IUnknown {
    STDMETHOD(Reserved3)() PURE;
    // The song's title and the host's name, in task memory.
    STDMETHOD(GetNames)(LPOLESTR* songTitle, LPOLESTR* hostName) PURE;
    STDMETHOD(GetProperty)(REFGUID id, DWORD r1, DWORD r2, DWORD r3, DWORD size, void* buffer) PURE;
    STDMETHOD(SetProperty)(REFGUID id, DWORD r1, DWORD r2, DWORD size, const void* data) PURE;

protected:
    ~ISeqProperties() = default;
};

struct ISeqTime : IUnknown {
    STDMETHOD(ConvertTime)(SEQTIME value, SEQTIME* out, DWORD toUnit, DWORD reserved) PURE;
    STDMETHOD(Reserved4)() PURE;
    // bar and beat count from 1.
    STDMETHOD(ConvertPosition)(LONG bar, LONG beat, LONG tick, SEQTIME* out, DWORD unit, DWORD reserved) PURE;
    STDMETHOD(GetTimebase)(DWORD unit, DWORD* ticksPerQuarter) PURE;

protected:
    ~ISeqTime() = default;
};

struct ISeqPlayer : IUnknown {
    // now = 1: sound at once. A note with a velocity above 0 sounds until the
    // same note arrives with velocity 0.
    STDMETHOD(SendEvent)(const SEQEVENT* record, DWORD now) PURE;

protected:
    ~ISeqPlayer() = default;
};

struct ISeqStaffAccess : IUnknown {
    STDMETHOD(GetStaff)(IUnknown** staff) PURE;

protected:
    ~ISeqStaffAccess() = default;
};

struct ISeqStaff : IUnknown {
    // The staff's event source: an IConnectionPointContainer offering
    // ISeqStaffSink.
    STDMETHOD(GetEventSource)(IUnknown** source) PURE;

protected:
    ~ISeqStaff() = default;
};

// ---- implemented by the plug-in documents -------------------------------------
struct ISeqPlugin : IUnknown {
    STDMETHOD(Connect)(IUnknown* host, ISeqPlayer* player, DWORD flags, DWORD reserved, DWORD* caps) PURE;
    STDMETHOD(Disconnect)() PURE;

protected:
    ~ISeqPlugin() = default;
};

struct ISeqNotifySink : IUnknown {
    STDMETHOD(OnNotify)(const SEQNOTIFY* record) PURE;

protected:
    ~ISeqNotifySink() = default;
};

struct ISeqPositionSink : IUnknown {
    // May be called on another thread than the plug-in's.
    STDMETHOD(OnPosition)(LONG ticks, LONG reserved) PURE;

protected:
    ~ISeqPositionSink() = default;
};

struct ISeqStaffSink : IUnknown {
    STDMETHOD(OnNotify)(const SEQNOTIFY* record) PURE;

protected:
    ~ISeqStaffSink() = default;
};

struct ISeqPluginInfo : IUnknown {
    STDMETHOD(Prepare)(DWORD a, DWORD b) PURE;
    STDMETHOD(GetInfo)(DWORD* kind, DWORD* value, DWORD* flags) PURE;
    STDMETHOD(SetValue)(DWORD value) PURE;

protected:
    ~ISeqPluginInfo() = default;
};

// How a page finds its document inside the same process. Each plug-in has its
// own IID for it (IID_IPluginDocAccessChord, IID_IPluginDocAccessBend).
struct IPluginDocAccess : IUnknown {
    STDMETHOD(GetDocument)(void** document) PURE;

protected:
    ~IPluginDocAccess() = default;
};

LYRA_INTERFACE_ID(ISeqSong, IID_ISeqSong);
LYRA_INTERFACE_ID(ISeqProperties, IID_ISeqProperties);
LYRA_INTERFACE_ID(ISeqTime, IID_ISeqTime);
LYRA_INTERFACE_ID(ISeqPlayer, IID_ISeqPlayer);
LYRA_INTERFACE_ID(ISeqStaffAccess, IID_ISeqStaffAccess);
LYRA_INTERFACE_ID(ISeqStaff, IID_ISeqStaff);
LYRA_INTERFACE_ID(ISeqPlugin, IID_ISeqPlugin);
LYRA_INTERFACE_ID(ISeqNotifySink, IID_ISeqNotifySink);
LYRA_INTERFACE_ID(ISeqPositionSink, IID_ISeqPositionSink);
LYRA_INTERFACE_ID(ISeqStaffSink, IID_ISeqStaffSink);
LYRA_INTERFACE_ID(ISeqPluginInfo, IID_ISeqPluginInfo);
