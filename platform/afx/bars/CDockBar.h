#pragma once
// CDockBar: the bar along one side of a frame (or inside a floating frame)
// that docked bars sit in, as its children, in rows. m_arrBars holds them
// row by row, a null entry ending a row. A bar's window position inside the
// dock bar is where it wants to be along its row; the layout keeps it there
// when there is room (lyra::afx::layoutDockRows).

#include "platform/afx/bars/BarLayout.h"
#include "platform/afx/bars/CControlBar.h"
#include "platform/afx/collections/CPtrArray.h"

#include <vector>

class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)

public:
    explicit CDockBar(BOOL bFloating = FALSE);
    ~CDockBar() override;

    // A child of pParentWnd with the given alignment (CBRS_ALIGN_*) and id.
    // CWnd's Create stays callable beside this one.
    using CWnd::Create;
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

    // Takes the bar out of the dock bar it is in and puts it here: at lpRect
    // (screen), in the row under the rectangle's middle or a new one, else
    // on a row of its own at the end.
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
    // Takes the bar out; a floating dock bar left without bars hides its
    // frame and has it destroyed.
    BOOL RemoveControlBar(CControlBar* pBar);
    // Appends a bar already docked here to the last row, or on a new one.
    void AddBar(CControlBar* pBar, BOOL bNewRow);
    int GetDockedCount() const;
    int GetDockedVisibleCount() const;
    // The i-th docked bar in row order.
    CControlBar* GetDockedControlBar(int nIndex) const;
    // Lays the bars out for a length along the dock bar: answers the dock
    // bar's size and, with bCommit, moves the bars there.
    CSize LayoutBars(LONG nLength, BOOL bCommit);

    BOOL m_bFloating;
    CPtrArray m_arrBars; // CControlBar*, null ends a row

protected:
    DECLARE_MESSAGE_MAP()
    afx_msg LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);

private:
    struct Row {
        std::vector<CControlBar*> bars;
    };
    std::vector<Row> Rows(BOOL bVisibleOnly) const;
    // Whether the bar is horizontal in this dock bar.
    BOOL IsHorzDock() const { return (m_dwStyle & CBRS_ORIENT_HORZ) != 0; }
    CSize BarSize(CControlBar* pBar) const;
    void InsertBar(CControlBar* pBar, const lyra::afx::DockInsertion& where);
};
