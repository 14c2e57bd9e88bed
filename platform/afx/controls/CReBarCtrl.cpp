/*
 * Puts the common controls rebar behind methods that each send one RB_ message to the window and
 * cast its answer back. The object caches nothing: bands, rows and sizes live in the control, so
 * Create must succeed before the other calls mean anything. Bands are addressed by zero-based
 * index, which can shift when bands are inserted, deleted or moved; IDToIndex finds the current
 * index from a band's id.
 */
#include "platform/afx/controls/CReBarCtrl.h"

IMPLEMENT_DYNAMIC(CReBarCtrl, CWnd)

BOOL CReBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(REBARCLASSNAME, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CReBarCtrl::InsertBand(UINT nBand, REBARBANDINFO* prbbi) {
    // The control tells the record's layout by cbSize, so it is written into the caller's record
    // here. fMask stays the caller's job: it names the fields the control is to read.
    prbbi->cbSize = sizeof(REBARBANDINFO);
    return static_cast<BOOL>(SendMessage(RB_INSERTBAND, nBand, reinterpret_cast<LPARAM>(prbbi)));
}
BOOL CReBarCtrl::DeleteBand(UINT nBand) { return static_cast<BOOL>(SendMessage(RB_DELETEBAND, nBand)); }
BOOL CReBarCtrl::GetBandInfo(UINT nBand, REBARBANDINFO* prbbi) const {
    // fMask selects the fields to fill; to get the text, the caller must also supply a buffer and
    // its length.
    prbbi->cbSize = sizeof(REBARBANDINFO);
    return static_cast<BOOL>(SendMessage(RB_GETBANDINFO, nBand, reinterpret_cast<LPARAM>(prbbi)));
}
BOOL CReBarCtrl::SetBandInfo(UINT nBand, REBARBANDINFO* prbbi) {
    prbbi->cbSize = sizeof(REBARBANDINFO);
    return static_cast<BOOL>(SendMessage(RB_SETBANDINFO, nBand, reinterpret_cast<LPARAM>(prbbi)));
}
UINT CReBarCtrl::GetBandCount() const { return static_cast<UINT>(SendMessage(RB_GETBANDCOUNT)); }
UINT CReBarCtrl::GetRowCount() const { return static_cast<UINT>(SendMessage(RB_GETROWCOUNT)); }
UINT CReBarCtrl::GetRowHeight(UINT nBand) const { return static_cast<UINT>(SendMessage(RB_GETROWHEIGHT, nBand)); }
UINT CReBarCtrl::GetBarHeight() const { return static_cast<UINT>(SendMessage(RB_GETBARHEIGHT)); }
// The answer is -1 when no band has the id, so check it before passing it on as a UINT index.
int CReBarCtrl::IDToIndex(UINT uBandID) const { return static_cast<int>(SendMessage(RB_IDTOINDEX, uBandID)); }
void CReBarCtrl::GetRect(UINT nBand, LPRECT prc) const {
    SendMessage(RB_GETRECT, nBand, reinterpret_cast<LPARAM>(prc));
}
BOOL CReBarCtrl::GetBarInfo(REBARINFO* prbi) const {
    prbi->cbSize = sizeof(REBARINFO);
    return static_cast<BOOL>(SendMessage(RB_GETBARINFO, 0, reinterpret_cast<LPARAM>(prbi)));
}
BOOL CReBarCtrl::SetBarInfo(REBARINFO* prbi) {
    prbi->cbSize = sizeof(REBARINFO);
    return static_cast<BOOL>(SendMessage(RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(prbi)));
}
void CReBarCtrl::MinimizeBand(UINT nBand) { SendMessage(RB_MINIMIZEBAND, nBand); }
void CReBarCtrl::MaximizeBand(UINT nBand) { SendMessage(RB_MAXIMIZEBAND, nBand); }
BOOL CReBarCtrl::ShowBand(UINT nBand, BOOL fShow) { return static_cast<BOOL>(SendMessage(RB_SHOWBAND, nBand, fShow)); }
BOOL CReBarCtrl::MoveBand(UINT uFrom, UINT uTo) { return static_cast<BOOL>(SendMessage(RB_MOVEBAND, uFrom, uTo)); }
// The caller sets pt in client coordinates; the control fills in the flags and band index, and the
// answer is that index or -1.
int CReBarCtrl::HitTest(RBHITTESTINFO* prbht) {
    return static_cast<int>(SendMessage(RB_HITTEST, 0, reinterpret_cast<LPARAM>(prbht)));
}
