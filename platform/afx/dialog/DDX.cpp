/*
 * Moves values between members and controls, and reports input that cannot be accepted. The
 * integer forms of DDX_Text share parseWhole, which decides what counts as a number. A bad value
 * goes to refuse, which shows the message and calls Fail; the exception thrown there ends the
 * whole exchange, so nothing after a refusal runs. The DDV_ checks look at members already stored,
 * and rely on the matching DDX_ call having come just before.
 */
#include "platform/afx/dialog/DDX.h"

#include <cstdio>

#include "platform/afx/dialog/AfxMessageBox.h"
#include "platform/afx/window/CWnd.h"
#include "platform/win32/WinControls.h"

namespace {

bool japanese() { return lyra::userLanguage() == lyra::Language::Japanese; }

// Tells the user why the value was refused and ends the exchange.
[[noreturn]] void refuse(CDataExchange* pDX, const CString& message) {
    AfxMessageBox(message, MB_ICONEXCLAMATION | MB_OK);
    pDX->Fail();
}

CString wholeNumberPrompt() { return japanese() ? "整数を入力してください。" : "Enter a whole number."; }

CString rangePrompt(long long low, long long high) {
    CString text;
    text.Format(japanese() ? "%lld から %lld までの整数を入力してください。"
                           : "Enter a whole number from %lld to %lld.",
                low, high);
    return text;
}

// Blanks, an optional sign, digits, blanks; within [low, high].
bool parseWhole(const CString& text, long long low, long long high, long long& out) {
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = *p++ == '-';
    // At least one digit must follow the sign directly: "", "-" and "- 5" are refused.
    if (*p < '0' || *p > '9')
        return false;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        // This limit, 8589934591, lies above both callers' ranges, so stopping here refuses
        // nothing valid and keeps a long run of digits from overflowing value.
        if (value > 0x1FFFFFFFFLL)
            return false;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p != '\0')
        return false;
    // "-0" becomes 0 and passes even for UINT, while "-1" falls below its low bound of 0.
    value = negative ? -value : value;
    if (value < low || value > high)
        return false;
    out = value;
    return true;
}

} // namespace

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // DoDataExchange runs on every UpdateData, so later runs find the control bound and leave
    // here. PrepareCtrl is then skipped too, and Fail would still refer to the control prepared
    // before.
    if (rControl.m_hWnd)
        return;
    HWND control = pDX->PrepareCtrl(nIDC);
    VERIFY(rControl.SubclassWindow(control));
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND control = pDX->PrepareEditCtrl(nIDC);
    CWnd* wnd = CWnd::FromHandle(control);
    if (pDX->m_bSaveAndValidate)
        wnd->GetWindowText(value);
    else
        wnd->SetWindowText(value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    HWND control = pDX->PrepareEditCtrl(nIDC);
    CWnd* wnd = CWnd::FromHandle(control);
    if (pDX->m_bSaveAndValidate) {
        CString text;
        wnd->GetWindowText(text);
        long long parsed = 0;
        if (!parseWhole(text, -2147483648LL, 2147483647LL, parsed))
            refuse(pDX, wholeNumberPrompt());
        // refuse does not return, so value changes only after a successful parse, and the cast
        // loses nothing because the range was checked.
        value = static_cast<int>(parsed);
    } else {
        CString text;
        text.Format("%d", value);
        wnd->SetWindowText(text);
    }
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    HWND control = pDX->PrepareEditCtrl(nIDC);
    CWnd* wnd = CWnd::FromHandle(control);
    if (pDX->m_bSaveAndValidate) {
        CString text;
        wnd->GetWindowText(text);
        long long parsed = 0;
        if (!parseWhole(text, 0, 4294967295LL, parsed))
            refuse(pDX, wholeNumberPrompt());
        value = static_cast<UINT>(parsed);
    } else {
        CString text;
        text.Format("%u", value);
        wnd->SetWindowText(text);
    }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessage(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND first = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = -1;
    // The group runs from nIDC to the next control that starts a group.
    int index = 0;
    for (HWND button = first; button; button = ::GetWindow(button, GW_HWNDNEXT), ++index) {
        // The first button is exempt because it usually carries WS_GROUP itself, as the start of
        // the group.
        if (button != first && (::GetWindowLongPtr(button, GWL_STYLE) & WS_GROUP))
            break;
        if (!(::SendMessage(button, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON))
            continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessage(button, BM_GETCHECK, 0, 0) == BST_CHECKED)
                value = index;
        } else {
            ::SendMessage(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

// Both bounds are allowed values. Nothing is checked while writing, so a member out of range is
// still shown. Call it right after the DDX_ for the same control, or Fail puts the focus on
// another one.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        refuse(pDX, rangePrompt(minVal, maxVal));
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
        refuse(pDX, rangePrompt(minVal, maxVal));
}
