/*
 * Wraps the toolbar control: methods pack their arguments into TB_ messages and cast the answers,
 * while buttons, states and images stay in the control. Create has to come first, since it also
 * announces the button record size that adding buttons relies on. Some methods address a button by
 * index, others by command id; CommandToIndex leads from the id to the index. Image lists and
 * tooltips pass as handles and are turned back into objects on the way out.
 */
#include "platform/afx/controls/CToolBarCtrl.h"

#include "platform/afx/AfxModuleState.h"
#include "platform/afx/controls/CImageList.h"
#include "platform/afx/controls/CToolTipCtrl.h"

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)

namespace {

// Deduces T with its const, so read-only button arrays and writable output records both go through
// the same cast.
template <class T>
LPARAM record(T* p) {
    return reinterpret_cast<LPARAM>(p);
}

} // namespace

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // On failure there is no window to send the size message to, so it stops here.
    if (!CWnd::Create(TOOLBARCLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    // The control learns from this size which TBBUTTON layout the program uses. It must arrive
    // before any bitmap or button is added, which is why it is sent within Create.
    SendMessage(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return TRUE;
}

BOOL CToolBarCtrl::AddButtons(int nNumButtons, const TBBUTTON* lpButtons) {
    // lpButtons must point to nNumButtons consecutive records.
    return static_cast<BOOL>(SendMessage(TB_ADDBUTTONS, static_cast<WPARAM>(nNumButtons), record(lpButtons)));
}
// The new button goes to the left of the one now at nIndex, so the indexes from there on move up
// by one; command ids do not change.
BOOL CToolBarCtrl::InsertButton(int nIndex, const TBBUTTON* lpButton) {
    return static_cast<BOOL>(SendMessage(TB_INSERTBUTTON, static_cast<WPARAM>(nIndex), record(lpButton)));
}
BOOL CToolBarCtrl::DeleteButton(int nIndex) {
    return static_cast<BOOL>(SendMessage(TB_DELETEBUTTON, static_cast<WPARAM>(nIndex)));
}
BOOL CToolBarCtrl::GetButton(int nIndex, TBBUTTON* lpButton) const {
    return static_cast<BOOL>(SendMessage(TB_GETBUTTON, static_cast<WPARAM>(nIndex), record(lpButton)));
}
int CToolBarCtrl::GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
// An unknown id gives -1, which as a UINT is 0xFFFFFFFF; compare with that before using it as an
// index.
UINT CToolBarCtrl::CommandToIndex(UINT nID) const { return static_cast<UINT>(SendMessage(TB_COMMANDTOINDEX, nID)); }
// FALSE for a button that does not exist or is hidden, as the control gives no rectangle for
// those.
BOOL CToolBarCtrl::GetItemRect(int nIndex, LPRECT lpRect) const {
    return static_cast<BOOL>(SendMessage(TB_GETITEMRECT, static_cast<WPARAM>(nIndex), record(lpRect)));
}
int CToolBarCtrl::HitTest(LPPOINT ppt) const { return static_cast<int>(SendMessage(TB_HITTEST, 0, record(ppt))); }

BOOL CToolBarCtrl::EnableButton(int nID, BOOL bEnable) {
    // The control reads the flag from the low word of lParam; the check, press, hide and
    // indeterminate calls pack theirs in the same way.
    return static_cast<BOOL>(SendMessage(TB_ENABLEBUTTON, static_cast<WPARAM>(nID), MAKELPARAM(bEnable, 0)));
}
BOOL CToolBarCtrl::CheckButton(int nID, BOOL bCheck) {
    return static_cast<BOOL>(SendMessage(TB_CHECKBUTTON, static_cast<WPARAM>(nID), MAKELPARAM(bCheck, 0)));
}
BOOL CToolBarCtrl::PressButton(int nID, BOOL bPress) {
    return static_cast<BOOL>(SendMessage(TB_PRESSBUTTON, static_cast<WPARAM>(nID), MAKELPARAM(bPress, 0)));
}
BOOL CToolBarCtrl::HideButton(int nID, BOOL bHide) {
    return static_cast<BOOL>(SendMessage(TB_HIDEBUTTON, static_cast<WPARAM>(nID), MAKELPARAM(bHide, 0)));
}
BOOL CToolBarCtrl::Indeterminate(int nID, BOOL bIndeterminate) {
    return static_cast<BOOL>(SendMessage(TB_INDETERMINATE, static_cast<WPARAM>(nID), MAKELPARAM(bIndeterminate, 0)));
}
BOOL CToolBarCtrl::IsButtonEnabled(int nID) const {
    return static_cast<BOOL>(SendMessage(TB_ISBUTTONENABLED, static_cast<WPARAM>(nID)));
}
BOOL CToolBarCtrl::IsButtonChecked(int nID) const {
    return static_cast<BOOL>(SendMessage(TB_ISBUTTONCHECKED, static_cast<WPARAM>(nID)));
}
BOOL CToolBarCtrl::IsButtonPressed(int nID) const {
    return static_cast<BOOL>(SendMessage(TB_ISBUTTONPRESSED, static_cast<WPARAM>(nID)));
}
BOOL CToolBarCtrl::IsButtonHidden(int nID) const {
    return static_cast<BOOL>(SendMessage(TB_ISBUTTONHIDDEN, static_cast<WPARAM>(nID)));
}
int CToolBarCtrl::GetState(int nID) const {
    return static_cast<int>(SendMessage(TB_GETSTATE, static_cast<WPARAM>(nID)));
}
// Replaces the button's whole set of TBSTATE_ flags. To change one flag, start from GetState,
// having ruled out its -1; otherwise a call with just TBSTATE_CHECKED also drops TBSTATE_ENABLED
// and disables the button.
BOOL CToolBarCtrl::SetState(int nID, UINT nState) {
    return static_cast<BOOL>(
        SendMessage(TB_SETSTATE, static_cast<WPARAM>(nID), MAKELPARAM(static_cast<WORD>(nState), 0)));
}
BOOL CToolBarCtrl::GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const {
    ptbbi->cbSize = sizeof(TBBUTTONINFO);
    // The message answers the button's index, or -1 on failure. Comparing with -1 keeps the first
    // button, index 0, from looking like a failure. The caller's dwMask chooses the fields to
    // fill.
    return SendMessage(TB_GETBUTTONINFO, static_cast<WPARAM>(nID), record(ptbbi)) != -1;
}
BOOL CToolBarCtrl::SetButtonInfo(int nID, TBBUTTONINFO* ptbbi) {
    ptbbi->cbSize = sizeof(TBBUTTONINFO);
    return static_cast<BOOL>(SendMessage(TB_SETBUTTONINFO, static_cast<WPARAM>(nID), record(ptbbi)));
}

int CToolBarCtrl::AddBitmap(int nNumButtons, UINT nBitmapID) {
    // Names the bitmap by resource id in the module that AfxGetResourceHandle answers. The record
    // can be a local, as SendMessage returns only after the control has handled it.
    TBADDBITMAP bitmap{AfxGetResourceHandle(), nBitmapID};
    // Answers the index of the first new image, or -1 on failure; nNumButtons is the number of
    // images in the bitmap.
    return static_cast<int>(SendMessage(TB_ADDBITMAP, static_cast<WPARAM>(nNumButtons), record(&bitmap)));
}
CImageList* CToolBarCtrl::SetImageList(CImageList* pImageList) {
    // A null list takes the images away from the toolbar. The answer is the list used before.
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(
        SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr))));
}
CImageList* CToolBarCtrl::GetImageList() const {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(TB_GETIMAGELIST)));
}
BOOL CToolBarCtrl::SetButtonSize(CSize size) {
    return static_cast<BOOL>(
        SendMessage(TB_SETBUTTONSIZE, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy))));
}
// Has to be called before any bitmap is added, since the control cuts added bitmaps into images of
// this size.
BOOL CToolBarCtrl::SetBitmapSize(CSize size) {
    return static_cast<BOOL>(
        SendMessage(TB_SETBITMAPSIZE, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy))));
}
CSize CToolBarCtrl::GetButtonSize() const {
    const auto size = static_cast<DWORD>(SendMessage(TB_GETBUTTONSIZE));
    // Width is in the low word, height in the high word: 0x00160018 is 24 wide and 22 high.
    return CSize(LOWORD(size), HIWORD(size));
}
void CToolBarCtrl::AutoSize() { SendMessage(TB_AUTOSIZE); }
void CToolBarCtrl::SetRows(int nRows, BOOL bLarger, LPRECT lpRect) {
    // bLarger lets the control make more rows than asked for when it cannot wrap to exactly nRows.
    // lpRect receives the toolbar's resulting bounds, so the caller can resize around it.
    SendMessage(TB_SETROWS, MAKEWPARAM(static_cast<WORD>(nRows), static_cast<WORD>(bLarger)), record(lpRect));
}
int CToolBarCtrl::GetRows() const { return static_cast<int>(SendMessage(TB_GETROWS)); }
BOOL CToolBarCtrl::GetMaxSize(LPSIZE pSize) const {
    return static_cast<BOOL>(SendMessage(TB_GETMAXSIZE, 0, record(pSize)));
}
int CToolBarCtrl::GetHotItem() const { return static_cast<int>(SendMessage(TB_GETHOTITEM)); }
// Pass -1 to leave no item hot; the previous hot item is answered, or -1 if there was none.
int CToolBarCtrl::SetHotItem(int nHot) {
    return static_cast<int>(SendMessage(TB_SETHOTITEM, static_cast<WPARAM>(nHot)));
}
DWORD CToolBarCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(TB_GETEXTENDEDSTYLE)); }
DWORD CToolBarCtrl::SetExtendedStyle(DWORD dwExStyle) {
    // The zero in wParam is the mask, and zero means that all styles are taken from dwExStyle.
    // Flags not in it are therefore cleared: combine with GetExtendedStyle to add one. The
    // previous styles are answered.
    return static_cast<DWORD>(SendMessage(TB_SETEXTENDEDSTYLE, 0, static_cast<LPARAM>(dwExStyle)));
}
CToolTipCtrl* CToolBarCtrl::GetToolTips() const {
    // The tooltip is a window of its own: its permanent object when the
    // program made it, else none (a temporary would not be a CToolTipCtrl).
    return DYNAMIC_DOWNCAST(CToolTipCtrl, FromHandlePermanent(reinterpret_cast<HWND>(SendMessage(TB_GETTOOLTIPS))));
}
// Null detaches the tooltip. Set it before adding buttons, because the control registers tools
// with the tooltip as buttons are added.
void CToolBarCtrl::SetToolTips(CToolTipCtrl* pTip) {
    SendMessage(TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(pTip ? pTip->m_hWnd : nullptr));
}
