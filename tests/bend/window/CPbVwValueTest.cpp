// The four value controls, Reset and the zoom buttons, used as the user
// uses them.

#include "PbViewFixture.h"

#include "platform/afx/AfxPriv.h"
#include "platform/afx/frame/CFrameWnd.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace bendtest {
namespace {

using namespace slurline;

// 12288 from 0, 16383 at 1920 host ticks (x = 150 at the start span).
const Bytes kCurve = join({bendAt(0, 12288), bendAt(960, 16383), controlAt(320, 1, 0)});

class CPbVwValueTest : public PbViewTest {
protected:
    void SetUp() override {
        PbViewTest::SetUp();
        writeCurve("Test", "curve.mid", kCurve);
        addNote(0, 40, 960, true);
        ASSERT_NE(open(), nullptr);
    }
    void type(int id, const std::string& text) {
        SetFocus(item(id));
        SendMessage(item(id), EM_SETSEL, 0, -1);
        for (char c : text)
            lyra::injectKeyPress(static_cast<UINT>(c));
        pump();
    }
    LRESULT sliderPos(int id) { return SendMessage(item(id), TBM_GETPOS, 0, 0); }
    // The top or bottom arrow of a spin button.
    void clickArrow(int id, bool up) {
        RECT r{};
        GetWindowRect(item(id), &r);
        lyra::injectClick(POINT{(r.left + r.right) / 2, up ? r.top + 3 : r.bottom - 3});
        pump();
        lyra::advanceClock(1000);
        pump();
    }
};

// (That the key goes no further is seen in the page's tests, where the host
// would get what the page leaves.)
TEST_F(CPbVwValueTest, EnterCommitsTheClampedValue) {
    type(IDC_PB_OFFSET_EDIT, "999999");
    lyra::injectKeyPress(VK_RETURN);
    pump();
    EXPECT_EQ(textOf(IDC_PB_OFFSET_EDIT), "11520") << "12 × R";
    EXPECT_EQ(sliderPos(IDC_PB_OFFSET_SLIDER), 11520);
    EXPECT_EQ(SendMessage(item(IDC_PB_OFFSET_EDIT), EM_GETSEL, 0, 0), MAKELONG(0, 5)) << "all of it selected";
}

TEST_F(CPbVwValueTest, EditsSpinsAndSlidersShowOneValue) {
    struct Case {
        const char* what;
        int edit;
        int slider;
        std::function<void()> act;
        const char* text;
        int position;
    } cases[] = {
        {"typed rate, clamped", IDC_PB_RATE_EDIT, IDC_PB_RATE_SLIDER,
         [&] {
             type(IDC_PB_RATE_EDIT, "99999");
             SetFocus(item(IDC_PB_FOLDERS)); // leaving the box commits it
             pump();
         },
         "800", 800},
        {"rate spin up", IDC_PB_RATE_EDIT, IDC_PB_RATE_SLIDER, [&] { clickArrow(IDC_PB_RATE_SPIN, true); }, "800", 800},
        {"rate spin down", IDC_PB_RATE_EDIT, IDC_PB_RATE_SLIDER, [&] { clickArrow(IDC_PB_RATE_SPIN, false); }, "799",
         799},
        {"rate slider, Left key", IDC_PB_RATE_EDIT, IDC_PB_RATE_SLIDER,
         [&] {
             SetFocus(item(IDC_PB_RATE_SLIDER));
             lyra::injectKeyPress(VK_LEFT);
             pump();
         },
         "798", 798},
        {"upright rate slider, Up key, inverted", IDC_PB_VRATE_EDIT, IDC_PB_VRATE_SLIDER,
         [&] {
             SetFocus(item(IDC_PB_VRATE_SLIDER));
             lyra::injectKeyPress(VK_UP);
             pump();
         },
         "101", 99},
        {"offset thumb dragged to the left end, below 0", IDC_PB_OFFSET_EDIT, IDC_PB_OFFSET_SLIDER,
         [&] {
             RECT thumb{}, track{};
             SendMessage(item(IDC_PB_OFFSET_SLIDER), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
             GetWindowRect(item(IDC_PB_OFFSET_SLIDER), &track);
             const POINT grab{track.left + (thumb.left + thumb.right) / 2, track.top + (thumb.top + thumb.bottom) / 2};
             lyra::injectMouseMove(grab);
             lyra::injectMouseButton(lyra::MouseButton::Left, true);
             pump();
             lyra::injectMouseMove(POINT{track.left - 40, grab.y});
             pump();
             EXPECT_EQ(textOf(IDC_PB_OFFSET_EDIT), "-3840") << "while the thumb is held";
             lyra::injectMouseButton(lyra::MouseButton::Left, false);
             pump();
             lyra::advanceClock(1000);
         },
         "-3840", -3840},
        {"upright offset spin down", IDC_PB_VOFFSET_EDIT, IDC_PB_VOFFSET_SLIDER,
         [&] { clickArrow(IDC_PB_VOFFSET_SPIN, false); }, "-1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(textOf(c.edit), c.text);
        EXPECT_EQ(sliderPos(c.slider), c.position);
    }
    // The spin gave the focus to its edit box.
    EXPECT_EQ(GetFocus(), item(IDC_PB_VOFFSET_EDIT));

    click(IDC_PB_RESET);
    for (auto [edit, text] : {std::pair{IDC_PB_OFFSET_EDIT, "0"}, std::pair{IDC_PB_RATE_EDIT, "100"},
                              std::pair{IDC_PB_VRATE_EDIT, "100"}, std::pair{IDC_PB_VOFFSET_EDIT, "0"}})
        EXPECT_EQ(textOf(edit), text) << edit;
    EXPECT_EQ(sliderPos(IDC_PB_RATE_SLIDER), 100);
    EXPECT_EQ(sliderPos(IDC_PB_VRATE_SLIDER), 100);
    EXPECT_EQ(sliderPos(IDC_PB_VOFFSET_SLIDER), 0);
}

TEST_F(CPbVwValueTest, ValuesMoveTheCurveAndResetBringsItBack) {
    const COLORREF green = RGB(0, 255, 0);
    ASSERT_EQ(columnsOf(25, green), (std::vector<int>{149, 150, 217, 218}));
    const std::vector<COLORREF> start = areaPixels();
    type(IDC_PB_RATE_EDIT, "50");
    lyra::injectKeyPress(VK_RETURN);
    pump();
    // Between the markers (0 and 2560) halved: 1920 to 960, x = 75; the
    // centre point after the end marker moves back by 1280 ticks.
    EXPECT_EQ(columnsOf(25, green), (std::vector<int>{74, 75, 117, 118}));
    // The upright offset lifts the curve but not its centre point.
    type(IDC_PB_VOFFSET_EDIT, "2047");
    lyra::injectKeyPress(VK_RETURN);
    pump();
    // 12288 + 2047 = 14335: row 26 instead of 50.
    EXPECT_EQ(areaPixel(40, 50), RGB(0, 0, 0));
    EXPECT_EQ(areaPixel(40, 26), green);
    // The centre point keeps its value: the curve still falls to the centre
    // row at x = 118, not to the lifted 10239 (row 75).
    EXPECT_EQ(areaPixel(118, 90), green);
    EXPECT_EQ(areaPixel(118, 110), RGB(0, 0, 0));
    click(IDC_PB_RESET);
    EXPECT_EQ(areaPixels(), start);
}

TEST_F(CPbVwValueTest, TheDisplaySliderMovesTheShownTimes) {
    const COLORREF green = RGB(0, 255, 0);
    // Its range: from the display origin (0) to note end + R (1920).
    EXPECT_EQ(SendMessage(item(IDC_PB_DISPLAY), TBM_GETRANGEMAX, 0, 0), 1920);
    SetFocus(item(IDC_PB_DISPLAY));
    lyra::injectKeyPress(VK_END);
    pump();
    // From tick 1920 on: the rise is at the left edge, the centre point's
    // fall (2800) at x = 68.
    EXPECT_EQ(columnsOf(75, green), (std::vector<int>{67, 68}));
    lyra::injectKeyPress(VK_HOME);
    pump();
    EXPECT_EQ(columnsOf(75, green), (std::vector<int>{217, 218}));
}

TEST_F(CPbVwValueTest, ZoomButtonsChangeTheSpanAndFollowTheIdleUpdate) {
    const COLORREF green = RGB(0, 255, 0);
    auto idleUpdate = [&] {
        frame->PostMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        pump();
    };
    click(IDC_PB_ZOOMIN); // 3840 - 960: 1920 at x = 200
    EXPECT_EQ(columnsOf(25, green).front(), 199);
    click(IDC_PB_ZOOMIN); // 1920: the rise at the right edge
    // The end marker (2560) now lies right of the area: it is not drawn,
    // not even at the edge; the start marker still is.
    EXPECT_TRUE(columnsOf(150, RGB(255, 0, 0)).empty());
    EXPECT_EQ(columnsOf(150, RGB(0, 0, 255)), (std::vector<int>{0}));
    idleUpdate();
    EXPECT_TRUE(IsWindowEnabled(item(IDC_PB_ZOOMIN))) << "enabled while the span is at least 2 × R";
    click(IDC_PB_ZOOMIN); // 960
    idleUpdate();
    EXPECT_FALSE(IsWindowEnabled(item(IDC_PB_ZOOMIN)));
    EXPECT_TRUE(IsWindowEnabled(item(IDC_PB_ZOOMOUT)));
    for (int i = 0; i < 16; ++i)
        click(IDC_PB_ZOOMOUT);
    idleUpdate();
    EXPECT_TRUE(IsWindowEnabled(item(IDC_PB_ZOOMOUT))) << "at 16 × R still enabled, the click refused";
    EXPECT_EQ(view->Model().DisplaySpan(), 16 * 960);
    EXPECT_EQ(columnsOf(25, green).front(), 300 * 1920 / (16 * 960) - 1);
}

} // namespace
} // namespace bendtest
