#include "chord/doc/CStrumlineDoc.h"

#include "core/doc/PropertyPageList.h"
#include "platform/win32/ExceptionBarrier.h"

namespace strumline {

IMPLEMENT_DYNCREATE(CStrumlineDoc, CPersistDoc)

BEGIN_INTERFACE_MAP(CStrumlineDoc, CPersistDoc)
INTERFACE_PART(CStrumlineDoc, IID_ISpecifyPropertyPages, SpecifyPropertyPages)
INTERFACE_PART(CStrumlineDoc, IID_IPluginDocAccessChord, PluginDocAccess)
END_INTERFACE_MAP()

CStrumlineDoc::CStrumlineDoc() : CPersistDoc(CLSID_Document) {}
CStrumlineDoc::~CStrumlineDoc() = default;

HRESULT CStrumlineDoc::OnConnect(IUnknown* /*host*/, DWORD /*flags*/, DWORD /*reserved*/, DWORD* caps) {
    *caps |= 0x11;
    return S_OK;
}

STDMETHODIMP CStrumlineDoc::XSpecifyPropertyPages::GetPages(CAUUID* pages) {
    METHOD_PROLOGUE(CStrumlineDoc, SpecifyPropertyPages);
    return lyra::guardHresult([&]() -> HRESULT { return lyra::answerPropertyPage(pages, CLSID_PropertyPage); });
}

STDMETHODIMP CStrumlineDoc::XPluginDocAccess::GetDocument(void** document) {
    METHOD_PROLOGUE(CStrumlineDoc, PluginDocAccess);
    if (!document)
        return E_POINTER;
    *document = pThis;
    return S_OK;
}

} // namespace strumline
