/*
 * Drives chord entry from command to song and checks the notes, chord names, position, undo steps
 * and player messages that result. A press remembers its time and input and sounds the strings;
 * the release enters the notes. In step input they go in at the current position with the
 * palette's length, and the position then moves on. While recording they go in at the press time
 * and last as long as the key was held. The later tests cover monitoring and host calls that fail,
 * where a refused edit must leave no partial result, open group or reference behind.
 */
#include "tests/chord/view/ChordHostFixture.h"

namespace strumline::test {
namespace {

constexpr BYTE kCSharp = 1, kDSharp = 3, kSeventh = 19;

class ChordEntering : public ChordHostTest {
protected:
    void SetUp() override {
        // The fixture must be linked before Start runs. The chosen Lo C chord has five sounding
        // strings and a muted sixth, which gives the tests both cases.
        ChordHostTest::SetUp();
        model.Start();
        model.SelectPosition(kPositionLo); // Lo C Maj: 64 60 55 52 48 x
    }
    // With no undo step the name reads "(none)", so a failed comparison stays readable.
    std::u16string LastStep() const { return host.undoName(false).value_or(u"(none)"); }
};

TEST_F(ChordEntering, OneStringEntersOneNoteOfThePaletteLengthAndStepsOn) {
    Strike(kInputOne);
    EXPECT_EQ(Notes(), (std::vector<NoteSeen>{{0, 64, 480, 88, 0}}));
    EXPECT_EQ(Position(), 480);
    EXPECT_EQ(host.undoDepth(), 1u);
    EXPECT_EQ(LastStep(), u"イベント挿入");
    ExpectBalanced();
}

TEST_F(ChordEntering, FourToSixSkipsTheMutedStringInOneUndoStep) {
    SetPosition(960);
    Strike(kInputFourToSixKey);
    // Strings 4 and 5 carry 52 and 48 on channels 3 and 4, the string index being the default
    // channel. The muted string 6 leaves no event.
    EXPECT_EQ(Notes(), (std::vector<NoteSeen>{{960, 52, 480, 88, 3}, {960, 48, 480, 88, 4}}));
    EXPECT_EQ(host.undoDepth(), 1u);
    ASSERT_EQ(host.undo(), S_OK);
    EXPECT_TRUE(Notes().empty());
    // Undo takes back both notes but not the step: 960 + 480 stays 1440.
    EXPECT_EQ(Position(), 1440);
}

TEST_F(ChordEntering, AllStringsOfCcEnterNothingButStillStep) {
    model.SelectType(kTypeCc);
    Strike(kInputAllKey);
    EXPECT_TRUE(Notes().empty());
    // With no note to insert, no empty undo step may remain, although the position moves on.
    EXPECT_EQ(host.undoDepth(), 0u);
    EXPECT_EQ(Position(), 480);
}

TEST_F(ChordEntering, AltEightWritesAFlatChordNameThenTheNotesAtOneTick) {
    model.SelectPosition(kPositionHi);
    model.SelectRoot(kCSharp);
    model.SelectType(kSeventh); // Hi C# 7: 46464x
    SetPosition(1920);
    Strike(kAltAll);
    // Flat spelling turns C# into D flat. In 0x22 the low digit counts letters from C as 1, giving
    // D, and the high digit marks the flat; the sharp spelling in the next test is 0x41.
    EXPECT_EQ(ChordNames(), (std::vector<ChordNameSeen>{{1920, {0x7F, 0x43, 0x7B, 0x01, 0x22, 19, 0x7F, 0x7F}}}));
    // The frets 4 6 4 6 4 are added to the open strings 64, 59, 55, 50 and 45, giving 68, 65, 59,
    // 56 and 49.
    EXPECT_EQ(Notes(), (std::vector<NoteSeen>{{1920, 68, 480, 88, 0},
                                              {1920, 65, 480, 88, 1},
                                              {1920, 59, 480, 88, 2},
                                              {1920, 56, 480, 88, 3},
                                              {1920, 49, 480, 88, 4}}));
    EXPECT_EQ(host.undoDepth(), 1u);
    ExpectBalanced();
}

TEST_F(ChordEntering, CtrlWritesTheSharpSpellingAndCcAsTypeZero) {
    model.SelectRoot(kCSharp);
    model.SelectType(kTypeCc);
    Strike(kCtrlAll);
    // The name goes in even though this type has no notes on any string.
    EXPECT_EQ(ChordNames(), (std::vector<ChordNameSeen>{{0, {0x7F, 0x43, 0x7B, 0x01, 0x41, 0, 0x7F, 0x7F}}}));
    EXPECT_TRUE(Notes().empty());
}

TEST_F(ChordEntering, ChordNameOnlyReplacesTheNameAlreadyAtThatTick) {
    AddChordName(480, 0x31, 0);
    model.BuildChordList();
    model.SelectRoot(kDSharp);
    SetPosition(480);
    // Cleared after the preparation, so the undo depth of 1 below counts the command alone.
    host.clearHistory();
    ASSERT_TRUE(input.OnCommand(kNameOnlySharp));
    EXPECT_EQ(ChordNames(), (std::vector<ChordNameSeen>{{480, {0x7F, 0x43, 0x7B, 0x01, 0x42, 0, 0x7F, 0x7F}}}));
    EXPECT_EQ(Position(), 960);
    EXPECT_EQ(host.undoDepth(), 1u);
    // A name-only command does its work at the press and returns to no name mode, without waiting
    // for a release.
    EXPECT_EQ(input.NameModeNow(), kNameNone);

    ASSERT_TRUE(input.OnCommand(kNameOnlyFlat)); // no name at 960 yet: added
    const auto names = ChordNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], (ChordNameSeen{960, {0x7F, 0x43, 0x7B, 0x01, 0x23, 0, 0x7F, 0x7F}}));
    EXPECT_TRUE(Notes().empty());
    ExpectBalanced();
}

TEST_F(ChordEntering, ChordNameOnlyNeedsNoSelectedTrack) {
    site.track = 0;
    site.block = 0;
    // Chord names go to the conductor track, so a selected track is not a condition for them.
    ASSERT_TRUE(input.OnCommand(kNameOnlySharp));
    EXPECT_EQ(ChordNames().size(), 1u);
    EXPECT_EQ(Position(), 480);
}

TEST_F(ChordEntering, WithoutASelectedTrackNothingSoundsOrIsEnteredAndTheNextPressWorks) {
    site.track = 0;
    Strike(kInputAllKey);
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(PlayerMessages().empty());
    EXPECT_EQ(Position(), 0);
    // -1 means that no press is pending. If a refused press left its time behind, the next one
    // would be taken for a key repeat.
    EXPECT_EQ(input.PressTime(), -1);
    site.track = track;
    Strike(kInputOne);
    EXPECT_EQ(Notes().size(), 1u);
}

TEST_F(ChordEntering, WithoutAFrameAPressDoesNothing) {
    site.hasFrame = false;
    // The command still counts as handled, but nothing is pressed, so the release that follows has
    // nothing to do.
    ASSERT_TRUE(input.OnCommand(kInputAllKey));
    EXPECT_EQ(input.PressedInput(), -1);
    EXPECT_FALSE(input.OnKeyRelease());
    EXPECT_TRUE(PlayerMessages().empty());
}

TEST_F(ChordEntering, ARepeatedPressOnlyChangesThePendingInput) {
    ASSERT_TRUE(input.OnCommand(kInputOne));
    SetPosition(960); // the key repeats elsewhere: the first press time holds
    ASSERT_TRUE(input.OnCommand(kInputOne + 1));
    EXPECT_EQ(input.PressTime(), 0);
    EXPECT_EQ(input.PressedInput(), 1);
    EXPECT_TRUE(input.OnKeyRelease());
    // The second press replaced the input, hence 60 on channel 1 for string 2. The press time of 0
    // plays no part outside recording.
    EXPECT_EQ(Notes(), (std::vector<NoteSeen>{{960, 60, 480, 88, 1}})); // step input: at the position now
}

TEST_F(ChordEntering, EnteredNotesUseTheStringChannelsAndThePaletteGateAndVelocity) {
    profile.ints = {{"ch1", 9}};
    // Set-up already started the model with an empty profile, so it starts again to pick up the
    // channel. The position is then chosen anew.
    model.Start();
    model.SelectPosition(kPositionLo);
    site.palette.values.gate = 50;
    site.palette.values.velocity = 101;
    site.palette.values.noteValue = 3;
    Strike(kInputOne);
    // Note value 3 is an eighth of 240 ticks, and a gate of 50 percent leaves 120.
    EXPECT_EQ(Notes(), (std::vector<NoteSeen>{{0, 64, 120, 101, 9}}));
    EXPECT_EQ(Position(), 240) << "the gate does not shorten the step";
}

TEST_F(ChordEntering, IntoABlockThatStartsLaterTheTimeIsBlockRelative) {
    lyra::host::BlockProps later;
    later.start = 1920;
    later.end = 3840;
    site.block = host.addBlock(track, later);
    ASSERT_NE(site.block, 0u);
    SetPosition(2400);
    Strike(kInputOne);
    const lyra::host::Block* b = host.song().block(track, site.block);
    ASSERT_EQ(b->events.size(), 1u);
    // The song position 2400 less the block start 1920 gives 480. The event is read from the new
    // block directly, because Notes looks at the fixture's first one.
    EXPECT_EQ(b->events.begin()->first.time, 480);
}

TEST(InputButtons, TheKeysHeldAtAMousePressChooseTheName) {
    EXPECT_EQ(NameModeForKeys(false, false), kNameWithout);
    EXPECT_EQ(NameModeForKeys(true, false), kNameSharp);
    EXPECT_EQ(NameModeForKeys(false, true), kNameFlat);
    // With both keys held, sharp wins.
    EXPECT_EQ(NameModeForKeys(true, true), kNameSharp);
}

// One palette setting and the move it should cause. A tuplet of 255 means none.
struct StepCase {
    const char* what;
    BYTE noteValue;
    LONG dotted;
    BYTE tuplet;
    LONG from;
    bool forward;
    LONG to;
};

// Cases read by their own words, in test names and in failure reports.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.what; }

// googletest accepts no blanks in a parameter name, so each word is joined to the last with a
// capital: "dotted eighth" becomes DottedEighth. The results must differ from one another within
// the suite.
std::string CaseName(const ::testing::TestParamInfo<StepCase>& info) {
    std::string name;
    bool upper = true;
    for (const char* p = info.param.what; *p; ++p) {
        if (*p == ' ') {
            upper = true;
        } else {
            name += upper && *p >= 'a' && *p <= 'z' ? static_cast<char>(*p - 'a' + 'A') : *p;
            // Cleared after any character, so in "from 100" the digit 1 uses up the word start and
            // stays as it is.
            upper = false;
        }
    }
    return name;
}

class SongPositionSteps : public ChordEntering, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SongPositionSteps, MoveByOneNoteValue) {
    const StepCase& c = GetParam();
    site.palette.values.noteValue = c.noteValue;
    site.palette.values.dotted = c.dotted;
    site.palette.values.tuplet = c.tuplet;
    SetPosition(c.from);
    ASSERT_TRUE(input.OnCommand(c.forward ? ID_STEP_FORWARD : ID_STEP_BACK));
    EXPECT_EQ(Position(), c.to);
}

// A dotted eighth is 240 * 3 / 2 = 360, an eighth triplet 240 * 2 / 3 = 160 and a quarter
// quintuplet 480 * 4 / 5 = 384. Steps add to the position without snapping to a grid, so 1000
// becomes 1384, and a step back past the start ends at 0.
INSTANTIATE_TEST_SUITE_P(Palette, SongPositionSteps,
                         ::testing::Values(StepCase{"dotted eighth", 3, 1, 255, 0, true, 360},
                                           StepCase{"eighth triplet", 3, 0, 0, 0, true, 160},
                                           StepCase{"quarter quintuplet", 2, 0, 2, 1000, true, 1384},
                                           StepCase{"back by a quarter from 100", 2, 0, 255, 100, false, 0},
                                           StepCase{"back by a half", 1, 0, 255, 2000, false, 1040}),
                         CaseName);

class ChordRecording : public ChordEntering {};

TEST_F(ChordRecording, AHeldKeyEntersAtThePressForAsLongAsItWasHeld) {
    SetPosition(1920);
    ASSERT_TRUE(recorder.Toggle());
    ASSERT_TRUE(host.transport().playing());
    ASSERT_TRUE(input.OnCommand(kInputOne));
    // Moving the position by hand plays the part of playback advancing while the key is down.
    SetPosition(2400);
    EXPECT_TRUE(input.OnKeyRelease());
    EXPECT_EQ(Notes(), (std::vector<NoteSeen>{{1920, 64, 480, 88, 0}}));
    EXPECT_EQ(Position(), 2400) << "recording does not step";
    recorder.Stop();
    EXPECT_FALSE(host.transport().playing());
    ExpectBalanced();
}

TEST_F(ChordRecording, APressReleasedAtTheSameTickEntersNothing) {
    SetPosition(1920);
    ASSERT_TRUE(recorder.Toggle());
    Strike(kInputAllKey);
    // The held length is 0 ticks, and a note of no length is not entered.
    EXPECT_TRUE(Notes().empty());
    EXPECT_EQ(Position(), 1920);
    recorder.Stop();
}

TEST_F(ChordRecording, StoppedPlaybackFallsBackToStepInput) {
    ASSERT_TRUE(recorder.Toggle());
    ASSERT_TRUE(input.OnCommand(kInputOne));
    ASSERT_EQ(host.transport().setState(0), S_OK); // the user stops the host
    SetPosition(960);
    // The release finds the transport stopped, so it steps from 960 by the palette's 480 instead
    // of measuring the hold, and the recorder becomes inactive.
    EXPECT_TRUE(input.OnKeyRelease());
    EXPECT_EQ(Notes(), (std::vector<NoteSeen>{{960, 64, 480, 88, 0}}));
    EXPECT_EQ(Position(), 1440);
    EXPECT_FALSE(recorder.IsActive());
}

TEST_F(ChordRecording, TheCommandRestartsAPlayingHostAndTogglesOff) {
    ASSERT_EQ(host.transport().setState(1), S_OK);
    const unsigned before = host.beforePlayCount();
    ASSERT_TRUE(recorder.Toggle());
    // One more play start than before shows that playback was begun afresh and not merely left
    // running. Toggle returns whether recording is now on.
    EXPECT_EQ(host.beforePlayCount(), before + 1);
    EXPECT_TRUE(host.transport().playing());
    EXPECT_TRUE(recorder.IsActive());
    EXPECT_FALSE(recorder.Toggle());
    EXPECT_FALSE(host.transport().playing());
    EXPECT_FALSE(recorder.IsActive());
}

TEST_F(ChordRecording, ChordNamesGoWhereTheKeyWasPressed) {
    model.SelectRoot(kCSharp);
    SetPosition(480);
    ASSERT_TRUE(recorder.Toggle());
    ASSERT_TRUE(input.OnCommand(kAltAll));
    SetPosition(720);
    EXPECT_TRUE(input.OnKeyRelease());
    const auto names = ChordNames();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].time, 480);
    // The note lasts 720 - 480 = 240 ticks, the time the key was held, not the palette's 480.
    EXPECT_EQ(Notes().front(), (NoteSeen{480, BuiltInNote(kPositionLo, kCSharp, 0, 0), 240, 88, 0}));
    recorder.Stop();
}

class ChordMonitor : public ChordEntering {
protected:
    // 0xFF lies outside the 16 MIDI channels and so can mean any channel.
    std::vector<BYTE> KeysOn(BYTE channel = 0xFF) const {
        std::vector<BYTE> keys;
        for (const auto& m : PlayerMessages()) {
            if (m.isNoteOn() && (channel == 0xFF || m.channel() == channel)) {
                keys.push_back(m.data1);
            }
        }
        return keys;
    }
    size_t NotesOff() const {
        size_t count = 0;
        for (const auto& m : PlayerMessages()) {
            count += m.isNoteOff();
        }
        return count;
    }
};

TEST_F(ChordMonitor, HoldingMSoundsEveryStringUntilTheKeyIsReleased) {
    ASSERT_TRUE(input.OnCommand(ID_KEY_MONITOR));
    ASSERT_TRUE(input.OnCommand(ID_KEY_MONITOR)); // auto-repeat
    // Five keys and not ten: the repeated command does not sound the chord again.
    EXPECT_EQ(KeysOn(), (std::vector<BYTE>{64, 60, 55, 52, 48}));
    EXPECT_EQ(input.SoundingNotes().size(), 5u);
    EXPECT_EQ(host.playerObject().soundingNotes(), 5u);
    EXPECT_FALSE(input.OnKeyRelease()) << "the key release goes on to others";
    EXPECT_EQ(NotesOff(), 5u);
    EXPECT_EQ(host.playerObject().soundingNotes(), 0u);
    EXPECT_TRUE(input.SoundingNotes().empty());
    EXPECT_TRUE(Notes().empty());
}

TEST_F(ChordMonitor, SoundsOnTheTracksChannelOrElseEachStringsOwn) {
    ASSERT_TRUE(input.OnCommand(ID_KEY_MONITOR));
    for (const SEQEVENT& sent : input.SoundingNotes()) {
        EXPECT_EQ(sent.track, track);
        // The events kept for the later note-offs hold no object, so they keep no host reference
        // alive.
        EXPECT_EQ(sent.object, nullptr);
    }
    // Without a channel on the track, string 3 sounds on its own channel 2.
    EXPECT_EQ(KeysOn(2), (std::vector<BYTE>{55}));
    input.OnKeyRelease();

    lyra::host::TrackProps withChannel;
    withChannel.channel = 7;
    withChannel.playerData = 0x1234;
    site.track = host.addTrack(withChannel);
    // The log is emptied so that the count on channel 7 covers the new press alone.
    host.playerObject().log().clear();
    ASSERT_TRUE(input.OnCommand(ID_KEY_MONITOR));
    EXPECT_EQ(KeysOn(7).size(), 5u);
    EXPECT_EQ(input.SoundingNotes().front().playerData, 0x1234u);
    input.OnKeyRelease();
    ExpectBalanced();
}

TEST_F(ChordMonitor, APressSoundsItsStringsAndANewPressStopsTheOldSound) {
    ASSERT_TRUE(input.OnCommand(kInputFourToSixKey));
    EXPECT_EQ(KeysOn(), (std::vector<BYTE>{52, 48}));
    input.Release(input.PressedInput());
    EXPECT_EQ(NotesOff(), 2u);
    ASSERT_TRUE(input.OnCommand(ID_KEY_MONITOR));
    // Starts string 1 while the whole chord still sounds; the five old notes have to end first,
    // leaving one.
    input.StartMonitor(0);
    EXPECT_EQ(host.playerObject().soundingNotes(), 1u) << "one chord sounds at a time";
}

} // namespace
} // namespace strumline::test

namespace strumline::test {
namespace {

class HostFailures : public ChordEntering {};

TEST_F(HostFailures, AnEditGroupThatDoesNotOpenEntersNothing) {
    // With no edit group, neither the name nor the notes may go in, as they could not be undone
    // together.
    host.faults().refuseEditGroups = true;
    Strike(kAltAll);
    EXPECT_TRUE(Notes().empty());
    EXPECT_TRUE(ChordNames().empty());
    EXPECT_EQ(host.undoDepth(), 0u);
    ASSERT_TRUE(input.OnCommand(kNameOnlySharp));
    EXPECT_TRUE(ChordNames().empty());
    EXPECT_EQ(Position(), 480) << "only the step input stepped";
    ExpectBalanced();
}

TEST_F(HostFailures, RefusedInsertionsLeaveTheSongAndThePositionOfAChordNameAlone) {
    host.faults().failEveryCall(lyra::host::HostMethod::InsertEvent);
    Strike(kInputAllKey);
    EXPECT_TRUE(Notes().empty());
    ASSERT_TRUE(input.OnCommand(kNameOnlyFlat));
    EXPECT_TRUE(ChordNames().empty());
    EXPECT_EQ(Position(), 480) << "the chord name alone did not step";
    // The mode is still set because a refused insertion ends the command before its reset. The
    // qualifier is needed since the fixture has a command id of the same name that hides the mode.
    EXPECT_EQ(input.NameModeNow(), strumline::kNameOnlyFlat);
    host.faults().clearFailures();
    ExpectBalanced();
}

TEST_F(HostFailures, ABlockThatCannotBeReadSkipsOnlyThatNote) {
    host.faults().failCall(lyra::host::HostMethod::GetItem, 1);
    // The first read fails, so string 4 with its 52 is dropped, while string 5 still enters 48.
    input.EnterStrings(kInputFourToSix, 0, 0);
    EXPECT_EQ(Notes(), (std::vector<NoteSeen>{{0, 48, 480, 88, 4}}));
    ExpectBalanced();
}

TEST_F(HostFailures, AChordThatCannotBeReadIsReadAgainAtTheNextFollow) {
    AddChordName(0, 0x31, 0);
    AddChordName(960, 0x35, 19);
    model.BuildChordList();
    model.FollowFromHead(0);
    host.faults().failCall(lyra::host::HostMethod::GetItem, 1);
    model.FollowSong(1000);
    // The failed read must not mark the chord at 960 as already followed; the root stays at C so
    // that the next call at the same tick tries again.
    EXPECT_EQ(model.Root(), 0);
    model.FollowSong(1000);
    // Root byte 0x35 is the fifth letter from C without an accidental, G, which is root 7.
    EXPECT_EQ(model.Root(), 7);
    EXPECT_EQ(model.Type(), 19);
    ExpectBalanced();
}

} // namespace
} // namespace strumline::test
