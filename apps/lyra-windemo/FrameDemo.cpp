// lyra-windemo --frame [--float] [--lang en|ja] [--screenshot FILE]
//
// The pages' frame (CTbBarFrm): a menu, a view that draws dots where it is
// clicked in the colour and shape the toolbar chooses, a status line with the
// commands' prompts, and a CTbToolBar that docks on every side and floats
// when dragged by its gripper (its floating frame is dragged by its caption;
// a double click toggles). The bar carries a CTipComboBox for the dots' shape
// with a tooltip of its own. An idle-update thread (CIdleUpdateCmdUI) keeps
// the buttons' states current, as on a page whose loop the host runs: the
// colour buttons show the chosen colour, "Clear" is enabled only while there
// are dots. With --screenshot the same frame is built headless, played with
// injected input (with --float the toolbar is dragged off into a floating
// frame) and the desktop is written as a PNG file.

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FrameDemo.h"
#include "framework/frame/CIdleUpdateCmdUI.h"
#include "framework/frame/CTbBarFrm.h"
#include "framework/frame/CTbToolBar.h"
#include "framework/frame/CTipComboBox.h"
#include "platform/afx/AfxPriv.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/bars/CDockContext.h"
#include "platform/afx/bars/CMiniDockFrameWnd.h"
#include "platform/afx/bars/CStatusBar.h"
#include "platform/afx/bars/CToolBar.h"
#include "platform/afx/gdi/CDC.h"
#include "platform/afx/window/CCmdUI.h"
#include "platform/win32/Windows.h"
#include "platform/win32/display/Desktop.h"
#include "platform/win32/display/X11Display.h"
#include "platform/win32/input/Input.h"
#include "platform/win32/message/Clock.h"

namespace demo {
namespace {

// Both the headless desktop and the X display get this size. The frame is placed at 24,18 with 600
// by 400 pixels, so it ends at 624,418 and leaves room on the right and below for dragging the
// toolbar off it.
constexpr int kDesktopWidth = 760;
constexpr int kDesktopHeight = 520;

// Resources of the frame demonstration.
constexpr UINT IDR_FRAME = 700;
// Each command number is also the number of its string in the tables below, which is how the
// status line and the tips find their texts. A new command therefore needs a string in both
// languages as well as a menu row.
constexpr UINT ID_COLOUR_RED = 701;
constexpr UINT ID_COLOUR_GREEN = 702;
constexpr UINT ID_COLOUR_BLUE = 703;
constexpr UINT ID_BIG_DOTS = 704;
constexpr UINT ID_CLEAR_DOTS = 705;
constexpr UINT ID_APP_EXIT = 0xE141;
constexpr UINT ID_DOT_SHAPE = 706;
constexpr UINT IDS_HINT = 710;
constexpr UINT IDS_SHAPE_ROUND = 711;
constexpr UINT IDS_SHAPE_SQUARE = 712;
constexpr UINT IDS_BAR_FLOATS = 713;
constexpr UINT IDS_BAR_DOCKED = 714;

using lyra::MenuItemResource;
using lyra::StringResource;

// A command's string holds two texts split by a newline: the part before it is the status line
// prompt, the part after it the tooltip. For ID_COLOUR_RED these are "Draws the next dots in red"
// and "Red". The frame's own string is its title.
constexpr StringResource kStringsEnglish[] = {
    {IDR_FRAME, "Frame demo"},
    {ID_COLOUR_RED, "Draws the next dots in red\nRed"},
    {ID_COLOUR_GREEN, "Draws the next dots in green\nGreen"},
    {ID_COLOUR_BLUE, "Draws the next dots in blue\nBlue"},
    {ID_BIG_DOTS, "Draws large dots\nLarge dots"},
    {ID_CLEAR_DOTS, "Removes every dot\nClear"},
    {ID_DOT_SHAPE, "Chooses the shape of the next dots"},
    {IDS_SHAPE_ROUND, "Round"},
    {IDS_SHAPE_SQUARE, "Square"},
    {IDS_BAR_FLOATS, "The toolbar floats"},
    {IDS_BAR_DOCKED, "The toolbar is docked"},
    {ID_APP_EXIT, "Closes the demo\nExit"},
    {ID_VIEW_TOOLBAR, "Shows or hides the toolbar\nToolbar"},
    {ID_VIEW_STATUS_BAR, "Shows or hides the status line\nStatus line"},
    {IDS_HINT, "Click to place dots. Drag the toolbar by its gripper to any side, or off the frame to float it."},
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {AFX_IDS_HELPMODEMESSAGE, "Click what you want help on"},
    {AFX_IDS_HIDE, "&Hide"},
};
// Has the same numbers as the English table. Keep the two in step, because a number is looked up
// in the table of the chosen language.
constexpr StringResource kStringsJapanese[] = {
    {IDR_FRAME, "フレームのデモ"},
    {ID_COLOUR_RED, "次の点を赤で描きます\n赤"},
    {ID_COLOUR_GREEN, "次の点を緑で描きます\n緑"},
    {ID_COLOUR_BLUE, "次の点を青で描きます\n青"},
    {ID_BIG_DOTS, "大きな点を描きます\n大きな点"},
    {ID_CLEAR_DOTS, "すべての点を消します\n消去"},
    {ID_DOT_SHAPE, "次の点の形を選びます"},
    {IDS_SHAPE_ROUND, "丸"},
    {IDS_SHAPE_SQUARE, "四角"},
    {IDS_BAR_FLOATS, "ツールバーはフロートしています"},
    {IDS_BAR_DOCKED, "ツールバーはドッキングしています"},
    {ID_APP_EXIT, "デモを終わります\n終了"},
    {ID_VIEW_TOOLBAR, "ツールバーを表示または非表示にします\nツールバー"},
    {ID_VIEW_STATUS_BAR, "ステータス行を表示または非表示にします\nステータス行"},
    {IDS_HINT, "クリックで点を置きます。ツールバーはつまみでどの辺にもドッキングでき、外へ出すとフロートします。"},
    {AFX_IDS_IDLEMESSAGE, "レディ"},
    {AFX_IDS_HELPMODEMESSAGE, "ヘルプを見たい所をクリックしてください"},
    {AFX_IDS_HIDE, "隠す(&H)"},
};

// The first number of a row is its depth: a row of depth 0 with MF_POPUP opens a drop-down, and
// the rows of depth 1 after it are its items until the next row of depth 0. The "\tDel" only shows
// the key; the key itself works through kKeys.
constexpr MenuItemResource kMenuEnglish[] = {
    {0, "&File", 0, MF_POPUP},     {1, "E&xit", ID_APP_EXIT},        {0, "&Dots", 0, MF_POPUP},
    {1, "&Red", ID_COLOUR_RED},    {1, "&Green", ID_COLOUR_GREEN},   {1, "&Blue", ID_COLOUR_BLUE},
    {1, nullptr, 0, MF_SEPARATOR}, {1, "&Large dots", ID_BIG_DOTS},  {1, "&Clear\tDel", ID_CLEAR_DOTS},
    {0, "&View", 0, MF_POPUP},     {1, "&Toolbar", ID_VIEW_TOOLBAR}, {1, "&Status line", ID_VIEW_STATUS_BAR},
};
constexpr MenuItemResource kMenuJapanese[] = {
    {0, "ファイル(&F)", 0, MF_POPUP},
    {1, "終了(&X)", ID_APP_EXIT},
    {0, "点(&D)", 0, MF_POPUP},
    {1, "赤(&R)", ID_COLOUR_RED},
    {1, "緑(&G)", ID_COLOUR_GREEN},
    {1, "青(&B)", ID_COLOUR_BLUE},
    {1, nullptr, 0, MF_SEPARATOR},
    {1, "大きな点(&L)", ID_BIG_DOTS},
    {1, "消去(&C)\tDel", ID_CLEAR_DOTS},
    {0, "表示(&V)", 0, MF_POPUP},
    {1, "ツールバー(&T)", ID_VIEW_TOOLBAR},
    {1, "ステータス行(&S)", ID_VIEW_STATUS_BAR},
};

// FVIRTKEY makes the second field a virtual key code and not a character. Delete sends the same
// command as the Clear button and menu item, so all three reach DotsView::OnClear.
constexpr lyra::AcceleratorEntry kKeys[] = {
    {FVIRTKEY | FNOINVERT, VK_DELETE, static_cast<WORD>(ID_CLEAR_DOTS)},
    {FVIRTKEY | FNOINVERT | FSHIFT, VK_F1, static_cast<WORD>(ID_CONTEXT_HELP)},
};

// The last separator holds the shape box while the bar is horizontal.
constexpr UINT kButtons[] = {ID_COLOUR_RED, ID_COLOUR_GREEN, ID_COLOUR_BLUE, 0, ID_BIG_DOTS, 0, ID_CLEAR_DOTS, 0, 0};
// An index into kButtons counted with its separators: red 0, green 1, blue 2, separator 3, large
// 4, separator 5, clear 6, separators 7 and 8. Adding or removing an entry shifts it, as well as
// the indices that screenshot() clicks.
constexpr int kShapeSlot = 8;
constexpr int kShapeWidth = 96;
constexpr lyra::ToolbarResource kToolbars[] = {{IDR_FRAME, 16, 15, kButtons}};

// These colours are written 0xRRGGBB, the order the button pixels use. GDI's COLORREF has red in
// the low byte, so OnDraw has to convert them before making a brush.
constexpr DWORD kRed = 0xD02828;
constexpr DWORD kGreen = 0x20A040;
constexpr DWORD kBlue = 0x2850D0;

// The five button images: three colour swatches, a large dot, a cross.
void paintButtons(DWORD* pixels, int width, int height) {
    // The button face: pixels that belong to no drawing keep this grey.
    constexpr DWORD kFace = 0xC0C0C0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The strip is cut into pictures 16 pixels wide. x = 37 gives picture 2, the blue
            // swatch, and column 5 inside it.
            const int image = x / 16, ix = x % 16;
            DWORD p = kFace;
            // Offsets from the middle of the picture at column 8, row 7, used by the large dot.
            const int dx = ix - 8, dy = y - 7;
            switch (image) {
            case 0:
            case 1:
            case 2:
                // The swatch fills columns 2 to 13 and rows 2 to 12, and its outermost pixels are
                // black as an outline.
                if (ix >= 2 && ix <= 13 && y >= 2 && y <= 12)
                    p = (ix == 2 || ix == 13 || y == 2 || y == 12) ? 0x000000
                                                                   : (image == 0   ? kRed
                                                                      : image == 1 ? kGreen
                                                                                   : kBlue);
                break;
            case 3:
                // A filled circle by squared distance: the offset 5,2 gives 29 and is inside, 4,4
                // gives 32 and is outside.
                if (dx * dx + dy * dy <= 30)
                    p = 0x000000;
                break;
            default:
                // Two diagonals, each two pixels wide. In row 2 the first covers columns 3 and 4
                // and the second 12 and 13; ten rows down, in row 12, they have crossed to 13 and
                // 14, and 2 and 3.
                if ((ix - 3 == y - 2 || 12 - ix == y - 2 || ix - 4 == y - 2 || 13 - ix == y - 2) && y >= 2 && y <= 12)
                    p = 0x900000;
                break;
            }
            pixels[y * width + x] = p;
        }
}
// Five pictures of 16 pixels make the width of 80. The pictures go to the buttons in order and
// separators take none, so picture 3 belongs to ID_BIG_DOTS although that is entry 4 of kButtons.
// The bitmap has the toolbar's number because LoadToolBar loads both by one number.
constexpr lyra::BitmapResource kBitmaps[] = {{IDR_FRAME, 80, 15, {}, {}, paintButtons}};

constexpr lyra::MenuResource kMenusEnglish[] = {{IDR_FRAME, kMenuEnglish}};
constexpr lyra::MenuResource kMenusJapanese[] = {{IDR_FRAME, kMenuJapanese}};
constexpr lyra::AcceleratorResource kKeyTables[] = {{IDR_FRAME, kKeys}};

// Only strings and menus depend on the language. Keys, toolbar and pictures are the same arrays in
// both sets, so a change to them applies to both languages.
const lyra::ResourceSet kEnglish{.strings = kStringsEnglish,
                                 .menus = kMenusEnglish,
                                 .accelerators = kKeyTables,
                                 .toolbars = kToolbars,
                                 .bitmaps = kBitmaps};
const lyra::ResourceSet kJapanese{.strings = kStringsJapanese,
                                  .menus = kMenusJapanese,
                                  .accelerators = kKeyTables,
                                  .toolbars = kToolbars,
                                  .bitmaps = kBitmaps};

// ---- document, view, frame -------------------------------------------------------------------

struct Dot {
    // The centre of the dot in the view's client coordinates.
    POINT at;
    DWORD colour;
    bool big;
    bool square;
};

// Holds the dots and the choices for the next one. Commands reach it through the frame's routing,
// which asks the active view first and then the view's document; that is why the colour and size
// commands are handled here without the toolbar or menu knowing this class.
class DotsDoc : public CDocument {
public:
    // The document lives on the stack of screenshot() or interactive(). With automatic deletion
    // left on, closing the frame would make the framework delete an object that did not come from
    // new.
    DotsDoc() { m_bAutoDelete = FALSE; }
    std::vector<Dot> dots;
    DWORD colour = kRed;
    bool big = false;
    // The toolbar's shape box; its selection is the next dots' shape.
    CComboBox* shapeBox = nullptr;
    // Entry 1 is the square because createShapeBox adds "Round" first. Without a box, without its
    // window or with no selection the answer is false, which means round dots.
    bool square() const { return shapeBox && shapeBox->m_hWnd && shapeBox->GetCurSel() == 1; }

protected:
    DECLARE_MESSAGE_MAP()
    void OnRed() { colour = kRed; }
    void OnGreen() { colour = kGreen; }
    void OnBlue() { colour = kBlue; }
    void OnBig() { big = !big; }
    // One handler serves the three colour commands: it works out the colour of the command being
    // asked about and checks it if that is the current one. With green chosen only ID_COLOUR_GREEN
    // compares equal, so the three act like radio buttons. A number other than red or green counts
    // as blue, so a fourth colour needs its own case here.
    void OnUpdateColour(CCmdUI* ui) {
        const DWORD c = ui->m_nID == ID_COLOUR_RED ? kRed : ui->m_nID == ID_COLOUR_GREEN ? kGreen : kBlue;
        ui->SetCheck(colour == c);
    }
    void OnUpdateBig(CCmdUI* ui) { ui->SetCheck(big); }
};

BEGIN_MESSAGE_MAP(DotsDoc, CDocument)
ON_COMMAND(ID_COLOUR_RED, OnRed)
ON_COMMAND(ID_COLOUR_GREEN, OnGreen)
ON_COMMAND(ID_COLOUR_BLUE, OnBlue)
ON_COMMAND(ID_BIG_DOTS, OnBig)
ON_UPDATE_COMMAND_UI(ID_COLOUR_RED, OnUpdateColour)
ON_UPDATE_COMMAND_UI(ID_COLOUR_GREEN, OnUpdateColour)
ON_UPDATE_COMMAND_UI(ID_COLOUR_BLUE, OnUpdateColour)
ON_UPDATE_COMMAND_UI(ID_BIG_DOTS, OnUpdateBig)
END_MESSAGE_MAP()

class DotsView : public CView {
    DECLARE_DYNCREATE(DotsView)

protected:
    DECLARE_MESSAGE_MAP()
    DotsDoc* doc() const { return static_cast<DotsDoc*>(GetDocument()); }

    // Draws the hint and then the dots in the order they were placed, so a later dot covers an
    // earlier one.
    void OnDraw(CDC* pDC) override {
        HDC dc = pDC->GetSafeHdc();
        CRect client;
        GetClientRect(&client);
        CString hint;
        hint.LoadString(IDS_HINT);
        RECT text{client.left + 12, client.top + 10, client.right - 12, client.top + 60};
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        HGDIOBJ oldFont = SelectObject(dc, font_);
        // DT_WORDBREAK wraps the hint within margins of 12 pixels, and DT_NOPREFIX keeps an
        // ampersand in a translation from turning into an underline.
        DrawText(dc, hint, -1, &text, DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(dc, oldFont);
        for (const Dot& d : doc()->dots) {
            const int r = d.big ? 14 : 7;
            // Turns 0xRRGGBB into a COLORREF: 0xD02828 is split into 0xD0, 0x28 and 0x28, and RGB
            // puts the red part into the low byte.
            const COLORREF c = RGB((d.colour >> 16) & 0xFF, (d.colour >> 8) & 0xFF, d.colour & 0xFF);
            HBRUSH brush = CreateSolidBrush(c);
            HGDIOBJ old = SelectObject(dc, brush);
            if (d.square)
                Rectangle(dc, d.at.x - r, d.at.y - r, d.at.x + r, d.at.y + r);
            else
                Ellipse(dc, d.at.x - r, d.at.y - r, d.at.x + r, d.at.y + r);
            // The old brush goes back first, since a brush must not be deleted while it is
            // selected into a device context. The brush is made anew for each dot, so leaving out
            // the deletion would leak one per dot at every repaint.
            SelectObject(dc, old);
            DeleteObject(brush);
        }
    }
    int OnCreate(LPCREATESTRUCT cs) {
        // The base class goes first; -1 from here makes the creation of the window fail.
        if (CView::OnCreate(cs) == -1)
            return -1;
        NONCLIENTMETRICS m{};
        // SystemParametersInfo checks the size field to tell which layout the caller has, so it is
        // set before the call.
        m.cbSize = sizeof m;
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
        font_ = CreateFontIndirect(&m.lfMessageFont);
        return 0;
    }
    // Releases the font made in OnCreate and clears the handle, so that it cannot be deleted or
    // selected a second time.
    void OnDestroy() {
        if (font_)
            DeleteObject(font_);
        font_ = nullptr;
        CView::OnDestroy();
    }
    void OnLButtonDown(UINT, CPoint point) {
        // The dot copies colour, size and shape as they are at the click, so later choices on the
        // toolbar change only the dots to come. Invalidate then asks for the repaint that shows
        // it.
        doc()->dots.push_back(Dot{point, doc()->colour, doc()->big, doc()->square()});
        Invalidate();
    }
    // Handled in the view and not in the document, because the picture has to be invalidated after
    // the dots are gone.
    void OnClear() {
        doc()->dots.clear();
        Invalidate();
    }
    void OnUpdateClear(CCmdUI* ui) { ui->Enable(!doc()->dots.empty()); }

private:
    HFONT font_ = nullptr;
};

IMPLEMENT_DYNCREATE(DotsView, CView)

BEGIN_MESSAGE_MAP(DotsView, CView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_LBUTTONDOWN()
ON_COMMAND(ID_CLEAR_DOTS, OnClear)
ON_UPDATE_COMMAND_UI(ID_CLEAR_DOTS, OnUpdateClear)
END_MESSAGE_MAP()

// The frame's toolbar: it floats in a captioned frame, tells the status line
// where it went, and shows its shape box in the last separator while it lies
// horizontally (a vertical bar has no room for it).
class DemoBar : public CTbToolBar {
public:
    DemoBar() : CTbToolBar(TRUE) {}
    CTipComboBox m_wndComboBox;

    // Turns the last separator into a slot for the combo box and fills the box. It needs the
    // buttons that LoadToolBar makes, so it must be called after it. FALSE makes the frame's
    // OnCreate fail.
    BOOL createShapeBox() {
        // For an entry with TBBS_SEPARATOR the last argument is a width in pixels and not a
        // picture index, so this opens a gap as wide as the box.
        SetButtonInfo(kShapeSlot, ID_DOT_SHAPE, TBBS_SEPARATOR, kShapeWidth);
        // The height of 120 covers the dropped list too, as usual for a drop-down combo box; the
        // closed box is lower.
        if (!m_wndComboBox.Create(WS_CHILD | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(0, 0, kShapeWidth, 120), this,
                                  ID_DOT_SHAPE))
            return FALSE;
        NONCLIENTMETRICS m{};
        m.cbSize = sizeof m;
        SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
        font_ = CreateFontIndirect(&m.lfMessageFont);
        // WM_SETFONT does not hand the font over to the control. The bar keeps the handle in font_
        // and deletes it in its destructor.
        m_wndComboBox.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        // The order matters: the position in the list is what DotsDoc::square() tests.
        for (UINT id : {IDS_SHAPE_ROUND, IDS_SHAPE_SQUARE}) {
            CString text;
            text.LoadString(id);
            m_wndComboBox.AddString(text);
        }
        m_wndComboBox.SetCurSel(0);
        placeShapeBox();
        return TRUE;
    }
    ~DemoBar() override {
        if (font_)
            DeleteObject(font_);
    }
    // Each idle pass (and each float or dock) puts the box where its
    // separator is now.
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override {
        CTbToolBar::OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
        placeShapeBox();
    }
    void OnBarFloat() override { tell(IDS_BAR_FLOATS); }
    void OnBarDock() override { tell(IDS_BAR_DOCKED); }

private:
    // Puts the box over its separator, or hides it while the bar is vertical. It may run at any
    // time, since without a window it returns at once.
    void placeShapeBox() {
        if (!m_wndComboBox.m_hWnd)
            return;
        if (!IsHorizontal()) {
            m_wndComboBox.ShowWindow(SW_HIDE);
            return;
        }
        CRect slot;
        GetItemRect(kShapeSlot, &slot);
        CRect now;
        m_wndComboBox.GetWindowRect(&now);
        // The item's rectangle is in the bar's client coordinates and GetWindowRect answers in
        // screen coordinates, so one of them has to be converted before they are compared.
        ScreenToClient(&now);
        // This runs at every idle pass, so the box is moved only if it is not already in place;
        // otherwise it would be moved again and again. SWP_NOSIZE makes the two zeros for the size
        // meaningless.
        if (now.TopLeft() != CPoint(slot.left, slot.top + 1))
            m_wndComboBox.SetWindowPos(nullptr, slot.left, slot.top + 1, 0, 0,
                                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        if (!m_wndComboBox.IsWindowVisible())
            m_wndComboBox.ShowWindow(SW_SHOWNA);
    }
    // Moves the box to the bar's new layout at once, without waiting for the next idle pass, and
    // then writes the text to the frame's status line. Without a dock site there is no frame to
    // tell.
    void tell(UINT id) {
        placeShapeBox();
        if (m_pDockSite)
            m_pDockSite->SetMessageText(id);
    }
    HFONT font_ = nullptr;
};

class DemoFrame : public CTbBarFrm {
public:
    DemoBar m_wndToolBar;
    CStatusBar m_wndStatusBar;

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT cs) {
        if (CTbBarFrm::OnCreate(cs) == -1)
            return -1;
        // The || stops at the first failure, so the buttons are loaded only into a bar that exists
        // and the shape box is made only once there are buttons.
        if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT,
                                   WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_TOOLTIPS | CBRS_FLYBY) ||
            !m_wndToolBar.LoadToolBar(IDR_FRAME) || !m_wndToolBar.createShapeBox())
            return -1;
        // A single pane with ID_SEPARATOR: the one that shows prompts and messages.
        static const UINT indicators[] = {ID_SEPARATOR};
        if (!m_wndStatusBar.Create(this) || !m_wndStatusBar.SetIndicators(indicators, 1))
            return -1;
        // Both sides have to agree: the bar says where it may dock and the frame gets the dock
        // areas that DockControlBar needs. The ready text is set after docking, so it is what
        // stands in the status line at the start.
        m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
        EnableDocking(CBRS_ALIGN_ANY);
        DockControlBar(&m_wndToolBar);
        SetMessageText(AFX_IDS_IDLEMESSAGE);
        // The page's way of idling: a thread posts WM_IDLEUPDATECMDUI, which
        // the frame answers by updating its bars. Without the thread the
        // application's own idle pass still does.
        idle_ = CIdleUpdateCmdUI::Start(m_hWnd);
        return 0;
    }
    // Stops the thread while the window it posts to still exists, and before the base class takes
    // the frame apart.
    void OnDestroy() {
        CIdleUpdateCmdUI::StopAndDelete(idle_);
        idle_ = nullptr;
        CTbBarFrm::OnDestroy();
    }
    // Posted and not sent, so the frame closes only after the menu or toolbar command that asked
    // for it has returned.
    void OnExit() { PostMessage(WM_CLOSE); }

private:
    CIdleUpdateCmdUI* idle_ = nullptr;
};

BEGIN_MESSAGE_MAP(DemoFrame, CTbBarFrm)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_COMMAND(ID_APP_EXIT, OnExit)
END_MESSAGE_MAP()

// The application: its idle pass updates the frame's bars.
class FrameDemoApp : public CWinApp {
public:
    FrameDemoApp() : CWinApp("lyra-windemo") {}
};

// Makes the frame with its view and ties both to the caller's document, which has to outlive them.
// By MFC's convention a frame object deletes itself after its window is destroyed, so the callers
// do not delete it.
DemoFrame* createFrame(DotsDoc& doc) {
    auto* frame = new DemoFrame;
    CCreateContext context;
    // The framework makes the view itself from this class record, which is why DotsView has the
    // DYNCREATE macros. The document in the context is what GetDocument() answers later.
    context.m_pNewViewClass = RUNTIME_CLASS(DotsView);
    context.m_pCurrentDoc = &doc;
    if (!frame->LoadFrame(IDR_FRAME, WS_OVERLAPPEDWINDOW, nullptr, &context))
        return nullptr;
    // Can be set only now, because the box is made while LoadFrame runs. The pointer leads into
    // the frame object and is good only as long as that lives.
    doc.shapeBox = &frame->m_wndToolBar.m_wndComboBox;
    frame->SetWindowPos(nullptr, 24, 18, 600, 400, SWP_NOZORDER);
    frame->InitialUpdateFrame(&doc, TRUE);
    return frame;
}

// ---- headless play ------------------------------------------------------------------------

// One injected step each time the queue is worked off, so that steps taken
// while a drag runs reach its loop.
class Player {
public:
    void step(const std::function<void()>& action) {
        // For input whose effect is over once the queue is empty, such as a click on a button. A
        // drag with a loop of its own needs script().
        action();
        drain();
    }
    // Steps that run one after another inside whatever loop is running.
    void script(std::vector<std::function<void()>> steps) {
        // Replaces the previous script and starts at its first step. The helper window is made
        // once and kept for later scripts.
        steps_ = std::move(steps);
        next_ = 0;
        if (!hwnd_) {
            WNDCLASS wc{};
            wc.lpfnWndProc = &Player::proc;
            wc.lpszClassName = "FrameDemoPlayer";
            RegisterClass(&wc);
            hwnd_ = CreateWindowEx(0, "FrameDemoPlayer", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, this);
            // Until this is set, proc finds no Player and leaves the messages sent during creation
            // to DefWindowProc.
            SetWindowLongPtr(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        }
        // Starts the chain: proc runs one step and posts the next WM_APP. When the press of step 0
        // starts a drag loop, that loop dispatches the following WM_APP messages, so the moves and
        // the release happen inside the drag and can end it.
        PostMessage(hwnd_, WM_APP, 0, 0);
        // The limit of 100 rounds keeps a script that stalls from hanging the program. The drain
        // after the loop works off what the last step injected.
        for (int i = 0; i < 100 && next_ < steps_.size(); ++i)
            drain();
        drain();
    }
    void drain() {
        MSG msg;
        // The limit ends the loop even if a message keeps putting new ones into the queue.
        for (int i = 0; i < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
            // Pre-translation comes first, as in the application's loop, so that accelerators work
            // here too; a message taken there must not be dispatched again.
            if (CWnd::WalkPreTranslateTree(nullptr, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        // The idle pass, as the application's loop runs it.
        if (CWnd* main = AfxGetThread() ? AfxGetThread()->m_pMainWnd : nullptr)
            main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    }
    ~Player() {
        // The window holds a pointer to this object and must not outlive it.
        if (hwnd_)
            DestroyWindow(hwnd_);
    }

private:
    static LRESULT proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<Player*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
        if (message != WM_APP || !self)
            return DefWindowProc(hwnd, message, wParam, lParam);
        if (self->next_ < self->steps_.size()) {
            // next_ is raised before the step is called. If the step itself dispatches messages,
            // the next WM_APP therefore runs the following step and not the same one again.
            self->steps_[self->next_++]();
            PostMessage(hwnd, WM_APP, 0, 0);
        }
        return 0;
    }
    HWND hwnd_ = nullptr;
    std::vector<std::function<void()>> steps_;
    std::size_t next_ = 0;
};

// Gives the screen position that injected clicks need. The index counts separators, as in
// kButtons, and the result is good only until the bar moves.
CPoint buttonCentre(CToolBar& bar, int index) {
    CRect r;
    bar.GetItemRect(index, &r);
    bar.ClientToScreen(&r);
    return r.CenterPoint();
}

int screenshot(const char* path, bool floating) {
    // Under the manual clock advanceClock moves the time, so double-click and tooltip delays pass
    // without waiting.
    lyra::setManualClock(true);
    FrameDemoApp app;
    DotsDoc doc;
    DemoFrame* frame = createFrame(doc);
    if (!frame)
        return 1;
    app.m_pMainWnd = frame;
    Player play;
    play.drain();
    CRect view;
    frame->GetActiveView()->GetWindowRect(&view);
    // Positions in the script count from the view's upper left corner on the screen. The corner is
    // read once, which is enough because the toolbar is dragged only after the last click in the
    // view.
    auto at = [&](int x, int y) { return CPoint(view.left + x, view.top + y); };
    // A user's play: dots in three colours, large ones too.
    const struct {
        int button;
        POINT at;
    } clicks[] = {{-1, {90, 110}}, {-1, {130, 150}}, {1, {200, 120}}, {4, {260, 170}}, {2, {330, 130}}};
    for (const auto& c : clicks) {
        if (c.button >= 0)
            play.step([&] { lyra::injectClick(buttonCentre(frame->m_wndToolBar, c.button)); });
        // 700 ms is longer than the usual double-click time of 500 ms. Two clicks closer together
        // could count as a double click, which arrives as another message than the WM_LBUTTONDOWN
        // the view handles.
        lyra::advanceClock(700);
        play.step([&] { lyra::injectClick(at(c.at.x, c.at.y)); });
        lyra::advanceClock(700);
    }
    // Square dots, chosen in the shape box by the keyboard after a click.
    CRect box;
    frame->m_wndToolBar.m_wndComboBox.GetWindowRect(&box);
    // The click drops the list, Down moves from "Round" to "Square" and Return accepts it. The
    // next click then places a square, still large and blue.
    play.step([&] { lyra::injectClick(box.CenterPoint()); });
    play.step([&] { lyra::injectKeyPress(VK_DOWN); });
    play.step([&] { lyra::injectKeyPress(VK_RETURN); });
    lyra::advanceClock(700);
    play.step([&] { lyra::injectClick(at(420, 160)); });
    lyra::advanceClock(700);
    if (floating) {
        // Off by the gripper into a floating frame over the view.
        CRect bar;
        frame->m_wndToolBar.GetWindowRect(&bar);
        // Four pixels in from the left end and halfway down, where the gripper of a horizontal bar
        // lies.
        const CPoint grip(bar.left + 4, bar.top + bar.Height() / 2);
        const CPoint drop(view.left + 300, view.top + 200);
        // The steps hold grip and drop by reference, so they have to be played before this block
        // ends; script() runs them before it returns.
        play.script({
            [&] {
                lyra::injectMouseMove(grip);
                lyra::injectMouseButton(lyra::MouseButton::Left, true);
            },
            [&] { lyra::injectMouseMove(CPoint((grip.x + drop.x) / 2, (grip.y + drop.y) / 2)); },
            [&] { lyra::injectMouseMove(drop); },
            [&] { lyra::injectMouseButton(lyra::MouseButton::Left, false); },
        });
        lyra::advanceClock(700);
    } else {
        // Docked at the bottom, dragged there by the gripper.
        CRect bar;
        frame->m_wndToolBar.GetWindowRect(&bar);
        const CPoint grip(bar.left + 4, bar.top + bar.Height() / 2);
        CRect client;
        frame->GetClientRect(&client);
        frame->ClientToScreen(&client);
        // Just above the lower edge of the frame's client area and near its left side, so that the
        // bar is dropped on the bottom dock area.
        const CPoint drop(client.left + 12, client.bottom - 28);
        play.script({
            [&] {
                lyra::injectMouseMove(grip);
                lyra::injectMouseButton(lyra::MouseButton::Left, true);
            },
            [&] { lyra::injectMouseMove(CPoint((grip.x + drop.x) / 2, (grip.y + drop.y) / 2)); },
            [&] { lyra::injectMouseMove(drop); },
            [&] { lyra::injectMouseButton(lyra::MouseButton::Left, false); },
        });
        lyra::advanceClock(700);
    }
    if (floating) {
        // The mouse rests on the shape box until its tooltip shows.
        frame->m_wndToolBar.m_wndComboBox.GetWindowRect(&box);
        play.step([&] { lyra::injectMouseMove(box.CenterPoint()); });
        play.step([&] { lyra::injectMouseMove(box.CenterPoint() + CSize(2, 0)); });
        lyra::advanceClock(1000);
    } else {
        // The mouse rests on a button: its prompt is in the status line.
        play.step([&] { lyra::injectMouseMove(buttonCentre(frame->m_wndToolBar, 2)); });
    }
    play.drain();
    const bool written = lyra::Desktop::instance().saveScreenshot(path);
    if (!written)
        std::fprintf(stderr, "lyra-windemo: cannot write %s\n", path);
    // Cleared before the frame goes, because drain() sends its idle message to the main window and
    // the last drain() runs after the frame has been destroyed.
    app.m_pMainWnd = nullptr;
    frame->DestroyWindow();
    play.drain();
    return written ? 0 : 1;
}

int interactive() {
    auto display = lyra::openDisplayFromEnvironment(kDesktopWidth, kDesktopHeight);
    if (!display) {
        std::fprintf(stderr, "lyra-windemo: no X display; use --screenshot FILE for a headless picture\n");
        return 1;
    }
    // The desktop takes over the display. It is given back with a null display after the loop has
    // ended.
    lyra::Desktop::instance().setDisplay(std::move(display));
    FrameDemoApp app;
    DotsDoc doc;
    DemoFrame* frame = createFrame(doc);
    if (!frame)
        return 1;
    // Has to be set before Run, since the application's loop works with the main window and ends
    // when that window is closed.
    app.m_pMainWnd = frame;
    // The application's loop: pre-translation (the frame's keys), the idle
    // update of the bars, WM_QUIT when the frame closes.
    const int code = app.Run();
    lyra::Desktop::instance().setDisplay(nullptr);
    return code;
}

} // namespace

int runFrameDemo(int argc, char** argv) {
    bool floating = false;
    const char* shot = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--float") == 0) {
            floating = true;
        } else if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc) {
            // Static because the override is given as a pointer, which must stay good after this
            // function's loop. A value other than "ja" means English.
            static lyra::Language language;
            language = std::strcmp(argv[++i], "ja") == 0 ? lyra::Language::Japanese : lyra::Language::English;
            lyra::setUserLanguageOverride(&language);
        } else if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            shot = argv[++i];
        } else {
            // Also reached when --lang or --screenshot comes last without its value, since both
            // test for a following argument.
            std::fprintf(stderr, "usage: lyra-windemo --frame [--float] [--lang en|ja] [--screenshot FILE]\n");
            return 2;
        }
    }
    HINSTANCE instance = GetModuleHandle(nullptr);
    // Both languages are registered before a window is made, because LoadFrame looks up menu,
    // title, keys and toolbar by number.
    lyra::registerResources(instance, lyra::Language::English, &kEnglish);
    lyra::registerResources(instance, lyra::Language::Japanese, &kJapanese);
    lyra::Desktop::instance().setSize(kDesktopWidth, kDesktopHeight);
    return shot ? screenshot(shot, floating) : interactive();
}

} // namespace demo
