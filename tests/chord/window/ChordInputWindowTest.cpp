// Entering and sounding chords by the real keys and input buttons: the
// frame's keys become the input commands, the release enters the strings
// as one undo step with the palette's values, the mouse on an input button
// presses and releases, and the monitor sounds while a key or button is
// held. Results are read from the host's song and its player.

#include "host/player/HostPlayer.h"
#include "host/transport/Transport.h"
#include "tests/chord/window/ChordWindowFixture.h"

namespace strumline::test {
namespace {

struct NoteSeen {
    INT64 time;
    BYTE key;
    DWORD duration;
    BYTE velocity;
    BYTE channel;
    friend bool operator==(const NoteSeen&, const NoteSeen&) = default;
};
// Lets a failed comparison print readable notes. The casts are needed because a stream writes a
// BYTE as a character.
std::ostream& operator<<(std::ostream& out, const NoteSeen& n) {
    return out << "{t " << n.time << " key " << int(n.key) << " dur " << n.duration << " vel " << int(n.velocity)
               << " ch " << int(n.channel) << "}";
}
using Notes = std::vector<NoteSeen>;

class ChordInputByHand : public ChordWindowTest {
protected:
    // Opens the view in Lo, where C Maj sounds five strings and mutes the sixth, and clears the
    // player's log last so that KeysOn counts only what the test itself plays.
    void SetUp() override {
        ChordWindowTest::SetUp();
        OpenView();
        Key('L'); // Lo C Maj: 64 60 55 52 48 x
        host.playerObject().log().clear();
    }

    Notes SongNotes() const {
        Notes notes;
        for (const auto& [key, event] : host.song().block(track, block)->events)
            if (event.kind == SEQEV_NOTE)
                notes.push_back({key.time, event.data1, event.value, event.data2, event.channel});
        return notes;
    }
    // Copies the first eight bytes of each chord name event. The length is tested before bytes[1]
    // is read or the block copied, since a shorter meta event would be overrun.
    std::vector<std::vector<BYTE>> ChordNames() const {
        std::vector<std::vector<BYTE>> names;
        for (const auto& [key, event] : host.song().block(host.conductorTrack(), host.conductorBlock())->events)
            if (event.kind == SEQEV_META && event.dataLength() >= 8 && event.bytes[1] == 0x43)
                names.emplace_back(event.bytes.get(), event.bytes.get() + 8);
        return names;
    }
    // Keys of the note-ons since the log was last cleared; unlike Sounding, it still counts notes
    // that have ended.
    std::vector<BYTE> KeysOn() const {
        std::vector<BYTE> keys;
        for (const auto& m : host.playerObject().log().messages())
            if (m.isNoteOn())
                keys.push_back(m.data1);
        return keys;
    }
    size_t Sounding() const { return host.playerObject().soundingNotes(); }
    LONG Position() const { return static_cast<LONG>(host.songPosition()); }

    // Sends one half of a keystroke, so a test can look at the state between press and release; a
    // second press without a release stands for the auto-repeat.
    void Hold(UINT vk, bool down) {
        lyra::injectKey(vk, down);
        pump();
    }
    // The button event carries no position, so the pointer is moved to the control first, for the
    // release as well as the press.
    void Mouse(UINT button, bool down) {
        lyra::injectMouseMove(Centre(button));
        lyra::injectMouseButton(lyra::MouseButton::Left, down);
        pump();
    }
};

TEST_F(ChordInputByHand, KeyEightEntersAllStringsAsOneUndoStepWithThePalettesNoteValue) {
    // A quarter is 480 ticks, so the eighth is 240 and a gate of 50 percent leaves 120 sounding.
    // Each string enters on its own channel, 0 to 4, and the muted sixth adds no note.
    frame->palette.values.noteValue = 3; // an eighth note
    frame->palette.values.gate = 50;
    frame->palette.values.velocity = 100;
    ASSERT_EQ(host.setSongPosition(960), S_OK);
    Key('8');
    EXPECT_EQ(SongNotes(), (Notes{{960, 64, 120, 100, 0},
                                  {960, 60, 120, 100, 1},
                                  {960, 55, 120, 100, 2},
                                  {960, 52, 120, 100, 3},
                                  {960, 48, 120, 100, 4}}));
    EXPECT_EQ(host.undoDepth(), 1u);
    EXPECT_EQ(host.undoName(false).value_or(u""), u"イベント挿入");
    EXPECT_EQ(Position(), 960 + 240) << "one eighth on; the gate does not shorten the step";
    ASSERT_EQ(host.undo(), S_OK);
    EXPECT_TRUE(SongNotes().empty()) << "one undo takes every string back";
}

TEST_F(ChordInputByHand, TheStringsGoInWhenTheKeyIsReleasedAndSoundWhileItIsHeld) {
    Hold('8', true);
    EXPECT_TRUE(SongNotes().empty());
    EXPECT_EQ(KeysOn(), (std::vector<BYTE>{64, 60, 55, 52, 48}));
    EXPECT_EQ(Sounding(), 5u);
    Hold('8', true); // the key repeats
    EXPECT_EQ(KeysOn().size(), 5u) << "a repeat does not sound the chord again";
    EXPECT_EQ(Position(), 0);
    Hold('8', false);
    EXPECT_EQ(Sounding(), 0u);
    EXPECT_EQ(SongNotes().size(), 5u);
    // No note value was chosen here and the step is a quarter, 480, taken once at the release
    // although the press came twice.
    EXPECT_EQ(Position(), 480);
    EXPECT_EQ(host.undoDepth(), 1u);
}

TEST_F(ChordInputByHand, ModifiedKeysAddTheChordNameInTheirSpelling) {
    Click(IDC_FIRST_ROOT + 1); // C#: Lo C# Maj 12134x
    Key('8', {VK_MENU});
    ASSERT_EQ(ChordNames().size(), 1u);
    EXPECT_EQ(ChordNames()[0], (std::vector<BYTE>{0x7F, 0x43, 0x7B, 0x01, 0x22, 0, 0x7F, 0x7F})) << "Alt: D flat";
    Key('1', {VK_CONTROL});
    // The first entry moved the position on to 480, so this name lies later in the song and is
    // found at index 1.
    ASSERT_EQ(ChordNames().size(), 2u);
    EXPECT_EQ(ChordNames()[1][4], 0x41) << "Ctrl: C sharp";
    // Five strings from key 8 and one from key 1; either entry moves on by a quarter, so the
    // position ends at 960.
    EXPECT_EQ(SongNotes().size(), 6u);
    EXPECT_EQ(Position(), 960);
}

TEST_F(ChordInputByHand, InputButtonsPressAndReleaseWithTheMouse) {
    struct Case {
        const char* what;
        UINT button;
        std::vector<UINT> modifiers;
        size_t notes;
        size_t names;
    };
    const Case cases[] = {
        {"string 1", IDC_FIRST_INPUT, {}, 1, 0},
        {"4-6 skips the muted sixth", IDC_FIRST_INPUT + 6, {}, 2, 0},
        {"all with Ctrl: a sharp name", IDC_FIRST_INPUT + 7, {VK_CONTROL}, 5, 1},
        {"all with Alt: a flat name", IDC_FIRST_INPUT + 7, {VK_MENU}, 5, 1},
    };
    // Running totals: notes stay in the song from case to case, so each press is judged by what it
    // adds.
    size_t notes = 0;
    size_t names = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Modifiers go down before the mouse button and up after it, so they are held at both the
        // press and the release.
        for (UINT m : c.modifiers)
            Hold(m, true);
        host.playerObject().log().clear();
        lyra::advanceClock(1000);
        Mouse(c.button, true);
        EXPECT_EQ(KeysOn().size(), c.notes) << "sounds while held";
        EXPECT_EQ(SongNotes().size(), notes) << "nothing entered yet";
        Mouse(c.button, false);
        for (UINT m : c.modifiers)
            Hold(m, false);
        notes += c.notes;
        names += c.names;
        EXPECT_EQ(SongNotes().size(), notes);
        EXPECT_EQ(ChordNames().size(), names);
        EXPECT_EQ(Sounding(), 0u);
    }
    EXPECT_EQ(Position(), 4 * 480);
    // C is spelt the same with Ctrl and Alt, so the byte is 0x31 either way; the C# of the test
    // above tells the two apart.
    EXPECT_EQ(ChordNames()[0][4], 0x31);
}

TEST_F(ChordInputByHand, HoldingMSoundsUntilTheKeyIsReleasedAndEntersNothing) {
    Hold('M', true);
    // The repeat must not sound the chord again: the log stays at five note-ons, and one release
    // silences them.
    Hold('M', true); // auto-repeat
    EXPECT_EQ(KeysOn(), (std::vector<BYTE>{64, 60, 55, 52, 48}));
    EXPECT_EQ(Sounding(), 5u);
    Hold('M', false);
    EXPECT_EQ(Sounding(), 0u);
    EXPECT_TRUE(SongNotes().empty());
    EXPECT_EQ(Position(), 0);
}

TEST_F(ChordInputByHand, TheMonitorButtonSoundsOnlyWhileItIsHeld) {
    Mouse(ID_KEY_MONITOR, true);
    EXPECT_EQ(Sounding(), 5u);
    Mouse(ID_KEY_MONITOR, false);
    EXPECT_EQ(Sounding(), 0u) << "the button's click does not start the key monitor";
    // The player could be silent while the input side still holds notes or a running monitor, so
    // both records are checked.
    EXPECT_TRUE(view->Input()->SoundingNotes().empty());
    EXPECT_FALSE(view->Input()->KeyMonitorOn());
    EXPECT_TRUE(SongNotes().empty());
}

TEST_F(ChordInputByHand, WithoutASelectedTrackNothingSoundsOrGoesIn) {
    // Track 0 stands for no selection. A press in that state must leave nothing behind that would
    // block the next one.
    frame->track = 0;
    Key('8');
    EXPECT_TRUE(SongNotes().empty());
    EXPECT_TRUE(KeysOn().empty());
    EXPECT_EQ(Position(), 0);
    frame->track = track;
    Key('8');
    EXPECT_EQ(SongNotes().size(), 5u) << "the next press works";
}

TEST_F(ChordInputByHand, ArrowsStepTheSongPositionByTheNoteValue) {
    frame->palette.values.noteValue = 3;
    frame->palette.values.dotted = 1; // a dotted eighth: 360
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    EXPECT_EQ(Position(), 720);
    Key(VK_LEFT);
    EXPECT_EQ(Position(), 360);
    frame->palette.values.dotted = 0;
    // A quarter back from 360 would be -120; the position stops at 0.
    frame->palette.values.noteValue = 2; // a quarter from 360
    Key(VK_LEFT);
    EXPECT_EQ(Position(), 0);
}

TEST_F(ChordInputByHand, UnderRecordingAHeldKeyLastsAsLongAsItWasHeld) {
    // The song moves only when the test advances the clock, which fixes the length of the hold.
    host.transport().useManualClock();
    ASSERT_EQ(host.setSongPosition(1920), S_OK);
    ASSERT_TRUE(recorder.Toggle());
    view->ShowChordAtSongPosition();
    Hold('1', true);
    host.transport().advance(500); // 480 ticks at 120 beats a minute
    // Read while the key is still down: the note's length must equal the distance covered up to
    // here.
    const LONG released = Position();
    Hold('1', false);
    ASSERT_EQ(SongNotes().size(), 1u);
    EXPECT_EQ(SongNotes()[0].time, 1920);
    EXPECT_EQ(static_cast<LONG>(SongNotes()[0].duration), released - 1920);
    // One quarter, 480 ticks, is expected; the bound of 470 leaves room for rounding to ticks.
    EXPECT_GE(SongNotes()[0].duration, 470u);

    // Pressed and released within one tick: nothing.
    Hold('2', true);
    // No clock step lies between press and release, so the length is zero and no note may enter.
    Hold('2', false);
    EXPECT_EQ(SongNotes().size(), 1u);
    recorder.Stop();
}

} // namespace
} // namespace strumline::test
