// The module state of the plug-in library this code is linked into. The core
// is a static library linked into each plug-in separately (and with its
// symbols kept local), so each plug-in has its own state, naming its own
// module handle.

#include "platform/afx/AfxModuleState.h"
#include "platform/win32/Module.h"

AFX_MODULE_STATE* AfxGetStaticModuleState() {
    static AFX_MODULE_STATE state(TRUE,
                                  lyra::moduleFromAddress(reinterpret_cast<const void*>(&AfxGetStaticModuleState)));
    return &state;
}
