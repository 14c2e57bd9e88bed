#pragma once
// The stand-in sequencer host: one song, its undo history, the connections
// of the plug-in documents, notifications, the transport and the player.
//
// Every change of the song is undoable, announced to every advised
// ISeqNotifySink right after it happens, and never half-applied: a change
// that is refused leaves the song exactly as it was.
//
// Changes are made inside an edit group. The plug-ins open theirs through
// their connection (ISeqSong::Lock); the host's own code (the application,
// tests) uses beginEdit/endEdit, or calls the changing functions outside a
// group: each such call is then applied at once without an undo step, like a
// group closed with flag 0, which also clears the undo and redo lists (older
// steps could no longer be replayed exactly over changes they do not know).
//
// Thread use: everything runs on one thread except the transport, which
// advances the position on a thread of its own and calls the position sinks
// from there; the host's lock keeps the two apart.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/host/SeqInterfaces.h"
#include "host/HostComObject.h"
#include "host/HostFaults.h"
#include "host/song/EventDesc.h"
#include "host/song/Song.h"
#include "host/song/SongChange.h"
#include "platform/win32/ExceptionBarrier.h"

namespace lyra::host {

class HostConnection;
class HostPlayer;
class HostStaff;
class Transport;

struct HostCounters {
    std::size_t liveTaskMemoryBlocks; // from the process's task-memory heap
    long liveObjectReferences;        // references to host objects held outside the host
    int openEditGroups;
    int readLocks;
    friend bool operator==(const HostCounters&, const HostCounters&) = default;
};

class SeqHost {
public:
    // The host starts with a new song: the conductor track (kind 2, one block
    // from tick 0 that takes events at any tick, tempo 120 and 4/4) and no
    // other track.
    explicit SeqHost(DWORD ticksPerQuarter = Song::kDefaultTimebase);
    ~SeqHost();
    SeqHost(const SeqHost&) = delete;
    SeqHost& operator=(const SeqHost&) = delete;

    // ---- connections ---------------------------------------------------------------
    // A new host object for one plug-in document: its own read lock, edit
    // group and sinks. The host keeps it until disconnect or its own end.
    ComPtr<IUnknown> newConnection();
    // Connect(new connection, player, 1, 0, caps) on the plug-in.
    HRESULT connect(ISeqPlugin* plugin, DWORD* caps = nullptr);
    // Disconnect() on the plug-in, and the host lets its connection go.
    HRESULT disconnect(ISeqPlugin* plugin);
    ISeqPlayer* player() const;
    HostPlayer& playerObject() const { return *player_; }

    // ---- the song ------------------------------------------------------------------
    const Song& song() const { return *song_; }
    DWORD conductorTrack() const;
    DWORD conductorBlock() const;
    // Replaces the song by a new one (SEQNOTIFY_DE4); clears the history.
    void newSong(DWORD ticksPerQuarter = Song::kDefaultTimebase);
    // Replaces the song by one built elsewhere (an import); see songBuilder.
    void replaceSong(std::unique_ptr<Song> song);
    // An empty song whose handles do not collide with the current one's.
    std::unique_ptr<Song> songBuilder(DWORD ticksPerQuarter) const;
    void setTitle(std::u16string title);

    // ---- editing as the host's user ---------------------------------------------------
    HRESULT beginEdit(std::u16string_view name);
    // record: one undo step named by the group (when it changed the song).
    HRESULT endEdit(bool record = true);
    bool editing() const;

    // Each answers the new handle, or 0 when refused.
    DWORD addTrack(const TrackProps& props, std::size_t position = Song::npos);
    DWORD addBlock(DWORD track, const BlockProps& props);
    DWORD addEvent(DWORD track, DWORD block, const EventDesc& event);
    HRESULT removeTrack(DWORD track);
    HRESULT removeBlock(DWORD track, DWORD block);
    HRESULT removeEvent(const SEQKEY& key);
    HRESULT setTrack(DWORD track, const TrackProps& props);
    HRESULT setBlock(DWORD track, DWORD block, const BlockProps& props);
    // Writes the event's fields; a new time gives it a new handle in key.
    HRESULT modifyEvent(SEQKEY& key, const EventDesc& event);
    // To another place in the track list; answers the track's new handle.
    DWORD moveTrack(DWORD track, std::size_t position);
    HRESULT moveBlock(DWORD track, DWORD block, DWORD toTrack);
    // To another block of any track, at a time in that block; key follows.
    HRESULT moveEvent(SEQKEY& key, DWORD toTrack, DWORD toBlock, INT64 time);

    // Selection (not part of the undo history). Each call ends with a
    // refresh (SEQNOTIFY_DEC), as any action of the user does.
    HRESULT selectEvent(const SEQKEY& key, bool selected);
    // Announces the coming change (SEQNOTIFY_DEE, pending), deselects every
    // other event, selects this one.
    HRESULT selectOnly(const SEQKEY& key);
    // Deselects every event, then SEQNOTIFY_DEE with flags 0.
    void clearSelection();

    HRESULT undo();
    HRESULT redo();
    std::optional<std::u16string> undoName(bool redo) const;
    std::size_t undoDepth() const { return undo_.size(); }
    std::size_t redoDepth() const { return redo_.size(); }
    void clearHistory();
    bool previewing() const { return preview_.has_value(); }

    // ---- time, transport ------------------------------------------------------------
    Transport& transport() const { return *transport_; }
    INT64 songPosition() const;
    HRESULT setSongPosition(INT64 ticks);
    // Sends the staff notification to every advised ISeqStaffSink.
    void notifyStaff(const SEQNOTIFY& record);

    // ---- faults and accounting ---------------------------------------------------------
    HostFaults& faults() { return faults_; }
    HostCounters counters() const;
    const ReferenceCounter& referenceCounter() const { return references_; }
    // Calls of SetProperty(SEQPROP_BEFOREPLAY).
    unsigned beforePlayCount() const { return beforePlay_; }

    // The lock every entry point takes; the transport thread takes it too.
    std::recursive_timed_mutex& mutex() const { return mutex_; }

    // ---- for the connections and the transport ------------------------------------------
    // What a connection does on behalf of its plug-in document, which owns
    // its own lock state, edit group and preview. The caller holds mutex().
    using Owner = DWORD; // 0: the host's own user; else a connection's id
    enum class LockState { None, Read, Edit };
    LockState lockState(Owner owner) const;
    void setLockState(Owner owner, LockState state);
    HRESULT openGroup(Owner owner, std::u16string name, bool implicit = false);
    HRESULT closeGroup(Owner owner, bool record);
    // S_OK when owner may change the song now: its group is open and no
    // preview of another owner runs.
    HRESULT mayChange(Owner owner) const;
    HRESULT undoRedo(Owner owner, bool redo);
    HRESULT beginPreview(Owner owner, std::u16string name, bool simple);
    HRESULT endPreview(Owner owner, bool keep, bool simple);

    // The changes themselves, for an owner whose group is open (mayChange).
    HRESULT doInsertEvent(DWORD track, DWORD block, INT64 time, Event event, DWORD* handle);
    HRESULT doRemoveEvent(const SEQKEY& key);
    // Applies payload (and the new time, when it differs) to the event.
    HRESULT doModifyEvent(SEQKEY& key, Event payload, INT64 time);

    // SetProperty(SEQPROP_BEFOREPLAY) was called.
    void noteBeforePlay() { ++beforePlay_; }
    HostStaff& staff() const { return *staff_; }
    // Sends one notification record to every advised ISeqNotifySink.
    void notifyAll(const GUID& id, DWORD level = 0, DWORD flags = 0);
    // Calls fn for each connection outside the host's lock; the host holds
    // each until fn has seen them all, so none goes away meanwhile.
    void forEachConnection(const std::function<void(HostConnection&)>& fn);

private:
    static constexpr Owner kUser = 0;
    struct Step {
        std::u16string name;
        std::vector<SongChange> changes;
    };
    struct EditGroup {
        Owner owner;
        std::u16string name;
        std::vector<SongChange> changes;
        bool implicit = false;
    };
    struct Preview {
        Owner owner;
        std::u16string name;
        bool simple;
        std::vector<SongChange> changes;
        std::vector<Step> stashedRedo;
    };
    // -- edit groups, shared by the user and the connections
    // Applies a prepared change in the open group and announces it.
    void apply(SongChange change);
    // Runs fn inside the user's group, or an implicit one when none is open.
    template <class Fn>
    HRESULT asUser(Fn&& fn);

    // -- the changes the connections do not make; the owner's group is open
    HRESULT doMoveEvent(SEQKEY& key, DWORD toTrack, DWORD toBlock, INT64 time);
    HRESULT doSelect(const SEQKEY& key, bool selected);

    // -- connections
    void releaseLocks(Owner owner);

    // -- notifications
    void notifyObject(const ChangeNotice& notice);
    void dispatch(const SEQNOTIFY& record);

    void installSong(std::unique_ptr<Song> song);
    std::unique_ptr<Song> makeNewSong(DWORD ticksPerQuarter) const;

    mutable std::recursive_timed_mutex mutex_;
    ReferenceCounter references_ = std::make_shared<std::atomic<long>>(0);
    HostFaults faults_;
    std::unique_ptr<Song> song_;
    std::optional<EditGroup> group_;
    std::optional<Preview> preview_;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    std::vector<std::pair<Owner, LockState>> locks_;
    std::vector<HostConnection*> connections_; // alive; each holds no reference to the host
    std::vector<std::pair<ComPtr<ISeqPlugin>, HostConnection*>> connected_; // each pinned
    DWORD nextOwner_ = 1;
    HostPlayer* player_;
    HostStaff* staff_;
    std::unique_ptr<Transport> transport_;
    unsigned beforePlay_ = 0;
};

// Calls one sink for the host. A sink that throws, which no COM object may,
// fails its own call and keeps neither the other sinks nor the caller from
// going on.
template <class Call>
void callSink(Call&& call) {
    guardHresult(std::forward<Call>(call));
}

// An edit group of the host's user for the scope's length, closed with
// record = true.
class HostEdit {
public:
    HostEdit(SeqHost& host, std::u16string_view name) : host_(host), ok_(SUCCEEDED(host.beginEdit(name))) {}
    ~HostEdit() {
        if (ok_)
            host_.endEdit(true);
    }
    HostEdit(const HostEdit&) = delete;
    HostEdit& operator=(const HostEdit&) = delete;
    bool ok() const { return ok_; }

private:
    SeqHost& host_;
    bool ok_;
};

} // namespace lyra::host
