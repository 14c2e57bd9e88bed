#pragma once
// How a plug-in library registers itself: the bodies of its
// DllRegisterServer and DllUnregisterServer, and the helpers they use.
//
// Registering writes
//   HKEY_CLASSES_ROOT\CLSID\{document}            = string 1 of the module
//   HKEY_CLASSES_ROOT\CLSID\{document}\InprocServer32 = library path,
//                                                  ThreadingModel "Both"
//   HKEY_CLASSES_ROOT\CLSID\{document}\DefaultIcon = "<library path>,0"
//   HKEY_CLASSES_ROOT\CLSID\{page}                 = the page's name
//   HKEY_CLASSES_ROOT\CLSID\{page}\InprocServer32  = library path,
//                                                  ThreadingModel "Apartment"
//   HKEY_LOCAL_MACHINE\Software\Meridian\LYRA\Plugins\{document}:
//                                                  Type 82, NativeType 0x80000001
// (values are overwritten, so registering twice leaves the same entries).
// Unregistering deletes the plug-in key, then the document's and then the
// page's CLSID tree; the first that fails ends it. Each is one registry
// transaction: one that fails, or is killed, leaves the registry unchanged.

#include "platform/afx/CString.h"
#include "platform/com/Guid.h"
#include "platform/registry/Registry.h"

struct PluginClasses {
    CLSID documentClsid;
    CLSID pageClsid;
    LPCSTR pageName; // "Strumline Property Page"
};

constexpr UINT IDS_PLUGIN_TITLE = 1;
inline constexpr const char kPluginsKey[] = "Software\\Meridian\\LYRA\\Plugins";
constexpr DWORD kPluginType = 82;
constexpr DWORD kPluginNativeType = 0x80000001;

// In the current module state: the module's path and its string 1.
HRESULT PluginRegisterServer(const PluginClasses& classes);
HRESULT PluginUnregisterServer(const PluginClasses& classes);

// HKEY_CLASSES_ROOT\CLSID\{clsid} with its name and InprocServer32 entry;
// E_FAIL when a key or value cannot be written (what was written stays).
HRESULT RegisterServerClass(REFCLSID clsid, LPCSTR name, LPCSTR threadingModel, LPCSTR modulePath);

// Deletes key\subKey with everything below it: the open error when it cannot
// be opened, else the first failing deletion's error, else ERROR_SUCCESS.
LONG DeleteKeyTree(HKEY key, LPCSTR subKey);

// The full path of the module's file, absolute.
CString ModuleFilePath(HMODULE module);
