/*
 * Creates COM objects from shared libraries found through the registry. CoCreateInstance gets a
 * class factory from CoGetClassObject, which turns the class identifier into a path, loads that
 * path and passes the request to the library's own DllGetClassObject. Loaded libraries are kept in
 * one process-wide map, keyed by path and guarded by g_mutex, until CoFreeUnusedLibraries drops
 * them.
 */
#include "platform/com/Activation.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/registry/Registry.h"
#include "platform/win32/ExceptionBarrier.h"

namespace {

struct LoadedLibrary {
    void* handle;
    DllGetClassObjectFn getClassObject;
    DllCanUnloadNowFn canUnloadNow;
};

// Libraries stay loaded once loaded, as with the system's in-process servers,
// until CoFreeUnusedLibraries finds them unused.
std::mutex g_mutex;
std::map<std::string, LoadedLibrary>& libraries() {
    static std::map<std::string, LoadedLibrary> map;
    return map;
}

HRESULT serverPath(REFCLSID clsid, std::string* path) {
    const std::string key = "CLSID\\" + lyra::guidToString(clsid) + "\\InprocServer32";
    HKEY h = nullptr;
    if (RegOpenKeyEx(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
        return REGDB_E_CLASSNOTREG;
    char buffer[4096];
    DWORD size = sizeof buffer;
    DWORD type = 0;
    // The null value name reads the key's default value, which holds the library's path; only a
    // non-empty REG_SZ is accepted.
    const LONG rc = RegQueryValueEx(h, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(h);
    if (rc != ERROR_SUCCESS || type != REG_SZ || size == 0)
        return REGDB_E_CLASSNOTREG;
    buffer[sizeof buffer - 1] = 0;
    *path = buffer;
    return S_OK;
}

HRESULT load(const std::string& path, LoadedLibrary* out) {
    // The lock is held across dlopen, so two threads asking for the same path cannot both load it
    // and add it.
    std::lock_guard lock(g_mutex);
    auto& libs = libraries();
    if (auto it = libs.find(path); it != libs.end()) {
        *out = it->second;
        return S_OK;
    }
    // RTLD_NOW makes an unresolved function fail here, as CO_E_DLLNOTFOUND, and not at some later
    // call. RTLD_LOCAL keeps one server's symbols from resolving those of another.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return CO_E_DLLNOTFOUND;
    // DllCanUnloadNow may be absent: its pointer is then null, and CoFreeUnusedLibraries keeps the
    // library.
    LoadedLibrary lib{handle, reinterpret_cast<DllGetClassObjectFn>(dlsym(handle, "DllGetClassObject")),
                      reinterpret_cast<DllCanUnloadNowFn>(dlsym(handle, "DllCanUnloadNow"))};
    if (!lib.getClassObject) {
        dlclose(handle);
        return CO_E_ERRORINDLL;
    }
    libs.emplace(path, lib);
    *out = lib;
    return S_OK;
}

} // namespace

HRESULT CoInitialize(void*) { return S_OK; }
HRESULT CoInitializeEx(void*, DWORD) { return S_OK; }
void CoUninitialize() {}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, void*, REFIID riid, void** object) {
    return lyra::guardHresult([&]() -> HRESULT {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // Only in-process servers can be answered: CLSCTX_ALL (0x17 & 0x3 = 0x3) passes,
        // CLSCTX_LOCAL_SERVER alone (0x4 & 0x3 = 0) does not.
        if (!(context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER)))
            return REGDB_E_CLASSNOTREG;
        std::string path;
        if (HRESULT hr = serverPath(clsid, &path); FAILED(hr))
            return hr;
        LoadedLibrary lib{};
        if (HRESULT hr = load(path, &lib); FAILED(hr))
            return hr;
        return lib.getClassObject(clsid, riid, object);
    });
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** object) {
    return lyra::guardHresult([&]() -> HRESULT {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        IClassFactory* factory = nullptr;
        HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory));
        if (FAILED(hr))
            return hr;
        hr = factory->CreateInstance(outer, riid, object);
        // The factory is needed for this one call, so its reference is dropped whether or not
        // CreateInstance succeeded.
        factory->Release();
        return hr;
    });
}

void CoFreeUnusedLibraries() {
    std::lock_guard lock(g_mutex);
    auto& libs = libraries();
    for (auto it = libs.begin(); it != libs.end();) {
        if (it->second.canUnloadNow && it->second.canUnloadNow() == S_OK) {
            dlclose(it->second.handle);
            it = libs.erase(it);
        } else {
            ++it;
        }
    }
}
