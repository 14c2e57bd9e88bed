/*
 * Keeps one current-state pointer per thread and answers the module-wide queries through it. The
 * pointer starts null, which stands for the executable's state, so a thread that has never
 * switched needs no set-up. The accessors look the state up on each call, so inside an
 * AFX_MAINTAIN_STATE scope the same call reads or changes another module's data.
 */
#include "platform/afx/AfxModuleState.h"

#include "platform/win32/Module.h"

AFX_MODULE_STATE::AFX_MODULE_STATE(BOOL dll, HINSTANCE module)
    : m_bDLL(dll), m_hCurrentInstanceHandle(module), m_hCurrentResourceHandle(module) {}

namespace {

thread_local AFX_MODULE_STATE* t_current = nullptr;

} // namespace

AFX_MODULE_STATE* AfxGetAppModuleState() {
    static AFX_MODULE_STATE state(FALSE, GetModuleHandle(nullptr));
    return &state;
}

AFX_MODULE_STATE* AfxGetModuleState() { return t_current ? t_current : AfxGetAppModuleState(); }

// Saves the raw pointer, null included, so that leaving the outermost scope brings back the
// fallback to the executable's state.
AFX_MAINTAIN_STATE::AFX_MAINTAIN_STATE(AFX_MODULE_STATE* state) : m_pPrevModuleState(t_current) {
    ASSERT(state != nullptr);
    t_current = state;
}

AFX_MAINTAIN_STATE::~AFX_MAINTAIN_STATE() { t_current = m_pPrevModuleState; }

HINSTANCE AfxGetInstanceHandle() { return AfxGetModuleState()->m_hCurrentInstanceHandle; }
HINSTANCE AfxGetResourceHandle() { return AfxGetModuleState()->m_hCurrentResourceHandle; }
void AfxSetResourceHandle(HINSTANCE resources) { AfxGetModuleState()->m_hCurrentResourceHandle = resources; }
CWinApp* AfxGetApp() { return AfxGetModuleState()->m_pCurrentWinApp; }
LPCSTR AfxGetAppName() { return AfxGetModuleState()->m_lpszCurrentAppName; }

void AfxOleLockApp() { ++AfxGetModuleState()->m_nObjectCount; }

void AfxOleUnlockApp() {
    const LONG left = --AfxGetModuleState()->m_nObjectCount;
    // Tests the value this decrement produced; reading the counter again could show another
    // thread's change.
    ASSERT(left >= 0);
}

BOOL AfxOleCanExitApp() { return AfxGetModuleState()->m_nObjectCount.load() == 0; }
