/*
 * Carries out a reversible edit of a song by swapping state between the song and the change
 * object. A factory fills one alternative of the variant op_ and leaves the song alone; toggle()
 * then picks the matching toggleOp overload. That overload applies the edit and leaves in op what
 * the opposite edit needs: the removed object, the old payload, or the exchanged source and
 * destination. Undo therefore has no code of its own, and a change is only right when toggled
 * against the song state its last toggle left behind.
 */
#include "host/song/SongChange.h"

#include <cassert>
#include <cstring>

namespace lyra::host {

namespace {
// Reads the track from the block at the time of the call, so the address is that of the block's
// current track.
SEQKEY eventKey(const Block& b, DWORD event) { return {b.track, b.handle, event}; }
} // namespace

// The comparison is symmetric, so an undo reports the same flags as the edit it takes back. It
// returns 0 when nothing compared here differs; the caller adds SEQNF_MODIFIED itself.
DWORD eventChangeFlags(const Event& a, const Event& b) {
    DWORD flags = 0;
    if (a.kind != b.kind)
        flags |= SEQNF_ATTRIBUTES;
    // Lengths are compared first, so memcmp stays within both buffers. Two empty payloads count as
    // equal without their pointers being looked at.
    const bool sameBytes = a.dataLength() == b.dataLength() &&
                           (a.dataLength() == 0 || std::memcmp(a.bytes.get(), b.bytes.get(), a.dataLength()) == 0);
    if (a.value != b.value || a.data1 != b.data1 || a.data2 != b.data2 || a.data3 != b.data3 ||
        a.channel != b.channel || a.offAsNoteOn != b.offAsNoteOn || !sameBytes)
        flags |= SEQNF_DATA;
    if (a.selected != b.selected)
        flags |= SEQNF_SELECTION;
    return flags;
}

SongChange::SongChange(Op op) : op_(std::move(op)) {}
SongChange::SongChange(SongChange&&) noexcept = default;
SongChange& SongChange::operator=(SongChange&&) noexcept = default;
SongChange::~SongChange() = default;

SongChange SongChange::insertEvent(DWORD block, EventRecord record) {
    // The handle is copied out before the record is moved away. It has to outlive the record here,
    // since held is empty while the event is in the song.
    const DWORD handle = record.first.handle;
    return SongChange(EventPresence{block, handle, std::move(record)});
}
// An empty held means the event is in the song now, so the first toggle takes it out.
SongChange SongChange::removeEvent(DWORD block, DWORD event) { return SongChange(EventPresence{block, event, {}}); }
SongChange SongChange::replaceEvent(DWORD event, Event payload) {
    return SongChange(EventPayload{event, std::move(payload)});
}
SongChange SongChange::moveEvent(DWORD fromBlock, EventKey from, DWORD toBlock, EventKey to) {
    return SongChange(EventPlace{fromBlock, from, toBlock, to});
}
SongChange SongChange::insertTrack(std::size_t index, std::unique_ptr<Track> track) {
    const DWORD handle = track->handle;
    return SongChange(TrackPresence{index, handle, std::move(track)});
}
// The handle is not known yet; 0 stands in until the first toggle extracts the track and records
// its handle.
SongChange SongChange::removeTrack(std::size_t index) { return SongChange(TrackPresence{index, 0, {}}); }
SongChange SongChange::replaceTrackProps(DWORD track, TrackProps props) {
    return SongChange(TrackPayload{track, std::move(props)});
}
SongChange SongChange::reorderTrack(std::size_t from, DWORD oldHandle, std::size_t to, DWORD newHandle) {
    return SongChange(TrackPlace{from, oldHandle, to, newHandle});
}
SongChange SongChange::insertBlock(DWORD track, std::size_t index, std::unique_ptr<Block> block) {
    const DWORD handle = block->handle;
    return SongChange(BlockPresence{track, index, handle, std::move(block)});
}
SongChange SongChange::removeBlock(DWORD track, std::size_t index) {
    return SongChange(BlockPresence{track, index, 0, {}});
}
SongChange SongChange::replaceBlockProps(DWORD block, BlockProps props) {
    return SongChange(BlockPayload{block, std::move(props)});
}
SongChange SongChange::moveBlock(DWORD block, DWORD fromTrack, std::size_t fromIndex, DWORD toTrack,
                                 std::size_t toIndex) {
    return SongChange(BlockPlace{block, fromTrack, fromIndex, toTrack, toIndex});
}

// The op is visited by non-const reference because the overloads rewrite it for the next toggle.
// The same object must be kept for undo and redo; a copy of its earlier state would not match the
// song.
ChangeNotice SongChange::toggle(Song& song) {
    return std::visit([&](auto& op) { return toggleOp(song, op); }, op_);
}

// Whether held is filled decides the direction: filled puts the event in, empty takes it out. The
// two states alternate with each toggle.
ChangeNotice SongChange::toggleOp(Song& song, EventPresence& op) {
    Block* block = song.mutableBlock(op.block);
    assert(block);
    if (op.held) {
        song.insertEvent(*block, std::move(*op.held));
        // Moving from the optional's content leaves the optional engaged, so without the reset the
        // next toggle would insert a moved-from record instead of removing the event.
        op.held.reset();
        const SEQKEY k = eventKey(*block, op.handle);
        return {SEQLEVEL_EVENT, SEQNF_ADDED, k, k};
    }
    const auto e = song.locate(op.handle);
    assert(e && e->block == op.block);
    op.held = song.extractEvent(*block, e->at);
    // A removed event has no new address, so that part of the notice stays zero.
    return {SEQLEVEL_EVENT, SEQNF_REMOVED, eventKey(*block, op.handle), {}};
}

ChangeNotice SongChange::toggleOp(Song& song, EventPayload& op) {
    const auto e = song.locate(op.handle);
    assert(e);
    Event& ev = e->at->second;
    // The flags must be worked out before the swap, while ev is still the old payload and op.other
    // the new one.
    const DWORD flags = eventChangeFlags(ev, op.other);
    std::swap(ev, op.other);
    song.touch();
    const SEQKEY k = eventKey(*song.block(e->block), op.handle);
    return {SEQLEVEL_EVENT, SEQNF_MODIFIED | flags, k, k};
}

// Moves the event by taking its record out, giving it the destination key and inserting it again.
// For a move from handle 5 to handle 9, the first toggle looks up 5 and leaves 9 in the song; the
// swapped op then looks up 9 and restores 5.
ChangeNotice SongChange::toggleOp(Song& song, EventPlace& op) {
    const auto e = song.locate(op.from.handle);
    assert(e && e->block == op.fromBlock);
    Block* from = song.mutableBlock(op.fromBlock);
    Block* to = song.mutableBlock(op.toBlock);
    assert(from && to);
    EventRecord record = song.extractEvent(*from, e->at);
    record.first = op.to;
    song.insertEvent(*to, std::move(record));
    // The notice is built before the swaps below, since afterwards op.from would name the place
    // the event has just reached.
    const ChangeNotice n{SEQLEVEL_EVENT, from == to ? SEQNF_REKEYED : SEQNF_MOVED, eventKey(*from, op.from.handle),
                         eventKey(*to, op.to.handle)};
    std::swap(op.from, op.to);
    std::swap(op.fromBlock, op.toBlock);
    return n;
}

// Works like the event case, but held is a unique_ptr, which is null once moved from, so no reset
// is needed. The track travels whole, with its blocks.
ChangeNotice SongChange::toggleOp(Song& song, TrackPresence& op) {
    if (op.held) {
        song.insertTrack(op.index, std::move(op.held));
        const SEQKEY k{op.handle, 0, 0};
        return {SEQLEVEL_TRACK, SEQNF_ADDED, k, k};
    }
    op.held = song.extractTrack(op.index);
    // Recorded on every removal, so that the notice here and the one for a later insertion can
    // name the track.
    op.handle = op.held->handle;
    return {SEQLEVEL_TRACK, SEQNF_REMOVED, {op.handle, 0, 0}, {}};
}

ChangeNotice SongChange::toggleOp(Song& song, TrackPayload& op) {
    Track* t = song.mutableTrack(op.handle);
    assert(t);
    DWORD flags = SEQNF_MODIFIED;
    // Name and kind count as attributes, channel and player data as channel settings. Both flags
    // can be set at once, and they are collected before the swap exchanges the two sides.
    if (t->props.name != op.other.name || t->props.kind != op.other.kind)
        flags |= SEQNF_ATTRIBUTES;
    if (t->props.channel != op.other.channel || t->props.playerData != op.other.playerData)
        flags |= SEQNF_CHANNEL;
    std::swap(t->props, op.other);
    song.touch();
    const SEQKEY k{op.handle, 0, 0};
    return {SEQLEVEL_TRACK, flags, k, k};
}

// Changes both the index and the handle of the track. It is looked up by the old handle before
// rekeyTrack gives it the new one, and the swaps then make the new pair the starting point of the
// next toggle.
ChangeNotice SongChange::toggleOp(Song& song, TrackPlace& op) {
    Track* t = song.mutableTrack(op.fromHandle);
    assert(t && song.trackIndex(op.fromHandle) == op.from);
    song.moveTrack(op.from, op.to);
    song.rekeyTrack(*t, op.toHandle);
    const ChangeNotice n{SEQLEVEL_TRACK, SEQNF_REORDERED, {op.fromHandle, 0, 0}, {op.toHandle, 0, 0}};
    std::swap(op.from, op.to);
    std::swap(op.fromHandle, op.toHandle);
    return n;
}

// Only the block comes and goes; its track must be in the song in both directions, which is why it
// is looked up before the direction is decided.
ChangeNotice SongChange::toggleOp(Song& song, BlockPresence& op) {
    Track* t = song.mutableTrack(op.track);
    assert(t);
    if (op.held) {
        song.insertBlock(*t, op.index, std::move(op.held));
        const SEQKEY k{op.track, op.handle, 0};
        return {SEQLEVEL_BLOCK, SEQNF_ADDED, k, k};
    }
    op.held = song.extractBlock(*t, op.index);
    op.handle = op.held->handle;
    return {SEQLEVEL_BLOCK, SEQNF_REMOVED, {op.track, op.handle, 0}, {}};
}

ChangeNotice SongChange::toggleOp(Song& song, BlockPayload& op) {
    Block* b = song.mutableBlock(op.handle);
    assert(b);
    DWORD flags = SEQNF_MODIFIED;
    if (b->props.name != op.other.name || b->props.kind != op.other.kind)
        flags |= SEQNF_ATTRIBUTES;
    std::swap(b->props, op.other);
    song.touch();
    // The op stores no track for a property change, so the address takes it from the block itself.
    const SEQKEY k{b->track, op.handle, 0};
    return {SEQLEVEL_BLOCK, flags, k, k};
}

// The block keeps its handle, so the two addresses differ only in the track, and are equal for a
// move within one track. The indexes are swapped along with the tracks, so the next toggle expects
// the block at the old toIndex.
ChangeNotice SongChange::toggleOp(Song& song, BlockPlace& op) {
    Track* from = song.mutableTrack(op.fromTrack);
    Track* to = song.mutableTrack(op.toTrack);
    assert(from && to && song.blockIndex(*from, op.block) == op.fromIndex);
    song.moveBlock(*from, op.fromIndex, *to, op.toIndex);
    const ChangeNotice n{SEQLEVEL_BLOCK, SEQNF_MOVED, {op.fromTrack, op.block, 0}, {op.toTrack, op.block, 0}};
    std::swap(op.fromTrack, op.toTrack);
    std::swap(op.fromIndex, op.toIndex);
    return n;
}

} // namespace lyra::host
