/*
 * Answers module queries through the dynamic loader, treating its link_map pointer as the HMODULE.
 * A handle from dlopen and one found from an address are therefore interchangeable, and file names
 * are read straight from the map. LoadLibrary takes a reference that FreeLibrary gives back;
 * handles found by name or address carry none.
 */
#include "platform/win32/Module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace {

// readlink writes no terminator, so the returned count sets the length; failure gives an empty
// string.
std::string executablePath() {
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

} // namespace

HMODULE GetModuleHandle(LPCSTR name) {
    void* handle = dlopen(name, RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    // RTLD_NOLOAD took a reference of its own; the module stays loaded by
    // whoever loaded it first.
    if (name)
        dlclose(handle);
    return static_cast<HMODULE>(handle);
}

DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0)
        return 0;
    if (!module)
        module = GetModuleHandle(nullptr);
    const auto* map = reinterpret_cast<const link_map*>(module);
    // The loader leaves the main program's l_name empty, so its path comes from /proc instead.
    std::string path = (map && map->l_name && map->l_name[0]) ? map->l_name : executablePath();
    if (path.empty())
        return 0;
    // One byte is kept for the terminator: with size 5, "/a/b.so" becomes "/a/b" and the answer is
    // 4.
    const std::size_t n = path.size() < size - 1 ? path.size() : size - 1;
    std::memcpy(buffer, path.data(), n);
    buffer[n] = 0;
    if (n < path.size())
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return static_cast<DWORD>(n);
}

HMODULE LoadLibrary(LPCSTR path) {
    if (!path)
        return nullptr;
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return static_cast<HMODULE>(handle);
}

BOOL FreeLibrary(HMODULE module) { return module && dlclose(module) == 0; }

void* GetProcAddress(HMODULE module, LPCSTR name) {
    if (!module || !name)
        return nullptr;
    // The temporary string lives until dlsym has returned, so its c_str() stays valid for the
    // lookup.
    void* p = IS_INTRESOURCE(name)
                  ? dlsym(module, lyra::ordinalExportName(LOWORD(reinterpret_cast<ULONG_PTR>(name))).c_str())
                  : dlsym(module, name);
    if (!p)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return p;
}

namespace lyra {

std::string ordinalExportName(WORD ordinal) { return "LyraOrdinal" + std::to_string(ordinal); }

HMODULE moduleFromAddress(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map)
        return nullptr;
    return reinterpret_cast<HMODULE>(map);
}

} // namespace lyra
