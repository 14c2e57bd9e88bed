/*
 * Holds the song and sends edits to it down one path: a changing function checks its arguments,
 * builds a SongChange and gives it to apply, which toggles it, stores it in the open group and
 * announces it. closeGroup then passes the stored changes to the preview or the undo list, or
 * drops them. Undo, redo and a cancelled preview toggle stored changes again. The user's functions
 * come in through asUser and the connections under their own owner id, but all share one group and
 * one preview. The user's editing functions take the recursive lock themselves; those with an
 * Owner parameter expect it to be held.
 */
#include "host/SeqHost.h"

#include <algorithm>
#include <cassert>

#include "host/HostConnection.h"
#include "host/HostStaff.h"
#include "host/player/HostPlayer.h"
#include "host/transport/Transport.h"
#include "platform/com/TaskMemory.h"
#include "platform/win32/ExceptionBarrier.h"

namespace lyra::host {

using Lock = std::lock_guard<std::recursive_timed_mutex>;

namespace {

// The host's holds on the connections there are now, for a scope, so that
// none goes away while it is called; they go also when a call throws. Takes
// the host's lock to make and drop them.
class ConnectionHolds {
public:
    ConnectionHolds(std::recursive_timed_mutex& mutex, const std::vector<HostConnection*>& connections)
        : mutex_(mutex) {
        Lock lock(mutex_);
        // A copy, so that a call made during the scope may add or remove connections without
        // disturbing the loop over them. The destructor releases exactly the connections held
        // here, whatever the host's list looks like by then.
        connections_ = connections;
        for (HostConnection* c : connections_)
            c->holdByHost();
    }
    ~ConnectionHolds() {
        Lock lock(mutex_);
        for (HostConnection* c : connections_)
            c->releaseByHost();
    }
    // A copy would release each hold a second time.
    ConnectionHolds(const ConnectionHolds&) = delete;
    ConnectionHolds& operator=(const ConnectionHolds&) = delete;
    const std::vector<HostConnection*>& connections() const { return connections_; }

private:
    std::recursive_timed_mutex& mutex_;
    std::vector<HostConnection*> connections_;
};

} // namespace

// The order matters: the transport is built on a host that already has its song, and the player
// takes the transport's clock.
SeqHost::SeqHost(DWORD ticksPerQuarter) {
    song_ = makeNewSong(ticksPerQuarter);
    transport_ = std::make_unique<Transport>(*this);
    player_ = new HostPlayer(this, &transport_->clock());
    staff_ = new HostStaff(this);
}

SeqHost::~SeqHost() {
    transport_->useManualClock();
    {
        Lock lock(mutex_);
        transport_->setState(0);
    }
    // Each pass removes one pair, so the loop ends even if a plug-in's Disconnect fails.
    // disconnect also takes the connection out of connections_, which leaves the loop below those
    // that were made by newConnection alone.
    while (!connected_.empty())
        disconnect(connected_.back().first.get());
    Lock lock(mutex_);
    for (HostConnection* c : connections_) {
        releaseLocks(c->owner());
        c->hostGone();
    }
    auto gone = std::move(connections_);
    for (HostConnection* c : gone)
        c->releaseByHost();
    // A group or preview still open here can only be dropped: its changes are neither recorded nor
    // rolled back, as the song goes too.
    group_.reset();
    preview_.reset();
    undo_.clear();
    redo_.clear();
    // The player was given the transport's clock, so it is told while the transport still exists;
    // transport_ is destroyed only after this body.
    player_->hostGone();
    player_->releaseByHost();
    staff_->hostGone();
    staff_->releaseByHost();
}

// ---- connections -------------------------------------------------------------------

ComPtr<IUnknown> SeqHost::newConnection() {
    Lock lock(mutex_);
    // The new object starts with the host's own reference, which disconnect, a failed connect or
    // the destructor drops. The returned pointer is a separate one for the caller.
    auto* c = new HostConnection(this, nextOwner_++);
    connections_.push_back(c);
    return ComPtr<IUnknown>(static_cast<ISeqSong*>(c));
}

HRESULT SeqHost::connect(ISeqPlugin* plugin, DWORD* caps) {
    if (!plugin)
        return E_POINTER;
    Lock lock(mutex_);
    ComPtr<IUnknown> unk = newConnection();
    // The cast goes back through ISeqSong because newConnection made the IUnknown pointer from
    // that base; a path through another interface could give a different address.
    auto* c = static_cast<HostConnection*>(static_cast<ISeqSong*>(unk.get()));
    DWORD localCaps = 0;
    // The plug-in gets a valid caps pointer even when the caller passed null. The lock is held but
    // recursive, so the plug-in may call the host back on this thread.
    const HRESULT hr = plugin->Connect(unk.get(), player(), 1, 0, caps ? caps : &localCaps);
    // The plug-in may have opened a group or kept references before it failed. Its locks go first,
    // then the connection leaves the list and is told that the host is gone, so a leftover
    // reference reaches a detached object.
    if (FAILED(hr)) {
        releaseLocks(c->owner());
        std::erase(connections_, c);
        c->hostGone();
        unk.reset();
        c->releaseByHost();
        return hr;
    }
    c->holdByHost(); // the connected pair's reference, the host's own
    connected_.emplace_back(ComPtr<ISeqPlugin>(plugin), c);
    return hr;
}

HRESULT SeqHost::disconnect(ISeqPlugin* plugin) {
    Lock lock(mutex_);
    auto it = std::find_if(connected_.begin(), connected_.end(), [&](auto& p) { return p.first.get() == plugin; });
    if (it == connected_.end())
        return E_INVALIDARG;
    // The pair leaves the list before Disconnect runs, so a nested disconnect cannot find it
    // again. The local pointer keeps the plug-in alive through its own call, and the pair's
    // reference does the same for the connection until the last line.
    ComPtr<ISeqPlugin> p = std::move(it->first);
    HostConnection* c = it->second;
    connected_.erase(it);
    const HRESULT hr = p->Disconnect();
    releaseLocks(c->owner());
    if (std::find(connections_.begin(), connections_.end(), c) != connections_.end()) {
        std::erase(connections_, c);
        c->hostGone();
        c->releaseByHost(); // the host's reference from newConnection
    }
    c->releaseByHost(); // the pair's
    return hr;
}

ISeqPlayer* SeqHost::player() const { return player_; }

// Only owners in state Read or Edit have an entry; a missing entry means None.
SeqHost::LockState SeqHost::lockState(Owner owner) const {
    for (const auto& [o, s] : locks_)
        if (o == owner)
            return s;
    return LockState::None;
}

void SeqHost::setLockState(Owner owner, LockState state) {
    // Removing the old entry first keeps at most one per owner, so Edit replaces Read instead of
    // joining it.
    std::erase_if(locks_, [&](const auto& p) { return p.first == owner; });
    if (state != LockState::None)
        locks_.emplace_back(owner, state);
}

// The group must close first, because endPreview refuses while one is open. Without a preview the
// group's changes become an undo step; within the owner's preview they join it and are rolled back
// with it. Passing the preview's own simple value makes the form match.
void SeqHost::releaseLocks(Owner owner) {
    if (group_ && group_->owner == owner)
        closeGroup(owner, true);
    if (preview_ && preview_->owner == owner)
        endPreview(owner, false, preview_->simple);
    setLockState(owner, LockState::None);
}

// ---- the song ----------------------------------------------------------------------

std::unique_ptr<Song> SeqHost::makeNewSong(DWORD tpq) const {
    // Handles go on from the current song's, so a handle kept from the old song does not name
    // something in the new one. Only the first song, made by the constructor, starts at 1.
    auto song = std::make_unique<Song>(tpq, song_ ? song_->nextHandle() : 1);
    auto track = std::make_unique<Track>(song->newHandle(), TrackProps{SEQKIND_MIDI, u"Conductor", kNoChannel, 0});
    auto block = song->makeBlock(song->newHandle(), BlockProps{SEQKIND_MIDI, 0, 0, {}});
    for (const EventDesc& eventDesc :
         {EventDesc::tempo(0, TempoMap::kDefaultTempo), EventDesc::timeSignature(0, 4, 2)}) {
        block->events.insert({EventKey{0, song->newHandle()}, eventDesc.toEvent()});
    }
    track->blocks.push_back(std::move(block));
    song->insertTrack(0, std::move(track));
    return song;
}

std::unique_ptr<Song> SeqHost::songBuilder(DWORD tpq) const {
    Lock lock(mutex_);
    return std::make_unique<Song>(tpq, song_->nextHandle());
}

DWORD SeqHost::conductorTrack() const {
    Lock lock(mutex_);
    return song_->tracks().empty() ? 0 : song_->tracks().front()->handle;
}

DWORD SeqHost::conductorBlock() const {
    Lock lock(mutex_);
    // Both tests are needed: a song from songBuilder starts without tracks, and removeBlock can
    // empty the first track.
    if (song_->tracks().empty() || song_->tracks().front()->blocks.empty())
        return 0;
    return song_->tracks().front()->blocks.front()->handle;
}

void SeqHost::newSong(DWORD tpq) { replaceSong(makeNewSong(tpq)); }

void SeqHost::replaceSong(std::unique_ptr<Song> song) {
    assert(song);
    Lock lock(mutex_);
    installSong(std::move(song));
}

void SeqHost::installSong(std::unique_ptr<Song> song) {
    // Open groups and a preview end without a trace: they belonged to the
    // song that goes.
    group_.reset();
    // The stashed redo steps go with the preview, as they belong to the old song too.
    preview_.reset();
    // Edit states end with the group they stood for; Read states stay with their connections.
    std::erase_if(locks_, [](const auto& p) { return p.second == LockState::Edit; });
    undo_.clear();
    redo_.clear();
    // The new song is in place before the transport and the sinks hear of it, so a sink that reads
    // the song from its call finds the new one.
    song_ = std::move(song);
    transport_->songReplaced();
    notifyAll(SEQNOTIFY_DE4);
}

void SeqHost::setTitle(std::u16string title) {
    Lock lock(mutex_);
    song_->setTitle(std::move(title));
}

// ---- edit groups ---------------------------------------------------------------------

HRESULT SeqHost::openGroup(Owner owner, std::u16string name, bool implicit) {
    // There is one group for all owners. A second request by its holder is a misuse, one by
    // anybody else a denial.
    if (group_)
        return group_->owner == owner ? E_UNEXPECTED : E_ACCESSDENIED;
    // The preview's owner may open groups during it; that is how changes get into a preview.
    if (preview_ && preview_->owner != owner)
        return E_ACCESSDENIED;
    group_ = EditGroup{owner, std::move(name), {}, implicit};
    // The user has no entry in locks_; group_ alone tells that the user is editing.
    if (owner != kUser)
        setLockState(owner, LockState::Edit);
    return S_OK;
}

HRESULT SeqHost::closeGroup(Owner owner, bool record) {
    if (!group_ || group_->owner != owner)
        return E_UNEXPECTED;
    EditGroup g = std::move(*group_);
    // The group is gone before the notification, so a sink that asks for a group in its call is
    // not refused because of this one.
    group_.reset();
    if (owner != kUser)
        setLockState(owner, LockState::None);
    // A preview takes the changes whatever record says: 2 changes from an earlier group and 3 from
    // this one leave it with 5. Otherwise they become one undo step, or, unrecorded, cost the
    // whole history. An empty group touches no list, which undoRedo relies on.
    if (!g.changes.empty()) {
        if (preview_) {
            for (auto& c : g.changes)
                preview_->changes.push_back(std::move(c));
        } else if (record) {
            undo_.push_back({std::move(g.name), std::move(g.changes)});
        } else {
            undo_.clear();
            redo_.clear();
        }
    }
    notifyAll(SEQNOTIFY_DEC);
    return S_OK;
}

// The preview needs no test here: openGroup refuses a group to all but the preview's owner, and
// beginPreview refuses while a group is open.
HRESULT SeqHost::mayChange(Owner owner) const {
    if (!group_ || group_->owner != owner)
        return E_ACCESSDENIED;
    return S_OK;
}

void SeqHost::apply(SongChange change) {
    assert(group_);
    // Room first (growing geometrically), so that recording cannot fail
    // once the song has changed.
    auto& changes = group_->changes;
    // The first change reserves 16 places, the 17th raises that to 32, and so on.
    if (changes.size() == changes.capacity())
        changes.reserve(std::max<std::size_t>(16, changes.size() * 2));
    // Redo steps fit only the song state they were undone from, so a new change ends them. During
    // a preview the list is already empty, because beginPreview put the steps aside.
    redo_.clear();
    // toggle makes the change, and a second toggle of the same object takes it back; undo, redo
    // and endPreview build on this. The notice goes out last, when the song and the group both
    // hold the change.
    const ChangeNotice notice = change.toggle(*song_);
    group_->changes.push_back(std::move(change));
    notifyObject(notice);
}

template <class Fn>
HRESULT SeqHost::asUser(Fn&& fn) {
    // Inside beginEdit and endEdit the call joins the open group and becomes part of its undo
    // step. Otherwise it gets a group of its own, closed unrecorded. If another owner's group or
    // preview blocks that, fn does not run at all.
    if (group_ && group_->owner == kUser)
        return fn();
    if (HRESULT hr = openGroup(kUser, u"", true); FAILED(hr))
        return hr;
    const HRESULT hr = fn();
    closeGroup(kUser, false);
    return hr;
}

HRESULT SeqHost::beginEdit(std::u16string_view name) {
    Lock lock(mutex_);
    return openGroup(kUser, std::u16string(name));
}

HRESULT SeqHost::endEdit(bool record) {
    Lock lock(mutex_);
    return closeGroup(kUser, record);
}

bool SeqHost::editing() const {
    Lock lock(mutex_);
    return group_ && group_->owner == kUser;
}

HRESULT SeqHost::undoRedo(Owner owner, bool redo) {
    if (!group_ || group_->owner != owner)
        return E_ACCESSDENIED;
    // The group has to be open but empty: the history only fits the song as it stood after the
    // last recorded step. The toggles below are not added to the group, so closing it neither
    // records them nor clears the lists.
    if (preview_ || !group_->changes.empty())
        return E_UNEXPECTED;
    std::vector<Step>& from = redo ? redo_ : undo_;
    std::vector<Step>& to = redo ? undo_ : redo_;
    if (from.empty())
        return E_FAIL;
    Step step = std::move(from.back());
    from.pop_back();
    if (redo) {
        for (auto& c : step.changes)
            notifyObject(c.toggle(*song_));
    } else {
        // Undo runs backwards. If a step inserted an event and then moved it, the move must be
        // taken back before the insertion can be.
        for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it)
            notifyObject(it->toggle(*song_));
    }
    // The same step moves between the lists, ready to be toggled the other way.
    to.push_back(std::move(step));
    notifyAll(SEQNOTIFY_DEC);
    return S_OK;
}

HRESULT SeqHost::undo() {
    Lock lock(mutex_);
    return asUser([&] { return undoRedo(kUser, false); });
}

HRESULT SeqHost::redo() {
    Lock lock(mutex_);
    return asUser([&] { return undoRedo(kUser, true); });
}

std::optional<std::u16string> SeqHost::undoName(bool redo) const {
    Lock lock(mutex_);
    const std::vector<Step>& s = redo ? redo_ : undo_;
    if (s.empty())
        return std::nullopt;
    return s.back().name;
}

void SeqHost::clearHistory() {
    Lock lock(mutex_);
    undo_.clear();
    redo_.clear();
}

// ---- preview ---------------------------------------------------------------------------

HRESULT SeqHost::beginPreview(Owner owner, std::u16string name, bool simple) {
    if (preview_ || group_)
        return E_UNEXPECTED;
    // The redo steps are set aside because apply clears redo_; a cancelled preview gives them
    // back.
    preview_ = Preview{owner, std::move(name), simple, {}, std::move(redo_)};
    redo_.clear();
    return S_OK;
}

HRESULT SeqHost::endPreview(Owner owner, bool keep, bool simple) {
    // Ending a simple preview that is not running is harmless and answers S_FALSE; for the other
    // form it is an error.
    if (!preview_)
        return simple ? S_FALSE : E_UNEXPECTED;
    if (preview_->simple != simple)
        return E_UNEXPECTED;
    if (preview_->owner != owner)
        return E_ACCESSDENIED;
    if (group_)
        return E_UNEXPECTED;
    Preview p = std::move(*preview_);
    preview_.reset();
    // A kept preview becomes one undo step, and the stashed redo steps are dropped. With nothing
    // changed, keep makes no difference: the rollback loop has nothing to do and the redo steps
    // return.
    if (keep && !p.changes.empty()) {
        undo_.push_back({std::move(p.name), std::move(p.changes)});
    } else {
        for (auto it = p.changes.rbegin(); it != p.changes.rend(); ++it)
            notifyObject(it->toggle(*song_));
        redo_ = std::move(p.stashedRedo);
    }
    notifyAll(SEQNOTIFY_DEC);
    return S_OK;
}

// ---- changes ------------------------------------------------------------------------------

HRESULT SeqHost::doInsertEvent(DWORD track, DWORD block, INT64 time, Event event, DWORD* handle) {
    // The block is found by its own handle, so the track given with it must be checked against the
    // track it is really in.
    Block* b = song_->mutableBlock(block);
    if (!b || b->track != track || track == 0)
        return E_INVALIDARG;
    if (b->props.kind != SEQKIND_MIDI)
        return E_ACCESSDENIED;
    if (time < 0)
        return E_INVALIDARG;
    // The handle is drawn only after the arguments have passed, and a result of 0 means there is
    // none to give. The caller's handle is written only once the change is made.
    const DWORD h = song_->newHandle();
    if (!h)
        return E_OUTOFMEMORY;
    EventRecord record{EventKey{time, h}, std::move(event)};
    song_->reserveEvents(1);
    apply(SongChange::insertEvent(block, std::move(record)));
    if (handle)
        *handle = h;
    return S_OK;
}

HRESULT SeqHost::doRemoveEvent(const SEQKEY& key) {
    if (!song_->event(key))
        return E_INVALIDARG;
    apply(SongChange::removeEvent(key.block, key.event));
    return S_OK;
}

HRESULT SeqHost::doModifyEvent(SEQKEY& key, Event payload, INT64 time) {
    const EventMap::value_type* ev = song_->event(key);
    if (!ev)
        return E_INVALIDARG;
    if (time < 0)
        return E_INVALIDARG;
    // Time and content are compared separately. For event 7 at tick 480, new content alone keeps
    // handle 7; a new time of 960 draws a new handle, say 12, and key.event becomes 12. If neither
    // differs, nothing is applied or announced.
    const bool moves = time != ev->first.time;
    const bool changes = !ev->second.sameContent(payload);
    DWORD newHandle = 0;
    // Drawn before the first change, so that running out of handles cannot leave the content
    // replaced and the event unmoved.
    if (moves && !(newHandle = song_->newHandle()))
        return E_OUTOFMEMORY;
    song_->reserveEvents(1);
    // In place first, then to its new time: each notice has one meaning.
    if (changes)
        apply(SongChange::replaceEvent(key.event, std::move(payload)));
    if (moves) {
        // ev is read again after the replacement, so replaceEvent has to leave the event's map
        // entry in place.
        const EventKey from = ev->first;
        apply(SongChange::moveEvent(key.block, from, key.block, {time, newHandle}));
        key.event = newHandle;
    }
    return S_OK;
}

HRESULT SeqHost::doMoveEvent(SEQKEY& key, DWORD toTrack, DWORD toBlock, INT64 time) {
    const EventMap::value_type* ev = song_->event(key);
    const Block* to = song_->block(toTrack, toBlock);
    if (!ev || !to || time < 0)
        return E_INVALIDARG;
    if (to->props.kind != SEQKIND_MIDI)
        return E_ACCESSDENIED;
    // Staying put keeps the handle. Any real move, even within the same block, gives the event a
    // new one, and key is rewritten to the new address.
    if (toBlock == key.block && time == ev->first.time)
        return S_OK;
    const DWORD h = song_->newHandle();
    if (!h)
        return E_OUTOFMEMORY;
    song_->reserveEvents(1);
    apply(SongChange::moveEvent(key.block, ev->first, toBlock, {time, h}));
    key = {toTrack, toBlock, h};
    return S_OK;
}

HRESULT SeqHost::doSelect(const SEQKEY& key, bool selected) {
    const EventMap::value_type* ev = song_->event(key);
    if (!ev)
        return E_INVALIDARG;
    // No notice goes out when the state is already as wanted.
    if (ev->second.selected == selected)
        return S_OK;
    // Selection is not an edit: it changes in place and leaves no undo step.
    song_->locate(key.event)->at->second.selected = selected;
    song_->touch();
    notifyObject({SEQLEVEL_EVENT, SEQNF_MODIFIED | SEQNF_SELECTION, key, key});
    return S_OK;
}

// ---- the user's changing functions ---------------------------------------------------------

DWORD SeqHost::addTrack(const TrackProps& props, std::size_t position) {
    Lock lock(mutex_);
    DWORD handle = 0;
    asUser([&] {
        // The default position npos is cut down to the track count and so appends: with 3 tracks
        // it becomes 3. Position 0 is accepted only while the song has no tracks.
        const std::size_t at = std::min(position, song_->tracks().size());
        if (at == 0 && !song_->tracks().empty())
            return E_INVALIDARG; // the conductor track stays first
        const DWORD h = song_->newHandle();
        if (!h)
            return E_OUTOFMEMORY;
        apply(SongChange::insertTrack(at, std::make_unique<Track>(h, props)));
        handle = h;
        return S_OK;
    });
    return handle;
}

DWORD SeqHost::addBlock(DWORD track, const BlockProps& props) {
    Lock lock(mutex_);
    DWORD handle = 0;
    asUser([&] {
        const Track* t = song_->track(track);
        if (!t || props.start < 0 || props.end < props.start)
            return E_INVALIDARG;
        const DWORD h = song_->newHandle();
        if (!h)
            return E_OUTOFMEMORY;
        // The block goes to the end of the track's list, whatever its start time.
        apply(SongChange::insertBlock(track, t->blocks.size(), song_->makeBlock(h, props)));
        handle = h;
        return S_OK;
    });
    return handle;
}

DWORD SeqHost::addEvent(DWORD track, DWORD block, const EventDesc& eventDesc) {
    Lock lock(mutex_);
    DWORD handle = 0;
    asUser([&] {
        // The data may be at most 0xFFFFFF, that is 16777215, bytes long.
        if (eventDesc.data.size() > 0xFFFFFFu)
            return E_INVALIDARG;
        Event e = eventDesc.toEvent();
        if (eventDesc.withObject)
            e.object = EventTag::make(references_);
        return doInsertEvent(track, block, eventDesc.time, std::move(e), &handle);
    });
    return handle;
}

HRESULT SeqHost::removeTrack(DWORD track) {
    Lock lock(mutex_);
    return asUser([&] {
        // Index 0 is the conductor track, which cannot be removed.
        const std::size_t i = song_->trackIndex(track);
        if (i == Song::npos || i == 0)
            return E_INVALIDARG;
        apply(SongChange::removeTrack(i));
        return S_OK;
    });
}

HRESULT SeqHost::removeBlock(DWORD track, DWORD block) {
    Lock lock(mutex_);
    return asUser([&] {
        const Track* t = song_->track(track);
        const std::size_t i = t ? song_->blockIndex(*t, block) : Song::npos;
        if (i == Song::npos)
            return E_INVALIDARG;
        apply(SongChange::removeBlock(track, i));
        return S_OK;
    });
}

HRESULT SeqHost::removeEvent(const SEQKEY& key) {
    Lock lock(mutex_);
    return asUser([&] { return doRemoveEvent(key); });
}

HRESULT SeqHost::setTrack(DWORD track, const TrackProps& props) {
    Lock lock(mutex_);
    return asUser([&] {
        const Track* t = song_->track(track);
        if (!t)
            return E_INVALIDARG;
        // Equal properties succeed without a change, so outside a group the history is not cleared
        // for nothing.
        if (t->props == props)
            return S_OK;
        apply(SongChange::replaceTrackProps(track, props));
        return S_OK;
    });
}

HRESULT SeqHost::setBlock(DWORD track, DWORD block, const BlockProps& props) {
    Lock lock(mutex_);
    return asUser([&] {
        const Block* b = song_->block(track, block);
        if (!b || props.start < 0 || props.end < props.start)
            return E_INVALIDARG;
        if (b->props == props)
            return S_OK;
        apply(SongChange::replaceBlockProps(block, props));
        return S_OK;
    });
}

HRESULT SeqHost::modifyEvent(SEQKEY& key, const EventDesc& eventDesc) {
    Lock lock(mutex_);
    return asUser([&] {
        const EventMap::value_type* ev = song_->event(key);
        if (!ev)
            return E_INVALIDARG;
        Event e = eventDesc.toEvent();
        // The description carries no object, so the one attached to the event is taken over;
        // otherwise the edit would lose it.
        e.object = ev->second.object;
        return doModifyEvent(key, std::move(e), eventDesc.time);
    });
}

DWORD SeqHost::moveTrack(DWORD track, std::size_t position) {
    Lock lock(mutex_);
    DWORD handle = 0;
    asUser([&] {
        const std::size_t from = song_->trackIndex(track);
        // The last index is the furthest place: with 4 tracks, position 9 becomes 3. In a song
        // without tracks the subtraction wraps around, but from is then npos and the call is
        // refused.
        const std::size_t to = std::min(position, song_->tracks().size() - 1);
        if (from == Song::npos || from == 0 || to == 0)
            return E_INVALIDARG;
        // A track that stays where it is keeps its handle; a moved one gets a new one.
        if (from == to) {
            handle = track;
            return S_OK;
        }
        const DWORD h = song_->newHandle();
        if (!h)
            return E_OUTOFMEMORY;
        apply(SongChange::reorderTrack(from, track, to, h));
        handle = h;
        return S_OK;
    });
    return handle;
}

HRESULT SeqHost::moveBlock(DWORD track, DWORD block, DWORD toTrack) {
    Lock lock(mutex_);
    return asUser([&] {
        const Track* from = song_->track(track);
        const Track* to = song_->track(toTrack);
        const std::size_t i = from ? song_->blockIndex(*from, block) : Song::npos;
        if (i == Song::npos || !to)
            return E_INVALIDARG;
        if (from == to)
            return S_OK;
        // The block keeps its handle and goes to the end of the other track's list.
        apply(SongChange::moveBlock(block, track, i, toTrack, to->blocks.size()));
        return S_OK;
    });
}

HRESULT SeqHost::moveEvent(SEQKEY& key, DWORD toTrack, DWORD toBlock, INT64 time) {
    Lock lock(mutex_);
    return asUser([&] { return doMoveEvent(key, toTrack, toBlock, time); });
}

HRESULT SeqHost::selectEvent(const SEQKEY& key, bool selected) {
    Lock lock(mutex_);
    // Selection does not go through asUser, as it records no change. It is refused during another
    // owner's group, but not during another owner's preview.
    if (group_ && group_->owner != kUser)
        return E_ACCESSDENIED;
    const HRESULT hr = doSelect(key, selected);
    if (SUCCEEDED(hr))
        notifyAll(SEQNOTIFY_DEC);
    return hr;
}

HRESULT SeqHost::selectOnly(const SEQKEY& key) {
    Lock lock(mutex_);
    if (group_ && group_->owner != kUser)
        return E_ACCESSDENIED;
    // Checked before the announcement, so a refused call tells the sinks nothing.
    if (!song_->event(key))
        return E_INVALIDARG;
    notifyAll(SEQNOTIFY_DEE, SEQLEVEL_EVENT, SEQNF_PENDING);
    // The keys are collected first and deselected afterwards, because doSelect calls sinks, and
    // one that changes the song would disturb a running loop over its tracks, blocks and events.
    std::vector<SEQKEY> selected;
    for (const auto& t : song_->tracks())
        for (const auto& b : t->blocks)
            for (const auto& [k, e] : b->events)
                if (e.selected && k.handle != key.event)
                    selected.push_back({t->handle, b->handle, k.handle});
    for (const SEQKEY& k : selected)
        doSelect(k, false);
    doSelect(key, true);
    notifyAll(SEQNOTIFY_DEC);
    return S_OK;
}

void SeqHost::clearSelection() {
    Lock lock(mutex_);
    if (group_ && group_->owner != kUser)
        return;
    std::vector<SEQKEY> selected;
    for (const auto& t : song_->tracks())
        for (const auto& b : t->blocks)
            for (const auto& [k, e] : b->events)
                if (e.selected)
                    selected.push_back({t->handle, b->handle, k.handle});
    // A key whose event has gone in the meantime is refused by doSelect and passed over.
    for (const SEQKEY& k : selected)
        doSelect(k, false);
    notifyAll(SEQNOTIFY_DEE, SEQLEVEL_EVENT, 0);
    notifyAll(SEQNOTIFY_DEC);
}

// ---- time --------------------------------------------------------------------------------

INT64 SeqHost::songPosition() const { return transport_->position(); }

HRESULT SeqHost::setSongPosition(INT64 ticks) { return transport_->setPosition(ticks); }

void SeqHost::notifyStaff(const SEQNOTIFY& record) {
    // forEachSink hands each sink out typed as the staff sink interface, which makes the cast
    // valid.
    staff_->sinks().forEachSink(
        [&](IUnknown* s) { callSink([&] { return static_cast<ISeqStaffSink*>(s)->OnNotify(&record); }); });
}

// ---- accounting ------------------------------------------------------------------------------

HostCounters SeqHost::counters() const {
    Lock lock(mutex_);
    HostCounters c{};
    c.liveTaskMemoryBlocks = taskMemoryStats().liveBlocks;
    c.liveObjectReferences = references_->load();
    c.openEditGroups = group_ ? 1 : 0;
    c.readLocks = static_cast<int>(
        std::count_if(locks_.begin(), locks_.end(), [](const auto& p) { return p.second == LockState::Read; }));
    return c;
}

// ---- notifications ------------------------------------------------------------------------------

void SeqHost::notifyObject(const ChangeNotice& n) {
    SEQNOTIFY r{};
    r.id = SEQNOTIFY_OBJECT;
    r.flags = n.flags;
    r.level = n.level;
    r.address = n.address;
    r.newAddress = n.newAddress;
    dispatch(r);
}

void SeqHost::notifyAll(const GUID& id, DWORD level, DWORD flags) {
    SEQNOTIFY r{};
    r.id = id;
    r.flags = flags;
    r.level = level;
    dispatch(r);
}

void SeqHost::forEachConnection(const std::function<void(HostConnection&)>& fn) {
    // fn sees the connections of this moment: one added meanwhile is not visited, while one
    // removed meanwhile still is.
    const ConnectionHolds held(mutex_, connections_);
    for (HostConnection* c : held.connections())
        fn(*c);
}

void SeqHost::dispatch(const SEQNOTIFY& record) {
    const ConnectionHolds held(mutex_, connections_);
    for (HostConnection* c : held.connections()) {
        // A sink called earlier in this loop may have disconnected another plug-in. The hold keeps
        // that connection's object alive, but it is no longer listed and gets no more
        // notifications.
        if (std::find(connections_.begin(), connections_.end(), c) == connections_.end())
            continue;
        c->notifyPoint().forEachSink(
            [&](IUnknown* s) { callSink([&] { return static_cast<ISeqNotifySink*>(s)->OnNotify(&record); }); });
    }
}

} // namespace lyra::host
