/*
 * Holds the current chord and keeps it in step with the user's choices, the profile and the song.
 * Chord changes go to the fretboard first, which loads the voicing, and then to the site, which is
 * told to show it. BuildChordList collects the addresses and times of the song's chord names, and
 * Follow walks that list with cursor_ as the song position advances. Host notifications take two
 * steps: OnHint queues them and posts one request, and WorkOffQueue later updates the chord list
 * or passes them to the site.
 */
#include "chord/view/ChordViewModel.h"

#include <algorithm>
#include <optional>

#include "chord/userchord/UserChordFile.h"
#include "core/access/CMPmsg.h"
#include "core/access/CStaffMPmsg.h"
#include "core/access/EventRecord.h"
#include "core/doc/COMPSDoc.h"
#include "core/doc/CReadLock.h"
#include "core/host/SeqIds.h"

namespace strumline {
namespace {

constexpr const char* kChannelNames[kStringCount] = {"ch1", "ch2", "ch3", "ch4", "ch5", "ch6"};
constexpr const char* kTuningNames[kStringCount] = {"tuning1", "tuning2", "tuning3", "tuning4", "tuning5", "tuning6"};
constexpr int kMaxChannel = 15;

// Which change flags make a queued entry, level by level.
constexpr DWORD kTrackChanges = SEQNF_REKEYED | SEQNF_REMOVED | SEQNF_ADDED | SEQNF_REORDERED; // 0x260100
// These count only together with SEQNF_MODIFIED, unlike the flags in kTrackChanges.
constexpr DWORD kTrackDetails = SEQNF_ATTRIBUTES | SEQNF_CHANNEL;
constexpr DWORD kEventChanges = SEQNF_ADDED | SEQNF_REMOVED | SEQNF_MOVED | SEQNF_REKEYED;

std::optional<DecodedChord> ChordOf(const SEQEVENT& record) {
    if (record.kind != SEQEV_META) {
        return std::nullopt;
    }
    return DecodeChordNameData(lyra::eventData(record), record.u40.dataLength);
}

bool IsChordNameEvent(const SEQEVENT& record) {
    return record.kind == SEQEV_META && IsChordNameData(lyra::eventData(record), record.u40.dataLength);
}

bool SameAddress(const SEQKEY& a, const SEQKEY& b) {
    return a.track == b.track && a.block == b.block && a.event == b.event;
}

} // namespace

ChordViewModel::ChordViewModel(COMPSDoc& doc, ChordViewSite& site, ChordProfile& profile)
    : doc_(doc), site_(site), profile_(profile) {}

void ChordViewModel::Start() {
    root_ = 0;
    type_ = 0;
    const int stored = profile_.GetInt("ChordPos", kPositionHi);
    // A stored value outside 0 to kPositionCount - 1 falls back to kPositionHi, so position_ is a
    // valid index from the start.
    position_ = stored >= 0 && stored < kPositionCount ? static_cast<BYTE>(stored) : kPositionHi;

    BuildChordList();
    LONG position = 0;
    if (doc_.GetSongPosition(&position)) {
        FollowFromHead(position);
    }
    board_.SetRoot(root_);
    board_.SetType(type_);
    board_.SetPosition(position_);

    for (BYTE s = 0; s < kStringCount; ++s) {
        // Channels are kept zero-based and default to the string's own index; a stored 20 becomes
        // 15 and a negative value 0.
        channels_[s] = std::clamp(profile_.GetInt(kChannelNames[s], s), 0, kMaxChannel);
    }
    variation_ = profile_.GetInt("tuning", 0);
    for (BYTE s = 0; s < kStringCount; ++s) {
        userTuning_[s] = static_cast<BYTE>(profile_.GetInt(kTuningNames[s], kStandardTuning[s]));
    }
    ApplyTuning();
    ReadUserChordFile(board_, profile_.GetString("UserChord", ""));
    // Loaded only now, because the user chord file read above can change what the board shows for
    // the current chord.
    board_.LoadChord();
    site_.ChordChanged();
}

void ChordViewModel::SaveProfile() {
    for (BYTE s = 0; s < kStringCount; ++s) {
        profile_.WriteInt(kChannelNames[s], channels_[s]);
    }
    profile_.WriteInt("tuning", variation_);
    for (BYTE s = 0; s < kStringCount; ++s) {
        profile_.WriteInt(kTuningNames[s], userTuning_[s]);
    }
}

void ChordViewModel::SelectRoot(BYTE root) {
    if (root >= kRootCount) {
        return;
    }
    root_ = root;
    // The board must know the new root before LoadChord, and the site is told last, when the
    // voicing is ready. SelectType and SelectPosition keep the same order.
    board_.SetRoot(root);
    board_.LoadChord();
    site_.ChordChanged();
}

void ChordViewModel::SelectType(BYTE type) {
    if (type >= kTypeCount) {
        return;
    }
    type_ = type;
    board_.SetType(type);
    board_.LoadChord();
    site_.ChordChanged();
}

void ChordViewModel::SelectPosition(BYTE position) {
    if (position >= kPositionCount) {
        return;
    }
    position_ = position;
    board_.SetPosition(position);
    board_.LoadChord();
    site_.ChordChanged();
}

void ChordViewModel::ApplyTuning() {
    board_.SetOpenNotes(OpenNotesFor(variation_, userTuning_));
    site_.RedrawFretboard();
}

SetupDialogModel ChordViewModel::MakeSetupDialog() const {
    std::array<int, kStringCount> channels{};
    for (BYTE s = 0; s < kStringCount; ++s) {
        // The dialog counts channels from 1, so a stored 9 appears as 10.
        channels[s] = channels_[s] + 1;
    }
    return SetupDialogModel(channels, variation_, userTuning_);
}

void ChordViewModel::TakeSetup(const SetupDialogModel::Result& result) {
    for (BYTE s = 0; s < kStringCount; ++s) {
        // Goes back to zero-based channels: 10 is stored as 9, while 0 gives -1 and is raised to
        // 0, and 17 gives 16 and is cut to 15.
        channels_[s] = std::clamp(result.channels[s] - 1, 0, kMaxChannel);
    }
    variation_ = result.variation;
    userTuning_ = result.userNotes;
    ApplyTuning();
    SaveProfile();
}

void ChordViewModel::OpenUserChordFile(const std::string& path) {
    ReadUserChordFile(board_, path);
    board_.LoadChord();
    profile_.WriteString("UserChord", path);
    site_.RedrawFretboard();
}

ChordViewModel::SaveResult ChordViewModel::SaveUserChordFile(const std::string& path) {
    // A wrong extension returns before the file or the remembered path is touched.
    if (!HasUserChordExtension(path)) {
        return SaveResult::WrongExtension;
    }
    const BOOL written = WriteUserChordFile(board_, path);
    profile_.WriteString("UserChord", path);
    return written ? SaveResult::Saved : SaveResult::WriteFailed;
}

// Rebuilds the whole list from the song by reading each event of the block and keeping those that
// read as chord names. Without the read lock, or without a track or block, the list ends up empty.
void ChordViewModel::BuildChordList() {
    chordList_.RemoveAll();
    // The removed entries leave the old cursor pointing at nothing.
    cursor_ = nullptr;
    CReadLock lock(&doc_);
    if (lock.IsLocked()) {
        DWORD track = 0;
        DWORD cursor = 0;
        SEQTRACK trackRecord;
        const BOOL trackRead = doc_.FindFirstTrack(&track, &trackRecord, &cursor, SEQMASK_OBJECTS);
        if (trackRead) {
            lyra::freeTrackName(trackRecord);
        }
        DWORD block = 0;
        SEQBLOCK blockRecord;
        if (trackRead && track != 0 && doc_.FindFirstBlock(track, &block, &blockRecord, &cursor, SEQMASK_OBJECTS)) {
            lyra::freeBlockName(blockRecord);
            DWORD event = 0;
            DWORD eventCursor = 0;
            SEQEVENT record;
            BOOL read = block != 0 && doc_.FindFirstEvent(track, block, &event, &record, &eventCursor, SEQMASK_EVENTS);
            while (read && event != 0) {
                CPos1* entry = nullptr;
                if (IsChordNameEvent(record)) {
                    if (chordList_.AddNew(&entry)) {
                        entry->m_time = static_cast<LONG>(record.time);
                        entry->m_track = track;
                        entry->m_block = block;
                        entry->m_event = event;
                    }
                }
                lyra::discardEvent(record);
                if (eventCursor == 0) {
                    break; // that was the last event
                }
                read = doc_.FindNextEvent(track, block, &event, &record, &eventCursor, SEQMASK_EVENTS);
            }
        }
    }
    // At the head again, so the next Follow passes the entries from the start and finds the chord
    // in force, even if the position did not go back.
    cursor_ = chordList_.GetHeadPosition();
}

void ChordViewModel::FollowSong(LONG position) { Follow(position, false); }

void ChordViewModel::FollowFromHead(LONG position) { Follow(position, true); }

// With names at 0, 480 and 960, position 500 passes the first two, shows the one at 480 and leaves
// the cursor on 960. Position 700 then passes nothing and keeps the display, and going back to 100
// restarts at the head and shows the one at 0. Before the first name, the chord on display stays.
void ChordViewModel::Follow(LONG position, bool fromHead) {
    CReadLock lock(&doc_);
    if (!lock.IsLocked()) {
        return;
    }
    if (fromHead || position < lastPosition_) {
        cursor_ = chordList_.GetHeadPosition();
    }
    lastPosition_ = position;

    bool passed = false;
    std::optional<DecodedChord> chord;
    while (cursor_) {
        CPos1* entry = chordList_.GetAt(cursor_);
        if (entry->m_time > position) {
            break;
        }
        SEQEVENT record;
        if (!doc_.ReadEvent(entry->m_track, entry->m_block, entry->m_event, &record, 0)) {
            return; // the cursor stays on the entry that could not be read
        }
        passed = true;
        // Each passed entry overwrites the last, so only the latest counts. The record is decoded
        // before it is discarded.
        chord = ChordOf(record);
        lyra::discardEvent(record);
        chordList_.GetNext(&cursor_, nullptr);
    }
    // If nothing was passed, a chord picked by hand stays until the song reaches the next name. An
    // event that does not decode also changes nothing, and an unchanged chord is not loaded again.
    if (passed && chord && (chord->root != root_ || chord->type != type_)) {
        ShowChord(chord->root, chord->type);
    }
}

// Sets root and type together before the single load, so the site never sees a new root with the
// old type, as it would with SelectRoot followed by SelectType.
void ChordViewModel::ShowChord(BYTE root, BYTE type) {
    root_ = root;
    type_ = type;
    board_.SetRoot(root);
    board_.SetType(type);
    board_.LoadChord();
    site_.ChordChanged();
}

// Accepts CMPmsg hints except those that are also CStaffMPmsg. Object notifications go through the
// queue, while SEQNOTIFY_DE4 only sets a flag that makes the work-off rebuild the chord list.
void ChordViewModel::OnHint(CObject* hint) {
    if (!hint || !hint->IsKindOf(RUNTIME_CLASS(CMPmsg)) || hint->IsKindOf(RUNTIME_CLASS(CStaffMPmsg))) {
        return;
    }
    const SEQNOTIFY& notify = static_cast<CMPmsg*>(hint)->GetNotify();
    if (notify.id == SEQNOTIFY_B9F7) {
        return;
    }
    if (notify.id == SEQNOTIFY_OBJECT) {
        QueueObjectNotify(notify);
    } else if (notify.id == SEQNOTIFY_DE4) {
        songReplaced_ = true;
    } else if (notify.id != SEQNOTIFY_DEC) {
        return;
    }
    // A burst of notifications posts a single request; WorkOffQueue resets the flag when it runs.
    if (!workOffPosted_) {
        workOffPosted_ = true;
        site_.PostWorkOffQueue();
    }
}

void ChordViewModel::QueueObjectNotify(const SEQNOTIFY& notify) {
    const DWORD flags = notify.flags;
    bool queue = false;
    switch (notify.level) {
    case SEQLEVEL_TRACK:
        // A modified track matters only if its attributes or channel changed; being added,
        // removed, rekeyed or reordered is enough by itself.
        queue = (flags & kTrackChanges) != 0 || ((flags & SEQNF_MODIFIED) && (flags & kTrackDetails));
        break;
    case SEQLEVEL_BLOCK:
        if (flags & SEQNF_ADDED) {
            // An added block is queued as it is, but removals and moves are first merged into
            // waiting entries and queued only if none took them up.
            queue = true;
        } else if (flags & SEQNF_REMOVED) {
            queue = !FoldBlockRemoval(notify);
        } else if (flags & SEQNF_MOVED) {
            queue = !queue_.FoldMove(SEQLEVEL_BLOCK, notify);
        }
        break;
    case SEQLEVEL_EVENT:
        queue = (flags & kEventChanges) != 0;
        break;
    default:
        break;
    }
    if (queue) {
        queue_.AddTail(std::make_unique<CNotifyObjScr>(notify));
    }
}

// Merges a block's removal into entries still waiting, and returns true if that replaces queueing
// it. Waiting entries are matched by their new address, which is where the block was when it was
// removed.
bool ChordViewModel::FoldBlockRemoval(const SEQNOTIFY& notify) {
    bool changed = false;
    POSITION p = queue_.GetHeadPosition();
    while (p) {
        // GetNext moves p on before the entry is examined, so removing the entry at this saved
        // position does not disturb the walk.
        const POSITION at = p;
        CNotifyObjScr* entry = queue_.GetNext(p);
        SEQNOTIFY& queued = entry->m_notify;
        if (queued.level != SEQLEVEL_BLOCK || queued.newAddress.track != notify.address.track ||
            queued.newAddress.block != notify.address.block) {
            continue;
        }
        if (queued.flags & SEQNF_ADDED) {
            queue_.RemoveAt(at); // added and removed again: nothing to tell
            changed = true;
        } else if (queued.flags & SEQNF_MOVED) {
            // Only the flags change, so the entry keeps its address from before the move. A move
            // from block 7 to 9 followed by the removal of 9 becomes the removal of 7.
            queued.flags = SEQNF_REMOVED;
            changed = true;
        }
    }
    return changed;
}

void ChordViewModel::WorkOffQueue() {
    // Reset before any work, so that a notification arriving meanwhile can post a new request.
    workOffPosted_ = false;
    if (songReplaced_) {
        // Every handle of the old song is gone.
        songReplaced_ = false;
        BuildChordList();
    }
    while (!queue_.IsEmpty()) {
        const POSITION head = queue_.GetHeadPosition();
        // A copy, because removing the entry destroys the object that holds the original. Taking
        // entries off the head until the queue is empty also covers those added during the work.
        const SEQNOTIFY notify = queue_.GetAt(head)->m_notify;
        queue_.RemoveAt(head);
        if (notify.level == SEQLEVEL_EVENT) {
            WorkOffEvent(notify);
        } else {
            site_.UpdateTrackAndBlockLists(notify);
        }
    }
}

// An event that can no longer be read, for instance because it was deleted after the notification,
// counts as no chord name.
bool ChordViewModel::IsChordNameAt(const SEQKEY& at) {
    CReadLock lock(&doc_);
    SEQEVENT record;
    if (!lock.IsLocked() || !doc_.ReadEvent(at.track, at.block, at.event, &record, 0)) {
        return false;
    }
    const bool chordName = IsChordNameEvent(record);
    lyra::discardEvent(record);
    return chordName;
}

void ChordViewModel::WorkOffEvent(const SEQNOTIFY& notify) {
    if (notify.flags & SEQNF_ADDED) {
        // Other added events leave the list alone, which spares a rebuild for every note entered.
        if (IsChordNameAt(notify.newAddress)) {
            BuildChordList();
        }
        return;
    }
    // Listed entries still carry the address from before the change, so the lookup uses the old
    // address and not the new one.
    const POSITION entry = FindEntry(notify.address);
    if (!entry) {
        // An event that was never listed may now be a chord name of the
        // list: one moved in from another block, or one whose addition was
        // worked off after it had already got a new handle.
        if ((notify.flags & (SEQNF_MOVED | SEQNF_REKEYED)) && IsChordNameAt(notify.newAddress)) {
            BuildChordList();
        }
        return;
    }
    if (notify.flags & SEQNF_REMOVED) {
        if (cursor_ == entry) {
            chordList_.GetNext(&cursor_, nullptr); // the cursor must not name a deleted entry
        }
        chordList_.RemoveAt(entry);
    } else if (notify.flags & (SEQNF_MOVED | SEQNF_REKEYED)) {
        // The event may now lie at another time or outside the first track's
        // first block: the song says where the chord names are.
        BuildChordList();
    }
}

// Compares track, block and event together and returns nullptr if no entry matches, which
// WorkOffEvent takes to mean that the event was not listed.
POSITION ChordViewModel::FindEntry(const SEQKEY& address) const {
    POSITION p = chordList_.GetHeadPosition();
    while (p) {
        const POSITION at = p;
        CPos1* entry = nullptr;
        chordList_.GetNext(&p, &entry);
        if (SameAddress({entry->m_track, entry->m_block, entry->m_event}, address)) {
            return at;
        }
    }
    return nullptr;
}

} // namespace strumline
