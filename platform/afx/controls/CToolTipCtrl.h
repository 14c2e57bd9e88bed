#pragma once
// CToolTipCtrl: the tooltip control ("tooltips_class32"): tools are windows
// or rectangles of a window with a text; mouse messages relayed to it (or
// watched with TTF_SUBCLASS) show the tip after its delay.

#include "platform/afx/window/CWnd.h"
#include "platform/win32/CommCtrl.h"

class CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)

public:
    // A pop-up owned by pParentWnd's window.
    // CWnd's Create stays callable beside this one.
    using CWnd::Create;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

    // With nIDTool 0 the tool is pWnd's whole window; otherwise the rectangle
    // lpRectTool of it (its client area when null) with that id. lpszText may
    // be LPSTR_TEXTCALLBACK. The tooltip watches pWnd's mouse messages itself.
    BOOL AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = nullptr, UINT_PTR nIDTool = 0);
    void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
    void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
    void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
    void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
    int GetToolCount() const;
    void Activate(BOOL bActivate);
    // nDuration TTDT_INITIAL, TTDT_AUTOPOP, TTDT_RESHOW; TTDT_AUTOMATIC sets all from nTime.
    void SetDelayTime(UINT nDelay);
    void SetDelayTime(DWORD dwDuration, int iTime);
    int SetMaxTipWidth(int iWidth);
    void RelayEvent(LPMSG lpMsg);
    void Pop();
    void Update();

private:
    TOOLINFO ToolFor(CWnd* pWnd, UINT_PTR nIDTool) const;
};
