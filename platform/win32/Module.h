#pragma once
// Loaded modules: the executable and the shared libraries. A module handle is
// the loader's handle of the object (what dlopen answers), so a plug-in can
// find its own handle from any address inside it.

#include "platform/win32/WinError.h"

// null: the executable.
HMODULE GetModuleHandle(LPCSTR name);
// The full path of the module's file; answers the characters copied (without
// the terminator), truncating to the buffer, or 0 on failure.
DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size);
HMODULE LoadLibrary(LPCSTR path);
BOOL FreeLibrary(HMODULE module);
void* GetProcAddress(HMODULE module, LPCSTR name);

namespace lyra {
// The module whose code or data holds address.
HMODULE moduleFromAddress(const void* address);
} // namespace lyra
