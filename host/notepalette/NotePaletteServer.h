#pragma once
// libNotePalette.so, the host's note-palette component as an in-process
// server. Its DllRegisterServer writes the class's
// HKEY_CLASSES_ROOT\CLSID\{...}\InprocServer32 (this library's path,
// threading model "Apartment") and the subkey named by the class identifier
// under HKEY_LOCAL_MACHINE "Software\Meridian\LYRA\NotePalette", through
// which the chord palette finds it; DllUnregisterServer removes both. The
// host's installation registers it like any server (lyra-regsvr).

#include "platform/com/Guid.h"

namespace lyra::notepalette {

inline constexpr CLSID CLSID_LyraNotePalette = lyra::guid("{B7200EE8-A416-46AA-AABA-07053EFC3175}");
// The default value of the class's keys.
inline constexpr const char* kClassName = "LYRA Note Palette";

} // namespace lyra::notepalette
