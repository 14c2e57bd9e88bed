// The chord view as the user sees it: every control at its place, the
// button groups checked as the chord changes by mouse and keys, the label,
// and the chord of the song shown while the host plays.

#include <cstdlib>

#include "chord/fretboard/Fretboard.h"
#include "chord/resources/FretboardBitmaps.h"
#include "host/transport/Transport.h"
#include "tests/chord/window/ChordWindowFixture.h"

namespace strumline::test {
namespace {

// Pixels read as 0xRRGGBB, so yellow has no blue; LabelInk relies on that.
constexpr DWORD kYellow = 0xFFFF00;
constexpr DWORD kBlack = 0x000000;

// Judges the view by its controls and pixels, so that a test fails when the model is right but the
// window does not show it.
class ChordViewOnScreen : public ChordWindowTest {
protected:
    // GetWindowRect answers in screen coordinates. Mapping from a null window, which means the
    // screen, into the view treats the rectangle as two points, hence the count of 2.
    RECT RectInView(UINT id) const {
        RECT r{};
        GetWindowRect(Control(id), &r);
        MapWindowPoints(nullptr, view->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }
    // The one checked button of a group, 0 when none is.
    UINT CheckedOf(UINT first, int count) const {
        UINT found = 0;
        // The loop does not stop at the first hit, so a second checked button is reported instead
        // of hidden.
        for (int k = 0; k < count; ++k)
            if (Checked(first + static_cast<UINT>(k))) {
                EXPECT_EQ(found, 0u) << "two checked in the group of " << first;
                found = first + static_cast<UINT>(k);
            }
        return found;
    }
    UINT CheckedRoot() const { return CheckedOf(IDC_FIRST_ROOT, kRootCount); }
    UINT CheckedType() const { return CheckedOf(IDC_FIRST_TYPE, kTypeCount); }
    UINT CheckedPosition() const { return CheckedOf(IDC_FIRST_POSITION, kPositionCount); }

    // The label's yellow pixels' columns and rows, and whether every other
    // pixel is black.
    struct Ink {
        int yellow = 0;
        // Starts inside out, so the first yellow pixel sets all four edges; if there is none, left
        // stays greater than right. The edges are inclusive.
        RECT box{10000, 10000, -1, -1};
        bool restBlack = true;
    };
    Ink LabelInk() const {
        Ink ink;
        RECT client{};
        GetClientRect(Control(IDC_CHORD_LABEL), &client);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) {
                const DWORD p = ScreenPixel(IDC_CHORD_LABEL, x, y);
                if (p == kYellow) {
                    ++ink.yellow;
                    ink.box = {std::min(ink.box.left, LONG{x}), std::min(ink.box.top, LONG{y}),
                               std::max(ink.box.right, LONG{x}), std::max(ink.box.bottom, LONG{y})};
                } else if (p != kBlack && (p & 0xFF) != 0) {
                    ink.restBlack = false; // anti-aliased edges mix red and green only
                }
            }
        return ink;
    }
    // Writes the root and type bytes as given, valid or not, followed by two 0x7F for no bass, so
    // tests can also place names that do not decode.
    DWORD AddChordName(INT64 tick, BYTE rootByte, BYTE typeByte) {
        return host.addEvent(
            host.conductorTrack(), host.conductorBlock(),
            lyra::host::EventDesc::meta(tick, 0x7F, {0x43, 0x7B, 0x01, rootByte, typeByte, 0x7F, 0x7F}));
    }
};

TEST_F(ChordViewOnScreen, EveryControlSitsAtItsPixelRectangle) {
    OpenView();
    struct Place {
        UINT id;
        RECT rect;
    };
    // The samples fix the grid: buttons run down columns of six, 22 pixels apart, and the type
    // columns are 58 apart. Type 34 is column 5, row 4, both from 0, so its corner is 80 + 5 * 58
    // = 370 and 27 + 4 * 22 = 115.
    const Place places[] = {
        {IDC_FIRST_ROOT, {14, 27, 38, 48}},
        {IDC_FIRST_ROOT + 5, {14, 137, 38, 158}},
        {IDC_FIRST_ROOT + 6, {40, 27, 64, 48}},
        {IDC_FIRST_ROOT + 11, {40, 137, 64, 158}},
        {IDC_FIRST_TYPE, {80, 27, 133, 48}},
        {IDC_FIRST_TYPE + 7, {138, 49, 191, 70}},
        {IDC_FIRST_TYPE + 34, {370, 115, 423, 136}}, // the last column holds five
        {IDC_CHORD_LABEL, {8, 179, 152, 211}},
        {IDC_FIRST_POSITION, {164, 185, 224, 207}},
        {IDC_FIRST_POSITION + 1, {229, 185, 289, 207}},
        {IDC_FIRST_POSITION + 2, {294, 185, 353, 207}},
        {ID_KEY_MONITOR, {367, 181, 430, 211}},
        {IDC_FRETBOARD, {10, 224, 430, 287}},
        {IDC_FIRST_INPUT, {16, 305, 65, 335}},
        {IDC_FIRST_INPUT + 7, {373, 305, 422, 335}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.id);
        const RECT r = RectInView(p.id);
        EXPECT_EQ(r.left, p.rect.left);
        EXPECT_EQ(r.top, p.rect.top);
        EXPECT_EQ(r.right, p.rect.right);
        EXPECT_EQ(r.bottom, p.rect.bottom);
    }
    EXPECT_TRUE(view->IsScaleToFit());
    EXPECT_EQ(view->GetTotalSize(), CSize(440, 430));
    EXPECT_EQ(frame->started, 1) << "the frame loads the palette's values once the view started";
}

TEST_F(ChordViewOnScreen, ClickingAButtonOfEachGroupChecksItAndShowsTheChord) {
    OpenView();
    EXPECT_EQ(CheckedRoot(), IDC_FIRST_ROOT);
    EXPECT_EQ(CheckedType(), IDC_FIRST_TYPE);
    EXPECT_EQ(CheckedPosition(), IDC_FIRST_POSITION) << "no ChordPos: Hi";

    struct Step {
        UINT button;
        BYTE root, type, position;
    };
    // Each click changes one group, and the other two must keep what earlier clicks set; the last
    // step moves to B with 7th and Lo still in force.
    const Step steps[] = {
        {IDC_FIRST_ROOT + kRootG, kRootG, kTypeMaj, kPositionHi},
        {IDC_FIRST_TYPE + kTypeSeventh, kRootG, kTypeSeventh, kPositionHi},
        {IDC_FIRST_POSITION + kPositionLo, kRootG, kTypeSeventh, kPositionLo},
        {IDC_FIRST_ROOT + kRootB, kRootB, kTypeSeventh, kPositionLo},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        Click(s.button);
        EXPECT_EQ(CheckedRoot(), IDC_FIRST_ROOT + s.root);
        EXPECT_EQ(CheckedType(), IDC_FIRST_TYPE + s.type);
        EXPECT_EQ(CheckedPosition(), IDC_FIRST_POSITION + s.position);
        const Fretboard& board = view->Model()->Board();
        EXPECT_EQ(board.Root(), s.root);
        EXPECT_EQ(board.Type(), s.type);
        EXPECT_EQ(board.Position(), s.position);
    }
    // Lo G 7 on the screen: 1 0 0 0 2 3 after B 7 went back to G.
    Click(IDC_FIRST_ROOT + kRootG);
    for (int s = 0; s < kStringCount; ++s) {
        // Frets from string 1 to string 6: the notes 65 59 55 50 47 43 less the open strings.
        constexpr int kFrets[] = {1, 0, 0, 0, 2, 3};
        // Samples the middle of the fret across, and four pixels below the top of the string's
        // band. An open string counts as fret 0 and carries a dot as well.
        const Fretboard::Span span = *Fretboard::FretSpan(kFrets[s]);
        const int x = span.left + (span.right - span.left) / 2;
        EXPECT_EQ(ScreenPixel(IDC_FRETBOARD, x, Fretboard::StringBand(s)->top + 4), kDotFill) << "string " << s + 1;
    }
}

TEST_F(ChordViewOnScreen, TheLabelIsYellowOnBlackCentredAndFollowsTheChord) {
    OpenView();
    const Ink cMajor = LabelInk();
    EXPECT_GT(cMajor.yellow, 50);
    EXPECT_TRUE(cMajor.restBlack);
    RECT client{};
    GetClientRect(Control(IDC_CHORD_LABEL), &client);
    // The middle is taken from the ink and not from the text cell, so the 12 pixels of tolerance
    // absorb glyphs and blanks that are not symmetrical.
    const int middle = (cMajor.box.left + cMajor.box.right) / 2;
    EXPECT_NEAR(middle, client.right / 2, 12) << "centred";
    EXPECT_GE(cMajor.box.bottom - cMajor.box.top, 14) << "an 18-point face";

    Click(IDC_FIRST_TYPE + kTypeSeventh);
    const Ink cSeventh = LabelInk();
    // A label that was not redrawn would give the same count of yellow pixels.
    EXPECT_NE(cSeventh.yellow, cMajor.yellow) << "C 7th is not C Maj";
    EXPECT_TRUE(cSeventh.restBlack);
}

TEST_F(ChordViewOnScreen, TheLabelsFaceFollowsTheUsersLanguage) {
    // Records which pixels are yellow, row by row, so two openings can be compared pixel for pixel
    // rather than by the amount of ink.
    auto inkOf = [this] {
        std::vector<bool> yellow;
        RECT client{};
        GetClientRect(Control(IDC_CHORD_LABEL), &client);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                yellow.push_back(ScreenPixel(IDC_CHORD_LABEL, x, y) == kYellow);
        return yellow;
    };
    OpenView();
    const std::vector<bool> english = inkOf();
    // The view is closed and opened anew around each change of language, so that the label is
    // created under the new setting.
    frame->DestroyWindow();
    pump();
    language = lyra::Language::Japanese;
    lyra::setUserLanguageOverride(&language);
    OpenView();
    const std::vector<bool> japanese = inkOf();
    EXPECT_NE(english, japanese) << "the Japanese face draws the same text otherwise";
    frame->DestroyWindow();
    pump();
    // The third opening is the control: it shows that the difference came from the language and
    // not from reopening the window.
    language = lyra::Language::English;
    lyra::setUserLanguageOverride(&language);
    OpenView();
    EXPECT_EQ(inkOf(), english) << "and the same face draws it the same way";
}

TEST_F(ChordViewOnScreen, PositionKeysCheckTheirButton) {
    OpenView();
    // Begins with L because Hi is checked from the start and H would prove nothing. Custom is
    // reached from both Lo and Hi.
    const std::pair<UINT, UINT> keys[] = {{'L', 1}, {'C', 2}, {'H', 0}, {'C', 2}};
    for (const auto& [key, position] : keys) {
        Key(key);
        EXPECT_EQ(CheckedPosition(), IDC_FIRST_POSITION + position) << char(key);
        EXPECT_EQ(view->Model()->Position(), position);
    }
}

TEST_F(ChordViewOnScreen, FocusKeysAndArrowsStepWithinTheFocusedGroupOnly) {
    OpenView();
    // Starts at the last root so that the first arrow meets the end of the group, where it must
    // not wrap round to C.
    Click(IDC_FIRST_ROOT + kRootB);
    Key('R');
    EXPECT_EQ(GetFocus(), Control(IDC_FIRST_ROOT + kRootB));
    Key(VK_DOWN);
    EXPECT_EQ(CheckedRoot(), IDC_FIRST_ROOT + kRootB) << "B is the last root";
    Key(VK_UP);
    EXPECT_EQ(CheckedRoot(), IDC_FIRST_ROOT + kRootB - 1);
    // The focus moves together with the check; otherwise the next arrow would start from the old
    // button.
    EXPECT_EQ(GetFocus(), Control(IDC_FIRST_ROOT + kRootB - 1));
    EXPECT_EQ(view->Model()->Root(), kRootB - 1);

    Key('T');
    EXPECT_EQ(GetFocus(), Control(IDC_FIRST_TYPE));
    Key(VK_UP);
    EXPECT_EQ(CheckedType(), IDC_FIRST_TYPE) << "Maj is the first type";
    Key(VK_DOWN);
    EXPECT_EQ(CheckedType(), IDC_FIRST_TYPE + 1);

    // Tab goes round the three groups and lands on the checked button of each, not on the first:
    // the root before B and type 1 show the difference.
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), Control(IDC_FIRST_POSITION)) << "from a type to the position";
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), Control(IDC_FIRST_ROOT + kRootB - 1)) << "from the position to the root";
    Key(VK_TAB);
    EXPECT_EQ(GetFocus(), Control(IDC_FIRST_TYPE + 1));
    Key('O');
    EXPECT_EQ(GetFocus(), Control(IDC_FIRST_POSITION));
    Key(VK_DOWN);
    EXPECT_EQ(CheckedPosition(), IDC_FIRST_POSITION + kPositionLo);

    // On the fretboard the arrows do nothing.
    ClickAt(IDC_FRETBOARD, 200, 30);
    Key(VK_DOWN);
    Key(VK_UP);
    EXPECT_EQ(CheckedRoot(), IDC_FIRST_ROOT + kRootB - 1);
    EXPECT_EQ(CheckedType(), IDC_FIRST_TYPE + 1);
    EXPECT_EQ(CheckedPosition(), IDC_FIRST_POSITION + kPositionLo);
}

TEST_F(ChordViewOnScreen, FollowsTheSongsChordNamesWhileTheHostPlays) {
    // Added before the view opens, so that they are in the list built at the start. Nothing lies
    // before 960, so the view begins with its own C.
    AddChordName(960, 0x35, kTypeSeventh); // G 7
    AddChordName(1920, 0x32, kTypeMinor);  // D m
    AddChordName(2880, 0x30, kTypeMaj);    // no letter: ignored
    OpenView();
    EXPECT_EQ(CheckedRoot(), IDC_FIRST_ROOT + kRootC);

    host.transport().useManualClock();
    ASSERT_EQ(host.transport().setState(1), S_OK);
    struct Moment {
        INT64 milliseconds; // from the start, 120 beats a minute
        UINT root;
        UINT type;
    };
    // 480 ticks a quarter at 120 beats a minute: 960 ticks a second.
    const Moment moments[] = {
        {500, IDC_FIRST_ROOT + kRootC, IDC_FIRST_TYPE + kTypeMaj},
        {1100, IDC_FIRST_ROOT + kRootG, IDC_FIRST_TYPE + kTypeSeventh},
        {2100, IDC_FIRST_ROOT + kRootD, IDC_FIRST_TYPE + kTypeMinor},
        {3300, IDC_FIRST_ROOT + kRootD, IDC_FIRST_TYPE + kTypeMinor},
    };
    INT64 now = 0;
    for (const Moment& m : moments) {
        // Moments count from the start while advance takes a step, so only the difference is
        // passed: 500, 600, 1000 and 1200.
        host.transport().advance(m.milliseconds - now);
        now = m.milliseconds;
        pump();
        SCOPED_TRACE(host.songPosition());
        EXPECT_EQ(CheckedRoot(), m.root);
        EXPECT_EQ(CheckedType(), m.type);
    }
    ASSERT_EQ(host.transport().setState(0), S_OK);

    // Back before the D m: the chord in force there.
    ASSERT_EQ(host.setSongPosition(1000), S_OK);
    // The transport is stopped by now, so the view must follow a position set directly as well as
    // playback.
    pump();
    EXPECT_EQ(CheckedRoot(), IDC_FIRST_ROOT + kRootG);
    EXPECT_EQ(CheckedType(), IDC_FIRST_TYPE + kTypeSeventh);
}

TEST_F(ChordViewOnScreen, ASongWithoutChordNamesLeavesTheChosenChord) {
    OpenView();
    Click(IDC_FIRST_ROOT + kRootE);
    host.transport().useManualClock();
    ASSERT_EQ(host.transport().setState(1), S_OK);
    host.transport().advance(2000);
    pump();
    ASSERT_EQ(host.transport().setState(0), S_OK);
    // Without this check the test would also pass if the song had never moved; 2000 milliseconds
    // at 120 beats a minute are 1920 ticks.
    EXPECT_GT(host.songPosition(), 1000);
    EXPECT_EQ(CheckedRoot(), IDC_FIRST_ROOT + kRootE);
}

TEST_F(ChordViewOnScreen, ChordNamesAddedWhileOpenAreFollowed) {
    OpenView();
    AddChordName(480, 0x34, kTypeMinor); // F m, added by the host's user
    pump();                              // the queue is worked off
    // Moved only after the queue was worked off, since the position is looked up in the list,
    // which lacks the F m before that.
    ASSERT_EQ(host.setSongPosition(600), S_OK);
    pump();
    EXPECT_EQ(CheckedRoot(), IDC_FIRST_ROOT + 5);
    EXPECT_EQ(CheckedType(), IDC_FIRST_TYPE + kTypeMinor);
}

TEST_F(ChordViewOnScreen, TrackAndBlockChangesReachTheFramesListsOnceTheQueueIsWorkedOff) {
    OpenView();
    lyra::host::TrackProps bass;
    bass.name = u"Bass";
    const DWORD added = host.addTrack(bass);
    EXPECT_TRUE(frame->listUpdates.empty()) << "queued until the view works its queue off";
    pump();
    ASSERT_FALSE(frame->listUpdates.empty());
    // Level 1 is a track and level 2 a block. Only the newest update is examined, as the list
    // keeps growing.
    EXPECT_EQ(frame->listUpdates.back().level, 1u);
    EXPECT_EQ(frame->listUpdates.back().address.track, added);
    ASSERT_EQ(host.removeBlock(track, block), S_OK);
    pump();
    EXPECT_EQ(frame->listUpdates.back().level, 2u);
    EXPECT_EQ(frame->listUpdates.back().address.block, block);
}

TEST_F(ChordViewOnScreen, ClosingTheViewSavesChannelsAndTuningClampedButNotTheChord) {
    app.WriteProfileInt(kProfileSection, "ch1", -4);
    app.WriteProfileInt(kProfileSection, "ch3", 20);
    app.WriteProfileInt(kProfileSection, "ChordPos", 1);
    OpenView();
    EXPECT_EQ(CheckedPosition(), IDC_FIRST_POSITION + kPositionLo) << "ChordPos 1 starts in Lo";
    Click(IDC_FIRST_ROOT + kRootG);
    // Leaves a position other than the stored one, so that saving it on closing would show up as a
    // ChordPos of 2.
    Click(IDC_FIRST_POSITION + kPositionCustom);
    frame->DestroyWindow();
    pump();
    // Values that were out of range come back clamped, 0 and 15, and strings without an entry are
    // written with their default, the string's index. ChordPos still holds the 1 from before.
    const std::pair<const char*, UINT> saved[] = {{"ch1", 0},    {"ch2", 1},      {"ch3", 15},     {"ch6", 5},
                                                  {"tuning", 0}, {"tuning1", 64}, {"tuning6", 40}, {"ChordPos", 1}};
    // The fallback 999 matches none of the expected values, so a missing entry fails instead of
    // passing as a default.
    for (const auto& [name, value] : saved)
        EXPECT_EQ(app.GetProfileInt(kProfileSection, name, 999), value) << name;
}

} // namespace
} // namespace strumline::test
