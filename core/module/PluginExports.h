#pragma once
// The four functions a plug-in library exports. A library states them once,
// in its own entry file, with the classes it registers:
//
//     LYRA_PLUGIN_EXPORTS(strumline::kClasses)
//
// They must be compiled into the library itself, not into a static library
// it links, or nothing would pull them in. No exception leaves them.

#include "core/module/PluginRegistration.h"
#include "platform/afx/AfxModuleState.h"
#include "platform/afx/COleObjectFactory.h"
#include "platform/win32/ExceptionBarrier.h"

#define LYRA_PLUGIN_EXPORTS(classes)                                                                                   \
    extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {                                  \
        AFX_MANAGE_STATE(AfxGetStaticModuleState());                                                                   \
        return lyra::guardHresult([&] { return AfxDllGetClassObject(clsid, iid, object); });                           \
    }                                                                                                                  \
    extern "C" HRESULT DllCanUnloadNow() {                                                                             \
        AFX_MANAGE_STATE(AfxGetStaticModuleState());                                                                   \
        return lyra::guardHresult([] { return AfxDllCanUnloadNow(); });                                                \
    }                                                                                                                  \
    extern "C" HRESULT DllRegisterServer() {                                                                           \
        AFX_MANAGE_STATE(AfxGetStaticModuleState());                                                                   \
        return lyra::guardHresult([] { return PluginRegisterServer(classes); });                                       \
    }                                                                                                                  \
    /* Needs nothing of the module's state: it only deletes keys. */                                                   \
    extern "C" HRESULT DllUnregisterServer() {                                                                         \
        return lyra::guardHresult([] { return PluginUnregisterServer(classes); });                                     \
    }
