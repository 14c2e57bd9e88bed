/*
 * Wraps a Windows device context and forwards drawing calls to GDI through m_hDC. A handle map
 * ties handles to objects: Attach enters an object as the permanent owner of its handle, while
 * FromHandle can hand out a temporary wrapper that owns nothing. Detach undoes Attach, and both
 * DeleteDC and the destructor go through it, so the map entry goes before the handle does.
 * Selection and origin calls return the previous state, which callers keep in order to restore it.
 */
#include "platform/afx/gdi/CDC.h"

#include "platform/afx/window/HandleMap.h"

IMPLEMENT_DYNCREATE(CDC, CObject)

namespace {

using DCMap = lyra::afx::HandleMap<HDC, CDC>;

// The traits are built once, and forThread picks the map for the calling thread. They tell the map
// how to make a wrapper, how to empty one, and how to test a handle, where a nonzero vertical
// resolution counts as a live DC.
DCMap& dcMap() {
    static const DCMap::Traits traits{
        [](HDC h) {
            // The handle is stored directly, because Attach would register this wrapper as a
            // permanent owner. For the same reason the next trait clears m_hDC: otherwise the
            // destructor would delete a DC that the wrapper does not own.
            auto dc = std::make_unique<CDC>();
            dc->m_hDC = h;
            return dc;
        },
        [](CDC& dc) { dc.m_hDC = nullptr; },
        [](HDC h) { return ::GetDeviceCaps(h, LOGPIXELSY) != 0; },
    };
    return DCMap::forThread(traits);
}

} // namespace

// m_hDC is already null after Detach or DeleteDC, so nothing is deleted twice.
CDC::~CDC() {
    if (m_hDC)
        DeleteDC();
}

CDC* CDC::FromHandle(HDC hDC) { return dcMap().fromHandle(hDC); }
// Do not keep a pointer from FromHandle across this call, since it may be one of the temporaries.
void CDC::DeleteTempMap() { dcMap().deleteTemporaries(); }

// The object must be empty on entry. A null handle, or one that already has a permanent object, is
// refused and m_hDC stays null; two owners would each delete the same DC.
BOOL CDC::Attach(HDC hDC) {
    ASSERT(m_hDC == nullptr);
    if (!hDC || dcMap().lookupPermanent(hDC))
        return FALSE;
    m_hDC = hDC;
    dcMap().setPermanent(hDC, this);
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    // Only the registered owner removes the entry. Detaching a temporary wrapper must not drop the
    // entry of another object for the same handle.
    if (h && dcMap().lookupPermanent(h) == this)
        dcMap().removePermanent(h);
    m_hDC = nullptr;
    // The caller now owns the handle and has to release it.
    return h;
}

// With a null pDC the new memory DC is compatible with the screen. If creation fails, Attach
// receives null and answers FALSE.
BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
    if (!m_hDC)
        return FALSE;
    // Detach runs first, so the map does not keep a dead handle whose value Windows may use again.
    // A second call finds m_hDC null and returns FALSE.
    return ::DeleteDC(Detach());
}

int CDC::SaveDC() { return ::SaveDC(m_hDC); }
BOOL CDC::RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
int CDC::GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }

// ---- objects ----------------------------------------------------------------------

CPen* CDC::SelectObject(CPen* pPen) {
    // pPen must not be null, and the same holds for the other SelectObject overloads. Keep the
    // returned object and select it back before deleting the new one, as GDI objects should not be
    // deleted while selected.
    return CPen::FromHandle(static_cast<HPEN>(::SelectObject(m_hDC, pPen->m_hObject)));
}
CBrush* CDC::SelectObject(CBrush* pBrush) {
    return CBrush::FromHandle(static_cast<HBRUSH>(::SelectObject(m_hDC, pBrush->m_hObject)));
}
CFont* CDC::SelectObject(CFont* pFont) {
    return CFont::FromHandle(static_cast<HFONT>(::SelectObject(m_hDC, pFont->m_hObject)));
}
CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    // GDI selects bitmaps into memory DCs only, and a bitmap into one DC at a time.
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, pBitmap->m_hObject)));
}
CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
    return CGdiObject::FromHandle(::SelectObject(m_hDC, pObject->m_hObject));
}
CGdiObject* CDC::SelectStockObject(int nIndex) {
    // Stock objects belong to the system, so they need no deleting after use.
    return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}
CFont* CDC::GetCurrentFont() const {
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CPen* CDC::GetCurrentPen() const { return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const {
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

// ---- attributes -------------------------------------------------------------------

COLORREF CDC::SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
COLORREF CDC::GetTextColor() const { return ::GetTextColor(m_hDC); }
COLORREF CDC::SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
COLORREF CDC::GetBkColor() const { return ::GetBkColor(m_hDC); }
int CDC::SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
int CDC::GetBkMode() const { return ::GetBkMode(m_hDC); }
int CDC::SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
int CDC::GetROP2() const { return ::GetROP2(m_hDC); }
UINT CDC::SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
CPoint CDC::SetViewportOrg(int x, int y) {
    // Stays 0,0 if the call fails, so a failure looks like a previous origin of zero.
    POINT previous{};
    ::SetViewportOrgEx(m_hDC, x, y, &previous);
    return previous;
}
CPoint CDC::GetViewportOrg() const {
    POINT origin{};
    ::GetViewportOrgEx(m_hDC, &origin);
    return origin;
}
// Moves the origin relative to where it is: from 10,5 an offset of 3,-2 leads to 13,3, and the
// result is the old 10,5.
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
    POINT previous{};
    ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &previous);
    return previous;
}

// ---- clipping ---------------------------------------------------------------------

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::IntersectClipRect(LPCRECT lpRect) {
    return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
int CDC::GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
// A null region removes the clipping altogether. GDI works on a copy, so pRgn stays with the
// caller.
int CDC::SelectClipRgn(CRgn* pRgn) {
    return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr);
}

// ---- lines and shapes -------------------------------------------------------------

CPoint CDC::MoveTo(int x, int y) {
    POINT previous{};
    ::MoveToEx(m_hDC, x, y, &previous);
    return previous;
}
CPoint CDC::MoveTo(POINT point) { return MoveTo(point.x, point.y); }
// The pixel at x, y itself is not drawn, but the current position moves there, so chained calls
// join up.
BOOL CDC::LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
BOOL CDC::LineTo(POINT point) { return LineTo(point.x, point.y); }
BOOL CDC::Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
BOOL CDC::Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
BOOL CDC::Rectangle(LPCRECT lpRect) { return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }
COLORREF CDC::GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

// ---- areas --------------------------------------------------------------------------

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
    ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject));
}
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush) {
    ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject));
}
// Inverting the same rectangle a second time restores the pixels.
void CDC::InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }

// The previous background colour is put back at the end, so later text output of the caller is not
// affected.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    // The background colour with an opaque empty text, as it has always been
    // done: no brush is made.
    const COLORREF previous = ::SetBkColor(m_hDC, clr);
    ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, previous);
}
void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    // Turns a size into edges: 10,20 with size 30 by 5 gives 10,20,40,25.
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, clr);
}
void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
               clrBottomRight);
}
// The corners where the two colours meet go to clrBottomRight. For a 10 by 6 frame at 0,0 the top
// line covers x 0 to 8 and the left line y 0 to 4, while the right line fills column 9 and the
// bottom line row 5 in full.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}
// lpRect is not const because BF_ADJUST shrinks it to the area inside the edge.
BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
// Drawn by XOR, so a second call with the same rectangle erases it.
void CDC::DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}
BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
    // The source may be null for raster operations that read none, such as PATCOPY.
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
}
BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop) {
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, nSrcWidth,
                        nSrcHeight, dwRop);
}

// ---- text ---------------------------------------------------------------------------

BOOL CDC::TextOut(int x, int y, LPCSTR lpszString, int nCount) { return ::TextOut(m_hDC, x, y, lpszString, nCount); }
BOOL CDC::TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount,
                     const INT* lpDxWidths) {
    return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}
// A count of -1 means the text ends at its null character. With DT_CALCRECT nothing is drawn and
// lpRect receives the measured size.
int CDC::DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
}
int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
    return DrawText(str, str.GetLength(), lpRect, nFormat);
}
CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const {
    // Starts at zero, so a failed measurement answers an empty size.
    SIZE size{0, 0};
    ::GetTextExtentPoint32(m_hDC, lpszString, nCount, &size);
    return size;
}
CSize CDC::GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hDC, lpMetrics); }

// ---- states ---------------------------------------------------------------------------

BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush) {
    // The bitmap handle travels in the LPARAM and DST_BITMAP tells Windows to read it that way.
    // pBitmap is required, pBrush is optional.
    return ::DrawState(m_hDC, pBrush ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr, nullptr,
                       reinterpret_cast<LPARAM>(pBitmap->m_hObject), 0, pt.x, pt.y, size.cx, size.cy,
                       nFlags | DST_BITMAP);
}
BOOL CDC::DrawState(CPoint pt, CSize size, LPCSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    CBrush* pBrush) {
    // A length of 0 makes Windows count the null-terminated text itself. With bPrefixText, "&Open"
    // shows an underlined O; without it the ampersand is drawn.
    return ::DrawState(m_hDC, pBrush ? static_cast<HBRUSH>(pBrush->m_hObject) : nullptr, nullptr,
                       reinterpret_cast<LPARAM>(lpszText), static_cast<WPARAM>(nTextLen), pt.x, pt.y, size.cx, size.cy,
                       nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
}
BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
