// Locks, edit groups, undo and redo, preview: every change undoable, nothing
// half-applied.

#include <optional>

#include "HostFixture.h"
#include "host/song/SongSnapshot.h"

namespace lyra::host::test {
namespace {

using Editing = SongFixture;

// Gives nullopt when there is no step to name, so tests can tell that from an empty name. The
// callee allocates the string; it is copied to UTF-8 before being freed here. A redo of 0 asks for
// the undo name, 1 for the redo name.
std::optional<std::string> undoName(ISeqSong* song, DWORD redo) {
    LPOLESTR name = nullptr;
    if (FAILED(song->GetUndoName(&name, redo)))
        return std::nullopt;
    std::string s = oleToUtf8(name);
    CoTaskMemFree(name);
    return s;
}

// The meaning of mode depends on id. For SEQPROP_PREVIEW 0 begins, 1 keeps and 2 discards; for
// SEQPROP_PREVIEW_SIMPLE 1 begins and 0 ends. Only beginning passes a name.
HRESULT setPreview(ISeqProperties* props, const GUID& id, DWORD mode, LPCOLESTR name = nullptr) {
    SEQPREVIEW p{mode, name};
    return props->SetProperty(id, 0, 0, sizeof p, &p);
}

TEST_F(Editing, LockRulesBelongToEachConnection) {
    Connection a(host), b(host);
    // The steps run in order and each builds on the locks left by those before it, so they cannot
    // be reordered. Mode 0 is a read lock, mode 1 an edit group. In the fourth step a gives up its
    // read lock first, so that only b's open group stands in its way.
    const struct {
        const char* what;
        std::function<HRESULT()> call;
        bool succeeds;
    } steps[] = {
        {"a reads", [&] { return a.song->Lock(0, nullptr); }, true},
        {"a cannot edit while reading", [&] { return a.song->Lock(1, u"x"); }, false},
        {"b may edit while a reads", [&] { return b.song->Lock(1, u"b"); }, true},
        {"a cannot open a second group", [&] { return a.song->Unlock(0) == S_OK ? a.song->Lock(1, u"a") : E_FAIL; },
         false},
        {"b cannot read inside its group", [&] { return b.song->Lock(0, nullptr); }, false},
        {"b ends its group", [&] { return b.song->Unlock(1); }, true},
        {"nothing held: unlock fails", [&] { return b.song->Unlock(1); }, false},
        {"a edits now", [&] { return a.song->Lock(1, u"a"); }, true},
        {"a ends it", [&] { return a.song->Unlock(1); }, true},
        {"unknown lock mode", [&] { return a.song->Lock(7, nullptr); }, false},
    };
    for (const auto& s : steps)
        EXPECT_EQ(SUCCEEDED(s.call()), s.succeeds) << s.what;
    // Refused locks must not be counted either, or these would stay above zero.
    EXPECT_EQ(host.counters().openEditGroups, 0);
    EXPECT_EQ(host.counters().readLocks, 0);
}

TEST_F(Editing, ChangesNeedTheirOwnOpenGroup) {
    Connection a(host), b(host);
    SEQEVENT n = noteRecord(0, 70, 90, 120);
    SEQKEY k{track, block, 0};
    EXPECT_EQ(a.song->InsertEvent(&k, 3, &n), E_ACCESSDENIED) << "outside a group";
    ASSERT_EQ(a.song->Lock(1, u" "), S_OK);
    EXPECT_EQ(b.song->InsertEvent(&k, 3, &n), E_ACCESSDENIED) << "another connection's group is open";
    // addTrack reports refusal as 0 in place of a track id.
    EXPECT_EQ(host.addTrack({}), 0u) << "the host's user is refused too";
    // The key names an existing event, so the refusal comes from the missing group and not from a
    // bad key.
    SEQKEY dk = key(notes[0]);
    EXPECT_EQ(b.song->DeleteEvent(3, &dk), E_ACCESSDENIED);
    EXPECT_EQ(a.song->InsertEvent(&k, 3, &n), S_OK);
    // A successful insert writes the new event's handle back into the key.
    EXPECT_NE(k.event, 0u);
    ASSERT_EQ(a.song->Unlock(1), S_OK);
    EXPECT_EQ(undoName(a.song.get(), 0), " ");
}

TEST_F(Editing, UndoAndRedoRestoreTheSongExactly) {
    Connection c(host);
    // Undo is judged by comparing whole snapshots, handles included, not single fields.
    const SongSnapshot before = snapshot(host.song());
    // One group: insert, modify (a new time: a new handle), delete.
    ASSERT_EQ(c.song->Lock(1, u"イベント挿入"), S_OK);
    SEQKEY k{track, block, 0};
    SEQEVENT n = noteRecord(100, 72, 80, 60);
    ASSERT_EQ(c.song->InsertEvent(&k, 3, &n), S_OK);
    SEQKEY m = key(notes[2]);
    SEQEVENT moved = noteRecord(1500, 50, 30, 10);
    ASSERT_EQ(c.song->ModifyEvent(&m, 3, &moved, SEQFIELD_ALL), S_OK);
    // ModifyEvent updates the key when the time changes; the old handle no longer names the event.
    EXPECT_NE(m.event, notes[2]);
    SEQKEY d = key(bend);
    ASSERT_EQ(c.song->DeleteEvent(3, &d), S_OK);
    ASSERT_EQ(c.song->Unlock(1), S_OK);
    // Kept for the redo below, which must reproduce this state and not merely a similar one.
    const SongSnapshot after = snapshot(host.song());
    EXPECT_NE(before, after);
    EXPECT_EQ(undoName(c.song.get(), 0), "イベント挿入");
    EXPECT_EQ(undoName(c.song.get(), 1), std::nullopt);

    // Undo inside an empty group; the group records no step and keeps redo.
    ASSERT_EQ(c.song->Lock(1, u""), S_OK);
    ASSERT_EQ(c.song->UndoRedo(0), S_OK);
    ASSERT_EQ(c.song->Unlock(1), S_OK);
    EXPECT_EQ(snapshot(host.song()), before) << describeDifference(snapshot(host.song()), before);
    EXPECT_EQ(undoName(c.song.get(), 0), std::nullopt);
    EXPECT_EQ(undoName(c.song.get(), 1), "イベント挿入");

    // Redo needs an open group just as undo does, and its group adds no step of its own.
    ASSERT_EQ(c.song->Lock(1, u""), S_OK);
    ASSERT_EQ(c.song->UndoRedo(1), S_OK);
    ASSERT_EQ(c.song->Unlock(1), S_OK);
    EXPECT_EQ(snapshot(host.song()), after) << "redo gives the same handles again";

    // Undo outside a group is a change outside a group.
    EXPECT_EQ(c.song->UndoRedo(0), E_ACCESSDENIED);
    // Nothing to redo: fails and changes nothing.
    ASSERT_EQ(c.song->Lock(1, u""), S_OK);
    // The group is open, so E_FAIL here means an empty redo list; without a group it would be
    // E_ACCESSDENIED.
    EXPECT_EQ(c.song->UndoRedo(1), E_FAIL);
    ASSERT_EQ(c.song->Unlock(1), S_OK);
}

TEST_F(Editing, ANewChangeClearsRedoAndFlagZeroRecordsNoStep) {
    Connection c(host);
    // Makes one insert in a group of its own; flag goes to Unlock and decides whether the group
    // becomes a step (1) or not (0).
    auto insert = [&](const char16_t* name, DWORD flag) {
        ASSERT_EQ(c.song->Lock(1, name), S_OK);
        SEQKEY k{track, block, 0};
        SEQEVENT n = bendRecord(10, 9000);
        ASSERT_EQ(c.song->InsertEvent(&k, 3, &n), S_OK);
        ASSERT_EQ(c.song->Unlock(flag), S_OK);
    };
    insert(u"one", 1);
    insert(u"two", 1);
    // The host's own undo is called with no group open, unlike UndoRedo. It moves "two" to the
    // redo side, which gives the next insert something to clear.
    ASSERT_EQ(host.undo(), S_OK);
    EXPECT_EQ(undoName(c.song.get(), 1), "two");
    insert(u"three", 1);
    EXPECT_EQ(undoName(c.song.get(), 1), std::nullopt) << "the new change cleared redo";
    EXPECT_EQ(undoName(c.song.get(), 0), "three");
    // An empty group closed with 0 changes nothing in the history.
    ASSERT_EQ(c.song->Lock(1, u"Slurline"), S_OK);
    ASSERT_EQ(c.song->Unlock(0), S_OK);
    EXPECT_EQ(undoName(c.song.get(), 0), "three");
    // Changes closed with 0 stay, with no step; older steps can no longer be
    // replayed over them, so the history goes.
    const std::size_t events = host.song().eventCount();
    insert(u"kept", 0);
    EXPECT_EQ(host.song().eventCount(), events + 1);
    EXPECT_EQ(undoName(c.song.get(), 0), std::nullopt);
}

TEST_F(Editing, RefusedChangesLeaveTheSongAsItWas) {
    Connection c(host);
    const SongSnapshot before = snapshot(host.song());
    // The group is open throughout, so each refusal below comes from checking the arguments and
    // not from a missing lock.
    ASSERT_EQ(c.song->Lock(1, u" "), S_OK);
    SEQKEY k{track, block, 0};
    SEQEVENT bad = noteRecord(0, 200, 10, 10); // key above 127
    EXPECT_EQ(c.song->InsertEvent(&k, 3, &bad), E_INVALIDARG);
    SEQEVENT negative = noteRecord(-5, 60, 10, 10);
    EXPECT_EQ(c.song->InsertEvent(&k, 3, &negative), E_INVALIDARG);
    SEQEVENT twoKinds = noteRecord(0, 60, 10, 10);
    // A record has exactly one kind; two bits set at once are refused.
    twoKinds.kind = SEQEV_NOTE | SEQEV_CONTROL;
    EXPECT_EQ(c.song->InsertEvent(&k, 3, &twoKinds), E_INVALIDARG);
    SEQEVENT meta{};
    meta.kind = SEQEV_META;
    meta.unit = SEQUNIT_TICKS;
    // The record was zeroed, so the data pointer is null while the length claims 4 bytes.
    meta.u40.dataLength = 4;
    EXPECT_EQ(c.song->InsertEvent(&k, 3, &meta), E_POINTER) << "a length without data";
    SEQEVENT badUnit = noteRecord(0, 60, 10, 10);
    badUnit.unit = 7;
    EXPECT_EQ(c.song->InsertEvent(&k, 3, &badUnit), E_INVALIDARG);
    // The block belongs to another track than the one in the key, so the pair does not match.
    SEQKEY wrong{host.conductorTrack(), block, 0};
    SEQEVENT n = noteRecord(0, 60, 10, 10);
    EXPECT_EQ(c.song->InsertEvent(&wrong, 3, &n), E_INVALIDARG);
    SEQKEY m = key(notes[0]);
    SEQEVENT kindOnly = noteRecord(0, 60, 10, 10);
    kindOnly.kind = SEQEV_META;
    EXPECT_EQ(c.song->ModifyEvent(&m, 3, &kindOnly, SEQFIELD_KIND), E_INVALIDARG) << "a data kind without data";
    // A failed modify leaves the caller's key as it was, so m still names a real event for the
    // calls below.
    EXPECT_EQ(m.event, notes[0]);
    SEQEVENT moveBad = noteRecord(-1, 60, 10, 10);
    EXPECT_EQ(c.song->ModifyEvent(&m, 3, &moveBad, SEQFIELD_ALL), E_INVALIDARG);
    SEQKEY gone{track, block, 4242};
    EXPECT_EQ(c.song->DeleteEvent(3, &gone), E_INVALIDARG);
    // The key is good; it is the level that is wrong, as events are addressed with 3.
    EXPECT_EQ(c.song->DeleteEvent(2, &m), E_INVALIDARG);
    ASSERT_EQ(c.song->Unlock(1), S_OK);
    EXPECT_EQ(snapshot(host.song()), before);
    EXPECT_EQ(undoName(c.song.get(), 0), std::nullopt) << "a group without changes is no step";
}

TEST_F(Editing, ModifyEventTakesOnlyTheMaskedFields) {
    Connection c(host);
    ASSERT_EQ(c.song->Lock(1, u" "), S_OK);
    SEQKEY k = key(notes[0]);
    // Every field differs from the stored note, so one copied without its mask bit would show.
    // Only the duration 30 and the selected flag may arrive; time 0, key 60 and channel 2 must
    // survive.
    SEQEVENT r = noteRecord(999, 10, 20, 30, 5);
    r.flags = SEQEVF_SELECTED;
    ASSERT_EQ(c.song->ModifyEvent(&k, 3, &r, SEQFIELD_DURATION | SEQFIELD_FLAGS), S_OK);
    EXPECT_EQ(k.event, notes[0]) << "time unchanged: the handle stays";
    ASSERT_EQ(c.song->Unlock(1), S_OK);
    const auto* ev = host.song().event(k);
    ASSERT_NE(ev, nullptr);
    EXPECT_EQ(ev->first.time, 0);
    EXPECT_EQ(ev->second.value, 30u);
    EXPECT_EQ(ev->second.data1, 60);
    EXPECT_EQ(ev->second.channel, 2);
    EXPECT_TRUE(ev->second.selected);
}

TEST_F(Editing, PreviewDiscardRestoresAndKeepMakesOneStep) {
    Connection c(host);
    const SongSnapshot before = snapshot(host.song());
    // Each of the three rounds inserts one bend and deletes one note, six changes in all. The
    // deletes use the fixture's handles, so running it a second time works only because the
    // discard brings the notes back under the same handles.
    auto audition = [&] {
        // Changes in edit groups of their own, as an audition makes them.
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(c.song->Lock(1, u" "), S_OK);
            SEQKEY k{track, block, 0};
            SEQEVENT b = bendRecord(300 + i, 8192 + i * 100);
            ASSERT_EQ(c.song->InsertEvent(&k, 3, &b), S_OK);
            SEQKEY d = key(notes[i]);
            ASSERT_EQ(c.song->DeleteEvent(3, &d), S_OK);
            ASSERT_EQ(c.song->Unlock(1), S_OK);
        }
    };
    ASSERT_EQ(setPreview(c.props.get(), SEQPROP_PREVIEW, 0, u"Insert Pitch Bend"), S_OK);
    audition();
    EXPECT_EQ(undoName(c.song.get(), 0), std::nullopt) << "provisional changes are no steps";
    // Forgets the audition's own notifications, so that the six counted below are those of the
    // discard alone.
    c.sink.clear();
    ASSERT_EQ(setPreview(c.props.get(), SEQPROP_PREVIEW, 2), S_OK);
    EXPECT_EQ(snapshot(host.song()), before) << describeDifference(snapshot(host.song()), before);
    EXPECT_EQ(c.sink.objectNotes().size(), 6u) << "the discard is announced change by change";
    EXPECT_EQ(c.sink.count(SEQNOTIFY_DEC), 1);

    ASSERT_EQ(setPreview(c.props.get(), SEQPROP_PREVIEW, 0, u"Insert Pitch Bend"), S_OK);
    audition();
    ASSERT_EQ(setPreview(c.props.get(), SEQPROP_PREVIEW, 1), S_OK);
    EXPECT_EQ(undoName(c.song.get(), 0), "Insert Pitch Bend");
    // A single undo takes back all six changes, although they were made in three groups.
    ASSERT_EQ(host.undo(), S_OK);
    EXPECT_EQ(snapshot(host.song()), before);
}

TEST_F(Editing, SimplePreviewMakesOneStepThatOneUndoTakesBack) {
    Connection c(host);
    const SongSnapshot before = snapshot(host.song());
    // The step gets the name given here, not the " " of the groups inside the preview.
    ASSERT_EQ(setPreview(c.props.get(), SEQPROP_PREVIEW_SIMPLE, 1, u"Insert Pitch Bend"), S_OK);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(c.song->Lock(1, u" "), S_OK);
        SEQKEY k{track, block, 0};
        SEQEVENT b = bendRecord(10 * i, 9000);
        ASSERT_EQ(c.song->InsertEvent(&k, 3, &b), S_OK);
        ASSERT_EQ(c.song->Unlock(1), S_OK);
    }
    ASSERT_EQ(setPreview(c.props.get(), SEQPROP_PREVIEW_SIMPLE, 0), S_OK);
    EXPECT_EQ(undoName(c.song.get(), 0), "Insert Pitch Bend");
    // This undo goes through the client interface, so it needs a group around it, which adds no
    // step.
    ASSERT_EQ(c.song->Lock(1, u""), S_OK);
    ASSERT_EQ(c.song->UndoRedo(0), S_OK);
    ASSERT_EQ(c.song->Unlock(1), S_OK);
    EXPECT_EQ(snapshot(host.song()), before);
    // Ending a simple preview that is not running does nothing and succeeds.
    EXPECT_EQ(setPreview(c.props.get(), SEQPROP_PREVIEW_SIMPLE, 0), S_FALSE);
}

TEST_F(Editing, PreviewRules) {
    Connection a(host), b(host);
    EXPECT_EQ(setPreview(a.props.get(), SEQPROP_PREVIEW, 1), E_UNEXPECTED) << "nothing to keep";
    // A preview cannot begin while its own connection has an edit group open; the group must be
    // closed first.
    ASSERT_EQ(a.song->Lock(1, u"x"), S_OK);
    EXPECT_EQ(setPreview(a.props.get(), SEQPROP_PREVIEW, 0, u"p"), E_UNEXPECTED) << "inside an edit group";
    ASSERT_EQ(a.song->Unlock(1), S_OK);
    ASSERT_EQ(setPreview(a.props.get(), SEQPROP_PREVIEW, 0, u"p"), S_OK);
    EXPECT_EQ(b.song->Lock(1, u"b"), E_ACCESSDENIED) << "others wait for the audition";
    EXPECT_EQ(setPreview(b.props.get(), SEQPROP_PREVIEW, 2), E_ACCESSDENIED);
    EXPECT_EQ(setPreview(a.props.get(), SEQPROP_PREVIEW_SIMPLE, 0), E_UNEXPECTED) << "ended by its own form";
    // The connection that began the preview may still open groups. UndoRedo is therefore refused
    // because of the audition, not for want of a group.
    ASSERT_EQ(a.song->Lock(1, u""), S_OK);
    EXPECT_EQ(a.song->UndoRedo(0), E_UNEXPECTED) << "no undo inside an audition";
    ASSERT_EQ(a.song->Unlock(1), S_OK);
    // The size passed is 4, less than a whole SEQPREVIEW, so the value is refused although its
    // mode would be valid.
    SEQPREVIEW shortValue{0, nullptr};
    EXPECT_EQ(a.props->SetProperty(SEQPROP_PREVIEW, 0, 0, 4, &shortValue), E_INVALIDARG);
    EXPECT_EQ(setPreview(a.props.get(), SEQPROP_PREVIEW, 9), E_INVALIDARG);
    // Succeeds only because the refused calls above left the audition running.
    EXPECT_EQ(setPreview(a.props.get(), SEQPROP_PREVIEW, 2), S_OK);
    EXPECT_FALSE(host.previewing());
}

TEST_F(Editing, ADisconnectedDocumentLeavesNothingHeld) {
    const SongSnapshot before = snapshot(host.song());
    FakePlugin doc;
    DWORD caps = 0;
    ASSERT_EQ(host.connect(&doc, &caps), S_OK);
    EXPECT_EQ(caps, 0x11u);
    ASSERT_EQ(setPreview(doc.props.get(), SEQPROP_PREVIEW, 0, u"p"), S_OK);
    ASSERT_EQ(doc.song->Lock(1, u" "), S_OK);
    SEQKEY k{track, block, 0};
    SEQEVENT b = bendRecord(5, 100);
    ASSERT_EQ(doc.song->InsertEvent(&k, 3, &b), S_OK);
    // The document goes with its group and its audition open.
    ASSERT_EQ(host.disconnect(&doc), S_OK);
    // The host must have let go of every reference, since doc is a local object and ends with the
    // test.
    EXPECT_EQ(doc.refs, 0u);
    EXPECT_FALSE(host.previewing());
    EXPECT_EQ(host.counters().openEditGroups, 0);
    EXPECT_EQ(snapshot(host.song()), before) << "the unfinished audition was discarded";
    // A nonzero track id shows that neither the group nor the audition still blocks the host's
    // user.
    EXPECT_EQ(host.addTrack({}) != 0, true) << "others may edit again";
}

TEST_F(Editing, HostEditsAreStepsAndUndoable) {
    const SongSnapshot before = snapshot(host.song());
    {
        // The edit lasts as long as this object. The inner scope ends it before the undo name is
        // read, and the seven changes inside become one step.
        HostEdit edit(host, u"Arrange");
        ASSERT_TRUE(edit.ok());
        const DWORD t2 = host.addTrack({SEQKIND_MIDI, u"Bass", 1, 0});
        const DWORD b2 = host.addBlock(t2, {SEQKIND_MIDI, 0, 1920, u""});
        host.addEvent(t2, b2, EventDesc::note(0, 36, 100, 480));
        // Moving a block changes its track but keeps the handles of the block and its events, so
        // the key below differs from the old one only in the track.
        ASSERT_EQ(host.moveBlock(track, block, t2), S_OK);
        ASSERT_EQ(host.setTrack(track, {SEQKIND_MIDI, u"Lead", 3, 0}), S_OK);
        SEQKEY k{t2, block, notes[1]}; // the block went to the new track
        ASSERT_EQ(host.removeEvent(k), S_OK);
        ASSERT_NE(host.moveTrack(t2, 1), 0u);
    }
    EXPECT_EQ(host.undoName(false), u"Arrange");
    ASSERT_EQ(host.undo(), S_OK);
    // Equality also requires the moved block back on its first track and the added track gone.
    EXPECT_EQ(snapshot(host.song()), before) << describeDifference(snapshot(host.song()), before);
    EXPECT_EQ(host.removeTrack(host.conductorTrack()), E_INVALIDARG) << "the conductor track stays";
}

} // namespace
} // namespace lyra::host::test
