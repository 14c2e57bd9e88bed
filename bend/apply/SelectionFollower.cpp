/*
 * Keeps the applier's selected-note key in step with the host's song. OnHint() passes song
 * notifications to take(), which changes the key at once where the notification alone says enough
 * and queues an entry where the song must be read. ProcessQueue() later hands the entries in order
 * to processEntry(), which reads the song under a lock. Both stages share the key and dirty_, and
 * a SEQNOTIFY_DEC entry turns a set dirty_ into one TakeNote() call.
 */
#include "bend/apply/SelectionFollower.h"

#include <memory>

#include "bend/apply/BlockEvents.h"
#include "bend/apply/CurveApplier.h"
#include "bend/doc/CStrumlineDoc.h"
#include "core/access/CMPmsg.h"
#include "core/access/CStaffMPmsg.h"
#include "core/access/EventRecord.h"
#include "core/doc/CReadLock.h"

namespace slurline {

namespace {

// One common bit is enough here, while hasAll() needs the whole set: with bits 6, flags 2 passes
// has() and fails hasAll().
bool has(DWORD flags, DWORD bits) { return (flags & bits) != 0; }
bool hasAll(DWORD flags, DWORD bits) { return (flags & bits) == bits; }

} // namespace

SelectionFollower::SelectionFollower(CStrumlineDoc& doc, CurveApplier& applier) : doc_(doc), applier_(applier) {}

// The dirty mark makes the next SEQNOTIFY_DEC entry call TakeNote() with the empty key, so losing
// the note takes the same path as gaining one.
void SelectionFollower::clearKey() {
    applier_.SetKey({});
    dirty_ = TRUE;
}

void SelectionFollower::queue(const SEQNOTIFY& n, REFGUID kind) {
    queue_.AddTail(std::make_unique<CNotifyObjScr>(n, kind));
}

BOOL SelectionFollower::OnHint(const CObject* hint) {
    // The staff's notifications are not about the song's events.
    const CMPmsg* message = DYNAMIC_DOWNCAST(CMPmsg, hint);
    if (!message || DYNAMIC_DOWNCAST(CStaffMPmsg, hint))
        return FALSE;
    // take() stands first so that notifications are still recorded while a post is pending; with
    // the operands swapped, those of a burst after the first would be dropped.
    if (take(message->GetNotify()) != Action::Post || postPending_)
        return FALSE;
    postPending_ = TRUE;
    return TRUE;
}

SelectionFollower::Action SelectionFollower::take(const SEQNOTIFY& n) {
    const NoteKey key = applier_.Key();
    const DWORD f = n.flags;
    if (n.id == SEQNOTIFY_OBJECT) {
        switch (n.level) {
        case SEQLEVEL_TRACK:
            if (n.address.track != key.track)
                break;
            if (has(f, SEQNF_REMOVED)) {
                clearKey();
            } else if (has(f, SEQNF_REKEYED | SEQNF_REORDERED)) {
                NoteKey moved = key;
                moved.track = n.newAddress.track;
                applier_.SetKey(moved);
                dirty_ = TRUE;
            } else if (hasAll(f, SEQNF_MODIFIED | SEQNF_ATTRIBUTES)) {
                // The notification does not carry the track's kind, so processEntry() reads it
                // later and clears the key if the track is no longer MIDI.
                queue(n, SEQNOTIFY_OBJECT);
            }
            break;
        case SEQLEVEL_BLOCK:
            if (has(f, SEQNF_REMOVED)) {
                if (n.address.block == key.block)
                    clearKey();
            } else if (has(f, SEQNF_MOVED)) {
                if (!queue_.FoldMove(SEQLEVEL_BLOCK, n))
                    queue(n, SEQNOTIFY_OBJECT);
            } else if (has(f, SEQNF_ADDED)) {
                queue(n, SEQNOTIFY_OBJECT);
            }
            break;
        case SEQLEVEL_EVENT:
            if (has(f, SEQNF_ADDED)) {
                queue(n, SEQNOTIFY_OBJECT);
                dirty_ = TRUE;
            } else if (has(f, SEQNF_REMOVED)) {
                queue(n, SEQNOTIFY_OBJECT);
                // Only the event part is zeroed. Track and block stay because processEntry()
                // compares them to tell whether a removal touched the current block.
                if (n.address.event == key.event && n.address.block == key.block) {
                    NoteKey gone = key;
                    gone.event = 0;
                    applier_.SetKey(gone);
                }
                dirty_ = TRUE;
            } else if (has(f, SEQNF_REKEYED | SEQNF_MOVED)) {
                queue(n, SEQNOTIFY_OBJECT);
                dirty_ = TRUE;
            } else if (has(f, SEQNF_MODIFIED | SEQNF_DATA)) {
                queue(n, SEQNOTIFY_OBJECT);
            }
            break;
        default:
            break;
        }
        return Action::Post;
    }
    if (n.id == SEQNOTIFY_DE4)
        return Action::Post;
    if (n.id == SEQNOTIFY_DEC) {
        queue(n, SEQNOTIFY_DEC);
        return Action::Post;
    }
    // The sign test holds while the top bit of the flags is clear. No post is asked for here, so
    // the reload waits for a later SEQNOTIFY_DEC entry.
    if (n.id == SEQNOTIFY_DEE && n.level == SEQLEVEL_EVENT && static_cast<LONG>(f) >= 0)
        clearKey();
    return Action::Ignore;
}

void SelectionFollower::ProcessQueue() {
    postPending_ = FALSE;
    POSITION p = queue_.GetHeadPosition();
    while (p)
        processEntry(*queue_.GetNext(p));
    queue_.RemoveAll();
}

void SelectionFollower::processEntry(const CNotifyObjScr& entry) {
    if (entry.m_kind == SEQNOTIFY_DEC) {
        // Once the mark is cleared, further refresh entries do nothing until it is set again:
        // three in a row cost one TakeNote().
        if (dirty_) {
            dirty_ = FALSE;
            applier_.TakeNote(applier_.Key());
        }
        return;
    }
    const SEQNOTIFY& n = entry.m_notify;
    const DWORD f = n.flags;
    // Read anew for each entry, because an earlier one may have moved or cleared the key.
    const NoteKey key = applier_.Key();
    CReadLock lock(&doc_);
    switch (n.level) {
    case SEQLEVEL_TRACK: {
        SEQTRACK track;
        // A failed read leaves the key as it is, unlike the block case below, where it clears the
        // key.
        if (doc_.ReadTrack(n.address.track, &track, SEQMASK_OBJECTS)) {
            lyra::freeTrackName(track);
            if (track.kind != SEQKIND_MIDI)
                clearKey();
        }
        break;
    }
    case SEQLEVEL_BLOCK: {
        // An entry that also carries a removed or added flag does not count as a move, and the key
        // then stays.
        const bool moved = has(f, SEQNF_MOVED) && !has(f, SEQNF_REMOVED | SEQNF_ADDED);
        if (!moved || n.address.track != key.track || n.address.block != key.block)
            break;
        SEQBLOCK block;
        if (doc_.ReadBlock(n.newAddress.track, n.newAddress.block, &block, SEQMASK_OBJECTS)) {
            lyra::freeBlockName(block);
            if (block.kind == SEQKIND_MIDI)
                applier_.SetKey({n.newAddress.track, n.newAddress.block, key.event});
            else
                applier_.SetKey({});
        } else {
            applier_.SetKey({});
        }
        dirty_ = TRUE;
        break;
    }
    case SEQLEVEL_EVENT: {
        // The record is converted before it is discarded, and it is discarded after a failed read
        // too.
        auto readEvent = [&](const SEQKEY& at, BlockEvent* out) {
            SEQEVENT record;
            const BOOL ok = doc_.ReadEvent(at.track, at.block, at.event, &record, SEQMASK_EVENTS_ALL);
            if (ok)
                *out = ToBlockEvent(at.event, record);
            lyra::discardEvent(record);
            return ok != FALSE;
        };
        BlockEvent e{};
        if (has(f, SEQNF_ADDED)) {
            // The flags must equal the selected bit exactly, so an added note with further flags
            // set does not become the current one.
            if (readEvent(n.address, &e) && e.flags == SEQEVF_SELECTED && e.note) {
                applier_.SetKey({n.address.track, n.address.block, n.address.event});
                dirty_ = TRUE;
            }
        } else if (has(f, SEQNF_REMOVED)) {
            if (n.address.track == key.track && n.address.block == key.block)
                dirty_ = TRUE;
        } else if (has(f, SEQNF_MOVED)) {
            // Only the key changes here, since take() set dirty_ when it queued the move.
            if (n.address.track == key.track && n.address.block == key.block && n.address.event == key.event)
                applier_.SetKey({n.newAddress.track, n.newAddress.block, n.newAddress.event});
        } else if (has(f, SEQNF_REKEYED | SEQNF_SELECTION | SEQNF_MODIFIED | SEQNF_DATA)) {
            // A zero event in the new address means the event kept its old one. A selected event
            // that is not a note leaves the key alone but still asks for a reload.
            const SEQKEY at = n.newAddress.event != 0 ? n.newAddress : n.address;
            if (readEvent(at, &e) && (e.flags & SEQEVF_SELECTED)) {
                if (e.note)
                    applier_.SetKey({at.track, at.block, at.event});
                dirty_ = TRUE;
            }
        }
        break;
    }
    default:
        break;
    }
}

} // namespace slurline
