// lyra-regsvr [-u] LIBRARY
//
// Loads an in-process server library and calls its DllRegisterServer (or,
// with -u, its DllUnregisterServer), which writes (or removes) its entries
// in the registry ($LYRA_REGISTRY when set). Exit status: 0 done, 1 bad
// arguments, 3 the library cannot be loaded, 4 it has no such entry point,
// 5 the entry point refused, 6 the registry file cannot be used (it is
// unreadable, so nothing would be saved).

#include <dlfcn.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/com/Activation.h"
#include "platform/registry/Registry.h"
#include "platform/win32/Module.h"

namespace {

constexpr int kBadArguments = 1;
constexpr int kLoadFailed = 3;
constexpr int kNoEntryPoint = 4;
constexpr int kRefused = 5;
constexpr int kRegistryUnusable = 6;

// The registry works in memory only while its file cannot be read, and
// nothing written then is saved: say so instead of reporting success.
bool registryUsable(const char* entry) {
    if (lyra::registryFileReadable())
        return true;
    std::fprintf(stderr, "lyra-regsvr: the registry file %s cannot be used; %s was not saved\n",
                 lyra::registryFilePath().c_str(), entry);
    return false;
}

void usage(std::FILE* to) {
    std::fputs("usage: lyra-regsvr [-u] LIBRARY\n"
               "  registers the in-process server LIBRARY; -u unregisters it\n",
               to);
}

int usageError() {
    usage(stderr);
    return kBadArguments;
}

// What a refusal means to the user, with its code for those who look it up.
std::string refusal(HRESULT hr, bool unregister) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08X", static_cast<unsigned>(hr));
    if (hr == SELFREG_E_CLASS)
        return unregister ? std::string("it is not registered (or only in part), so there was nothing to remove (") +
                                code + ")"
                          : std::string("its classes could not be written to the registry (") + code + ")";
    if (hr == E_OUTOFMEMORY)
        return std::string("out of memory (") + code + ")";
    return std::string("it refused (") + code + ")";
}

} // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    const char* library = nullptr;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "-h") == 0 || std::strcmp(arg, "--help") == 0) {
            usage(stdout);
            return 0;
        }
        if (std::strcmp(arg, "-u") == 0 || std::strcmp(arg, "/u") == 0)
            unregister = true;
        else if (arg[0] == '-' || library)
            return usageError();
        else
            library = arg;
    }
    if (!library)
        return usageError();

    struct stat st {};
    if (stat(library, &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "lyra-regsvr: %s: no such library file\n", library);
        return kLoadFailed;
    }
    // The library records its own path in the registry: load it by its
    // absolute path, so that path works from anywhere.
    char absolute[PATH_MAX];
    const char* path = realpath(library, absolute) ? absolute : library;
    HMODULE module = LoadLibrary(path);
    if (!module) {
        const char* why = dlerror();
        std::fprintf(stderr, "lyra-regsvr: %s: cannot be loaded: %s\n", library, why ? why : "unknown error");
        return kLoadFailed;
    }

    const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    auto fn = reinterpret_cast<DllRegisterServerFn>(GetProcAddress(module, entry));
    if (!fn) {
        std::fprintf(stderr, "lyra-regsvr: %s: has no entry point %s\n", library, entry);
        FreeLibrary(module);
        return kNoEntryPoint;
    }
    if (!registryUsable(entry)) {
        FreeLibrary(module);
        return kRegistryUnusable;
    }
    const HRESULT hr = fn();
    FreeLibrary(module);
    if (!registryUsable(entry))
        return kRegistryUnusable;
    if (FAILED(hr)) {
        std::fprintf(stderr, "lyra-regsvr: %s: %s failed: %s\n", library, unregister ? "unregistering" : "registering",
                     refusal(hr, unregister).c_str());
        return kRefused;
    }
    std::printf("%s in %s succeeded.\n", entry, library);
    return 0;
}
