#pragma once
// CReBarCtrl: the rebar ("ReBarWindow32"): bands, each holding a child
// window, laid out in rows.

#include "platform/afx/window/CWnd.h"
#include "platform/win32/CommCtrl.h"

class CReBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CReBarCtrl)

public:
    // CWnd's Create stays callable beside this one.
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // nBand -1: at the end. cbSize is filled in.
    BOOL InsertBand(UINT nBand, REBARBANDINFO* prbbi);
    BOOL DeleteBand(UINT nBand);
    BOOL GetBandInfo(UINT nBand, REBARBANDINFO* prbbi) const;
    BOOL SetBandInfo(UINT nBand, REBARBANDINFO* prbbi);
    UINT GetBandCount() const;
    UINT GetRowCount() const;
    UINT GetRowHeight(UINT nBand) const;
    UINT GetBarHeight() const;
    int IDToIndex(UINT uBandID) const;
    void GetRect(UINT nBand, LPRECT prc) const;
    BOOL GetBarInfo(REBARINFO* prbi) const;
    BOOL SetBarInfo(REBARINFO* prbi);
    void MinimizeBand(UINT nBand);
    void MaximizeBand(UINT nBand);
    BOOL ShowBand(UINT nBand, BOOL fShow = TRUE);
    BOOL MoveBand(UINT uFrom, UINT uTo);
    int HitTest(RBHITTESTINFO* prbht);
};
