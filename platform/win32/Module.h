#pragma once
// Loaded modules: the executable and the shared libraries. A module handle is
// the loader's handle of the object (what dlopen answers), so a plug-in can
// find its own handle from any address inside it.

#include "platform/win32/WinError.h"

#include <string>

// null: the executable.
HMODULE GetModuleHandle(LPCSTR name);
// The full path of the module's file; answers the characters copied (without
// the terminator), truncating to the buffer, or 0 on failure.
DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size);
HMODULE LoadLibrary(LPCSTR path);
BOOL FreeLibrary(HMODULE module);
// name: an exported symbol, or an export ordinal given as MAKEINTRESOURCE(n).
// An ELF object has no ordinals: a library exports ordinal n as the C symbol
// lyra::ordinalExportName(n), "LyraOrdinal" and the decimal number
// ("LyraOrdinal14"), beside its named entry point.
void* GetProcAddress(HMODULE module, LPCSTR name);

namespace lyra {
// The symbol under which a library exports its ordinal n.
std::string ordinalExportName(WORD ordinal);
// The module whose code or data holds address.
HMODULE moduleFromAddress(const void* address);
} // namespace lyra
