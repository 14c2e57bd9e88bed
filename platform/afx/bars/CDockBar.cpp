/*
 * Keeps docked bars in a flat list with null row ends and turns that list into window positions.
 * OnSizeParent and CalcFixedLayout both go through LayoutBars, which reads each bar's present
 * window position as its wish and has layoutDockRows settle the rows. DockControlBar describes the
 * rows the same way to find where a dropped bar goes, then leaves the window at the drop point for
 * the next layout to read. Docking itself lays nothing out, so a layout pass has to follow it.
 */
#include "platform/afx/bars/CDockBar.h"

#include <algorithm>

#include "platform/afx/AfxPriv.h"
#include "platform/afx/bars/CMiniDockFrameWnd.h"
#include "platform/afx/frame/CFrameWnd.h"

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

namespace {
constexpr LONG kUnbounded = 32767;
} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()
// clang-format on

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating) {
    m_bDockBar = TRUE;
    SetBorders(0, 0, 0, 0);
}

CDockBar::~CDockBar() = default;

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    m_dwStyle = dwStyle & CBRS_ALL;
    // The CBRS_ bits live on in m_dwStyle and are stripped here, so that Windows does not take
    // them for window styles.
    const DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                     reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1)));
    if (!CreateEx(0, cls, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    AttachToFrame(pParentWnd);
    return TRUE;
}

// ---- rows -------------------------------------------------------------------------------------------

std::vector<CDockBar::Row> CDockBar::Rows(BOOL bVisibleOnly) const {
    // Splits the list at its nulls. A row with no collected bar is dropped, so with bVisibleOnly
    // the row numbers count shown rows only: A, null, hidden B, null, C, null gives {A} and {C}.
    // The last endRow call picks up a list that does not end in a null.
    std::vector<Row> rows;
    Row current;
    auto endRow = [&] {
        if (!current.bars.empty())
            rows.push_back(std::move(current));
        // A moved-from vector has no promised contents, so the next row starts from a new one.
        current = Row{};
    };
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i) {
        auto* bar = static_cast<CControlBar*>(m_arrBars[i]);
        if (!bar) {
            endRow();
            continue;
        }
        if (!bVisibleOnly || bar->IsVisible())
            current.bars.push_back(bar);
    }
    endRow();
    return rows;
}

int CDockBar::GetDockedCount() const {
    int n = 0;
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        n += m_arrBars[i] != nullptr;
    return n;
}

int CDockBar::GetDockedVisibleCount() const {
    int n = 0;
    for (const Row& row : Rows(TRUE))
        n += static_cast<int>(row.bars.size());
    return n;
}

// Nulls are passed without counting, because && stops before nIndex is lowered; hidden bars do
// count. In A, null, B the index 1 reaches B. An index past the end gives nullptr.
CControlBar* CDockBar::GetDockedControlBar(int nIndex) const {
    for (INT_PTR i = 0; i < m_arrBars.GetSize(); ++i)
        if (m_arrBars[i] && nIndex-- == 0)
            return static_cast<CControlBar*>(m_arrBars[i]);
    return nullptr;
}

CSize CDockBar::BarSize(CControlBar* pBar) const {
    const BOOL horz = IsHorzDock();
    // A dynamically sized bar is asked by mode: inside a floating frame for its last used width,
    // on a side for its docked shape. Other bars have one fixed size per orientation.
    if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) {
        const DWORD mode =
            m_bFloating ? ((horz ? LM_HORZ : 0) | LM_MRUWIDTH) : (horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK);
        return pBar->CalcDynamicLayout(-1, mode);
    }
    return pBar->CalcFixedLayout(FALSE, horz);
}

// Works in lengths along the dock bar and across its rows, so one piece of code serves both
// orientations. Without bCommit no window moves, which lets callers use it just to measure.
CSize CDockBar::LayoutBars(LONG nLength, BOOL bCommit) {
    const BOOL horz = IsHorzDock();
    const std::vector<Row> rows = Rows(TRUE);
    lyra::afx::DockRows described;
    std::vector<std::vector<CSize>> sizes;
    for (const Row& row : rows) {
        std::vector<lyra::afx::DockRowBar> bars;
        std::vector<CSize> rowSizes;
        for (CControlBar* bar : row.bars) {
            const CSize size = BarSize(bar);
            CRect now;
            bar->GetWindowRect(&now);
            ScreenToClient(&now);
            // Length along the row, thickness across it, present place along it. A 100 by 26 bar
            // in a horizontal dock bar and a 26 by 100 bar in a vertical one both give 100 and 26.
            bars.push_back({horz ? size.cx : size.cy, horz ? size.cy : size.cx, horz ? now.left : now.top});
            rowSizes.push_back(size);
        }
        described.push_back(std::move(bars));
        sizes.push_back(std::move(rowSizes));
    }
    const lyra::afx::DockRowsLayout layout = lyra::afx::layoutDockRows(described, nLength);
    LONG extent = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t i = 0; i < rows[r].bars.size(); ++i) {
            const LONG along = layout.along[r][i];
            const LONG across = layout.across[r];
            // Measured even without bCommit, because a floating dock bar's length is taken from it
            // below.
            extent = std::max(extent, along + described[r][i].length);
            if (!bCommit)
                continue;
            const CSize size = sizes[r][i];
            const CRect place = horz ? CRect(along, across, along + size.cx, across + size.cy)
                                     : CRect(across, along, across + size.cx, along + size.cy);
            CControlBar* bar = rows[r].bars[i];
            CRect now;
            bar->GetWindowRect(&now);
            ScreenToClient(&now);
            // A bar that already lies in its place is left alone, which spares it needless size
            // messages and repainting.
            if (!(now == place))
                bar->SetWindowPos(nullptr, place.left, place.top, place.Width(), place.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    // A floating dock bar is as long as its longest row; a docked one as the
    // side it is on.
    const LONG length = m_bFloating ? extent : nLength;
    return horz ? CSize(length, layout.thickness) : CSize(layout.thickness, length);
}

// Both arguments are ignored: the orientation comes from the dock bar's own style and the length
// from the parent's client area. A floating dock bar is laid out against kUnbounded and then
// answers the length its rows really use.
CSize CDockBar::CalcFixedLayout(BOOL, BOOL) {
    LONG length = kUnbounded;
    if (!m_bFloating) {
        if (CWnd* parent = GetParent()) {
            CRect client;
            parent->GetClientRect(&client);
            length = IsHorzDock() ? client.Width() : client.Height();
        }
    }
    return LayoutBars(length, FALSE);
}

LRESULT CDockBar::OnSizeParent(WPARAM, LPARAM lParam) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    const CRect available(layout->rect);
    const LONG length = IsHorzDock() ? available.Width() : available.Height();
    // The rectangle may have no room left, so a negative length becomes 0. When hDWP is null the
    // pass only measures: neither the docked bars nor this window move.
    const CSize size = LayoutBars(std::max<LONG>(0, length), layout->hDWP != nullptr);
    const RECT taken = lyra::afx::takeBarSpace(layout->rect, m_dwStyle, size);
    if (layout->hDWP) {
        CRect now;
        GetWindowRect(&now);
        // SetWindowPos takes a child's place in its parent's client coordinates, so the present
        // place is converted before the two are compared.
        GetParent()->ScreenToClient(&now);
        if (!::EqualRect(&now, &taken))
            SetWindowPos(nullptr, taken.left, taken.top, taken.right - taken.left, taken.bottom - taken.top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return 0;
}

// ---- docking ----------------------------------------------------------------------------------------------

void CDockBar::InsertBar(CControlBar* pBar, const lyra::afx::DockInsertion& where) {
    // `where` counts rows and bars that show; hidden bars keep their places.
    std::vector<Row> all = Rows(FALSE);
    // With the rows hidden, shown, hidden, shown this holds {1, 3}, so shown row 1 is row 3 of
    // `all`.
    std::vector<std::size_t> shownRows; // indexes into `all` of rows with a visible bar
    for (std::size_t r = 0; r < all.size(); ++r)
        if (std::any_of(all[r].bars.begin(), all[r].bars.end(), [](CControlBar* b) { return b->IsVisible(); }))
            shownRows.push_back(r);
    if (where.newRow) {
        // The new row goes directly before the shown row it names, behind hidden rows that stand
        // ahead of that one. A number past the last shown row puts it at the very end.
        const std::size_t at = where.row < shownRows.size() ? shownRows[where.row] : all.size();
        all.insert(all.begin() + static_cast<std::ptrdiff_t>(at), Row{{pBar}});
    } else {
        // Joining a row needs where.row to be below shownRows.size().
        Row& row = all[shownRows[where.row]];
        // Walks to the shown bar numbered where.index without counting hidden ones. With A, hidden
        // H, B and index 1, the new bar lands between H and B; when the row has too few shown bars
        // it is appended.
        std::size_t shown = 0;
        auto it = row.bars.begin();
        for (; it != row.bars.end(); ++it) {
            if (!(*it)->IsVisible())
                continue;
            if (shown == where.index)
                break;
            ++shown;
        }
        row.bars.insert(it, pBar);
    }
    // The list is rewritten as a whole, each row closed by its null, which is the form Rows and
    // AddBar work with.
    m_arrBars.RemoveAll();
    for (const Row& row : all) {
        for (CControlBar* bar : row.bars)
            m_arrBars.Add(bar);
        m_arrBars.Add(nullptr);
    }
}

void CDockBar::AddBar(CControlBar* pBar, BOOL bNewRow) {
    const INT_PTR last = m_arrBars.GetUpperBound();
    // Taking off the closing null joins the bar to the last row: A, null becomes A, pBar, null.
    // With bNewRow the null stays and closes the old row.
    if (last >= 0 && m_arrBars[last] == nullptr && !bNewRow)
        m_arrBars.RemoveAt(last);
    m_arrBars.Add(pBar);
    m_arrBars.Add(nullptr);
}

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect) {
    ASSERT(pBar && pBar->m_hWnd);
    // The bar is taken out even when it already sits in this dock bar, so it is not listed twice.
    // This comes before m_pDockBar is set below, because removal clears that pointer.
    if (CDockBar* old = pBar->m_pDockBar)
        old->RemoveControlBar(pBar);
    // The old alignment gives way to this dock bar's, which also decides the bar's orientation.
    // The other style bits are kept.
    DWORD style = pBar->m_dwStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
    style |= m_dwStyle & CBRS_ALIGN_ANY;
    if (m_bFloating)
        style |= CBRS_FLOATING;
    pBar->m_pDockBar = this;
    if (pBar->GetParent() != this)
        pBar->SetParent(this);
    pBar->SetBarStyle(style);

    if (!lpRect) {
        AddBar(pBar, TRUE);
        // The position left over from the old parent would be read as a wish along the row, so it
        // is reset to the origin.
        if (m_bFloating)
            pBar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    CRect rect(*lpRect);
    ScreenToClient(&rect);
    // Where it goes among the rows as they lie now.
    const BOOL horz = IsHorzDock();
    LONG length = kUnbounded;
    if (!m_bFloating) {
        CRect client;
        GetClientRect(&client);
        length = horz ? client.Width() : client.Height();
    }
    lyra::afx::DockRows described;
    for (const Row& row : Rows(TRUE)) {
        std::vector<lyra::afx::DockRowBar> bars;
        for (CControlBar* bar : row.bars) {
            if (bar == pBar)
                continue;
            const CSize size = BarSize(bar);
            CRect now;
            bar->GetWindowRect(&now);
            ScreenToClient(&now);
            bars.push_back({horz ? size.cx : size.cy, horz ? size.cy : size.cx, horz ? now.left : now.top});
        }
        described.push_back(std::move(bars));
    }
    const lyra::afx::DockRowsLayout layout = lyra::afx::layoutDockRows(described, length);
    // The middle of the rectangle picks the row and the place in it. In a vertical dock bar a
    // middle of (10, 200) is passed on as 200 along and 10 across.
    const CPoint mid = rect.CenterPoint();
    InsertBar(pBar, lyra::afx::findDockInsertion(described, layout, horz ? mid.x : mid.y, horz ? mid.y : mid.x));
    // Its place along the row is where it was dropped.
    pBar->SetWindowPos(nullptr, std::max<LONG>(0, rect.left), std::max<LONG>(0, rect.top), 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CDockBar::RemoveControlBar(CControlBar* pBar) {
    INT_PTR at = -1;
    for (INT_PTR i = 0; i < m_arrBars.GetSize() && at < 0; ++i)
        if (m_arrBars[i] == pBar)
            at = i;
    if (at < 0)
        return FALSE;
    m_arrBars.RemoveAt(at);
    // No empty rows: a null may not follow a null or start the list.
    for (INT_PTR i = 0; i < m_arrBars.GetSize();) {
        // Taking B out of A, null, B, null leaves two nulls together, and the second goes. The
        // index stays put after a removal, since the next entry has moved into its place.
        if (m_arrBars[i] == nullptr && (i == 0 || m_arrBars[i - 1] == nullptr))
            m_arrBars.RemoveAt(i);
        else
            ++i;
    }
    // A pointer that already names another dock bar is left as it is.
    if (pBar->m_pDockBar == this)
        pBar->m_pDockBar = nullptr;
    if (m_bFloating) {
        CWnd* frame = GetParent();
        if (frame && GetDockedCount() == 0) {
            frame->ShowWindow(SW_HIDE);
            // Posted rather than sent, because DockControlBar calls this while the bar is still a
            // window inside the emptied frame, and destroying the frame at once would take the bar
            // with it. The message waits for the message loop, after SetParent has moved the bar.
            frame->PostMessage(WM_AFX_DESTROYIFEMPTY);
        } else if (auto* miniFrame = DYNAMIC_DOWNCAST(CFrameWnd, frame)) {
            miniFrame->RecalcLayout();
        }
    }
    return TRUE;
}
