/*
 * Serves the palette class to COM and writes or removes its registration. DllGetClassObject hands
 * out a ClassFactory, whose CreateInstance makes the palettes; factories, palettes and server
 * locks share one count, which DllCanUnloadNow reads. Registration stores the path that OwnPath
 * finds for this library, and unregistration deletes the same keys.
 */
#include "host/notepalette/NotePaletteServer.h"

#include <string>

#include "host/notepalette/NotePaletteComponent.h"
#include "platform/com/Activation.h"
#include "platform/registry/Registry.h"
#include "platform/win32/Module.h"

namespace lyra::notepalette {
namespace {

class ClassFactory final : public ComObject<SingleThreadedCount, IClassFactory> {
public:
    STDMETHOD(CreateInstance)(IUnknown* outer, REFIID riid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The new object starts with a reference held here. QueryInterface adds the caller's own,
        // so Release leaves the palette to the caller, or destroys it if the interface was
        // refused.
        auto* palette = new (std::nothrow) NotePaletteComponent();
        if (!palette)
            return E_OUTOFMEMORY;
        const HRESULT hr = palette->QueryInterface(riid, object);
        palette->Release();
        return hr;
    }
    STDMETHOD(LockServer)(BOOL lock) override {
        if (lock)
            AddServerObject();
        else
            ReleaseServerObject();
        return S_OK;
    }

    // The factory counts itself, so the library stays loaded for a client that holds only a
    // factory and no palette.
    ClassFactory() { AddServerObject(); }
    ~ClassFactory() override { ReleaseServerObject(); }
};

std::string ClassKey() { return "CLSID\\" + guidToString(CLSID_LyraNotePalette); }
std::string PaletteKey() { return std::string(kNotePaletteRegistryKey) + "\\" + guidToString(CLSID_LyraNotePalette); }

std::string OwnPath();

bool SetText(HKEY key, const char* name, const std::string& text) {
    // REG_SZ data includes the terminating zero, hence the extra byte: "Apartment" is stored as 10
    // bytes.
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}

// Creates or opens the key and writes text under valueName, where null means the key's default
// value. A non-null name is written as the ThreadingModel value.
bool WriteKey(HKEY root, const std::string& path, const char* name, const std::string& text, const char* valueName) {
    HKEY key = nullptr;
    if (RegCreateKeyEx(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    const bool written = SetText(key, valueName, text) && (!name || SetText(key, "ThreadingModel", name));
    RegCloseKey(key);
    return written;
}

// A key that is already missing counts as removed, so unregistering twice, or after a registration
// that stopped halfway, still succeeds.
bool Gone(LONG result) { return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND; }

} // namespace
} // namespace lyra::notepalette

extern "C" {

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object);
HRESULT DllCanUnloadNow();
HRESULT DllRegisterServer();
HRESULT DllUnregisterServer();

HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** object) {
    using namespace lyra::notepalette;
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (clsid != CLSID_LyraNotePalette)
        return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) ClassFactory();
    if (!factory)
        return E_OUTOFMEMORY;
    const HRESULT hr = factory->QueryInterface(riid, object);
    factory->Release();
    return hr;
}

HRESULT DllCanUnloadNow() { return lyra::notepalette::LiveServerObjects() == 0 ? S_OK : S_FALSE; }

HRESULT DllRegisterServer() {
    using namespace lyra::notepalette;
    const std::string path = OwnPath();
    if (path.empty())
        return SELFREG_E_CLASS;
    // The chain stops at the first key that can't be written, and the caller then gets
    // SELFREG_E_CLASS.
    const bool written = WriteKey(HKEY_CLASSES_ROOT, ClassKey(), nullptr, kClassName, nullptr) &&
                         WriteKey(HKEY_CLASSES_ROOT, ClassKey() + "\\InprocServer32", "Apartment", path, nullptr) &&
                         WriteKey(HKEY_LOCAL_MACHINE, PaletteKey(), nullptr, kClassName, nullptr);
    return written ? S_OK : SELFREG_E_CLASS;
}

HRESULT DllUnregisterServer() {
    using namespace lyra::notepalette;
    // InprocServer32 goes before the class key, because RegDeleteKey doesn't delete a key that
    // still has subkeys.
    const bool gone = Gone(RegDeleteKey(HKEY_LOCAL_MACHINE, PaletteKey().c_str())) &&
                      Gone(RegDeleteKey(HKEY_CLASSES_ROOT, (ClassKey() + "\\InprocServer32").c_str())) &&
                      Gone(RegDeleteKey(HKEY_CLASSES_ROOT, ClassKey().c_str()));
    return gone ? S_OK : SELFREG_E_CLASS;
}

} // extern "C"

namespace lyra::notepalette {
namespace {

std::string OwnPath() {
    char path[4096] = {};
    // Looks the module up by the address of one of its own functions; a null module would name the
    // program that loaded the library. An empty result makes DllRegisterServer fail before it
    // writes anything.
    const DWORD n = GetModuleFileName(lyra::moduleFromAddress(reinterpret_cast<const void*>(&DllGetClassObject)), path,
                                      sizeof path);
    return n ? std::string(path, n) : std::string();
}

} // namespace
} // namespace lyra::notepalette
