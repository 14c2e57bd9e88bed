// Insert, Add, Connect and Monitor from the view's buttons, with the song
// read back through the host, and the message boxes of what is missing.

#include "PbViewFixture.h"

#include "host/transport/Transport.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace bendtest {
namespace {

using namespace slurline;

// Drives the view's buttons by clicks and compares the song, read back as a list of events, with
// what Insert, Add, Connect and Monitor have to leave there. Each test puts its notes and bends
// into the song first, then opens the view, keeps a copy of the song and clicks. An insertion has
// to be a single undo step that restores that copy; an audition has to vanish from the song
// without leaving a step. N and B mark notes and bends in the expected lists.
constexpr DWORD N = SEQEV_NOTE;
constexpr DWORD B = SEQEV_PITCHBEND;

// Bends 8192, 12288 and 16383 at 0, 240 and 480 file ticks: 0, 480 and 960
// host ticks at R = 960.
const Bytes kRise = join({bendAt(0, 8192), bendAt(240, 12288), bendAt(240, 16383)});

class CPbVwApplyTest : public PbViewTest {
protected:
    // The curve file has to exist before a test calls open(), because the view lists the files and
    // loads the first one as it opens.
    void SetUp() override {
        PbViewTest::SetUp();
        writeCurve("Rise", "rise.mid", kRise);
    }
    // The song, an undo step named as Insert names it, and the undo putting
    // the song back exactly.
    void expectOneUndoStep(const std::vector<Ev>& before) {
        // Depth and name are read first, since the undo below takes the step off.
        EXPECT_EQ(host.undoDepth(), 1u);
        EXPECT_EQ(host.undoName(false), std::optional<std::u16string>(u"Insert Pitch Bend"));
        ASSERT_EQ(host.undo(), S_OK);
        EXPECT_EQ(song(), before);
    }
};

TEST_F(CPbVwApplyTest, InsertWritesTheCurveOverTheSelectedNoteAsOneStep) {
    addNote(1920, 60, 960, true);
    addBend(2000, 5000); // inside the span: replaced
    addBend(4000, 9000); // after it: kept
    ASSERT_NE(open(), nullptr);
    const std::vector<Ev> before = song();
    click(IDC_PB_INSERT);
    EXPECT_TRUE(messages().empty());
    // The curve starts at the note and its file ticks count double, so 240 and 480 land at 1920 +
    // 480 = 2400 and 1920 + 960 = 2880. The closing 8192 follows 240 ticks after the last point,
    // at 3120, so the bend doesn't stay up after the curve.
    EXPECT_EQ(song(), (std::vector<Ev>{{N, 1920, 60, 960},
                                       {B, 1920, 8192, 0},
                                       {B, 2400, 12288, 0},
                                       {B, 2880, 16383, 0},
                                       {B, 3120, 8192, 0},
                                       {B, 4000, 9000, 0}}));
    expectOneUndoStep(before);
}

TEST_F(CPbVwApplyTest, AddCarriesTheExistingBendUnderTheCurve) {
    addBend(0, 10240); // +2048 before the curve
    addNote(1920, 60, 960, true);
    ASSERT_NE(open(), nullptr);
    const std::vector<Ev> before = song();
    click(IDC_PB_ADD);
    // Stops here if Add isn't on, as the values below hold only with it.
    ASSERT_EQ(SendMessage(item(IDC_PB_ADD), BM_GETCHECK, 0, 0), BST_CHECKED);
    click(IDC_PB_INSERT);
    // The bend in force at the note, 10240, lies 2048 above the centre and is added to each point:
    // 12288 becomes 14336, 16383 would become 18431 and stops at the maximum of 16383, and the
    // curve ends on 10240 instead of 8192.
    EXPECT_EQ(song(), (std::vector<Ev>{{B, 0, 10240, 0},
                                       {N, 1920, 60, 960},
                                       {B, 1920, 10240, 0},
                                       {B, 2400, 14336, 0},
                                       {B, 2880, 16383, 0},
                                       {B, 3120, 10240, 0}}));
    expectOneUndoStep(before);
}

TEST_F(CPbVwApplyTest, ConnectJoinsTheNoteToTheNextByAGlide) {
    addNote(1920, 60, 480, true);
    addNote(2400, 67, 480);
    ASSERT_NE(open(), nullptr);
    const std::vector<Ev> before = song();
    click(IDC_PB_CONNECT);
    // Connect mode: Add and the upright controls are disabled, Insert is not.
    EXPECT_FALSE(IsWindowEnabled(item(IDC_PB_ADD)));
    // Counts through the ids, so it relies on the upright rate and offset controls having
    // consecutive numbers.
    for (int id = IDC_PB_VRATE_SLIDER; id <= IDC_PB_VOFFSET_SPIN; ++id)
        EXPECT_FALSE(IsWindowEnabled(item(id))) << id;
    EXPECT_TRUE(IsWindowEnabled(item(IDC_PB_INSERT)));
    click(IDC_PB_INSERT);
    EXPECT_TRUE(messages().empty());
    const std::vector<Ev> after = song();
    // Guards after[1] and after.back() below, which need a list that isn't too short.
    ASSERT_GE(after.size(), 3u);
    EXPECT_EQ(after[1], (Ev{B, 1920, 8192, 0})) << "the glide starts from no bend";
    int notes = 0, highest = 0;
    // The number of bends inside the glide is left open; only its start, its peak and its end are
    // fixed.
    for (const Ev& e : after) {
        if (e.kind == N) {
            ++notes;
            EXPECT_EQ(e, (Ev{N, 1920, 60, 960})) << "one note to the second's end";
        } else if (e.kind == B) {
            highest = std::max(highest, e.data1);
        }
    }
    // The second note is gone, and the first has grown from 480 to 960 ticks to cover its time.
    EXPECT_EQ(notes, 1);
    // Seven of twelve semitones: 8192 + 8192 * 7 / 12 is 12970.67, expected as 12970.
    EXPECT_EQ(highest, 12970) << "a fifth up in a range of 12";
    EXPECT_EQ(after.back(), (Ev{B, 3120, 8192, 0})) << "back to the centre where the curve ends";
    expectOneUndoStep(before);
}

TEST_F(CPbVwApplyTest, WhatIsMissingIsShownInABoxAndNothingChanges) {
    struct Case {
        const char* what;
        lyra::Language language;
        bool selected;
        bool connect;
        bool curve;
        const char* text;
    } cases[] = {
        {"no selected note", lyra::Language::English, false, false, true, "Select note event"},
        {"no selected note, Japanese", lyra::Language::Japanese, false, false, true, "ﾉｰﾄを選択してください。"},
        {"no note to connect to", lyra::Language::English, true, true, true, "Can't find note to be connected."},
        {"no curve file", lyra::Language::English, true, false, false, "Select pitch bend file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lyra::setUserLanguageOverride(&c.language);
        // The folder has to go before open(), which reads the list of files; the end of the round
        // writes the file again.
        if (!c.curve)
            std::filesystem::remove_all(ModuleFolder() / "Pb");
        const DWORD note = addNote(1920, 60, 480, c.selected);
        ASSERT_NE(open(), nullptr);
        if (c.connect)
            click(IDC_PB_CONNECT);
        const std::vector<Ev> before = song();
        messages().clear();
        click(IDC_PB_INSERT);
        ASSERT_EQ(messages().size(), 1u);
        EXPECT_EQ(messages()[0].caption, "Slurline");
        EXPECT_EQ(messages()[0].text, c.text);
        EXPECT_TRUE(messages()[0].exclamation);
        EXPECT_EQ(song(), before);
        EXPECT_EQ(host.undoDepth(), 0u);
        // Closing stores the state of the Connect button in the profile, so it is switched off
        // again first; otherwise the next round would open in Connect mode.
        if (c.connect)
            click(IDC_PB_CONNECT);
        close();
        SEQKEY key{track, block, note};
        // A note left in the song would meet the next round's own note and change what is selected
        // or can be connected.
        ASSERT_EQ(host.removeEvent(key), S_OK);
        writeCurve("Rise", "rise.mid", kRise);
    }
}

TEST_F(CPbVwApplyTest, MonitorAuditionsUntilTheTransportStopsAndTakesTheChangeBack) {
    addNote(1920, 60, 960, true);
    ASSERT_NE(open(), nullptr);
    const std::vector<Ev> before = song();
    click(IDC_PB_MONITOR);
    ASSERT_TRUE(view->IsMonitoring());
    EXPECT_TRUE(host.transport().playing());
    EXPECT_NE(song(), before) << "the audition is in the song while it plays";
    // The timer looks every 500 ms; the transport still plays.
    lyra::advanceClock(500);
    pump();
    EXPECT_TRUE(view->IsMonitoring());
    // The host stops playing: the next tick of the timer ends the audition.
    host.transport().setState(0);
    lyra::advanceClock(500);
    pump();
    EXPECT_FALSE(view->IsMonitoring());
    EXPECT_EQ(song(), before);
    // The audition is taken out again without leaving anything to undo.
    EXPECT_EQ(host.undoDepth(), 0u);
}

TEST_F(CPbVwApplyTest, MonitorTwiceStopsAndInsertDuringAnAuditionEndsItFirst) {
    addNote(1920, 60, 960, true);
    ASSERT_NE(open(), nullptr);
    const std::vector<Ev> before = song();
    click(IDC_PB_MONITOR);
    ASSERT_TRUE(view->IsMonitoring());
    click(IDC_PB_MONITOR);
    EXPECT_FALSE(view->IsMonitoring());
    // Here the view itself stops the transport; in the test above the host did.
    EXPECT_FALSE(host.transport().playing());
    EXPECT_EQ(song(), before);

    click(IDC_PB_MONITOR);
    ASSERT_TRUE(view->IsMonitoring());
    click(IDC_PB_INSERT);
    EXPECT_FALSE(view->IsMonitoring());
    EXPECT_EQ(host.undoDepth(), 1u) << "only the insertion is a step";
    // The note and the four bends at 1920, 2400, 2880 and 3120; an event left over from the
    // audition would raise the count.
    EXPECT_EQ(song().size(), 5u);
}

} // namespace
} // namespace bendtest
