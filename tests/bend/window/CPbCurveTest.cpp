// The curve area as the user sees and handles it: its pixels, the marker
// drag, the marker keys and the focus bitmap.

#include "PbViewFixture.h"

#include <algorithm>

#include "bend/resources/PbViewResources.h"
#include "platform/afx/gdi/CDC.h"
#include "platform/afx/gdi/CGdiObject.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace bendtest {
namespace {

using namespace slurline;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(192, 192, 192);
constexpr COLORREF kCyan = RGB(0, 255, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
// A note's yellow over the grey centre row.
constexpr COLORREF kYellowOnGrey = RGB(255 ^ 192, 255 ^ 192, 0 ^ 192);

// With R = 960 the area shows 3840 ticks over 300 pixels (12.8 ticks a
// pixel) from tick 0 for a note at 0. The curve: 12288 at 0, 16383 at file
// tick 960 (1920 host ticks, x = 150), and a control change at file tick
// 1280 (2560, x = 200) that puts the end marker there.
const Bytes kCurve = join({bendAt(0, 12288), bendAt(960, 16383), controlAt(320, 1, 0)});

class CPbCurveTest : public PbViewTest {
protected:
    // A note of key at tick 0, selected, and the curve above.
    CPbVw* openWithNote(int key) {
        writeCurve("Test", "curve.mid", kCurve);
        addNote(0, key, 960, true);
        return open();
    }
};

TEST_F(CPbCurveTest, NotesSitOnePixelASemitoneFromTheCentreRowAndAreClippedAbove) {
    struct Row {
        int y;
        COLORREF colour;
    };
    struct Case {
        int key;
        std::vector<Row> rows; // at x = 40
    } cases[] = {
        // Key 64 on the grey centre row, its outline two rows lower.
        {64, {{100, kYellowOnGrey}, {101, kBlack}, {102, kYellow}}},
        // Key 100 thirty-six rows above.
        {100, {{64, kYellow}, {65, kBlack}, {66, kYellow}, {100, kGrey}}},
        // Key 170 would lie above the area: nothing of it shows.
        {170, {{0, kBlack}, {1, kBlack}, {100, kGrey}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        writeCurve("Test", "curve.mid", kCurve);
        const DWORD note = addNote(0, c.key, 960, true);
        ASSERT_NE(open(), nullptr);
        for (const Row& r : c.rows)
            EXPECT_EQ(areaPixel(40, r.y), r.colour) << "row " << r.y;
        // Left of the curve's rise, where nothing else can turn yellow.
        const std::vector<COLORREF> pixels = areaPixels();
        long yellow = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 140; ++x)
                yellow += pixels[y * 300 + x] == kYellow || pixels[y * 300 + x] == kYellowOnGrey;
        if (c.key > 164) {
            EXPECT_EQ(yellow, 0);
            // Its outline (rows -6 and -4) would land on the form above the
            // area: the form there is as plain as right of the note.
            const COLORREF form = areaPixel(250, -5);
            long marked = 0;
            for (int y = -10; y < 0; ++y)
                for (int x = 0; x < 80; ++x)
                    marked += areaPixel(x, y) != form;
            EXPECT_EQ(marked, 0);
        } else
            EXPECT_GT(yellow, 150) << "an outline from x 0 to 75 (960 ticks)";
        close();
        SEQKEY key{track, block, note};
        ASSERT_EQ(host.removeEvent(key), S_OK);
    }
}

TEST_F(CPbCurveTest, TheCurveIsAStepLineOverTheBackgroundWithItsMarkers) {
    ASSERT_NE(openWithNote(40), nullptr);
    // 12288 at row 50 from the start, up at tick 1920 (x = 150) to the top.
    // The centre point a sixteenth after the last record (2800, x = 218)
    // brings it down to the centre row. The pens are two pixels wide.
    EXPECT_EQ(columnsOf(25, kGreen), (std::vector<int>{149, 150, 217, 218}));
    EXPECT_EQ(columnsOf(75, kGreen), (std::vector<int>{217, 218}));
    EXPECT_EQ(areaPixel(100, 50), kGreen);
    EXPECT_EQ(areaPixel(100, 40), kBlack);
    // The start marker at the note start, the end marker at the last record.
    EXPECT_EQ(columnsOf(150, kBlue), (std::vector<int>{0}));
    EXPECT_EQ(columnsOf(150, kRed), (std::vector<int>{199, 200}));
}

TEST_F(CPbCurveTest, ExistingBendsAreAGreyStepLineOfTheirOwn) {
    addBend(0, 14000);   // row 30
    addBend(1920, 4096); // row 150 from x = 150
    ASSERT_NE(openWithNote(40), nullptr);
    const COLORREF dimGrey = RGB(128, 128, 128);
    EXPECT_EQ(areaPixel(100, 30), dimGrey);
    EXPECT_EQ(columnsOf(120, dimGrey), (std::vector<int>{150})) << "one pixel wide, down at x = 150";
    EXPECT_EQ(areaPixel(100, 150), kBlack);
    EXPECT_EQ(areaPixel(250, 150), kBlack) << "the line ends at the last bend";
}

TEST_F(CPbCurveTest, AClickHalfwayBetweenTheMarkersMovesTheEndMarker) {
    ASSERT_NE(openWithNote(40), nullptr);
    ASSERT_EQ(columnsOf(150, kRed), (std::vector<int>{199, 200}));
    lyra::injectClick(areaPoint(100, 150));
    pump();
    EXPECT_EQ(columnsOf(150, kRed), (std::vector<int>{99, 100}));
    EXPECT_EQ(view->Model().StartMarker(), 0);
    EXPECT_EQ(view->Model().EndMarker(), 1280);
    // Nearer the start marker: the start marker follows, the end stays.
    lyra::advanceClock(1000);
    lyra::injectClick(areaPoint(30, 150));
    pump();
    EXPECT_EQ(columnsOf(150, kBlue), (std::vector<int>{29, 30}));
    EXPECT_EQ(columnsOf(150, kRed), (std::vector<int>{99, 100}));
}

TEST_F(CPbCurveTest, DraggingAMarkerFollowsTheMouseAndLeavesNoTrace) {
    ASSERT_NE(openWithNote(64), nullptr);
    lyra::injectMouseMove(areaPoint(200, 150));
    lyra::injectMouseButton(lyra::MouseButton::Left, true);
    pump();
    for (int x = 195; x >= 120; x -= 5) {
        lyra::injectMouseMove(areaPoint(x, 150));
        pump();
    }
    lyra::injectMouseButton(lyra::MouseButton::Left, false);
    pump();
    EXPECT_EQ(columnsOf(150, kRed), (std::vector<int>{119, 120}));
    const std::vector<COLORREF> dragged = areaPixels();
    // Erasing by drawing again left exactly what a whole redraw shows.
    InvalidateRect(view->m_hWnd, nullptr, TRUE);
    UpdateWindow(view->m_hWnd);
    EXPECT_EQ(areaPixels(), dragged);
}

TEST_F(CPbCurveTest, AMarkerMoveWithTheRateAt150ShowsRate100AndKeepsTheCurve) {
    ASSERT_NE(openWithNote(40), nullptr);
    SetFocus(item(IDC_PB_RATE_EDIT));
    SendMessage(item(IDC_PB_RATE_EDIT), EM_SETSEL, 0, -1);
    for (char c : std::string("150"))
        lyra::injectKeyPress(static_cast<UINT>(c));
    lyra::injectKeyPress(VK_RETURN);
    pump();
    // 1920 stretched by 150 % from the start marker: 2880, x = 225.
    // The part after the end marker moved right with it, out of the area.
    ASSERT_EQ(columnsOf(25, kGreen), (std::vector<int>{224, 225}));
    lyra::injectClick(areaPoint(200, 150));
    pump();
    EXPECT_EQ(textOf(IDC_PB_RATE_EDIT), "100");
    EXPECT_EQ(SendMessage(item(IDC_PB_RATE_SLIDER), TBM_GETPOS, 0, 0), 100);
    // Column 0: the focus frame's cyan under the blue start marker.
    EXPECT_EQ(columnsOf(25, kGreen), (std::vector<int>{0, 224, 225})) << "the curve stays where it was";
    EXPECT_EQ(columnsOf(150, kRed), (std::vector<int>{199, 200}));
    // A rate of 50 now works from the times as shown: the point at 2880,
    // after the end marker at 2560, moves back with the marker's shown
    // place by 1280 ticks (x = 125), the centre point from 4080 to 2800.
    SetFocus(item(IDC_PB_RATE_EDIT));
    SendMessage(item(IDC_PB_RATE_EDIT), EM_SETSEL, 0, -1);
    lyra::injectKeyPress('5');
    lyra::injectKeyPress('0');
    lyra::injectKeyPress(VK_RETURN);
    pump();
    EXPECT_EQ(columnsOf(25, kGreen), (std::vector<int>{124, 125, 217, 218})) << "the focus is in the rate box";
}

TEST_F(CPbCurveTest, MarkerKeysMoveTheMarkersByTenTicksUnlessCtrlOrShiftIsHeld) {
    ASSERT_NE(openWithNote(40), nullptr);
    lyra::injectClick(areaPoint(200, 150)); // the focus; the end marker stays at 2560
    pump();
    ASSERT_EQ(GetFocus(), item(IDC_PB_CURVE));
    struct Case {
        UINT key;
        UINT modifier;
        LONG start;
        LONG end;
    } cases[] = {
        {VK_PRIOR, 0, 0, 2570}, {VK_NEXT, 0, 0, 2560},           {VK_HOME, 0, 10, 2560},
        {VK_END, 0, 0, 2560},   {VK_PRIOR, VK_CONTROL, 0, 2560}, {VK_HOME, VK_SHIFT, 0, 2560},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.modifier)
            lyra::injectKeyPress(c.key, {c.modifier});
        else
            lyra::injectKeyPress(c.key);
        pump();
        EXPECT_EQ(view->Model().StartMarker(), c.start);
        EXPECT_EQ(view->Model().EndMarker(), c.end);
    }
    // Thirteen steps of Page Up are 130 ticks: the red line moves ten pixels.
    for (int i = 0; i < 13; ++i)
        lyra::injectKeyPress(VK_PRIOR);
    EXPECT_EQ(columnsOf(150, kRed), (std::vector<int>{209, 210}));
}

TEST_F(CPbCurveTest, TheFocusShowsTheCyanFrameAndLosingItSwapsBack) {
    ASSERT_NE(openWithNote(40), nullptr);
    EXPECT_EQ(areaPixel(299, 150), kBlack);
    lyra::injectClick(areaPoint(200, 150));
    pump();
    EXPECT_EQ(areaPixel(299, 150), kCyan);
    EXPECT_EQ(areaPixel(150, 199), kCyan);
    EXPECT_EQ(areaPixel(150, 198), kBlack);
    lyra::advanceClock(1000);
    click(IDC_PB_FOLDERS);
    EXPECT_EQ(areaPixel(299, 150), kBlack) << "bitmap 1530 without the frame";
    EXPECT_EQ(columnsOf(25, kGreen), (std::vector<int>{149, 150, 217, 218})) << "the layers drawn again over it";
}

// Drawing the layers a second time over a whole drawing gives back the
// background bitmap, pixel for pixel.
TEST_F(CPbCurveTest, DrawingTheLayersTwiceLeavesTheBackground) {
    addBend(0, 12000);
    addBend(500, 3000);
    ASSERT_NE(openWithNote(64), nullptr);
    AFX_MANAGE_STATE(PluginState());
    CDC* screen = view->GetDC();
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(screen));
    CBitmap canvas, background;
    ASSERT_TRUE(canvas.CreateCompatibleBitmap(screen, 300, 200));
    ASSERT_TRUE(background.LoadBitmap(IDB_PB_BACKGROUND));
    view->ReleaseDC(screen);
    CGdiObject* previous = memory.SelectObject(&canvas);
    view->CurveWindow().DrawWhole(memory);
    int drawn = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            drawn += memory.GetPixel(x, y) != (y == 100 ? kGrey : kBlack);
    EXPECT_GT(drawn, 500) << "the layers are there";
    view->CurveWindow().DrawLayers(memory);
    int left = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x)
            left += memory.GetPixel(x, y) != (y == 100 ? kGrey : kBlack);
    EXPECT_EQ(left, 0);
    memory.SelectObject(previous);
}

} // namespace
} // namespace bendtest
