/*
 * Builds the one-element page list in COM task memory, so the receiver must release it with
 * CoTaskMemFree.
 */
#include "core/doc/PropertyPageList.h"

#include "platform/com/TaskMemory.h"

namespace lyra {

HRESULT answerPropertyPage(CAUUID* pages, REFCLSID page) {
    if (!pages)
        return E_POINTER;
    pages->cElems = 1;
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    if (!pages->pElems)
        return E_OUTOFMEMORY;
    pages->pElems[0] = page;
    return S_OK;
}

} // namespace lyra
