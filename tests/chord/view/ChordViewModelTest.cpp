/*
 * Drives the chord view model: the tests put chord name events into a test host's song, move the
 * song position and compare the root, type and board notes the model then shows. Start reads the
 * song and the profile once; later host changes wait in a queue until WorkOffQueue brings them
 * into the chord list. FollowSong picks the chord for a position from that list. The last groups
 * cover values read from and saved to the profile, and the user chord file whose path the profile
 * keeps.
 */
#include <filesystem>

#include "support/ScratchDir.h"
#include "tests/chord/view/ChordHostFixture.h"

namespace strumline::test {
namespace {

struct Chord {
    BYTE root;
    BYTE type;
    friend bool operator==(const Chord&, const Chord&) = default;
};

class ChordFollowing : public ChordHostTest {
protected:
    Chord Current() const { return {model.Root(), model.Type()}; }
};

// Root bytes carry the letter in the low nibble, with 1 for C, and the accidental in the high
// nibble, where 3 is natural: 0x35 is G, root 7, and 0x36 is A, root 9.
TEST_F(ChordFollowing, ShowsTheChordInForceForwardsAndBackwards) {
    AddChordName(0, 0x31, 0);    // C Maj
    AddChordName(960, 0x35, 19); // G 7
    AddChordName(1920, 0x36, 8); // A m
    model.Start();
    ASSERT_EQ(model.ChordList().GetCount(), 3);
    EXPECT_EQ(Current(), (Chord{0, 0}));

    // 959 and 960 lie on either side of the G 7, which takes force at exactly its own tick. The
    // positions then jump back from 2500 to 500 over two entries at once, so a search that only
    // steps forwards, or just one entry back, would fail.
    const std::pair<LONG, Chord> steps[] = {
        {959, {0, 0}}, {960, {7, 19}}, {2500, {9, 8}}, {500, {0, 0}}, {1000, {7, 19}}, {0, {0, 0}},
    };
    for (const auto& [position, chord] : steps) {
        model.FollowSong(position);
        EXPECT_EQ(Current(), chord) << "at " << position;
        EXPECT_EQ(model.Board().Root(), chord.root);
        EXPECT_EQ(model.Board().Type(), chord.type);
    }
    ExpectBalanced();
}

TEST_F(ChordFollowing, StartsWithTheChordAtTheSongPosition) {
    AddChordName(0, 0x31, 0);
    AddChordName(960, 0x42, 10); // D# m7
    // Set before Start, which must show the chord in force at 1200 and not the first of the list:
    // 0x42 is D raised by one, root 3.
    SetPosition(1200);
    model.Start();
    EXPECT_EQ(Current(), (Chord{3, 10}));
    EXPECT_EQ(model.Board().SoundingNote(0), BuiltInNote(kPositionHi, 3, 10, 0));
}

TEST_F(ChordFollowing, ASongWithoutChordNamesLeavesTheChosenChord) {
    model.Start();
    model.SelectRoot(5);
    model.SelectType(8);
    // With an empty list neither a forward nor a backward move has a chord to apply, so the root
    // and type picked by hand must stay.
    model.FollowSong(4000);
    model.FollowSong(10);
    EXPECT_EQ(Current(), (Chord{5, 8}));
}

TEST_F(ChordFollowing, AnUnreadableLastChordChangesNothing) {
    AddChordName(0, 0x32, 0);    // D Maj
    AddChordName(480, 0x30, 5);  // no letter
    AddChordName(960, 0x31, 35); // no such type
    AddChordName(1440, 0x37, 34);
    model.Start();
    ASSERT_EQ(Current(), (Chord{2, 0}));
    model.FollowSong(500);
    EXPECT_EQ(Current(), (Chord{2, 0}));
    // The root byte here is a valid C, but type 35 lies one past the last type. The name is
    // refused as a whole; taking root 0 with the old type would be wrong.
    model.FollowSong(1000);
    EXPECT_EQ(Current(), (Chord{2, 0}));
    model.FollowSong(1500); // type byte 34 reads as "cc"
    EXPECT_EQ(Current(), (Chord{11, kTypeCc}));
}

TEST_F(ChordFollowing, OnlyChordNameEventsOfTheFirstTrackAreListed) {
    // Three events miss for one reason each: the identifier, the missing chord bytes, the track.
    // The one at 300 is well formed, so only its track keeps it out.
    host.addEvent(host.conductorTrack(), host.conductorBlock(),
                  lyra::host::EventDesc::meta(100, 0x7F, {0x43, 0x7B, 0x02, 0x31, 0})); // another identifier
    host.addEvent(host.conductorTrack(), host.conductorBlock(),
                  lyra::host::EventDesc::meta(200, 0x7F, {0x43, 0x7B, 0x01})); // too short to hold a chord
    host.addEvent(track, block, lyra::host::EventDesc::meta(300, 0x7F, {0x43, 0x7B, 0x01, 0x33, 0, 0x7F, 0x7F}));
    AddChordName(400, 0x33, 8);
    model.Start();
    ASSERT_EQ(model.ChordList().GetCount(), 1);
    CPos1* entry = model.ChordList().GetAt(model.ChordList().GetHeadPosition());
    EXPECT_EQ(entry->m_time, 400);
    EXPECT_EQ(entry->m_track, host.conductorTrack());
    EXPECT_EQ(entry->m_block, host.conductorBlock());
    ExpectBalanced();
}

class ChordNotifications : public ChordFollowing {};

TEST_F(ChordNotifications, AChordNameAddedInTheHostJoinsTheList) {
    AddChordName(0, 0x31, 0);
    model.Start();
    const DWORD added = AddChordName(960, 0x36, 8);
    ASSERT_NE(added, 0u);
    // The host's change only makes the model ask the site for a later pass; the test plays the
    // part of that pass by calling WorkOffQueue itself.
    EXPECT_EQ(site.workOffPosts, 1);
    EXPECT_EQ(model.ChordList().GetCount(), 1) << "the queue is worked off later";
    model.WorkOffQueue();
    EXPECT_EQ(model.ChordList().GetCount(), 2);
    model.FollowSong(1000);
    EXPECT_EQ(Current(), (Chord{9, 8}));
    ExpectBalanced();
}

TEST_F(ChordNotifications, ADeletedChordNameLeavesTheList) {
    AddChordName(0, 0x31, 0);
    const DWORD second = AddChordName(960, 0x35, 19);
    model.Start();
    model.FollowSong(100); // the cursor now rests on the second entry
    // Removes the entry under the cursor, the hard case: following to 2000 must find C Maj again
    // and not go on from an entry that has left the list.
    ASSERT_EQ(host.removeEvent({host.conductorTrack(), host.conductorBlock(), second}), S_OK);
    model.WorkOffQueue();
    EXPECT_EQ(model.ChordList().GetCount(), 1);
    model.FollowSong(2000);
    EXPECT_EQ(Current(), (Chord{0, 0}));
}

TEST_F(ChordNotifications, AMovedChordNameIsFollowedAtItsNewTime) {
    AddChordName(0, 0x31, 0);
    DWORD moved = AddChordName(960, 0x35, 19);
    model.Start();
    SEQKEY key{host.conductorTrack(), host.conductorBlock(), moved};
    ASSERT_EQ(host.moveEvent(key, host.conductorTrack(), host.conductorBlock(), 2400), S_OK);
    model.WorkOffQueue();
    // At 1000 the old time has passed but the new one has not, so C Maj shows that no entry was
    // left behind at 960.
    model.FollowSong(1000);
    EXPECT_EQ(Current(), (Chord{0, 0}));
    model.FollowSong(2400);
    EXPECT_EQ(Current(), (Chord{7, 19}));
    ExpectBalanced();
}

TEST_F(ChordNotifications, AChordNameAddedAndMovedBeforeTheQueueIsWorkedOffJoinsTheList) {
    AddChordName(0, 0x31, 0);
    model.Start();
    // Works off whatever is waiting, so that the queue holds just the addition and the move that
    // follow.
    model.WorkOffQueue();
    // Both changes wait in the queue: when the addition is worked off, the
    // event no longer lives at the address it was added at.
    SEQKEY key{host.conductorTrack(), host.conductorBlock(), AddChordName(960, 0x36, 8)};
    ASSERT_EQ(host.moveEvent(key, host.conductorTrack(), host.conductorBlock(), 1440), S_OK);
    model.WorkOffQueue();
    EXPECT_EQ(model.ChordList().GetCount(), 2);
    // Another block's event moved into the first block: it was never listed.
    const DWORD otherTrack = host.addTrack({});
    lyra::host::BlockProps span;
    span.end = 1920;
    const DWORD otherBlock = host.addBlock(otherTrack, span);
    SEQKEY elsewhere{otherTrack, otherBlock,
                     host.addEvent(otherTrack, otherBlock,
                                   lyra::host::EventDesc::meta(0, 0x7F, {0x43, 0x7B, 0x01, 0x35, 19, 0x7F, 0x7F}))};
    // The new track, block and event are worked off first; the move is then handled alone, as an
    // event entering the first block from one the list does not cover.
    model.WorkOffQueue();
    ASSERT_EQ(host.moveEvent(elsewhere, host.conductorTrack(), host.conductorBlock(), 2400), S_OK);
    model.WorkOffQueue();

    EXPECT_EQ(model.ChordList().GetCount(), 3);
    const std::pair<LONG, Chord> steps[] = {{1000, {0, 0}}, {1440, {9, 8}}, {2400, {7, 19}}};
    for (const auto& [position, chord] : steps) {
        model.FollowSong(position);
        EXPECT_EQ(Current(), chord) << "at " << position;
    }
    ExpectBalanced();
}

TEST_F(ChordNotifications, TrackAndBlockChangesGoToTheFramesLists) {
    model.Start();
    const DWORD other = host.addTrack({});
    lyra::host::BlockProps span;
    span.end = 1920;
    const DWORD kept = host.addBlock(other, span);
    const DWORD gone = host.addBlock(other, span);
    ASSERT_EQ(host.removeBlock(other, gone), S_OK); // folds into the queued addition
    EXPECT_EQ(site.workOffPosts, 1) << "posted once until worked off";
    model.WorkOffQueue();
    // Four host changes leave two updates: the added and removed block cancel out while both are
    // queued, and the rest keep the host's order.
    ASSERT_EQ(site.listUpdates.size(), 2u);
    EXPECT_EQ(site.listUpdates[0].level, SEQLEVEL_TRACK);
    EXPECT_EQ(site.listUpdates[0].address.track, other);
    EXPECT_EQ(site.listUpdates[1].level, SEQLEVEL_BLOCK);
    EXPECT_EQ(site.listUpdates[1].newAddress.block, kept);
    EXPECT_TRUE(model.Queue().IsEmpty());
    // With the queue empty again the next change must post anew, or it would wait unnoticed.
    host.addTrack({});
    EXPECT_EQ(site.workOffPosts, 2);
}

TEST_F(ChordNotifications, StaffAndTransportNotificationsAreIgnored) {
    model.Start();
    SEQNOTIFY notify{};
    notify.id = SEQNOTIFY_OBJECT;
    // Level and flags describe an added track, so the hint has to be passed over for its kind and
    // not for lack of content.
    notify.level = SEQLEVEL_TRACK;
    notify.flags = SEQNF_ADDED;
    CStaffMPmsg staff(notify);
    model.OnHint(&staff);
    notify.id = SEQNOTIFY_B9F7;
    CMPmsg transport(notify);
    model.OnHint(&transport);
    model.OnHint(nullptr);
    EXPECT_TRUE(model.Queue().IsEmpty());
    EXPECT_EQ(site.workOffPosts, 0);
}

TEST_F(ChordNotifications, ANewSongRebuildsTheList) {
    AddChordName(0, 0x31, 0);
    model.Start();
    host.newSong();
    model.WorkOffQueue();
    EXPECT_EQ(model.ChordList().GetCount(), 0);
    // Following on the emptied list must not reach for an entry of the old song.
    model.FollowSong(0);
    ExpectBalanced();
}

class ChordProfileValues : public ChordHostTest {};

TEST_F(ChordProfileValues, AreReadAtStartWithClamping) {
    // Channels count from 0 and are clamped to 0..15: -4 becomes 0 and 20 becomes 15. Strings
    // without an entry take their own index, and a ChordPos of 3, one past the last position,
    // reads as Hi.
    profile.ints = {{"ch1", -4}, {"ch3", 20}, {"ch6", 9}, {"ChordPos", 3}, {"tuning", 2}};
    model.Start();
    const int channels[] = {0, 1, 15, 3, 4, 9};
    for (BYTE s = 0; s < kStringCount; ++s) {
        EXPECT_EQ(model.Channel(s), channels[s]);
    }
    EXPECT_EQ(model.Position(), kPositionHi);
    EXPECT_EQ(model.Board().OpenNote(2), 56); // "Open E"
    EXPECT_GE(site.fretboardRedraws, 1);
}

TEST_F(ChordProfileValues, ChordPosSelectsTheStartingPositionButIsNeverWritten) {
    profile.ints = {{"ChordPos", kPositionLo}};
    model.Start();
    EXPECT_EQ(model.Position(), kPositionLo);
    EXPECT_EQ(model.Board().SoundingNote(0), 64); // Lo C Maj
    // Custom is selected so that a SaveProfile that wrote the position would replace the stored
    // Lo.
    model.SelectPosition(kPositionCustom);
    model.SaveProfile();
    EXPECT_EQ(profile.ints["ChordPos"], kPositionLo);
}

TEST_F(ChordProfileValues, SetupOkAppliesTheTuningAndSavesEverything) {
    // Variation 8 is the user setting, which takes its notes from the tuning1 to tuning6 entries;
    // 65 differs from the standard 64, so the source shows.
    profile.ints = {{"tuning", 8}, {"tuning1", 65}};
    model.Start();
    EXPECT_EQ(model.Board().OpenNote(0), 65);
    SetupDialogModel dialog = model.MakeSetupDialog();
    dialog.Initialize();
    // The dialog counts channels from 1, the model and profile from 0: channel 0 shows as 1, and
    // an entered 16 comes back as 15.
    EXPECT_EQ(dialog.Channel(0), 1);
    EXPECT_EQ(dialog.RowAt(0).tuningText, "F3(65)");
    dialog.SelectVariation(6);
    SetupDialogModel::Result result =
        dialog.Ok({{{16, false}, {2, false}, {3, false}, {4, false}, {5, false}, {6, false}}});
    model.TakeSetup(result);
    EXPECT_EQ(model.Channel(0), 15);
    EXPECT_EQ(model.Board().OpenNote(5), 38); // Drop D
    EXPECT_EQ(profile.ints["ch1"], 15);
    EXPECT_EQ(profile.ints["tuning"], 6);
    // The user's own 65 is kept although Drop D, now in force, has 64 on that string.
    EXPECT_EQ(profile.ints["tuning1"], 65);
    EXPECT_EQ(profile.ints["tuning6"], 40);
    // Six channels, the variation and six user notes make 13; a written ChordPos would make it 14.
    EXPECT_EQ(profile.ints.size(), 13u);
}

} // namespace
} // namespace strumline::test

namespace strumline::test {
namespace {

class ChordFileCommands : public ChordHostTest {
protected:
    std::string PathOf(const char* name) const { return folder_.file(name); }

    lyra::test::ScratchDir folder_{"chordfiles"};
};

TEST_F(ChordFileCommands, SavingRefusesAnyExtensionButUpperCaseChd) {
    model.Start();
    const std::string lower = PathOf("mine.chd");
    EXPECT_EQ(model.SaveUserChordFile(lower), ChordViewModel::SaveResult::WrongExtension);
    EXPECT_FALSE(std::filesystem::exists(lower));
    // Uses count because operator[] would insert the key it looks for. A refused save leaves both
    // the disk and the profile as they were.
    EXPECT_EQ(profile.strings.count("UserChord"), 0u);

    const std::string upper = PathOf("mine.CHD");
    EXPECT_EQ(model.SaveUserChordFile(upper), ChordViewModel::SaveResult::Saved);
    EXPECT_TRUE(std::filesystem::exists(upper));
    EXPECT_EQ(profile.strings["UserChord"], upper);
}

TEST_F(ChordFileCommands, TheFileNamedInTheProfileIsReadAtStartAndOpeningReloadsTheChord) {
    model.Start(); // no file named: every custom voicing is muted
    model.SelectPosition(kPositionCustom);
    EXPECT_EQ(model.Board().SoundingNote(0), kMutedNote);
    // The open first string is 64, so fret 2 gives the 66 expected below.
    ASSERT_TRUE(model.Board().EditAt(50, 5)); // string 1, fret 2
    const std::string path = PathOf("edited.CHD");
    ASSERT_EQ(model.SaveUserChordFile(path), ChordViewModel::SaveResult::Saved);

    // A second model on the same profile finds the path that the save stored there, so Start alone
    // must bring the edit back.
    ChordViewModel next(*doc.get(), site, profile);
    next.Start();
    EXPECT_EQ(next.Board().CustomNote(0, 0, 0), 66);
    EXPECT_EQ(next.Board().CustomNote(1, 0, 0), kMutedNote);

    // Makes the table in memory differ from the file; opening has to replace the table and then
    // load the current chord from it again.
    model.Board().SetCustomNote(0, 70, 0, 0);
    model.OpenUserChordFile(path);
    EXPECT_EQ(model.Board().SoundingNote(0), 66) << "the chord is loaded again";
    EXPECT_EQ(profile.strings["UserChord"], path);
}

} // namespace
} // namespace strumline::test
