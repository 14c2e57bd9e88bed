/*
 * Declares the up-down wrapper, with 16-bit and 32-bit calls side by side for range and position;
 * limits that do not fit a short need the 32-bit ones.
 */
#pragma once
// CSpinButtonCtrl: the up-down control ("msctls_updown32").

#include "platform/afx/window/CWnd.h"
#include "platform/win32/CommCtrl.h"

class CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)

public:
    // CWnd's Create stays callable beside this one.
    using CWnd::Create;
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    void SetRange(short nLower, short nUpper);
    void SetRange32(int nLower, int nUpper);
    // Packed: the upper limit in the low word, the lower in the high word. The overload below
    // unpacks it.
    DWORD GetRange() const;
    void GetRange(int& lower, int& upper) const;
    void GetRange32(int& lower, int& upper) const;
    // Answers the previous position.
    int SetPos(int nPos);
    int GetPos() const;
    int SetPos32(int nPos);
    int GetPos32(BOOL* lpbError = nullptr) const;
    CWnd* SetBuddy(CWnd* pWndBuddy);
    CWnd* GetBuddy() const;
    BOOL SetAccel(int nAccel, UDACCEL* pAccel);
    // Copies at most nAccel entries into pAccel.
    UINT GetAccel(int nAccel, UDACCEL* pAccel) const;
    int SetBase(int nBase);
    UINT GetBase() const;
};
