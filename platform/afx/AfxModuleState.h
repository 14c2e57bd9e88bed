#pragma once
// Module state: what the class library knows about one module (the
// executable or one plug-in library): its handle, where its resources come
// from, its application object, its object factories and its count of live
// objects and locks. Each thread has a current module state; every function
// a plug-in exports and every COM method it implements switches to the
// plug-in's own state for its duration with AFX_MANAGE_STATE, so that
// resources, the application object and the lock count are the plug-in's.

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/afx/AfxDefs.h"

class CWinApp;
class COleObjectFactory;

struct AFX_MODULE_STATE {
    // dll: whether the module is a shared library rather than the executable.
    // module: its handle; the resources are taken from the same module.
    AFX_MODULE_STATE(BOOL dll, HINSTANCE module);
    AFX_MODULE_STATE(const AFX_MODULE_STATE&) = delete;
    AFX_MODULE_STATE& operator=(const AFX_MODULE_STATE&) = delete;

    const BOOL m_bDLL;
    HINSTANCE m_hCurrentInstanceHandle;
    HINSTANCE m_hCurrentResourceHandle;
    LPCSTR m_lpszCurrentAppName = nullptr;
    CWinApp* m_pCurrentWinApp = nullptr;

    // The module's factories in construction order; guarded by m_factoryLock.
    std::vector<COleObjectFactory*> m_factoryList;
    std::mutex m_factoryLock;

    // Live objects and server locks (AfxOleLockApp); 0 lets the module unload.
    std::atomic<LONG> m_nObjectCount{0};
};

// The calling thread's current module state: the one last switched to, else
// the executable's.
AFX_MODULE_STATE* AfxGetModuleState();
// The executable's module state.
AFX_MODULE_STATE* AfxGetAppModuleState();
// The state of the module whose code calls it. Each plug-in library defines
// its own; the class library itself never calls it.
AFX_MODULE_STATE* AfxGetStaticModuleState();

// Makes state the calling thread's current one for the object's lifetime and
// then restores the previous one; switches nest.
class AFX_MAINTAIN_STATE {
public:
    explicit AFX_MAINTAIN_STATE(AFX_MODULE_STATE* state);
    ~AFX_MAINTAIN_STATE();
    AFX_MAINTAIN_STATE(const AFX_MAINTAIN_STATE&) = delete;
    AFX_MAINTAIN_STATE& operator=(const AFX_MAINTAIN_STATE&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevModuleState;
};

#define AFX_MANAGE_STATE(state) AFX_MAINTAIN_STATE _afxManageState(state)

// Of the current module state.
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resources);
CWinApp* AfxGetApp();
LPCSTR AfxGetAppName();

// Server locks of the current module: DllCanUnloadNow answers S_OK only
// while the count is 0. Every live plug-in object holds one.
void AfxOleLockApp();
void AfxOleUnlockApp();
BOOL AfxOleCanExitApp();
