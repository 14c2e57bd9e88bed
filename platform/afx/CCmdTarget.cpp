/*
 * Implements the one reference count and the interface lookup behind an object's nested COM
 * interfaces. A query searches the interface maps, takes a reference on the nested object it finds
 * and hands that out. The release that brings the count to 0 ends the object.
 */
#include "platform/afx/CCmdTarget.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_INTERFACEMAP_ENTRY CCmdTarget::_interfaceEntries[] = {{nullptr, nullptr}};
const AFX_INTERFACEMAP CCmdTarget::interfaceMap = {nullptr, &CCmdTarget::_interfaceEntries[0]};
const AFX_INTERFACEMAP* CCmdTarget::GetInterfaceMap() const { return &CCmdTarget::interfaceMap; }

CCmdTarget::CCmdTarget() : m_pModuleState(AfxGetModuleState()) {}

CCmdTarget::~CCmdTarget() = default;

IUnknown* CCmdTarget::GetInterface(const IID* iid) {
    ASSERT(iid != nullptr);
    const bool identity = *iid == IID_IUnknown;
    // Derived maps come first, so a class's own entry for an IID wins over its base's.
    // CCmdTarget's table holds only the terminator, so an object without interface parts answers
    // null even for IID_IUnknown.
    for (const AFX_INTERFACEMAP* map = GetInterfaceMap(); map; map = map->pBaseMap)
        for (const AFX_INTERFACEMAP_ENTRY* e = map->pEntry; e->piid; ++e)
            if (identity || *e->piid == *iid)
                return e->pfnGetInterface(this);
    return nullptr;
}

ULONG CCmdTarget::InternalAddRef() { return static_cast<ULONG>(++m_dwRef); }

ULONG CCmdTarget::InternalRelease() {
    const LONG left = --m_dwRef;
    ASSERT(left >= 0);
    if (left == 0) {
        // The object goes in its own module, whoever releases it last: its
        // destructor's AfxOleUnlockApp must reach that module's count.
        AFX_MANAGE_STATE(m_pModuleState);
        OnFinalRelease();
    }
    // Returns the local copy, because the object, and m_dwRef with it, may already be deleted.
    return static_cast<ULONG>(left);
}

HRESULT CCmdTarget::InternalQueryInterface(const IID* iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!iid)
        return E_INVALIDARG;
    IUnknown* unknown = GetInterface(iid);
    if (!unknown)
        return E_NOINTERFACE;
    unknown->AddRef();
    *object = unknown;
    return S_OK;
}

void CCmdTarget::OnFinalRelease() { delete this; }
