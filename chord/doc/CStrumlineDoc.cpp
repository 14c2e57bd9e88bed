/*
 * Supplies the chord document's runtime class, its interface map on top of CPersistDoc, and its
 * answer to the host's connection call.
 */
#include "chord/doc/CStrumlineDoc.h"

namespace strumline {

IMPLEMENT_DYNCREATE(CStrumlineDoc, CPersistDoc)

BEGIN_INTERFACE_MAP(CStrumlineDoc, CPersistDoc)
INTERFACE_PART(CStrumlineDoc, IID_ISpecifyPropertyPages, SpecifyPropertyPages)
INTERFACE_PART(CStrumlineDoc, IID_IPluginDocAccessChord, PluginDocAccess)
END_INTERFACE_MAP()

CStrumlineDoc::CStrumlineDoc() : CPersistDoc(CLSID_Document, CLSID_PropertyPage) {}
CStrumlineDoc::~CStrumlineDoc() = default;

// Adds bits to *caps and keeps those already set; caps is dereferenced unchecked, so it must not
// be null.
HRESULT CStrumlineDoc::OnConnect(IUnknown* /*host*/, DWORD /*flags*/, DWORD /*reserved*/, DWORD* caps) {
    *caps |= 0x11;
    return S_OK;
}

} // namespace strumline
