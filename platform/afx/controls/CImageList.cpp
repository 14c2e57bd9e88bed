/*
 * Wraps image list handles and ties each owned handle to one object through a handle map. Attach
 * records the owner, Detach gives the handle up, and both Create overloads go through Attach.
 * FromHandle answers the mapped object or a temporary one, which DeleteTempMap clears away.
 * Destruction and DeleteImageList depend on that map entry, so m_hImageList shouldn't be set by
 * hand for an owned list.
 */
#include "platform/afx/controls/CImageList.h"

#include "platform/afx/AfxModuleState.h"
#include "platform/afx/gdi/CDC.h"
#include "platform/afx/window/HandleMap.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {

using ImageListMap = lyra::afx::HandleMap<HIMAGELIST, CImageList>;

// The traits tell the shared map code how to wrap a handle, how to empty a temporary object and
// how to test a handle. Emptying it leaves the temporary's destructor nothing to destroy.
ImageListMap& imageListMap() {
    static const ImageListMap::Traits traits{
        [](HIMAGELIST h) {
            auto list = std::make_unique<CImageList>();
            list->m_hImageList = h;
            return list;
        },
        [](CImageList& list) { list.m_hImageList = nullptr; },
        [](HIMAGELIST h) {
            int cx = 0;
            int cy = 0;
            // The size is thrown away; the call serves only to see whether the handle names an
            // image list.
            return ::ImageList_GetIconSize(h, &cx, &cy) != FALSE;
        },
    };
    return ImageListMap::forThread(traits);
}

HBITMAP bitmapOf(CBitmap* bitmap) { return bitmap ? static_cast<HBITMAP>(bitmap->m_hObject) : nullptr; }

} // namespace

CImageList::~CImageList() {
    // Only the object recorded as owner destroys the list. A temporary for the same handle fails
    // this test and leaves it alone.
    if (m_hImageList && imageListMap().lookupPermanent(m_hImageList) == this)
        DeleteImageList();
}

CImageList* CImageList::FromHandle(HIMAGELIST hImageList) { return imageListMap().fromHandle(hImageList); }
void CImageList::DeleteTempMap() { imageListMap().deleteTemporaries(); }

BOOL CImageList::Attach(HIMAGELIST hImageList) {
    ASSERT(m_hImageList == nullptr);
    // A null handle is what a failed ImageList_Create gives, so this is also how Create reports
    // failure. A handle that already has an owner is refused, since two owners would destroy it
    // twice.
    if (!hImageList || imageListMap().lookupPermanent(hImageList))
        return FALSE;
    m_hImageList = hImageList;
    imageListMap().setPermanent(hImageList, this);
    return TRUE;
}

HIMAGELIST CImageList::Detach() {
    HIMAGELIST h = m_hImageList;
    // An entry belonging to another object stays in the map; only this object's handle member is
    // cleared.
    if (h && imageListMap().lookupPermanent(h) == this)
        imageListMap().removePermanent(h);
    m_hImageList = nullptr;
    return h;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
    return Attach(::ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(nBitmapID))
        return FALSE;
    BITMAP info{};
    bitmap.GetBitmap(&info);
    // The list starts with no images, so the bitmap's first piece gets index 0. A bitmap 64 wide
    // and 16 high with cx 16 gives four images of 16 by 16. The mask is made only when there is a
    // transparent colour.
    if (cx <= 0 || !Create(cx, info.bmHeight, ILC_COLOR32 | (crMask != CLR_NONE ? ILC_MASK : 0), 0, nGrow))
        return FALSE;
    // The image list copies the pixels, so the local bitmap can go at return. If adding fails, the
    // new list is destroyed and the object is empty again.
    if ((crMask != CLR_NONE ? Add(&bitmap, crMask) : Add(&bitmap, nullptr)) < 0) {
        DeleteImageList();
        return FALSE;
    }
    return TRUE;
}

BOOL CImageList::DeleteImageList() {
    if (!m_hImageList)
        return FALSE;
    // Detach runs first, so the map entry is gone before the handle dies and can't be found under
    // a reused handle value.
    return ::ImageList_Destroy(Detach());
}

int CImageList::GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }
int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
    return ::ImageList_Add(m_hImageList, bitmapOf(pbmImage), bitmapOf(pbmMask));
}
int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
    return ::ImageList_AddMasked(m_hImageList, bitmapOf(pbmImage), crMask);
}
BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
    return ::ImageList_Replace(m_hImageList, nImage, bitmapOf(pbmImage), bitmapOf(pbmMask));
}
BOOL CImageList::Remove(int nImage) { return ::ImageList_Remove(m_hImageList, nImage); }
COLORREF CImageList::SetBkColor(COLORREF cr) { return ::ImageList_SetBkColor(m_hImageList, cr); }
COLORREF CImageList::GetBkColor() const { return ::ImageList_GetBkColor(m_hImageList); }
BOOL CImageList::GetIconSize(int& cx, int& cy) const { return ::ImageList_GetIconSize(m_hImageList, &cx, &cy); }
BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
    return ::ImageList_Draw(m_hImageList, nImage, pDC->m_hDC, pt.x, pt.y, nStyle);
}
