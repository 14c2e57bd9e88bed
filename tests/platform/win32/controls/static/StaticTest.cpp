// Static controls: where their text goes, frames, owner drawing, and the
// mouse passing through unless SS_NOTIFY.

#include <vector>

#include "platform/win32/controls/DialogFixture.h"

using namespace lyra::test;
using lyra::injectClick;

namespace {

class Static : public ControlTest {
protected:
    // label() reads this at each call, so a test that puts another window here gets its statics on
    // that one.
    HWND parent = nullptr;
    void SetUp() override {
        ControlTest::SetUp();
        parent = topLevel("parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400});
        drainAndForget();
    }
    // The rectangle is given by its edges and turned into a size; the default is 200 x 20. For a
    // child window the menu argument carries the control's id.
    HWND label(DWORD style, const char* text = "Text", RECT r = {20, 20, 220, 40}, int id = 5) {
        HWND s = CreateWindowEx(0, "Static", text, style | WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr,
                                nullptr);
        // Runs the pending messages, so the static is already painted when a test reads its
        // pixels.
        drainAndForget();
        return s;
    }
    // The columns of the client area where some pixel is not the background.
    std::pair<int, int> inkColumns(HWND s) {
        RECT r{};
        GetClientRect(s, &r);
        int first = -1, last = -1;
        const COLORREF back = GetSysColor(COLOR_3DFACE);
        for (int x = 0; x < r.right; ++x)
            for (int y = 0; y < r.bottom; ++y)
                if (pixelAt(s, x, y) != back) {
                    if (first < 0)
                        first = x;
                    last = x;
                    // One inked pixel settles the column, so the scan goes on to the next.
                    break;
                }
        return {first, last};
    }
};

TEST_F(Static, TextIsPlacedByItsAlignment) {
    struct Case {
        DWORD style;
        bool nearLeft;
        bool nearRight;
    };
    // A case with neither flag set stands for centred text.
    for (const Case c : {Case{SS_LEFT, true, false}, Case{SS_CENTER, false, false}, Case{SS_RIGHT, false, true}}) {
        SCOPED_TRACE(c.style);
        HWND s = label(c.style, "Label");
        const auto [first, last] = inkColumns(s);
        ASSERT_GE(first, 0) << "text drawn";
        EXPECT_EQ(first < 3, c.nearLeft);
        // The label is 200 wide: left-aligned ink starts in columns 0..2, and right-aligned ink
        // ends in 197..199.
        EXPECT_EQ(last > 196, c.nearRight);
        if (!c.nearLeft && !c.nearRight) {
            // Ink from 85 to 117, for example, has its middle at 101, within 3 of the label's
            // middle at 100.
            EXPECT_LE(std::abs((first + last) / 2 - 100), 3) << "centred";
        }
        DestroyWindow(s);
    }
}

TEST_F(Static, FramesAndRectanglesUseTheSystemColours) {
    EXPECT_EQ(pixelAt(label(SS_BLACKRECT, "", RECT{20, 20, 60, 60}), 20, 20), GetSysColor(COLOR_WINDOWFRAME));
    HWND frame = label(SS_GRAYFRAME, "", RECT{70, 20, 110, 60});
    EXPECT_EQ(pixelAt(frame, 0, 20), GetSysColor(COLOR_3DSHADOW));
    // The middle keeps the face colour: a frame style draws the border and leaves the inside
    // unfilled, unlike SS_BLACKRECT above.
    EXPECT_EQ(pixelAt(frame, 20, 20), GetSysColor(COLOR_3DFACE));
    HWND etched = label(SS_ETCHEDFRAME, "", RECT{120, 20, 160, 60});
    EXPECT_EQ(pixelAt(etched, 0, 0), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(pixelAt(etched, 1, 1), GetSysColor(COLOR_3DHILIGHT));
    HWND sunken = label(SS_LEFT | SS_SUNKEN, "", RECT{170, 20, 210, 60});
    // SS_SUNKEN shows up as an extended style. Its edge belongs to the non-client area, so the
    // client is narrower than the 40 pixels asked for.
    EXPECT_TRUE(GetWindowLongPtr(sunken, GWL_EXSTYLE) & WS_EX_STATICEDGE);
    RECT client{};
    GetClientRect(sunken, &client);
    EXPECT_LT(client.right, 40) << "the edge takes room";
}

TEST_F(Static, TheMouseGoesThroughUnlessItNotifies) {
    HWND plain = label(SS_LEFT, "plain", RECT{20, 20, 120, 40}, 5);
    HWND notifying = label(SS_LEFT | SS_NOTIFY, "notify", RECT{20, 60, 120, 80}, 6);
    injectClick(centreOf(plain));
    drain();
    EXPECT_EQ(messages(parent, {WM_LBUTTONDOWN}).size(), 1u) << "the parent got the click on the label";
    // The first click left a WM_LBUTTONDOWN for the parent in the log, which would spoil the check
    // that the second click leaves none.
    received().clear();
    injectClick(centreOf(notifying));
    drain();
    EXPECT_TRUE(messages(parent, {WM_LBUTTONDOWN}).empty());
    bool clicked = false;
    // The notification packs the id 6 and STN_CLICKED into wParam and the static's handle into
    // lParam.
    for (const Received& r : received())
        if (r.hwnd == parent && r.message == WM_COMMAND && r.wParam == MAKEWPARAM(6, STN_CLICKED) &&
            reinterpret_cast<HWND>(r.lParam) == notifying)
            clicked = true;
    EXPECT_TRUE(clicked);
}

// Holds copies of the fields a test needs, since the DRAWITEMSTRUCT is good only while the message
// is handled.
struct Drawn {
    UINT type, id;
    HWND item;
};
std::vector<Drawn> g_drawn;
LRESULT drawingParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DRAWITEM) {
        const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        g_drawn.push_back({d->CtlType, d->CtlID, d->hwndItem});
        // Fills the whole item with a colour the static would not use itself, so one pixel shows
        // that the parent's drawing landed.
        FillRect(d->hDC, &d->rcItem, GetSysColorBrush(COLOR_HIGHLIGHT));
        return TRUE;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(Static, OwnerDrawnStaticsAskTheParent) {
    WNDCLASS wc{};
    wc.lpfnWndProc = drawingParentProc;
    wc.lpszClassName = "StaticDrawingParent";
    RegisterClass(&wc);
    // Takes the place of the window from SetUp, so label() creates its static on the parent that
    // draws.
    parent = topLevel("drawing", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400}, "StaticDrawingParent");
    g_drawn.clear();
    HWND s = label(SS_OWNERDRAW, "", RECT{20, 20, 60, 60}, 9);
    ASSERT_EQ(g_drawn.size(), 1u);
    EXPECT_EQ(g_drawn[0].type, ODT_STATIC);
    EXPECT_EQ(g_drawn[0].id, 9u);
    EXPECT_EQ(g_drawn[0].item, s);
    EXPECT_EQ(pixelAt(s, 5, 5), GetSysColor(COLOR_HIGHLIGHT));
}

TEST_F(Static, ImagesAreSetAndShown) {
    // 32-bit bitmap pixels are 0xRRGGBB, so this is blue, while a COLORREF holds blue in its high
    // byte. Hence RGB(0, 0, 255) below.
    const DWORD blue[4] = {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF};
    HBITMAP bitmap = CreateBitmap(2, 2, 1, 32, blue);
    HWND s = label(SS_BITMAP, "", RECT{20, 20, 60, 60});
    // The message returns the image set before, and there was none.
    EXPECT_EQ(SendMessage(s, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)), 0);
    EXPECT_EQ(SendMessage(s, STM_GETIMAGE, IMAGE_BITMAP, 0), reinterpret_cast<LRESULT>(bitmap));
    EXPECT_EQ(pixelAt(s, 1, 1), RGB(0, 0, 255));
    // The 2 x 2 image is drawn in its own size at the top-left, so (1, 1) is inside it and (10,
    // 10) is not.
    EXPECT_EQ(pixelAt(s, 10, 10), GetSysColor(COLOR_3DFACE));
    DestroyWindow(s);
    // The static does not own a bitmap given to it this way. The test deletes it, after the window
    // that shows it is gone.
    DeleteObject(bitmap);
}

} // namespace
