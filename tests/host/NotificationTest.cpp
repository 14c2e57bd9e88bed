// What the host announces for each kind of change, in order, with the change
// flags of the host interface.

#include "HostFixture.h"

namespace lyra::host::test {
namespace {

using Notifications = SongFixture;

// One expected notice. An address left as {} is the all-zero key, which the tests expect as the
// new address of a removed object. The notice id is not part of the comparison.
struct Expected {
    DWORD level;
    DWORD flags;
    SEQKEY address;
    SEQKEY newAddress;
};

// Compares the notices position by position, so their order is checked as well as their content.
// The size assertion keeps the loop inside both vectors. Being in a helper, it ends only this
// function when it fails, and the calling test goes on.
void expectNotes(const std::vector<SEQNOTIFY>& got, const std::vector<Expected>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].level, want[i].level);
        // The flags are a bit set, so a failure also prints the received value in hex.
        EXPECT_EQ(got[i].flags, want[i].flags) << std::hex << got[i].flags;
        EXPECT_EQ(got[i].address.track, want[i].address.track);
        EXPECT_EQ(got[i].address.block, want[i].address.block);
        EXPECT_EQ(got[i].address.event, want[i].address.event);
        EXPECT_EQ(got[i].newAddress.track, want[i].newAddress.track);
        EXPECT_EQ(got[i].newAddress.block, want[i].newAddress.block);
        EXPECT_EQ(got[i].newAddress.event, want[i].newAddress.event);
    }
}

// Six edits give seven object notices, because the edit that changes both time and data is
// announced twice. The expected list follows the order of the calls.
TEST_F(Notifications, EventChangesThroughTheInterface) {
    Connection c(host);
    // Everything up to the matching Unlock(1) is one group. The refresh is held back until the
    // group closes, which is why the end of the test counts a single one for all the edits.
    ASSERT_EQ(c.song->Lock(1, u" "), S_OK);
    // The key goes in with event 0 and is passed by address. The expected list is built after the
    // call, so it uses whatever key the insertion left here.
    SEQKEY added{track, block, 0};
    SEQEVENT n = noteRecord(10, 64, 90, 100);
    ASSERT_EQ(c.song->InsertEvent(&added, 3, &n), S_OK);
    // Data in place: the handle stays.
    SEQKEY data = key(notes[0]);
    // SEQFIELD_ALL also hands over the time, so the 0 here has to match the note's present time. A
    // different time would add a SEQNF_REKEYED notice, as it does for notes[3] below.
    SEQEVENT louder = noteRecord(0, 60, 127, 240, 2);
    ASSERT_EQ(c.song->ModifyEvent(&data, 3, &louder, SEQFIELD_ALL), S_OK);
    // Selection in place.
    SEQKEY sel = key(notes[1]);
    // The rest of the record is zero. SEQFIELD_FLAGS limits the change to the flags, so those
    // zeros must not reach the note's time or data, and the notice carries SEQNF_SELECTION without
    // SEQNF_DATA.
    SEQEVENT flags{};
    flags.flags = SEQEVF_SELECTED;
    ASSERT_EQ(c.song->ModifyEvent(&sel, 3, &flags, SEQFIELD_FLAGS), S_OK);
    // Time only: a new handle in the same block.
    SEQKEY moved = key(notes[2]);
    // Only the time counts under SEQFIELD_TIME, so the zeros after it are ignored. The call writes
    // the new handle into moved, and the expected list therefore takes the old address from
    // notes[2] and the new one from moved.
    SEQEVENT later = noteRecord(1200, 0, 0, 0);
    ASSERT_EQ(c.song->ModifyEvent(&moved, 3, &later, SEQFIELD_TIME), S_OK);
    // Time and data: first in place, then the new handle.
    SEQKEY both = key(notes[3]);
    // The data notice still carries the old handle in both addresses. The rekey notice then leads
    // from the old handle to the new one, so a listener can follow the event without losing track
    // of it.
    SEQEVENT other = noteRecord(1800, 40, 50, 60, 2);
    ASSERT_EQ(c.song->ModifyEvent(&both, 3, &other, SEQFIELD_ALL), S_OK);
    SEQKEY removed = key(bend);
    ASSERT_EQ(c.song->DeleteEvent(3, &removed), S_OK);
    ASSERT_EQ(c.song->Unlock(1), S_OK);

    // objectNotes() leaves the refresh out, while c.sink.notes holds it too. That is why the
    // refresh is checked separately below.
    expectNotes(c.sink.objectNotes(), {
                                          {3, SEQNF_ADDED, added, added},
                                          {3, SEQNF_MODIFIED | SEQNF_DATA, key(notes[0]), key(notes[0])},
                                          {3, SEQNF_MODIFIED | SEQNF_SELECTION, key(notes[1]), key(notes[1])},
                                          {3, SEQNF_REKEYED, key(notes[2]), moved},
                                          {3, SEQNF_MODIFIED | SEQNF_DATA, key(notes[3]), key(notes[3])},
                                          {3, SEQNF_REKEYED, key(notes[3]), both},
                                          {3, SEQNF_REMOVED, key(bend), {}},
                                      });
    EXPECT_EQ(c.sink.notes.back().id, SEQNOTIFY_DEC) << "the closed group ends with a refresh";
    EXPECT_EQ(c.sink.count(SEQNOTIFY_DEC), 1);
}

// An insertion followed by a time change is undone from the back: the time change first, then the
// insertion.
TEST_F(Notifications, UndoAnnouncesTheReverseInReverseOrder) {
    Connection c(host);
    ASSERT_EQ(c.song->Lock(1, u"x"), S_OK);
    SEQKEY added{track, block, 0};
    SEQEVENT b = bendRecord(10, 100);
    ASSERT_EQ(c.song->InsertEvent(&added, 3, &b), S_OK);
    SEQKEY moved = key(notes[0]);
    SEQEVENT later = noteRecord(50, 0, 0, 0);
    ASSERT_EQ(c.song->ModifyEvent(&moved, 3, &later, SEQFIELD_TIME), S_OK);
    ASSERT_EQ(c.song->Unlock(1), S_OK);
    // Drops the notices of the edits themselves, so that only those of the undo are compared and
    // counted.
    c.sink.clear();
    ASSERT_EQ(host.undo(), S_OK);
    // Undo brings back the original handle and does not make a third one: the rekey notice runs
    // from moved to the handle that notes[0] had from the start.
    expectNotes(c.sink.objectNotes(), {
                                          {3, SEQNF_REKEYED, moved, key(notes[0])},
                                          {3, SEQNF_REMOVED, added, {}},
                                      });
    EXPECT_EQ(c.sink.count(SEQNOTIFY_DEC), 2) << "one for the undo, one for the group around it";
}

// Ten calls give ten object notices, one for each. Every set call passes a whole description, and
// the flags depend on which field differs from the current one.
TEST_F(Notifications, TrackAndBlockChanges) {
    Connection c(host);
    const DWORD t2 = host.addTrack({SEQKIND_MIDI, u"Bass", 1, 0});
    const DWORD b2 = host.addBlock(t2, {SEQKIND_MIDI, 0, 480, u""});
    // Only the name differs, so this is announced as SEQNF_ATTRIBUTES. The next call keeps the
    // name and changes 1 to 5, which is announced as SEQNF_CHANNEL.
    ASSERT_EQ(host.setTrack(t2, {SEQKIND_MIDI, u"Bass 2", 1, 0}), S_OK);
    ASSERT_EQ(host.setTrack(t2, {SEQKIND_MIDI, u"Bass 2", 5, 0}), S_OK);
    // Going from 480 to 960 is announced as plain SEQNF_MODIFIED with no further flag. The name
    // given in the next call adds SEQNF_ATTRIBUTES.
    ASSERT_EQ(host.setBlock(t2, b2, {SEQKIND_MIDI, 0, 960, u""}), S_OK);
    ASSERT_EQ(host.setBlock(t2, b2, {SEQKIND_MIDI, 0, 960, u"Intro"}), S_OK);
    // The block keeps its handle and only the track part of its address changes, so the later
    // removal must name track and no longer t2.
    ASSERT_EQ(host.moveBlock(t2, b2, track), S_OK);
    // The old track handle is replaced here, so the removal below has to use t2b.
    const DWORD t2b = host.moveTrack(t2, 1);
    ASSERT_NE(t2b, t2) << "a track that takes another place gets a new handle";
    ASSERT_EQ(host.removeBlock(track, b2), S_OK);
    ASSERT_EQ(host.removeTrack(t2b), S_OK);
    expectNotes(c.sink.objectNotes(), {
                                          {1, SEQNF_ADDED, {t2, 0, 0}, {t2, 0, 0}},
                                          {2, SEQNF_ADDED, {t2, b2, 0}, {t2, b2, 0}},
                                          {1, SEQNF_MODIFIED | SEQNF_ATTRIBUTES, {t2, 0, 0}, {t2, 0, 0}},
                                          {1, SEQNF_MODIFIED | SEQNF_CHANNEL, {t2, 0, 0}, {t2, 0, 0}},
                                          {2, SEQNF_MODIFIED, {t2, b2, 0}, {t2, b2, 0}},
                                          {2, SEQNF_MODIFIED | SEQNF_ATTRIBUTES, {t2, b2, 0}, {t2, b2, 0}},
                                          {2, SEQNF_MOVED, {t2, b2, 0}, {track, b2, 0}},
                                          {1, SEQNF_REORDERED, {t2, 0, 0}, {t2b, 0, 0}},
                                          {2, SEQNF_REMOVED, {track, b2, 0}, {}},
                                          {1, SEQNF_REMOVED, {t2b, 0, 0}, {}},
                                      });
}

// The notices of the three calls collect in one list of 2 + 4 + 3 = 9. SEQNOTIFY_DEE comes before
// the object notices when the selection is replaced, but after them when it is cleared.
TEST_F(Notifications, SelectionAndSongReplacement) {
    Connection c(host);
    ASSERT_EQ(host.selectEvent(key(notes[0]), true), S_OK);
    ASSERT_EQ(host.selectOnly(key(notes[2])), S_OK);
    host.clearSelection();
    const auto& n = c.sink.notes;
    const std::vector<GUID> ids{SEQNOTIFY_OBJECT, SEQNOTIFY_DEC,                                     // select
                                SEQNOTIFY_DEE,    SEQNOTIFY_OBJECT, SEQNOTIFY_OBJECT, SEQNOTIFY_DEC, // select only
                                SEQNOTIFY_OBJECT, SEQNOTIFY_DEE,    SEQNOTIFY_DEC};                  // clear
    // Has to stop the test on a mismatch, because the checks below index the list directly up to
    // n[7].
    ASSERT_EQ(n.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(n[i].id, ids[i]) << i;
    EXPECT_EQ(n[0].flags, SEQNF_MODIFIED | SEQNF_SELECTION);
    EXPECT_EQ(n[2].level, SEQLEVEL_EVENT);
    EXPECT_EQ(n[2].flags, SEQNF_PENDING) << "a selection change is coming";
    EXPECT_EQ(n[3].address.event, notes[0]) << "deselected first";
    EXPECT_EQ(n[4].address.event, notes[2]) << "then selected";
    EXPECT_EQ(n[6].address.event, notes[2]) << "cleared";
    EXPECT_EQ(n[7].level, SEQLEVEL_EVENT);
    EXPECT_EQ(n[7].flags, 0u) << "the selection was cleared";
    EXPECT_FALSE(host.song().event(key(notes[2]))->second.selected);
}

// A new song is told by one SEQNOTIFY_DE4, without a removal notice for each old object and
// without a closing refresh.
TEST_F(Notifications, ReplacingTheSongIsOneNotice) {
    Connection c(host);
    host.newSong();
    ASSERT_EQ(c.sink.notes.size(), 1u);
    EXPECT_EQ(c.sink.notes[0].id, SEQNOTIFY_DE4);
    EXPECT_EQ(host.song().tracks().size(), 1u);
    EXPECT_EQ(host.song().track(track), nullptr) << "old handles are not reused";
}

// Each notice goes to the sinks of both connections before the next notice is sent, so the order
// is 1, 2, 1, 2 and not 1, 1, 2, 2.
TEST_F(Notifications, EverySinkOfEveryConnectionHearsInOrder) {
    Connection a(host), b(host);
    std::vector<int> order;
    a.sink.onNotify = [&](const SEQNOTIFY&) { order.push_back(1); };
    b.sink.onNotify = [&](const SEQNOTIFY&) { order.push_back(2); };
    host.addTrack({});
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2})) << "the change, then the refresh";
    // A sink that reads the song from inside its notification sees the change.
    DWORD seenKind = 0;
    // Replaces the recording callback. The filter is needed because the refresh arrives here as
    // well, and only level 3 notices carry an event to read.
    a.sink.onNotify = [&](const SEQNOTIFY& r) {
        if (r.id != SEQNOTIFY_OBJECT || r.level != 3)
            return;
        // GetItem takes a pointer to a key it may write to, while the notice is const, so it works
        // on a copy.
        SEQKEY k = r.newAddress;
        SEQEVENT e{};
        if (a.song->GetItem(&k, 3, &e, 0) == S_OK)
            seenKind = e.kind;
    };
    // seenKind is read right after this call, so the notice must arrive before addEvent returns. A
    // value of 0 would mean that the sink never managed to read the event.
    host.addEvent(track, block, EventDesc::control(5, 1, 2));
    EXPECT_EQ(seenKind, SEQEV_CONTROL);
}

} // namespace
} // namespace lyra::host::test
