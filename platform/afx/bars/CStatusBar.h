#pragma once
// CStatusBar: the frame's message bar along its bottom: panes of text, the
// first of which (ID_SEPARATOR) takes the room the others leave and shows
// the frame's messages (SetWindowText sets it). Another pane shows the
// string of its id while its command's update handler enables it.

#include "platform/afx/AfxRes.h"
#include "platform/afx/bars/CControlBar.h"

#include <vector>

constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_DISABLED = 0x0400; // the pane's text is not shown
constexpr UINT SBPS_STRETCH = 0x0800;  // takes the room the others leave

class CStatusBar : public CControlBar {
    DECLARE_DYNAMIC(CStatusBar)

public:
    CStatusBar();
    ~CStatusBar() override;

    // CWnd's Create stays callable beside this one.
    using CWnd::Create;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM, UINT nID = AFX_IDW_STATUS_BAR);
    // One pane per id; ID_SEPARATOR panes are message panes, the first of
    // them stretching. Others show their id's string and are as wide as it.
    BOOL SetIndicators(const UINT* lpIDArray, int nIDCount);

    int GetCount() const { return static_cast<int>(m_panes.size()); }
    int CommandToIndex(UINT nIDFind) const;
    UINT GetItemID(int nIndex) const;
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    BOOL SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate = TRUE);
    CString GetPaneText(int nIndex) const;
    void GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const;
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg void OnPaint();
    afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetText(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetTextLength(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);

private:
    struct Pane {
        UINT id;
        UINT style;
        int width; // the text width for fixed panes
        CString text;
    };
    std::vector<Pane> m_panes;
    HFONT m_hFont = nullptr;
    int TextWidth(LPCSTR text) const;
    std::vector<CRect> PaneRects() const;
};
