/*
 * Puts the toolbar common control behind the control bar interface. The buttons live in the
 * control, and the methods here read and write them by message, mostly through Button and
 * SetButton. LoadToolBar sets sizes, adds images and then adds buttons, an order the control
 * depends on. Layout is measured here by CalcButtonsSize, while ApplyOrientation sets the wrap
 * flags that make the control break its rows to match. Command updates and the fly-by prompts of
 * OnMouseMove and OnTimer tie the buttons to the frame.
 */
#include "platform/afx/bars/CToolBar.h"

#include <algorithm>
#include <vector>

#include "platform/afx/AfxPriv.h"
#include "platform/afx/frame/CFrameWnd.h"
#include "platform/afx/window/CCmdUI.h"

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

constexpr UINT_PTR kFlyByTimer = 0xE001;
constexpr UINT kFlyByCheckMs = 100;
constexpr LONG kStretchLength = 32767;

// A toolbar button's command state, as its update handler leaves it.
class CToolCmdUI : public CCmdUI {
public:
    // Disabling also clears the pressed state, or a button disabled while held down would go on
    // looking pressed. The button is written only when its style really changes.
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CToolBar*>(m_pOther);
        UINT id, style;
        int image;
        bar->GetButtonInfo(static_cast<int>(m_nIndex), id, style, image);
        UINT changed = bOn ? (style & ~TBBS_DISABLED) : (style | TBBS_DISABLED);
        if (!bOn)
            changed &= ~TBBS_PRESSED;
        if (changed != style)
            bar->SetButtonStyle(static_cast<int>(m_nIndex), changed);
    }
    void SetCheck(int nCheck) override {
        auto* bar = static_cast<CToolBar*>(m_pOther);
        UINT style = bar->GetButtonStyle(static_cast<int>(m_nIndex));
        // Both state bits are cleared first, so they cannot be set together. TBBS_CHECKBOX is
        // added even for 0: a button whose handler calls SetCheck becomes a check button.
        UINT changed = (style & ~(TBBS_CHECKED | TBBS_INDETERMINATE)) | TBBS_CHECKBOX;
        if (nCheck == 1)
            changed |= TBBS_CHECKED;
        else if (nCheck == 2)
            changed |= TBBS_INDETERMINATE;
        if (changed != style)
            bar->SetButtonStyle(static_cast<int>(m_nIndex), changed);
    }
    void SetText(LPCSTR) override {} // buttons have no text
};

// For a separator iBitmap is its width in pixels, not an image index. Without a positive width it
// counts as 8, the same as SetButtons gives it.
int separatorWidth(const TBBUTTON& b) { return b.iBitmap > 0 ? b.iBitmap : 8; }

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
    ON_WM_SIZE()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
END_MESSAGE_MAP()
// clang-format on

CToolBar::CToolBar() { SetBorders(2, 2, 2, 2); }

CToolBar::~CToolBar() = default;

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    // Hands the borders already set back to CreateEx, which sets them from its argument and would
    // otherwise replace them.
    return CreateEx(pParentWnd, 0, dwStyle, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder),
                    nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
    SetBorders(rcBorders.left, rcBorders.top, rcBorders.right, rcBorders.bottom);
    m_dwStyle = dwStyle & CBRS_ALL;
    // The CCS_* styles keep the control from moving and sizing itself along its parent, which is
    // left to the frame's layout.
    DWORD windowStyle =
        (dwStyle & ~CBRS_ALL) | WS_CHILD | CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE | dwCtrlStyle;
    if (m_dwStyle & CBRS_TOOLTIPS)
        windowStyle |= TBSTYLE_TOOLTIPS;
    if (!CWnd::CreateEx(0, TOOLBARCLASSNAME, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    AttachToFrame(pParentWnd);
    // Commands and tooltip texts go to the frame wherever the bar sits.
    if (m_pDockSite)
        SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(m_pDockSite->m_hWnd));
    // Has to come before the first button is added: the control learns from it which layout of
    // TBBUTTON its caller uses.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

// ---- buttons ------------------------------------------------------------------------------------

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
    // Leaves room for the button's edges: an image of 16 by 15 needs a button of at least 23 by
    // 21.
    ASSERT(sizeButton.cx >= sizeImage.cx + 7 && sizeButton.cy >= sizeImage.cy + 6);
    m_sizeImage = sizeImage;
    // Must precede the adding of images, as the control cuts its bitmaps by this size. Both
    // messages take the width in the low word and the height in the high one.
    SendMessage(TB_SETBITMAPSIZE, 0, MAKELONG(static_cast<WORD>(sizeImage.cx), static_cast<WORD>(sizeImage.cy)));
    SendMessage(TB_SETBUTTONSIZE, 0, MAKELONG(static_cast<WORD>(sizeButton.cx), static_cast<WORD>(sizeButton.cy)));
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) {
    HINSTANCE module = AfxGetResourceHandle();
    const lyra::BitmapResource* bitmap = lyra::findBitmap(module, nIDResource);
    if (!bitmap)
        return FALSE;
    TBADDBITMAP add{module, nIDResource};
    // The bitmap is a strip of images side by side: 160 pixels at 16 each make 10. The inner limit
    // avoids a division by zero, and the outer one counts a bitmap narrower than one image as one.
    const int images = std::max<int>(1, bitmap->width / std::max<LONG>(1, m_sizeImage.cx));
    // The answer is the index of the first image added, so 0 is a success and only -1 a failure.
    return SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&add)) >= 0;
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) {
    HINSTANCE module = AfxGetResourceHandle();
    const lyra::ToolbarResource* toolbar = lyra::findToolbar(module, nIDResource);
    if (!toolbar)
        return FALSE;
    const SIZE image{toolbar->buttonWidth, toolbar->buttonHeight};
    // Adding 7 both ways satisfies the assertion in SetSizes; images of 16 by 15 get buttons of 23
    // by 22.
    SetSizes(SIZE{image.cx + 7, image.cy + 7}, image);
    std::vector<UINT> ids(toolbar->commands.begin(), toolbar->commands.end());
    int images = 0;
    // Separators have no picture in the strip, so two buttons with a separator between them count
    // as 2 images.
    for (UINT id : ids)
        images += id != ID_SEPARATOR;
    if (images > 0) {
        TBADDBITMAP add{module, nIDResource};
        if (SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(images), reinterpret_cast<LPARAM>(&add)) < 0)
            return FALSE;
    }
    return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    // Deletes at index 0 until none is left, since the remaining buttons move down each time.
    while (SendMessage(TB_BUTTONCOUNT) > 0)
        SendMessage(TB_DELETEBUTTON, 0);
    std::vector<TBBUTTON> buttons;
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON b{};
        // A null array makes nIDCount enabled buttons with id 0 and no image, to be filled in
        // later through SetButtonInfo.
        const UINT id = lpIDArray ? lpIDArray[i] : 0;
        if (lpIDArray && id == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
            b.iBitmap = 8;
        } else {
            b.idCommand = static_cast<int>(id);
            // The image index advances for buttons only. The ids A, separator, B give A image 0
            // and B image 1, in step with the count in LoadToolBar.
            b.iBitmap = lpIDArray ? image++ : -1;
            b.fsState = TBSTATE_ENABLED;
        }
        buttons.push_back(b);
    }
    // New buttons carry no wrap flags, so the orientation has to be applied again at the next size
    // message.
    m_nAppliedHorz = -1;
    if (buttons.empty())
        return TRUE;
    return SendMessage(TB_ADDBUTTONS, buttons.size(), reinterpret_cast<LPARAM>(buttons.data())) != 0;
}

int CToolBar::GetCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }

int CToolBar::CommandToIndex(UINT nIDFind) const { return static_cast<int>(SendMessage(TB_COMMANDTOINDEX, nIDFind)); }

// The structure is zeroed first, so an index the control rejects yields an empty button instead of
// stray memory.
TBBUTTON CToolBar::Button(int nIndex) const {
    TBBUTTON b{};
    SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&b));
    return b;
}

void CToolBar::SetButton(int nIndex, const TBBUTTON& button) {
    TBBUTTONINFO info{};
    info.cbSize = sizeof info;
    // TBIF_BYINDEX makes the control take nIndex as a position; without it the number would be
    // looked up as a command id.
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_IMAGE | TBIF_STATE | TBIF_STYLE;
    info.idCommand = button.idCommand;
    info.iImage = button.iBitmap;
    info.fsState = button.fsState;
    info.fsStyle = button.fsStyle;
    SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(&info));
}

UINT CToolBar::GetItemID(int nIndex) const {
    const TBBUTTON b = Button(nIndex);
    return (b.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(b.idCommand);
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpRect));
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
    const TBBUTTON b = Button(nIndex);
    // Style goes in the low word and state in the high one, with the enabled bit flipped so that a
    // plain enabled button has no state bits. Enabled and checked is 0x05, which gives 0x00010000;
    // a state of 0 gives 0x00040000, disabled.
    return b.fsStyle | (static_cast<UINT>(b.fsState ^ TBSTATE_ENABLED) << 16);
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    TBBUTTON b = Button(nIndex);
    const BYTE wrap = b.fsState & TBSTATE_WRAP; // the orientation's, not the caller's
    b.fsStyle = static_cast<BYTE>(nStyle & 0xFF);
    // Reverses the packing of GetButtonStyle: 0x00010000 becomes 0x01 ^ 0x04 = 0x05, checked and
    // enabled. A wrap bit in nStyle is dropped and the button's own put back, or a style read in
    // one orientation and written in another would break the rows.
    b.fsState = static_cast<BYTE>(((nStyle >> 16) ^ TBSTATE_ENABLED) & 0xFF & ~TBSTATE_WRAP) | wrap;
    SetButton(nIndex, b);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
    const TBBUTTON b = Button(nIndex);
    nID = (b.fsStyle & TBSTYLE_SEP) ? ID_SEPARATOR : static_cast<UINT>(b.idCommand);
    nStyle = b.fsStyle | (static_cast<UINT>(b.fsState ^ TBSTATE_ENABLED) << 16);
    iImage = b.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    TBBUTTON b = Button(nIndex);
    const BYTE wrap = b.fsState & TBSTATE_WRAP;
    b.idCommand = static_cast<int>(nID);
    b.iBitmap = iImage;
    b.fsStyle = static_cast<BYTE>(nStyle & 0xFF);
    b.fsState = static_cast<BYTE>(((nStyle >> 16) ^ TBSTATE_ENABLED) & 0xFF & ~TBSTATE_WRAP) | wrap;
    SetButton(nIndex, b);
    // A new separator width or button may change the bar's size.
    m_nAppliedHorz = -1;
    // The layout is put off rather than run at once, so that setting up several buttons in a row
    // does not lay out the frame for each.
    if (CFrameWnd* frame = GetDockingFrame())
        frame->DelayRecalcLayout();
}

// ---- layout ------------------------------------------------------------------------------------------

CSize CToolBar::CalcButtonsSize(BOOL bHorz) const {
    // The control's own rules (its layout of TBSTATE_WRAP): in a row a
    // separator is as wide as its width; in a column each button is a row and
    // a separator is a gap its width high (two thirds of it when not flat).
    const LRESULT packed = SendMessage(TB_GETBUTTONSIZE);
    const CSize button(LOWORD(static_cast<DWORD_PTR>(packed)), HIWORD(static_cast<DWORD_PTR>(packed)));
    const bool flat = (GetStyle() & TBSTYLE_FLAT) != 0;
    const int count = GetCount();
    // Three buttons of 23 by 22 and a separator of 8 make a row of 3 * 23 + 8 = 77 by 22. In a
    // column they are 23 wide and 3 * 22 + 8 = 74 high when flat, or 66 + 5 = 71 when not, as 8 *
    // 2 / 3 is 5.
    CSize size(0, 0);
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const TBBUTTON b = Button(i);
        if (b.fsState & TBSTATE_HIDDEN)
            continue;
        const bool separator = (b.fsStyle & TBSTYLE_SEP) != 0;
        if (bHorz) {
            size.cx += separator ? separatorWidth(b) : button.cx;
            any = true;
        } else if (separator) {
            // A separator before the first visible button takes no room in a column.
            if (any)
                size.cy += flat ? separatorWidth(b) : separatorWidth(b) * 2 / 3;
        } else {
            size.cy += button.cy;
            size.cx = button.cx;
            any = true;
        }
    }
    // A bar with nothing visible stays 0 by 0 here and gets only its borders in CalcFixedLayout.
    if (bHorz && any)
        size.cy = button.cy;
    return size;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size = CalcButtonsSize(bHorz);
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);
    // The borders shrink an empty rectangle to a negative size, so subtracting it adds them:
    // borders of 2 give a width of -4 and the bar grows by 4.
    size.cx -= inside.Width();
    size.cy -= inside.Height();
    if (bStretch) {
        if (bHorz)
            size.cx = kStretchLength;
        else
            size.cy = kStretchLength;
    }
    return size;
}

// The length is ignored because the bar is not wrapped to fit one. It is a single row or a single
// column, chosen by LM_HORZ.
CSize CToolBar::CalcDynamicLayout(int, DWORD dwMode) {
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

void CToolBar::ApplyOrientation(BOOL bHorz) {
    // m_nAppliedHorz is 1 for a row, 0 for a column and -1 when the flags must be set anew. Size
    // messages come often, and this spares them the walk over the buttons.
    if (m_nAppliedHorz == (bHorz ? 1 : 0))
        return;
    // Stored before the loop, so that a size message raised by changing a button returns at the
    // test above.
    m_nAppliedHorz = bHorz ? 1 : 0;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        TBBUTTON b = Button(i);
        const bool separator = (b.fsStyle & TBSTYLE_SEP) != 0;
        // In a column of A, B, separator, C the flag goes to A, the separator and C. B is left
        // without it, as two breaks in a row would add an empty line. The index test keeps the
        // last button from looking beyond the end.
        const bool nextIsSeparator = i + 1 < count && (Button(i + 1).fsStyle & TBSTYLE_SEP);
        // In a column every button ends its row, but the one before a
        // separator leaves that to the separator.
        const bool wrap = !bHorz && (separator || !nextIsSeparator);
        const BYTE state = static_cast<BYTE>(wrap ? (b.fsState | TBSTATE_WRAP) : (b.fsState & ~TBSTATE_WRAP));
        if (state != b.fsState) {
            b.fsState = state;
            SetButton(i, b);
        }
    }
}

void CToolBar::OnSize(UINT nType, int cx, int cy) {
    // A floating bar is laid out as a row whatever its alignment says.
    ApplyOrientation(IsHorizontal() || IsFloating());
    CControlBar::OnSize(nType, cx, cy);
}

BOOL CToolBar::HitTestItem(CPoint point) const {
    POINT pt = point;
    // The control answers with a negative number over a separator or outside the buttons, so only
    // 0 and up is a hit. It takes a writable point, hence the copy.
    const LRESULT hit = SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt));
    return hit >= 0 && hit < GetCount();
}

// ---- command states -------------------------------------------------------------------------------------

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        const TBBUTTON b = Button(static_cast<int>(state.m_nIndex));
        // Separators have no command, and a hidden button has no visible state to keep up to date.
        if ((b.fsStyle & TBSTYLE_SEP) || (b.fsState & TBSTATE_HIDDEN))
            continue;
        state.m_nID = static_cast<UINT>(b.idCommand);
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

// ---- help and fly-by prompts --------------------------------------------------------------------------------

LRESULT CToolBar::OnHelpHitTest(WPARAM, LPARAM lParam) {
    // These macros keep the sign of the coordinates; LOWORD would turn -5 into 65531.
    POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const LRESULT hit = SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt));
    if (hit < 0 || hit >= GetCount())
        return 0;
    const UINT id = GetItemID(static_cast<int>(hit));
    // An id of 0 must give 0, meaning no help here, and not the bare base value.
    return id ? static_cast<LRESULT>(HID_BASE_COMMAND + id) : 0;
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint point) {
    // No prompts while some window holds the mouse, as during a drag or while a button is held
    // down.
    if ((m_dwStyle & CBRS_FLYBY) && ::GetCapture() == nullptr) {
        POINT pt = point;
        const LRESULT hit = SendMessage(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt));
        const UINT id = hit >= 0 && hit < GetCount() ? GetItemID(static_cast<int>(hit)) : 0;
        // The mouse moves constantly, so the frame is told only when the button under it changes.
        // Moving onto a gap gives 0 and brings back the idle message at once.
        if (id != m_nFlyByID) {
            m_nFlyByID = id;
            if (CFrameWnd* frame = m_pDockSite)
                frame->SendMessage(WM_SETMESSAGESTRING, id ? id : AFX_IDS_IDLEMESSAGE);
            // No mouse message arrives once the cursor has left the window, so a timer has to
            // watch for that. Setting it again for the next button only restarts it.
            if (id)
                SetTimer(kFlyByTimer, kFlyByCheckMs);
        }
    }
    CControlBar::OnMouseMove(nFlags, point);
}

void CToolBar::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kFlyByTimer) {
        CControlBar::OnTimer(nIDEvent);
        return;
    }
    POINT cursor{};
    ::GetCursorPos(&cursor);
    // Still over the bar, so the timer keeps running. Another window lying on top counts as having
    // left.
    if (::WindowFromPoint(cursor) == m_hWnd)
        return;
    // The mouse left: the message bar goes back to idle.
    KillTimer(kFlyByTimer);
    // Forgotten so that coming back to the same button shows its prompt again.
    m_nFlyByID = 0;
    if (m_pDockSite)
        m_pDockSite->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
}
