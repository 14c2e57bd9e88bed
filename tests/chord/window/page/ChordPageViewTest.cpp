// The chord view as the chord page shows it: the host activates the page
// from the plug-in's library, and the user's clicks and keys reach the view
// through the page's keyboard translation.

#include <gtest/gtest.h>

#include <vector>

#include "host/notepalette/NotePaletteLayout.h"
#include "host/player/HostPlayer.h"
#include "host/song/Song.h"
#include "support/PageHost.h"

namespace {

using lyra::test::PageHost;
using lyra::test::Palette;

constexpr int kFirstRoot = 4001;
constexpr int kFirstType = 4016;
constexpr int kFirstPosition = 4052;
constexpr int kFretboard = 4056;

bool Checked(HWND button) { return SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

RECT RectIn(HWND control, HWND view) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, view, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class ChordPageView : public testing::TestWithParam<lyra::Language> {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.loaded());
        ASSERT_EQ(host.open(), S_OK);
        ASSERT_NE(host.view(), nullptr);
    }
    void Click(int id) {
        host.advance(1000); // never a double click
        host.click(PageHost::centreOf(host.child(id)));
    }

    PageHost host{Palette::Chord, GetParam()};
};

TEST_P(ChordPageView, ThePageShowsTheChordViewWithItsControlsInPlace) {
    HWND view = host.view();
    ASSERT_NE(host.child(kFretboard), nullptr);
    EXPECT_EQ(GetParent(host.child(kFretboard)), view);
    const RECT board = RectIn(host.child(kFretboard), view);
    EXPECT_EQ(board.left, 10);
    EXPECT_EQ(board.top, 224);
    EXPECT_EQ(board.right, 430);
    EXPECT_EQ(board.bottom, 287);
    EXPECT_TRUE(Checked(host.child(kFirstRoot))) << "C";
    EXPECT_TRUE(Checked(host.child(kFirstType))) << "Maj";
    EXPECT_TRUE(Checked(host.child(kFirstPosition))) << "Hi";
}

TEST_P(ChordPageView, ClicksAndThePagesKeysChooseTheChord) {
    Click(kFirstRoot + 7); // G
    EXPECT_TRUE(Checked(host.child(kFirstRoot + 7)));
    EXPECT_FALSE(Checked(host.child(kFirstRoot)));
    Click(kFirstType + 19); // 7
    EXPECT_TRUE(Checked(host.child(kFirstType + 19)));

    host.press('L');
    EXPECT_TRUE(Checked(host.child(kFirstPosition + 1))) << "L: Lo";
    host.press('C');
    EXPECT_TRUE(Checked(host.child(kFirstPosition + 2))) << "C: Custom";

    host.press('R');
    EXPECT_EQ(GetFocus(), host.child(kFirstRoot + 7)) << "R: the current root's button";
    host.press(VK_DOWN);
    EXPECT_TRUE(Checked(host.child(kFirstRoot + 8))) << "Down: the next root";
    EXPECT_EQ(GetFocus(), host.child(kFirstRoot + 8));
    host.press(VK_TAB);
    EXPECT_EQ(GetFocus(), host.child(kFirstType + 19)) << "Tab: from the root to the type";
}

// A key held in the page: the chord sounds while it is down and goes into
// the frame's selected track and block when it comes up, through the page's
// keyboard translation both ways; with Alt the system keys do the same and
// add the chord name.
TEST_P(ChordPageView, AHeldKeySoundsUntilItsReleaseEntersTheChord) {
    ASSERT_EQ(host.close(), S_OK);
    lyra::host::SeqHost& song = host.song();
    const DWORD guitar = song.addTrack({SEQKIND_MIDI, u"Guitar", 0, 0});
    const DWORD verse = song.addBlock(guitar, {SEQKIND_MIDI, 0, 7680, u"Verse"});
    ASSERT_EQ(host.open(), S_OK);
    host.press('L'); // Lo C Maj: five strings
    auto hold = [&](UINT vk, bool down) {
        lyra::injectKey(vk, down);
        host.pump();
    };
    auto notes = [&] { return song.song().block(guitar, verse)->events.size(); };

    hold('8', true);
    EXPECT_EQ(song.playerObject().soundingNotes(), 5u) << "sounding while held";
    EXPECT_EQ(notes(), 0u);
    hold('8', false);
    EXPECT_EQ(song.playerObject().soundingNotes(), 0u);
    EXPECT_EQ(notes(), 5u);
    EXPECT_EQ(song.undoDepth(), 1u);
    EXPECT_EQ(song.songPosition(), 480);

    hold(VK_MENU, true);
    hold('8', true);
    EXPECT_EQ(song.playerObject().soundingNotes(), 5u);
    hold('8', false);
    hold(VK_MENU, false);
    EXPECT_EQ(notes(), 10u);
    EXPECT_EQ(song.songPosition(), 960);
    size_t names = 0;
    for (const auto& [key, event] : song.song().block(song.conductorTrack(), song.conductorBlock())->events)
        names += event.kind == SEQEV_META && event.dataLength() >= 8 && event.bytes[1] == 0x43;
    EXPECT_EQ(names, 1u) << "Alt: the chord name too";
    EXPECT_TRUE(host.popups().empty()) << "releasing Alt after a key opens no menu";
}

// Key 8 with the values the user set in the page's own note palette: every
// string of the chord at one tick, as long as the palette's note value
// under its gate, at its velocity, on the strings' channels, as one undo
// step; the song position moves on by the whole note value.
TEST_P(ChordPageView, KeyEightEntersEveryStringAsOneUndoStepWithThePalettesValues) {
    namespace np = lyra::notepalette;
    ASSERT_EQ(host.close(), S_OK);
    lyra::host::SeqHost& song = host.song();
    const DWORD guitar = song.addTrack({SEQKIND_MIDI, u"Guitar", 0, 0});
    const DWORD verse = song.addBlock(guitar, {SEQKIND_MIDI, 480, 7680, u"Verse"});
    ASSERT_EQ(host.open(), S_OK);
    auto type = [&](int field, std::initializer_list<UINT> keys) {
        host.advance(1000);
        host.click(PageHost::centreOf(host.child(field)));
        host.press(VK_END);
        for (int k = 0; k < 3; ++k)
            host.press(VK_BACK);
        for (UINT key : keys)
            host.press(key);
        host.press(VK_RETURN);
    };
    Click(np::kFirstNoteButton + 3); // an eighth
    type(np::kGateEdit, {'5', '0'});
    type(np::kVelocityEdit, {'9', '0'});
    host.press('L'); // Lo C Maj: 64 60 55 52 48, the sixth muted
    ASSERT_EQ(song.setSongPosition(960), S_OK);
    host.pump();
    ASSERT_EQ(song.undoDepth(), 0u);

    host.press('8');
    struct Note {
        INT64 time;
        BYTE key, velocity, channel;
        DWORD duration;
        bool operator==(const Note&) const = default;
    };
    std::vector<Note> notes;
    for (const auto& [key, event] : song.song().block(guitar, verse)->events)
        notes.push_back({key.time, event.data1, event.data2, event.channel, event.value});
    // Times are the block's own: the block starts at 480.
    EXPECT_EQ(notes, (std::vector<Note>{{480, 64, 90, 0, 120},
                                        {480, 60, 90, 1, 120},
                                        {480, 55, 90, 2, 120},
                                        {480, 52, 90, 3, 120},
                                        {480, 48, 90, 4, 120}}));
    EXPECT_EQ(song.undoDepth(), 1u);
    EXPECT_EQ(song.undoName(false).value_or(u""), u"イベント挿入");
    EXPECT_EQ(song.songPosition(), 960 + 240) << "the gate does not shorten the step";
    ASSERT_EQ(song.undo(), S_OK);
    EXPECT_TRUE(song.song().block(guitar, verse)->events.empty()) << "one undo takes every string back";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, ChordPageView,
                         testing::Values(lyra::Language::English, lyra::Language::Japanese));

} // namespace
