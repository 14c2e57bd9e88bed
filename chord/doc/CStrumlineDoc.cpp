#include "chord/doc/CStrumlineDoc.h"

#include "core/doc/PropertyPageList.h"
#include "platform/afx/file/CArchive.h"

namespace strumline {

IMPLEMENT_DYNCREATE(CStrumlineDoc, CPersistDoc)

BEGIN_INTERFACE_MAP(CStrumlineDoc, CPersistDoc)
INTERFACE_PART(CStrumlineDoc, IID_ISpecifyPropertyPages, SpecifyPropertyPages)
INTERFACE_PART(CStrumlineDoc, IID_IPluginDocAccessChord, PluginDocAccess)
END_INTERFACE_MAP()

CStrumlineDoc::CStrumlineDoc() = default;
CStrumlineDoc::~CStrumlineDoc() = default;

HRESULT CStrumlineDoc::OnConnect(IUnknown* /*host*/, DWORD /*flags*/, DWORD /*reserved*/, DWORD* caps) {
    *caps |= 0x11;
    return S_OK;
}

void CStrumlineDoc::GetPluginClassID(CLSID* clsid) {
    if (clsid)
        *clsid = CLSID_Document;
}

void CStrumlineDoc::Serialize(CArchive& ar) {
    // The document's own state is only a version word: the settings live in
    // the profile and the settings file.
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
    } else {
        DWORD version = 0;
        ar >> version;
    }
}

STDMETHODIMP CStrumlineDoc::XSpecifyPropertyPages::GetPages(CAUUID* pages) {
    METHOD_PROLOGUE(CStrumlineDoc, SpecifyPropertyPages);
    return lyra::answerPropertyPage(pages, CLSID_PropertyPage);
}

STDMETHODIMP CStrumlineDoc::XPluginDocAccess::GetDocument(void** document) {
    METHOD_PROLOGUE(CStrumlineDoc, PluginDocAccess);
    if (!document)
        return E_POINTER;
    *document = pThis;
    return S_OK;
}

} // namespace strumline
