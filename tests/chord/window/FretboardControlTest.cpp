// The fretboard control on the screen: the voicing's dots where the neck's
// geometry puts them, custom editing by clicks, and the focused border.

#include <array>
#include <vector>

#include "chord/fretboard/Fretboard.h"
#include "chord/resources/FretboardBitmaps.h"
#include "tests/chord/window/ChordWindowFixture.h"

namespace strumline::test {
namespace {

constexpr int kNone = -1;
using Frets = std::array<int, kStringCount>; // per string 1..6, kNone: no dot

class FretboardOnScreen : public ChordWindowTest {
protected:
    // The fret whose cell shows a dot on a string: the dot's centre is
    // the dot's fill colour, and every other cell of that string shows none.
    int DotFret(int string) const {
        const Fretboard::Band band = *Fretboard::StringBand(string);
        int found = kNone;
        for (int fret = 0; fret < Fretboard::kFretCount; ++fret) {
            const Fretboard::Span span = *Fretboard::FretSpan(fret);
            const int left = span.left + (span.right - span.left) / 2 - 4;
            if (ScreenPixel(IDC_FRETBOARD, left + 4, band.top + 4) == kDotFill) {
                EXPECT_EQ(found, kNone) << "two dots on string " << string + 1;
                found = fret;
            }
        }
        return found;
    }
    Frets DotFrets() const {
        Frets frets{};
        for (int s = 0; s < kStringCount; ++s)
            frets[static_cast<size_t>(s)] = DotFret(s);
        return frets;
    }
    void ShowChord(UINT position, UINT root) {
        Click(position);
        Click(root);
    }
};

TEST_F(FretboardOnScreen, LoEMajorShowsItsFretsWithTheOpenDotsLeftOfTheNut) {
    OpenView();
    ShowChord(IDC_FIRST_POSITION + kPositionLo, IDC_FIRST_ROOT + kRootE);
    EXPECT_EQ(DotFrets(), (Frets{0, 0, 1, 2, 2, 0}));
    // An open string's dot is drawn at x 2 to 10: its ring there, the neck
    // beside it.
    const int top = Fretboard::StringBand(0)->top;
    EXPECT_EQ(ScreenPixel(IDC_FRETBOARD, 2, top + 4), kDotRing);
    EXPECT_EQ(ScreenPixel(IDC_FRETBOARD, 6, top + 4), kDotFill);
    EXPECT_EQ(ScreenPixel(IDC_FRETBOARD, 10, top + 4), kDotRing);
    EXPECT_NE(ScreenPixel(IDC_FRETBOARD, 1, top + 4), kDotRing);
}

struct TuningCase {
    const char* name;
    int variation;
    UINT root;
    Frets frets;
};

TEST_F(FretboardOnScreen, DotsFollowTheTuningAndSkipStringsThatCannotSound) {
    const TuningCase cases[] = {
        {"Lo C Maj, string 6 muted", 0, IDC_FIRST_ROOT + kRootC, {0, 1, 0, 2, 3, kNone}},
        // G (55) lies below the third string's G sharp (56) in Open E.
        {"Lo C Maj in Open E", 2, IDC_FIRST_ROOT + kRootC, {0, 1, kNone, 0, 1, kNone}},
        {"Lo E Maj in Drop D", 6, IDC_FIRST_ROOT + kRootE, {0, 0, 1, 2, 2, 2}},
    };
    for (const TuningCase& c : cases) {
        SCOPED_TRACE(c.name);
        app.WriteProfileInt(kProfileSection, "tuning", c.variation);
        OpenView();
        ShowChord(IDC_FIRST_POSITION + kPositionLo, c.root);
        EXPECT_EQ(DotFrets(), c.frets);
        frame->DestroyWindow();
        pump();
    }
}

TEST_F(FretboardOnScreen, CustomClicksSetAStringAndASecondClickMutesIt) {
    OpenView();
    ShowChord(IDC_FIRST_POSITION + kPositionCustom, IDC_FIRST_ROOT + kRootC);
    EXPECT_EQ(DotFrets(), (Frets{kNone, kNone, kNone, kNone, kNone, kNone})) << "no user chord file: all muted";

    ClickAt(IDC_FRETBOARD, 50, 20);
    EXPECT_EQ(DotFrets(), (Frets{kNone, 2, kNone, kNone, kNone, kNone}));
    EXPECT_EQ(view->Model()->Board().CustomNote(1, kRootC, kTypeMaj), 61);

    ClickAt(IDC_FRETBOARD, 50, 20);
    EXPECT_EQ(DotFrets(), (Frets{kNone, kNone, kNone, kNone, kNone, kNone}));
    EXPECT_EQ(view->Model()->Board().CustomNote(1, kRootC, kTypeMaj), kMutedNote);

    ClickAt(IDC_FRETBOARD, 400, 20);
    EXPECT_EQ(DotFrets(), (Frets{kNone, kNone, kNone, kNone, kNone, kNone})) << "beyond the last fret";
    ClickAt(IDC_FRETBOARD, 100, 60);
    EXPECT_EQ(DotFrets(), (Frets{kNone, kNone, kNone, kNone, kNone, 4})) << "the lowest row is string 6";

    // The edit belongs to C Maj: another root shows its own custom voicing,
    // and coming back shows the edit again.
    Click(IDC_FIRST_ROOT + kRootD);
    EXPECT_EQ(DotFrets(), (Frets{kNone, kNone, kNone, kNone, kNone, kNone}));
    Click(IDC_FIRST_ROOT + kRootC);
    EXPECT_EQ(DotFrets(), (Frets{kNone, kNone, kNone, kNone, kNone, 4}));
}

// The second click of a quick pair reaches the control as a double click.
TEST_F(FretboardOnScreen, AQuickSecondClickOnTheSameSpotMutesTheStringToo) {
    OpenView();
    ShowChord(IDC_FIRST_POSITION + kPositionCustom, IDC_FIRST_ROOT + kRootC);
    ClickAt(IDC_FRETBOARD, 50, 20);
    ASSERT_EQ(DotFrets(), (Frets{kNone, 2, kNone, kNone, kNone, kNone}));
    lyra::advanceClock(100); // well within the double-click time
    lyra::injectClick(ScreenPoint(IDC_FRETBOARD, 50, 20));
    pump();
    EXPECT_EQ(DotFrets(), (Frets{kNone, kNone, kNone, kNone, kNone, kNone}));
    EXPECT_EQ(view->Model()->Board().CustomNote(1, kRootC, kTypeMaj), kMutedNote);
    EXPECT_FALSE(view->Fretboard().IsCapturing());
}

TEST_F(FretboardOnScreen, ClicksOutsideCustomChangeNothing) {
    OpenView();
    ShowChord(IDC_FIRST_POSITION + kPositionLo, IDC_FIRST_ROOT + kRootE);
    ClickAt(IDC_FRETBOARD, 50, 20);
    EXPECT_EQ(DotFrets(), (Frets{0, 0, 1, 2, 2, 0}));
}

// The neck's strings lie on the string centres 7, 16, 26, 35, 44, 53 and
// nowhere else: a column of wood shows exactly those six rows.
TEST_F(FretboardOnScreen, TheStringsLieOnTheirCentres) {
    OpenView();
    Click(IDC_FIRST_ROOT + kRootC); // Hi C Maj: no dot in fret cell 8
    std::vector<int> rows;
    for (int y = 2; y < Fretboard::kHeight - 2; ++y)
        if (ScreenPixel(IDC_FRETBOARD, 200, y) == kNeckString)
            rows.push_back(y);
    EXPECT_EQ(rows, (std::vector<int>{7, 16, 26, 35, 44, 53}));
}

TEST_F(FretboardOnScreen, TheFocusDarkensTheBorder) {
    OpenView();
    Click(IDC_FIRST_ROOT + kRootC);
    EXPECT_EQ(ScreenPixel(IDC_FRETBOARD, 0, 30), kNeckLightBorder);
    ClickAt(IDC_FRETBOARD, 200, 30);
    EXPECT_EQ(GetFocus(), Control(IDC_FRETBOARD));
    EXPECT_EQ(ScreenPixel(IDC_FRETBOARD, 0, 30), kNeckDarkBorder);
    EXPECT_EQ(ScreenPixel(IDC_FRETBOARD, 419, 62), kNeckDarkBorder);
    Click(IDC_FIRST_TYPE + kTypeMinor);
    EXPECT_EQ(ScreenPixel(IDC_FRETBOARD, 0, 30), kNeckLightBorder);
    EXPECT_EQ(DotFrets(), (Frets{3, 4, 5, 5, 3, kNone})) << "Hi C m keeps its dots over the new background";
}

} // namespace
} // namespace strumline::test
