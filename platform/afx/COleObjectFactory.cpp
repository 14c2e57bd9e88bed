/*
 * Creates a module's COM objects and answers requests for its class objects. A factory enters its
 * module state's list when constructed and leaves it when destroyed; AfxDllGetClassObject searches
 * that list for a registered factory of the wanted class, whose CreateInstance then builds objects
 * through the run-time class. The list is used under m_factoryLock. The functions that ask for the
 * current module state work on whichever module the calling thread has switched to.
 */
#include "platform/afx/COleObjectFactory.h"

#include "platform/win32/ExceptionBarrier.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(COleObjectFactory, CCmdTarget)

BEGIN_INTERFACE_MAP(COleObjectFactory, CCmdTarget)
INTERFACE_PART(COleObjectFactory, IID_IClassFactory, ClassFactory)
END_INTERFACE_MAP()

COleObjectFactory::COleObjectFactory(REFCLSID clsid, const CRuntimeClass* runtimeClass, BOOL multiInstance,
                                     LPCSTR progId)
    : COleObjectFactory(AfxGetModuleState(), clsid, runtimeClass, multiInstance, progId) {}

COleObjectFactory::COleObjectFactory(AFX_MODULE_STATE* moduleState, REFCLSID clsid, const CRuntimeClass* runtimeClass,
                                     BOOL multiInstance, LPCSTR progId)
    : m_clsid(clsid), m_pRuntimeClass(runtimeClass), m_bMultiInstance(multiInstance), m_strProgID(progId) {
    ASSERT(moduleState != nullptr);
    // Replaces the state that the CCmdTarget constructor took from the current thread. It must
    // precede Enter, which puts the factory into the list of this state.
    m_pModuleState = moduleState;
    Enter();
}

void COleObjectFactory::Enter() {
    std::lock_guard lock(m_pModuleState->m_factoryLock);
    m_pModuleState->m_factoryList.push_back(this);
}

COleObjectFactory::~COleObjectFactory() {
    // Uses the module state's lock and list, so the state must outlive its factories.
    std::lock_guard lock(m_pModuleState->m_factoryLock);
    std::erase(m_pModuleState->m_factoryList, this);
}

BOOL COleObjectFactory::Register() {
    // An in-process server registers nothing with the system: the factory
    // becomes visible to DllGetClassObject.
    m_bRegistered = TRUE;
    return TRUE;
}

void COleObjectFactory::Revoke() { m_bRegistered = FALSE; }

BOOL COleObjectFactory::RegisterAll() {
    AFX_MODULE_STATE* state = AfxGetModuleState();
    // The lock is not recursive and stays held through each Register call, so nothing reached from
    // there may construct or destroy a factory of this module. One failure doesn't stop the loop;
    // it only turns the answer to FALSE.
    std::lock_guard lock(state->m_factoryLock);
    BOOL all = TRUE;
    for (COleObjectFactory* f : state->m_factoryList)
        if (!f->IsRegistered() && !f->Register())
            all = FALSE;
    return all;
}

void COleObjectFactory::RevokeAll() {
    AFX_MODULE_STATE* state = AfxGetModuleState();
    std::lock_guard lock(state->m_factoryLock);
    for (COleObjectFactory* f : state->m_factoryList)
        f->Revoke();
}

CCmdTarget* COleObjectFactory::OnCreateObject() {
    ASSERT(m_pRuntimeClass != nullptr);
    // Guards the cast below: CreateObject yields a CObject*, and static_cast checks nothing at run
    // time.
    ASSERT(m_pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CCmdTarget)));
    return static_cast<CCmdTarget*>(m_pRuntimeClass->CreateObject());
}

STDMETHODIMP COleObjectFactory::XClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    METHOD_PROLOGUE(COleObjectFactory, ClassFactory);
    return lyra::guardHresult([&]() -> HRESULT {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        CCmdTarget* target = pThis->OnCreateObject();
        if (!target)
            return E_OUTOFMEMORY;
        // The query takes the caller's reference; releasing the creation
        // reference then deletes the object when the query failed.
        const HRESULT hr = target->ExternalQueryInterface(&iid, object);
        // A new object starts at 1. A successful query makes it 2 and this release leaves 1, the
        // caller's; after a failed query the release goes from 1 to 0.
        target->InternalRelease();
        return hr;
    });
}

STDMETHODIMP COleObjectFactory::XClassFactory::LockServer(BOOL lock) {
    METHOD_PROLOGUE(COleObjectFactory, ClassFactory);
    return lyra::guardHresult([&]() -> HRESULT {
        // The count changed here is the one AfxDllCanUnloadNow reads when the same module state is
        // current.
        if (lock)
            AfxOleLockApp();
        else
            AfxOleUnlockApp();
        return S_OK;
    });
}

HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    AFX_MODULE_STATE* state = AfxGetModuleState();
    COleObjectFactory* found = nullptr;
    {
        std::lock_guard lock(state->m_factoryLock);
        for (COleObjectFactory* f : state->m_factoryList)
            if (f->IsRegistered() && f->GetClassID() == clsid) {
                found = f;
                break;
            }
    }
    if (!found)
        return CLASS_E_CLASSNOTAVAILABLE;
    // Runs after the lock is released, so the lock covers the search alone; the factory must stay
    // alive until the query has taken its reference.
    return found->ExternalQueryInterface(&iid, object);
}

// S_FALSE is also a success code, so a caller has to compare with S_OK rather than use SUCCEEDED.
HRESULT AfxDllCanUnloadNow() { return AfxOleCanExitApp() ? S_OK : S_FALSE; }
