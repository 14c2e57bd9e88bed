// Drawing through the class library: a paint handler's CPaintDC, objects
// selected and put back, temporaries of the replaced objects, scoped
// selections, and owner-drawn menu items drawn by their CMenu.

#include "platform/afx/gdi/CPaintDC.h"
#include "platform/afx/gdi/ScopedSelection.h"
#include "platform/afx/menu/CMenu.h"
#include "platform/afx/window/WindowFixture.h"
#include "platform/win32/display/Desktop.h"

namespace lyra::test {
namespace {

using GdiTest = AfxWindowTest;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);

// Reads the composed screen, so drawing shows up here only after compose().
DWORD screenPixel(POINT p) { return Desktop::instance().screen().pixel(p.x, p.y); }
// A COLORREF keeps red in its low byte, while a screen pixel keeps it in the third. kRed,
// 0x0000FF, becomes 0xFF0000; without the swap, red and blue would be mistaken for each other.
constexpr DWORD toScreen(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// Painting happens inside a message handler, so the handler stores its findings in flags that the
// test checks afterwards.
class CPaintingWnd : public CWnd {
public:
    bool oldPenWasAPen = false;
    bool oldPenIsPutBack = false;
    bool scopedBrushPutBack = false;

protected:
    afx_msg void OnPaint() {
        CPaintDC dc(this);
        CBrush red(kRed);
        dc.FillRect(CRect(0, 0, 40, 40), &red);

        CPen blue(PS_SOLID, 1, kBlue);
        // The replaced pen was not created here, so it comes back as a CPen wrapped around its
        // handle.
        CPen* old = dc.SelectObject(&blue);
        oldPenWasAPen = old && old->IsKindOf(RUNTIME_CLASS(CPen)) && old != &blue;
        dc.MoveTo(0, 50);
        dc.LineTo(40, 50);
        // The old pen must be selected again before the handler ends: blue is destroyed before dc,
        // and a pen should not be deleted while a device context still uses it.
        dc.SelectObject(old);
        // Handles are compared because two wrapper objects may stand for the same pen.
        oldPenIsPutBack = dc.GetCurrentPen()->m_hObject == old->m_hObject;

        CBrush green(kGreen);
        HGDIOBJ before = ::GetCurrentObject(dc, OBJ_BRUSH);
        {
            // Destruction runs in reverse order: state first undoes the background colour while
            // green is still selected, then brush puts the earlier brush back. Both are finished
            // before green itself goes.
            ScopedSelection brush(dc, &green);
            ScopedDCState state(dc);
            dc.SetBkColor(kBlue);
            dc.PatBlt(0, 60, 40, 10, PATCOPY);
        }
        scopedBrushPutBack = ::GetCurrentObject(dc, OBJ_BRUSH) == before && dc.GetBkColor() != kBlue;
        // The right and bottom edges of a rectangle are exclusive, so the right-hand line is drawn
        // at x = 69, not 70.
        dc.Draw3dRect(CRect(50, 0, 70, 20), kBlue, kRed);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPaintingWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(GdiTest, APaintHandlerDrawsWithObjectsItSelectsAndPutsBack) {
    CPaintingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "paint", WS_POPUP | WS_VISIBLE, 100, 100, 100, 100, nullptr, nullptr));
    // UpdateWindow sends WM_PAINT directly, so the flags are set by the time it returns, with no
    // message loop.
    wnd.UpdateWindow();
    Desktop::instance().compose();

    EXPECT_TRUE(wnd.oldPenWasAPen) << "SelectObject answers the replaced pen as a CPen";
    EXPECT_TRUE(wnd.oldPenIsPutBack);
    EXPECT_TRUE(wnd.scopedBrushPutBack);
    EXPECT_EQ(screenPixel(screenPoint(wnd, 20, 20)), toScreen(kRed));
    EXPECT_EQ(screenPixel(screenPoint(wnd, 20, 50)), toScreen(kBlue));
    EXPECT_EQ(screenPixel(screenPoint(wnd, 20, 65)), toScreen(kGreen));
    EXPECT_EQ(screenPixel(screenPoint(wnd, 50, 10)), toScreen(kBlue)) << "left edge in the top-left colour";
    EXPECT_EQ(screenPixel(screenPoint(wnd, 69, 10)), toScreen(kRed)) << "right edge in the bottom-right colour";
    // (90, 90) is outside everything the handler draws, which makes it a sample of the plain
    // background.
    EXPECT_EQ(screenPixel(screenPoint(wnd, 60, 10)), screenPixel(screenPoint(wnd, 90, 90)))
        << "the inside is left as the untouched background";
}

TEST_F(GdiTest, GdiObjectsOwnTheirHandlesAndTemporariesDoNot) {
    // Kept outside the block so that the handle value can still be queried after the pen object is
    // gone.
    HPEN handle = nullptr;
    {
        CPen pen(PS_SOLID, 2, kRed);
        handle = static_cast<HPEN>(pen.m_hObject);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(CPen::FromHandle(handle), &pen) << "the permanent object answers for its handle";
        LOGPEN described{};
        EXPECT_GT(pen.GetObject(sizeof described, &described), 0);
        EXPECT_EQ(described.lopnColor, kRed);
    }
    EXPECT_EQ(GetObjectType(handle), 0u) << "the pen went with its object";

    // Created without a wrapper, so this test owns the brush and deletes it itself below.
    HBRUSH foreign = CreateSolidBrush(kBlue);
    CBrush* temporary = CBrush::FromHandle(foreign);
    ASSERT_NE(temporary, nullptr);
    EXPECT_TRUE(temporary->IsKindOf(RUNTIME_CLASS(CBrush)));
    // This destroys the wrapper, so temporary must not be used after it; only the raw handle is
    // checked.
    CGdiObject::DeleteTempMap();
    EXPECT_NE(GetObjectType(foreign), 0u) << "a temporary leaves its handle alone";
    DeleteObject(foreign);

    CBrush stock;
    ASSERT_TRUE(stock.CreateStockObject(WHITE_BRUSH));
    // Succeeds by letting go of the handle, while the system's white brush lives on.
    EXPECT_TRUE(stock.DeleteObject());
    EXPECT_NE(GetObjectType(GetStockObject(WHITE_BRUSH)), 0u) << "stock objects are never deleted";
}

// An owner-drawn menu that records what it was asked.
class CRecordingMenu : public CMenu {
public:
    void DrawItem(LPDRAWITEMSTRUCT draw) override { logHandler("menu draws " + std::to_string(draw->itemID)); }
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override {
        logHandler("menu measures " + std::to_string(measure->itemID));
        measure->itemHeight = 21;
    }
};

TEST_F(GdiTest, OwnerDrawnMenuItemsAreDrawnAndMeasuredByTheirMenu) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "menu", kTopStyle, 100, 100, 200, 200, nullptr, nullptr));
    CMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    CRecordingMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    // Item 77 links the test together: both structures below name it, and the log lines repeat it.
    popup.AppendMenu(MF_OWNERDRAW, 77, nullptr);
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.m_hMenu), "&File");
    // A MEASUREITEMSTRUCT carries no menu handle, so the popup has to be found through the
    // window's menu by its item ID. That is why the popup hangs under a bar set on the window.
    ASSERT_TRUE(wnd.SetMenu(&bar));

    DRAWITEMSTRUCT draw{ODT_MENU, 0, 77, ODA_DRAWENTIRE, 0, reinterpret_cast<HWND>(popup.m_hMenu), nullptr, {}, 0};
    wnd.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    // The height starts at 0, so the 21 checked below can only have come from MeasureItem.
    MEASUREITEMSTRUCT measure{ODT_MENU, 0, 77, 0, 0, 0};
    wnd.SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    EXPECT_EQ(log(), (std::vector<std::string>{"menu draws 77", "menu measures 77"}));
    EXPECT_EQ(measure.itemHeight, 21u);
    // A window destroys the menu attached to it, so the bar is detached first and left to its own
    // object.
    wnd.SetMenu(nullptr);
    bar.RemoveMenu(0, MF_BYPOSITION); // the popup object owns its menu
}

} // namespace
} // namespace lyra::test
