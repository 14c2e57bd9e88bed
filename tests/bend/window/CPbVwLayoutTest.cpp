// The curve view's form: its controls where the user sees them, in both
// languages, with no scroll bars.

#include "PbViewFixture.h"

#include "platform/afx/frame/CFrameWnd.h"

namespace bendtest {
namespace {

using namespace slurline;

// Opens the view once in each language and walks its child windows alongside kLayout, so a row's
// place in that table is also the control's expected place among its siblings. Each child's
// rectangle and text are compared, then the form's font and the lack of scroll bars. The language
// has to be set before the view opens, and the view is closed before the next language is tried.
class CPbVwLayoutTest : public PbViewTest {};

// The rectangle is in pixels of the view's client area, with right and bottom just outside the
// control: the two zoom buttons share x = 295 without overlapping.
struct Placed {
    int id; // 0: a group box, recognised by its caption
    const char* english;
    const char* japanese;
    RECT rect;
};

// The children in their order.
const Placed kLayout[] = {
    {0, "File", "ﾌｧｲﾙ", {400, 10, 590, 310}},
    {IDC_PB_FOLDERS, "", "", {406, 28, 494, 306}},
    {IDC_PB_FILES, "", "", {496, 28, 584, 306}},
    {IDC_PB_CURVE, "", "", {10, 10, 310, 210}},
    {0, "Display", "表示", {10, 224, 320, 264}},
    {IDC_PB_DISPLAY, "", "", {20, 238, 316, 260}},
    {0, "Offset", "ｵﾌｾｯﾄ", {10, 268, 320, 308}},
    {IDC_PB_OFFSET_SLIDER, "", "", {20, 282, 234, 304}},
    {IDC_PB_OFFSET_EDIT, "0", "0", {240, 282, 290, 304}},
    {IDC_PB_OFFSET_SPIN, "", "", {296, 282, 310, 304}},
    {0, "Rate", "倍率", {10, 314, 320, 354}},
    {IDC_PB_RATE_SLIDER, "", "", {20, 328, 234, 350}},
    {IDC_PB_RATE_EDIT, "100", "100", {240, 328, 290, 350}},
    {IDC_PB_RATE_SPIN, "", "", {296, 328, 310, 350}},
    {0, "Rate", "倍率", {326, 10, 394, 106}},
    {IDC_PB_VRATE_SLIDER, "", "", {342, 26, 372, 78}},
    {IDC_PB_VRATE_EDIT, "100", "100", {330, 80, 372, 102}},
    {IDC_PB_VRATE_SPIN, "", "", {376, 80, 388, 102}},
    {0, "Offset", "ｵﾌｾｯﾄ", {326, 116, 394, 212}},
    {IDC_PB_VOFFSET_SLIDER, "", "", {342, 132, 372, 184}},
    {IDC_PB_VOFFSET_EDIT, "0", "0", {330, 186, 372, 208}},
    {IDC_PB_VOFFSET_SPIN, "", "", {376, 186, 388, 208}},
    {IDC_PB_CONNECT, "Connect", "結合", {326, 230, 394, 262}},
    {IDC_PB_ADD, "Add", "加算", {326, 276, 394, 308}},
    {IDC_PB_RESET, "Reset", "ﾘｾｯﾄ", {326, 322, 394, 354}},
    {IDC_PB_MONITOR, "Monitor", "試聴", {404, 322, 488, 354}},
    {IDC_PB_INSERT, "Insert", "挿入", {504, 322, 588, 354}},
    {IDC_PB_ZOOMOUT, "-", "-", {280, 211, 295, 226}},
    {IDC_PB_ZOOMIN, "+", "+", {295, 211, 310, 226}},
};

TEST_F(CPbVwLayoutTest, EveryControlSitsAtItsPixelsInItsOrderInBothLanguages) {
    struct Case {
        lyra::Language language;
        const char* face;
        int points;
    } cases[] = {{lyra::Language::English, "MS Sans Serif", 8}, {lyra::Language::Japanese, "ＭＳ Ｐゴシック", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        lyra::setUserLanguageOverride(&c.language);
        ASSERT_NE(open(), nullptr);
        std::size_t index = 0;
        // Starts at the topmost child and goes down the stacking order, which is also the order
        // the Tab key follows in a dialog.
        for (HWND child = GetWindow(view->m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT), ++index) {
            // Stops before kLayout is read past its end when there is a child too many; the count
            // after the loop catches a child too few.
            ASSERT_LT(index, std::size(kLayout));
            const Placed& p = kLayout[index];
            SCOPED_TRACE(index);
            if (p.id != 0) {
                EXPECT_EQ(GetDlgCtrlID(child), p.id);
            }
            RECT r{};
            GetWindowRect(child, &r);
            // GetWindowRect answers in screen coordinates. A RECT is laid out like two POINTs, so
            // one call brings both corners into the view's client area.
            MapWindowPoints(nullptr, view->m_hWnd, reinterpret_cast<POINT*>(&r), 2);
            EXPECT_EQ(r.left, p.rect.left);
            EXPECT_EQ(r.top, p.rect.top);
            EXPECT_EQ(r.right, p.rect.right);
            EXPECT_EQ(r.bottom, p.rect.bottom);
            char text[64] = {};
            GetWindowText(child, text, sizeof text);
            EXPECT_STREQ(text, c.language == lyra::Language::Japanese ? p.japanese : p.english);
        }
        EXPECT_EQ(index, std::size(kLayout));
        // The dialog's font.
        LOGFONT font{};
        // The Insert button's font is taken as the font of the whole form.
        GetObject(reinterpret_cast<HGDIOBJ>(SendMessage(item(IDC_PB_INSERT), WM_GETFONT, 0, 0)), sizeof font, &font);
        EXPECT_STREQ(font.lfFaceName, c.face);
        // Scaled to fit: no bars, even in a smaller frame.
        EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
        // The controls reach x = 590 and y = 354, so a 300 by 200 frame can't show them all, and a
        // view that scrolled would now need its bars.
        frame->SetWindowPos(nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
        pump();
        EXPECT_EQ(view->GetStyle() & (WS_HSCROLL | WS_VSCROLL), 0u);
        close();
    }
}

} // namespace
} // namespace bendtest
