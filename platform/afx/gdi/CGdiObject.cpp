/*
 * Wraps Win32 GDI handles in C++ objects that own them. Each Create or Load function passes the
 * new handle to Attach, which stores it and registers the object as the handle's permanent one; a
 * null handle from a failed call is refused there, so the failure comes back as FALSE. The
 * destructor runs DeleteObject, which detaches before it deletes. FromHandle goes the other way,
 * from a bare handle to the registered object or to a temporary that DeleteTempMap later frees.
 */
#include "platform/afx/gdi/CGdiObject.h"

#include "platform/afx/AfxModuleState.h"
#include "platform/afx/gdi/CDC.h"
#include "platform/afx/window/HandleMap.h"

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNCREATE(CPen, CGdiObject)
IMPLEMENT_DYNCREATE(CBrush, CGdiObject)
IMPLEMENT_DYNCREATE(CFont, CGdiObject)
IMPLEMENT_DYNCREATE(CBitmap, CGdiObject)
IMPLEMENT_DYNCREATE(CRgn, CGdiObject)

namespace {

// Temporaries are kept per class, so FromHandle answers an object of the
// class it was asked for; permanent objects are in the map of CGdiObject.
template <class T>
lyra::afx::HandleMap<HGDIOBJ, T>& gdiMap() {
    static const typename lyra::afx::HandleMap<HGDIOBJ, T>::Traits traits{
        [](HGDIOBJ h) {
            // The handle is stored directly, without Attach, so a temporary never enters the
            // permanent map.
            auto object = std::make_unique<T>();
            object->m_hObject = h;
            return object;
        },
        [](T& object) { object.m_hObject = nullptr; },
        [](HGDIOBJ h) { return ::GetObjectType(h) != 0; },
    };
    return lyra::afx::HandleMap<HGDIOBJ, T>::forThread(traits);
}

template <class T>
T* fromHandle(HGDIOBJ h) {
    if (!h)
        return nullptr;
    // The permanent map holds objects of all classes, so the class is checked before the cast. A
    // pen handle attached to a plain CGdiObject, for example, fails the test for CPen, and the
    // caller gets a temporary CPen instead.
    if (CGdiObject* permanent = gdiMap<CGdiObject>().lookupPermanent(h);
        permanent && permanent->IsKindOf(RUNTIME_CLASS(T)))
        return static_cast<T*>(permanent);
    return gdiMap<T>().fromHandle(h);
}

// Stock objects are shared by everyone and never deleted.
bool isStock(HGDIOBJ h) {
    // An index without a stock object gives null, which cannot match because DeleteObject passes
    // only non-null handles.
    for (int i = 0; i <= DC_PEN; ++i)
        if (::GetStockObject(i) == h)
            return true;
    return false;
}

} // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) { return fromHandle<CGdiObject>(hObject); }

// Pointers obtained from FromHandle for temporaries dangle after this. Every class used with
// fromHandle needs its line here, since each has a separate map.
void CGdiObject::DeleteTempMap() {
    gdiMap<CGdiObject>().deleteTemporaries();
    gdiMap<CPen>().deleteTemporaries();
    gdiMap<CBrush>().deleteTemporaries();
    gdiMap<CFont>().deleteTemporaries();
    gdiMap<CBitmap>().deleteTemporaries();
    gdiMap<CRgn>().deleteTemporaries();
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    ASSERT(m_hObject == nullptr);
    // One handle has at most one permanent object, otherwise two destructors would delete it. This
    // holds for stock objects too: a second CreateStockObject of the same index answers FALSE
    // while the first object is still attached.
    if (!hObject || gdiMap<CGdiObject>().lookupPermanent(hObject))
        return FALSE;
    m_hObject = hObject;
    gdiMap<CGdiObject>().setPermanent(hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    // Only the registered object may remove the entry; a temporary for the same handle just
    // forgets it.
    if (h && gdiMap<CGdiObject>().lookupPermanent(h) == this)
        gdiMap<CGdiObject>().removePermanent(h);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject)
        return FALSE;
    // Detaching first takes the handle out of the map before Windows can reuse its value for a new
    // object.
    HGDIOBJ h = Detach();
    return isStock(h) ? TRUE : ::DeleteObject(h);
}

BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }
int CGdiObject::GetObject(int nCount, LPVOID lpObject) const { return ::GetObject(m_hObject, nCount, lpObject); }
UINT CGdiObject::GetObjectType() const { return static_cast<UINT>(::GetObjectType(m_hObject)); }

// A constructor cannot report failure; m_hObject stays null when the pen was not created.
CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
CPen* CPen::FromHandle(HPEN hPen) { return fromHandle<CPen>(hPen); }
BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

CBrush::CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
CBrush* CBrush::FromHandle(HBRUSH hBrush) { return fromHandle<CBrush>(hBrush); }
BOOL CBrush::CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
// pBitmap must not be null; it is dereferenced without a test.
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
    return Attach(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->m_hObject)));
}
BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
// The colour is copied into a brush of its own, so the destructor can delete it like any other,
// and a later change of system colours does not reach it.
BOOL CBrush::CreateSysColorBrush(int nIndex) { return CreateSolidBrush(::GetSysColor(nIndex)); }

CFont* CFont::FromHandle(HFONT hFont) { return fromHandle<CFont>(hFont); }
BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirect(lpLogFont)); }
BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename) {
    return Attach(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                               nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}
BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC) {
    // The screen DC is borrowed only when the caller gives none, and only that one is released
    // below.
    HDC screen = pDC ? nullptr : ::GetDC(nullptr);
    const int perInch = ::GetDeviceCaps(pDC ? pDC->m_hDC : screen, LOGPIXELSY);
    if (screen)
        ::ReleaseDC(nullptr, screen);
    LOGFONT font{};
    // 720 is 72 points per inch times ten. A size of 120 (12 points) at 96 pixels per inch gives
    // 120 * 96 / 720 = 16, stored as -16; the minus sign asks for character height rather than
    // cell height.
    font.lfHeight = -::MulDiv(nPointSize, perInch, 720);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    if (lpszFaceName) {
        std::size_t i = 0;
        // Stops one short of the field's size to leave room for the terminator, so a longer name
        // is cut.
        for (; lpszFaceName[i] && i + 1 < sizeof font.lfFaceName; ++i)
            font.lfFaceName[i] = lpszFaceName[i];
        font.lfFaceName[i] = '\0';
    }
    return CreateFontIndirect(&font);
}
int CFont::GetLogFont(LOGFONT* pLogFont) const { return GetObject(sizeof(LOGFONT), pLogFont); }

CBitmap* CBitmap::FromHandle(HBITMAP hBitmap) { return fromHandle<CBitmap>(hBitmap); }
BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
    return Attach(::LoadBitmap(AfxGetResourceHandle(), lpszResourceName));
}
BOOL CBitmap::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCE(nIDResource)); }
BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}
BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}
int CBitmap::GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }

CRgn* CRgn::FromHandle(HRGN hRgn) { return fromHandle<CRgn>(hRgn); }
BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
