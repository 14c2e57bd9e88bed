// The host window as a user works it: notes selected in the song view with
// the mouse (the host's selection changes, and so does the picture), the
// menu bar's Undo and Redo named after the host's steps, the track list, the
// view repainting on the host's change notifications, and the song position
// followed while playing.

#include <algorithm>

#include "host/app/TransportBar.h"
#include "host/transport/Transport.h"
#include "tests/host/app/HostAppFixture.h"

namespace lyra::host::app::test {

namespace {

constexpr DWORD kSelectedNotePixel = 0xE67814; // the view's highlight, RGB(230, 120, 20)
constexpr DWORD kNotePixel = 0x3465A4;         // an unselected note, RGB(52, 101, 164)

struct SelectionCase {
    const char* name;
    // Each click: the note's index and whether Shift is held.
    std::vector<std::pair<std::size_t, bool>> clicks;
    std::vector<std::size_t> selected;
};
void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

class SongViewSelection : public HostAppTest, public testing::WithParamInterface<SelectionCase> {};

TEST_P(SongViewSelection, ClicksSelectTheHostsNotes) {
    ASSERT_EQ(app->songView().track(), melody);
    for (const auto& [note, shift] : GetParam().clicks)
        click(noteOnScreen(note), shift);
    EXPECT_EQ(selectedNotes(), GetParam().selected);
    // The user sees it: selected notes in the highlight, the others not.
    for (std::size_t i = 0; i < 4; ++i) {
        const bool selected = std::count(GetParam().selected.begin(), GetParam().selected.end(), i) > 0;
        EXPECT_EQ(screenPixel(noteOnScreen(i)), selected ? kSelectedNotePixel : kNotePixel) << "note " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SongViewSelection,
    testing::Values(SelectionCase{"OneClick", {{1, false}}, {1}},
                    SelectionCase{"ClickReplacesTheSelection", {{1, false}, {2, false}}, {2}},
                    SelectionCase{"ShiftClickAdds", {{1, false}, {3, true}}, {1, 3}},
                    SelectionCase{"ShiftClickOnASelectedNoteRemovesIt", {{1, false}, {3, true}, {1, true}}, {3}},
                    SelectionCase{"ShiftClickAloneStartsASelection", {{2, true}}, {2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostAppTest, ARubberBandSelectsTheNotesItTouchesAndAClickOnNothingClearsThem) {
    const POINT first = noteOnScreen(0), third = noteOnScreen(2);
    // From above the first note's left end to below the third one's middle.
    const POINT from{first.x - 5, std::min(first.y, third.y) - 20}, to{third.x, std::max(first.y, third.y) + 20};
    injectMouseMove(from);
    injectMouseButton(MouseButton::Left, true);
    injectMouseMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
    injectMouseMove(to);
    injectMouseButton(MouseButton::Left, false);
    pump();
    EXPECT_EQ(selectedNotes(), (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(screenPixel(noteOnScreen(3)), kNotePixel);

    click(placeOnScreen(3000, 50));
    EXPECT_TRUE(selectedNotes().empty());
}

TEST_F(HostAppTest, AClickOnATrackRowShowsThatTrackAndTheMuteBoxMutesIt) {
    TrackList& list = app->trackList();
    click(screenOf(list.hwnd(), centre(list.rowRect(2))));
    EXPECT_EQ(app->songView().track(), bass);
    EXPECT_EQ(app->songView().notesInTimeOrder().size(), 1u);

    click(screenOf(list.hwnd(), centre(list.muteRect(1))));
    EXPECT_TRUE(list.muted(melody));
    EXPECT_FALSE(list.muted(bass));
    EXPECT_EQ(app->songView().track(), bass) << "the mute box does not change the track shown";
    click(screenOf(list.hwnd(), centre(list.muteRect(1))));
    EXPECT_FALSE(list.muted(melody));
}

// Opens a menu of the bar and answers the text of one of its items.
std::string itemText(HMENU menu, UINT id) {
    char text[256] = {};
    GetMenuString(menu, id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

TEST_F(HostAppTest, EditMenuNamesTheHostsStepsAndUndoesAndRedoesThem) {
    HostMenuBar& bar = app->menuBar();
    const int edit = bar.findItem("Edit");
    ASSERT_GE(edit, 0);
    click(centre(bar.itemRect(edit)));
    ASSERT_NE(bar.dropDown(), nullptr);
    EXPECT_EQ(GetMenuState(bar.dropDown()->menu(), kCmdUndo, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED)
        << "nothing to undo yet";
    click(centre(bar.dropDown()->itemRect(bar.dropDown()->findItem("Undo"))));
    EXPECT_NE(bar.dropDown(), nullptr) << "a disabled item does nothing";
    injectKeyPress(VK_ESCAPE);
    pump();

    // A step of the host's user: a note inserted.
    {
        HostEdit step(app->host(), u"Insert Note");
        const auto* track = app->host().song().track(melody);
        app->host().addEvent(melody, track->blocks[0]->handle, EventDesc::note(1920, 67, 80, 400));
    }
    pump();
    click(centre(bar.itemRect(edit)));
    ASSERT_NE(bar.dropDown(), nullptr);
    EXPECT_EQ(itemText(bar.dropDown()->menu(), kCmdUndo), "&Undo Insert Note\tCtrl+Z");
    click(centre(bar.dropDown()->itemRect(bar.dropDown()->findItem("Undo"))));
    EXPECT_EQ(app->songView().notesInTimeOrder().size(), 4u);

    click(centre(bar.itemRect(edit)));
    ASSERT_NE(bar.dropDown(), nullptr);
    EXPECT_EQ(itemText(bar.dropDown()->menu(), kCmdRedo), "&Redo Insert Note\tCtrl+Y");
    click(centre(bar.dropDown()->itemRect(bar.dropDown()->findItem("Redo"))));
    EXPECT_EQ(app->songView().notesInTimeOrder().size(), 5u);
}

TEST_F(HostAppTest, EscapeAndAClickOutsideCloseAMenuWithoutACommand) {
    HostMenuBar& bar = app->menuBar();
    const std::size_t notes = app->songView().notesInTimeOrder().size();
    click(centre(bar.itemRect(bar.findItem("Edit"))));
    ASSERT_NE(bar.dropDown(), nullptr);
    injectKeyPress(VK_ESCAPE);
    pump();
    EXPECT_EQ(bar.dropDown(), nullptr);

    click(centre(bar.itemRect(bar.findItem("File"))));
    ASSERT_NE(bar.dropDown(), nullptr);
    click(noteOnScreen(1));
    EXPECT_EQ(bar.dropDown(), nullptr);
    EXPECT_EQ(app->songView().notesInTimeOrder().size(), notes);
}

TEST_F(HostAppTest, TheViewRepaintsWhenTheHostAnnouncesAChange) {
    // Where a new note at the second bar, key 70, will be.
    const POINT at = placeOnScreen(1920, 70);
    ASSERT_NE(screenPixel(at), kNotePixel);
    app->host().addEvent(melody, app->host().song().track(melody)->blocks[0]->handle,
                         EventDesc::note(1920, 70, 80, 400));
    pump();
    EXPECT_EQ(screenPixel(at), kNotePixel);
}

TEST_F(HostAppTest, PlayingMovesThePositionShownAndTheViewFollowsIt) {
    SongView& view = app->songView();
    view.setZoom(160); // a bar is 640 pixels, so the view must scroll within the song
    ASSERT_EQ(view.leftTick(), 0);
    click(centre(app->menuBar().itemRect(app->menuBar().findItem("Transport"))));
    click(centre(app->menuBar().dropDown()->itemRect(app->menuBar().dropDown()->findItem("Play"))));
    ASSERT_TRUE(app->host().transport().playing());
    // Two seconds at 120 a minute: four quarters, the second bar.
    app->host().transport().advance(2000);
    pump();
    EXPECT_STREQ(app->transportBar().positionText(), "002:01:000");
    EXPECT_STREQ(app->transportBar().timeText(), "0:02.000");
    app->host().transport().advance(2000);
    pump();
    EXPECT_GT(view.leftTick(), 0) << "the position passed the right edge, so the view scrolled";
    app->host().transport().setState(0);
}

TEST_F(HostAppTest, MinusZoomsOutToTheWholeSongAndPlusZoomsIn) {
    SongView& view = app->songView();
    // A song of a hundred bars: its last note is far out of the first view.
    const DWORD block = app->host().song().track(melody)->blocks[0]->handle;
    app->host().setBlock(melody, block, {SEQKIND_MIDI, 0, 1920 * 100, u""});
    app->host().addEvent(melody, block, EventDesc::note(1920 * 99, 72, 80, 400));
    pump();
    ASSERT_EQ(view.noteRect(view.notesInTimeOrder().back()).right, 0);
    click(noteOnScreen(0)); // the view has the focus
    const int start = view.pixelsPerQuarter();
    injectKeyPress(VK_OEM_PLUS);
    pump();
    EXPECT_EQ(view.pixelsPerQuarter(), start * 2);
    for (int i = 0; i < 12; ++i)
        injectKeyPress(VK_OEM_MINUS);
    pump();
    // The last note still shows: the whole song is in view.
    const auto notes = view.notesInTimeOrder();
    const RECT last = view.noteRect(notes.back());
    EXPECT_GT(last.right, last.left);
    EXPECT_LT(view.pixelsPerQuarter(), start);
}

} // namespace

} // namespace lyra::host::app::test

namespace lyra::host::app::test {

namespace {

constexpr DWORD kBendPixel = 0xAA2878; // the bend lane's line, RGB(170, 40, 120)

// Whether the bend line passes through the lane at tick for value (the pen is
// two pixels wide).
bool bendShownAt(SongView& view, INT64 tick, int value) {
    RECT client{};
    GetClientRect(view.hwnd(), &client);
    const int lane = SongView::kBendLaneHeight;
    const int y = client.bottom - 3 - value * (lane - 6) / 16383;
    const int x = static_cast<int>((tick - view.leftTick()) * view.pixelsPerQuarter() / 480);
    for (int dy = -1; dy <= 1; ++dy) {
        POINT p{x, y + dy};
        ClientToScreen(view.hwnd(), &p);
        if (Desktop::instance().screen().pixel(p.x, p.y) == kBendPixel)
            return true;
    }
    return false;
}

TEST_F(HostAppTest, TheBendLaneShowsTheBendInForceAcrossTheViewAndEachChange) {
    SeqHost& h = app->host();
    const DWORD block = h.song().track(melody)->blocks[0]->handle;
    h.addEvent(melody, block, EventDesc::pitchBend(0, 16383));
    h.addEvent(melody, block, EventDesc::pitchBend(1920, 0));
    pump();
    SongView& view = app->songView();
    EXPECT_TRUE(bendShownAt(view, 480, 16383));
    EXPECT_TRUE(bendShownAt(view, 2400, 0));
    EXPECT_FALSE(bendShownAt(view, 2400, 16383));
    // Scrolled past the first bend: its value still holds up to the second.
    view.scrollToTick(960);
    pump();
    ASSERT_EQ(view.leftTick(), 960);
    EXPECT_TRUE(bendShownAt(view, 1200, 16383));
    EXPECT_TRUE(bendShownAt(view, 2400, 0));
}

} // namespace

} // namespace lyra::host::app::test
