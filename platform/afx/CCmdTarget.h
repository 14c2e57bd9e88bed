#pragma once
// CCmdTarget: the base of the class library's objects that are COM objects.
// Its interfaces are nested interface objects, members declared with
// BEGIN_INTERFACE_PART/END_INTERFACE_PART, whose IUnknown methods forward to
// the object's one reference count; the class's interface map (see
// InterfaceMap.h) lists which IID answers which nested object. A new object
// has one reference; the release that takes the count to 0 calls
// OnFinalRelease, which deletes the object.

#include <atomic>

#include "platform/afx/AfxModuleState.h"
#include "platform/afx/CObject.h"
#include "platform/afx/MessageMap.h"
#include "platform/com/Unknown.h"
#include "platform/win32/ExceptionBarrier.h"

class CCmdTarget;

struct AFX_INTERFACEMAP_ENTRY {
    const IID* piid; // null ends the table
    IUnknown* (*pfnGetInterface)(CCmdTarget* target);
};

struct AFX_INTERFACEMAP {
    const AFX_INTERFACEMAP* pBaseMap; // null for CCmdTarget
    const AFX_INTERFACEMAP_ENTRY* pEntry;
};

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget();
    ~CCmdTarget() override;

    // The nested object for iid, without a new reference; null when the
    // interface map has none. IID_IUnknown answers the first interface of
    // the most derived map that has one, so the object's identity is stable.
    IUnknown* GetInterface(const IID* iid);
    IUnknown* GetControllingUnknown() { return GetInterface(&IID_IUnknown); }

    ULONG InternalAddRef();
    // Calls OnFinalRelease, in the object's module state, when the count
    // reaches 0.
    ULONG InternalRelease();
    HRESULT InternalQueryInterface(const IID* iid, void** object);

    // What nested interface objects call; objects are never aggregated, so
    // they act on the object's own count. No exception leaves them (a final
    // release that throws answers 0).
    ULONG ExternalAddRef() { return InternalAddRef(); }
    ULONG ExternalRelease() {
        return lyra::guardResult(ULONG{0}, [this] { return InternalRelease(); });
    }
    HRESULT ExternalQueryInterface(const IID* iid, void** object) {
        return lyra::guardHresult([&] { return InternalQueryInterface(iid, object); });
    }

    // The module the object was created in; its COM methods switch to it.
    AFX_MODULE_STATE* m_pModuleState;
    std::atomic<LONG> m_dwRef{1};

    // Command routing over the message map: calls the handler for nID and
    // nCode (CN_COMMAND, CN_UPDATE_COMMAND_UI with the CCmdUI as pExtra, a
    // control notification, or MAKELONG(code, WM_NOTIFY) with an AFX_NOTIFY).
    // With pHandlerInfo it calls nothing and only fills in where the handler
    // is. Answers whether a handler took the command.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

protected:
    // Deletes the object.
    virtual void OnFinalRelease();

    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    static const AFX_INTERFACEMAP interfaceMap;
    virtual const AFX_INTERFACEMAP* GetInterfaceMap() const;

private:
    static const AFX_INTERFACEMAP_ENTRY _interfaceEntries[];
};

namespace lyra::afx {

// The IUnknown half of a nested interface object: every call goes to the
// object that holds it.
template <class I>
class NestedInterface : public I {
public:
    explicit NestedInterface(CCmdTarget* owner) : m_pOwner(owner) {}
    NestedInterface(const NestedInterface&) = delete;
    NestedInterface& operator=(const NestedInterface&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        return m_pOwner->ExternalQueryInterface(&iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return m_pOwner->ExternalAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return m_pOwner->ExternalRelease(); }

    CCmdTarget* Owner() const { return m_pOwner; }

private:
    CCmdTarget* m_pOwner;
};

} // namespace lyra::afx
