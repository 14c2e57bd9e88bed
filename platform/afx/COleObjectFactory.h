#pragma once
// COleObjectFactory: the class factory of one COM class whose objects are
// CCmdTarget classes made through their run-time class. Factories are
// static objects of their module; each one enters itself in its module's
// factory list when it is constructed and leaves it when destroyed. Only
// registered factories (RegisterAll, at the module's start) are found by
// AfxDllGetClassObject.

#include "platform/afx/CString.h"
#include "platform/afx/InterfaceMap.h"

class COleObjectFactory : public CCmdTarget {
    DECLARE_DYNAMIC(COleObjectFactory)

public:
    // Enters the factory into the current module state's list.
    COleObjectFactory(REFCLSID clsid, const CRuntimeClass* runtimeClass, BOOL multiInstance, LPCSTR progId);
    // Enters it into moduleState's list: for static factories, which are
    // constructed before any state switch can happen.
    COleObjectFactory(AFX_MODULE_STATE* moduleState, REFCLSID clsid, const CRuntimeClass* runtimeClass,
                      BOOL multiInstance, LPCSTR progId);
    ~COleObjectFactory() override;

    REFCLSID GetClassID() const { return m_clsid; }
    LPCSTR GetProgID() const { return m_strProgID; }
    BOOL IsRegistered() const { return m_bRegistered; }
    BOOL IsMultiInstance() const { return m_bMultiInstance; }

    virtual BOOL Register();
    void Revoke();
    // All factories of the current module state.
    static BOOL RegisterAll();
    static void RevokeAll();

protected:
    // A new object of the factory's class with one reference; null when it
    // cannot be made.
    virtual CCmdTarget* OnCreateObject();
    // Factories are static objects: the last release never deletes them.
    void OnFinalRelease() override {}

    const CLSID m_clsid;
    const CRuntimeClass* m_pRuntimeClass;
    const BOOL m_bMultiInstance;
    CString m_strProgID;
    BOOL m_bRegistered = FALSE;

    DECLARE_INTERFACE_MAP()
    BEGIN_INTERFACE_PART(ClassFactory, IClassFactory)
    STDMETHOD(CreateInstance)(IUnknown* outer, REFIID iid, void** object) override;
    STDMETHOD(LockServer)(BOOL lock) override;
    END_INTERFACE_PART(ClassFactory)

private:
    void Enter();
};

// The standard bodies of an in-process server's DllGetClassObject and
// DllCanUnloadNow, for the current module state: the registered factory of
// clsid (CLASS_E_CLASSNOTAVAILABLE when there is none), and S_OK when no
// object or lock of the module is alive (else S_FALSE).
HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID iid, void** object);
HRESULT AfxDllCanUnloadNow();
