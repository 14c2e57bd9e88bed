/*
 * Implements a status bar as a row of panes that the class lays out and paints itself.
 * SetIndicators builds the row in m_panes, and the other methods address a pane by its index
 * there. Rectangles are not stored: PaneRects works them out from the client size whenever
 * painting or invalidating needs them. During command updates OnUpdateCmdUI passes one
 * CStatusCmdUI over the command panes, and its methods write style and text back into the bar. The
 * window text messages are served from the first ID_SEPARATOR pane.
 */
#include "platform/afx/bars/CStatusBar.h"

#include <algorithm>

#include "platform/afx/frame/CFrameWnd.h"
#include "platform/afx/window/CCmdUI.h"

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

namespace {

constexpr int kPaneGap = 2;    // between panes
constexpr int kPaneMargin = 3; // text inside a pane's edge
constexpr int kBarPadding = 2; // above and below the panes

// A pane's state while its command's update handler runs.
class CStatusCmdUI : public CCmdUI {
public:
    // Reads the pane's data, changes one style bit and writes everything back. The write is
    // skipped when the bit already has the wanted value, because SetPaneInfo repaints the whole
    // bar and updates run again and again.
    void Enable(BOOL bOn) override {
        m_bEnableChanged = TRUE;
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        UINT id, style;
        int width;
        bar->GetPaneInfo(static_cast<int>(m_nIndex), id, style, width);
        const UINT changed = bOn ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
        if (changed != style)
            bar->SetPaneInfo(static_cast<int>(m_nIndex), id, changed, width);
    }
    // A checked pane is drawn raised. Any value but 0 counts as checked, so the indeterminate
    // state 2 looks the same as 1.
    void SetCheck(int nCheck) override {
        auto* bar = static_cast<CStatusBar*>(m_pOther);
        UINT id, style;
        int width;
        bar->GetPaneInfo(static_cast<int>(m_nIndex), id, style, width);
        const UINT changed = nCheck ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT);
        if (changed != style)
            bar->SetPaneInfo(static_cast<int>(m_nIndex), id, changed, width);
    }
    // No comparison is needed here, as SetPaneText does nothing for an unchanged text.
    void SetText(LPCSTR lpszText) override {
        static_cast<CStatusBar*>(m_pOther)->SetPaneText(static_cast<int>(m_nIndex), lpszText);
    }
};

} // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_MESSAGE(WM_SETTEXT, OnSetText)
    ON_MESSAGE(WM_GETTEXT, OnGetText)
    ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
END_MESSAGE_MAP()
// clang-format on

CStatusBar::CStatusBar() { SetBorders(0, kBarPadding, 0, 0); }

// The font is null when Create did not get the system's metrics. Text is then measured and drawn
// in the device context's default font, which is why the other methods test m_hFont before
// selecting it.
CStatusBar::~CStatusBar() {
    if (m_hFont)
        ::DeleteObject(m_hFont);
}

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    m_dwStyle = dwStyle & CBRS_ALL;
    NONCLIENTMETRICS metrics{};
    metrics.cbSize = sizeof metrics;
    // Made before the window, so that a layout or paint during creation already finds the font.
    if (::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        m_hFont = ::CreateFontIndirect(&metrics.lfStatusFont);
    LPCSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                     reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_3DFACE + 1)));
    const DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD | WS_CLIPSIBLINGS;
    if (!CWnd::CreateEx(0, cls, nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID))
        return FALSE;
    AttachToFrame(pParentWnd);
    return TRUE;
}

// Measures with the font OnPaint draws with, as the pane widths would not fit the text otherwise.
// DT_CALCRECT only fills in the rectangle and draws nothing; DT_NOPREFIX counts an ampersand as a
// character, again as in OnPaint.
int CStatusBar::TextWidth(LPCSTR text) const {
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = m_hFont ? ::SelectObject(dc, m_hFont) : nullptr;
    RECT r{0, 0, 0, 0};
    ::DrawText(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    if (old)
        ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return r.right - r.left;
}

// Starts from an empty row, so texts, styles and widths set earlier are lost.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    m_panes.clear();
    bool stretched = false;
    for (int i = 0; i < nIDCount; ++i) {
        Pane pane{lpIDArray[i], SBPS_NORMAL, 0, CString()};
        if (pane.id == ID_SEPARATOR) {
            // Only the first separator stretches and loses its border. A later one is a bordered
            // pane of text width 0, thus 0 + 2 * 3 = 6 pixels wide until SetPaneInfo gives it
            // more.
            if (!stretched)
                pane.style |= SBPS_STRETCH | SBPS_NOBORDERS;
            stretched = true;
        } else {
            pane.text.LoadString(pane.id);
            // The width is settled here. SetPaneText does not change it, and a longer text set
            // later is cut with an ellipsis.
            pane.width = TextWidth(pane.text);
        }
        m_panes.push_back(pane);
    }
    Invalidate();
    return TRUE;
}

// Finds the leftmost pane with the id, or -1. With several separators this is the one that
// stretches after SetIndicators.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (std::size_t i = 0; i < m_panes.size(); ++i)
        if (m_panes[i].id == nIDFind)
            return static_cast<int>(i);
    return -1;
}

// An index out of range throws std::out_of_range, a negative one too because the cast makes it
// huge. SetPaneText returns FALSE instead.
UINT CStatusBar::GetItemID(int nIndex) const { return m_panes.at(static_cast<std::size_t>(nIndex)).id; }

std::vector<CRect> CStatusBar::PaneRects() const {
    CRect client;
    GetClientRect(&client);
    // Fixed panes from the right edge, the stretching one takes what is left.
    std::vector<CRect> rects(m_panes.size());
    // Each fixed pane costs its text width plus 8: two margins of 3 and a gap of 2. In a client
    // area 400 wide, fixed panes of 40 and 30 take 48 + 38 = 86, and the stretching pane gets 400
    // - 86 - 4 = 310. The panes then run 2 to 312, 314 to 360 and 362 to 398, which leaves a gap
    // of 2 at the right end.
    int fixed = 0;
    for (const Pane& p : m_panes)
        if (!(p.style & SBPS_STRETCH))
            fixed += p.width + 2 * kPaneMargin + kPaneGap;
    int x = client.left + kPaneGap;
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& p = m_panes[i];
        // In a narrow window the stretching pane shrinks to nothing, and the fixed ones run past
        // the right edge at full width.
        const int width =
            (p.style & SBPS_STRETCH) ? std::max(0, client.Width() - fixed - 2 * kPaneGap) : p.width + 2 * kPaneMargin;
        rects[i] = CRect(x, client.top, x + width, client.bottom);
        x += width + kPaneGap;
    }
    return rects;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    const std::vector<CRect> rects = PaneRects();
    *lpRect = rects.at(static_cast<std::size_t>(nIndex));
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate) {
    if (nIndex < 0 || nIndex >= GetCount())
        return FALSE;
    Pane& pane = m_panes[static_cast<std::size_t>(nIndex)];
    const CString text(lpszNewText);
    // An unchanged text returns before anything is invalidated, so setting it repeatedly does not
    // flicker.
    if (pane.text == text)
        return TRUE;
    pane.text = text;
    if (bUpdate && m_hWnd) {
        CRect rect;
        GetItemRect(nIndex, &rect);
        // One pane is enough, as a new text leaves the widths and so the neighbours alone.
        InvalidateRect(&rect, TRUE);
    }
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const { return m_panes.at(static_cast<std::size_t>(nIndex)).text; }

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    const Pane& p = m_panes.at(static_cast<std::size_t>(nIndex));
    nID = p.id;
    nStyle = p.style;
    cxWidth = p.width;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    Pane& p = m_panes.at(static_cast<std::size_t>(nIndex));
    p.id = nID;
    p.style = nStyle;
    p.width = cxWidth;
    // The whole bar, since a new width also moves other panes and resizes the stretching one.
    Invalidate();
}

CSize CStatusBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    TEXTMETRIC tm{};
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old = m_hFont ? ::SelectObject(dc, m_hFont) : nullptr;
    ::GetTextMetrics(dc, &tm);
    if (old)
        ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    CSize size = CControlBar::CalcFixedLayout(bStretch, bHorz);
    // Adds the font height, the padding above and below and 2 more pixels to the base class's
    // height: a font 13 high adds 13 + 4 + 2 = 19.
    size.cy += tm.tmHeight + 2 * kBarPadding + 2;
    return size;
}

void CStatusBar::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    CRect client;
    GetClientRect(&client);
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_3DFACE));
    HGDIOBJ old = m_hFont ? ::SelectObject(dc, m_hFont) : nullptr;
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    const std::vector<CRect> rects = PaneRects();
    for (std::size_t i = 0; i < m_panes.size(); ++i) {
        const Pane& p = m_panes[i];
        CRect r = rects[i];
        if (!(p.style & SBPS_NOBORDERS))
            ::DrawEdge(dc, &r, (p.style & SBPS_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT);
        // A disabled pane keeps its edge and its room and loses only its text, so switching an
        // indicator on or off moves nothing.
        if (p.style & SBPS_DISABLED)
            continue;
        // Takes off the same margin at each side that PaneRects added, which leaves exactly the
        // measured width for the text.
        r.DeflateRect(kPaneMargin, 1);
        ::DrawText(dc, p.text, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if (old)
        ::SelectObject(dc, old);
    ::EndPaint(m_hWnd, &ps);
}

void CStatusBar::OnSize(UINT nType, int cx, int cy) {
    CControlBar::OnSize(nType, cx, cy);
    // The stretching pane changes with the width and pushes the panes after it, so repainting only
    // the newly uncovered part would leave old text behind.
    Invalidate();
}

LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    // The window's text is the first message pane's.
    const int index = CommandToIndex(ID_SEPARATOR);
    // Without a message pane there is nowhere to keep the text, and the call reports failure.
    if (index < 0)
        return FALSE;
    return SetPaneText(index, reinterpret_cast<LPCSTR>(lParam));
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
    const int index = CommandToIndex(ID_SEPARATOR);
    const CString text = index >= 0 ? GetPaneText(index) : CString();
    auto* buffer = reinterpret_cast<LPSTR>(lParam);
    const int size = static_cast<int>(wParam);
    if (!buffer || size <= 0)
        return 0;
    // One place is kept for the terminator: with a buffer of 5, "Ready" is copied as "Read" and 4
    // is returned.
    const int n = std::min(text.GetLength(), size - 1);
    std::copy(static_cast<LPCSTR>(text), static_cast<LPCSTR>(text) + n, buffer);
    buffer[n] = '\0';
    return n;
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) {
    const int index = CommandToIndex(ID_SEPARATOR);
    // The terminator is not counted, so a caller of WM_GETTEXT needs a buffer one larger.
    return index >= 0 ? GetPaneText(index).GetLength() : 0;
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = static_cast<UINT>(m_panes.size());
    // The loop counter is the state object's own m_nIndex, which its methods read to know which
    // pane they act on.
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = m_panes[state.m_nIndex].id;
        // Message panes carry no command; an update would let a handler or the lack of one disable
        // them.
        if (state.m_nID == ID_SEPARATOR)
            continue;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}
