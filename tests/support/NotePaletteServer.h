#pragma once
// The host's note-palette component, registered into the test's registry as
// the host's installation registers it: its library's DllRegisterServer.

#include <cstdlib>
#include <string>

#include "platform/com/Activation.h"
#include "platform/win32/Module.h"

namespace lyra::test {

inline std::string NotePaletteLibrary() {
    const char* env = std::getenv("LYRA_BIN_DIR");
    return std::string(env && *env ? env : LYRA_BIN_DIR) + "/libNotePalette.so";
}

// S_OK when the library loaded and registered itself.
inline HRESULT RegisterNotePalette() {
    const HMODULE library = LoadLibrary(NotePaletteLibrary().c_str());
    if (!library)
        return CO_E_DLLNOTFOUND;
    auto* entry = reinterpret_cast<DllRegisterServerFn>(GetProcAddress(library, "DllRegisterServer"));
    const HRESULT hr = entry ? entry() : CO_E_ERRORINDLL;
    FreeLibrary(library);
    return hr;
}

inline HRESULT UnregisterNotePalette() {
    const HMODULE library = LoadLibrary(NotePaletteLibrary().c_str());
    if (!library)
        return CO_E_DLLNOTFOUND;
    auto* entry = reinterpret_cast<DllUnregisterServerFn>(GetProcAddress(library, "DllUnregisterServer"));
    const HRESULT hr = entry ? entry() : CO_E_ERRORINDLL;
    FreeLibrary(library);
    return hr;
}

} // namespace lyra::test
