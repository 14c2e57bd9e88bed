// lyra-reg [KEY]: prints the registry in the form of its file, or only the
// key KEY ("HKEY_LOCAL_MACHINE\Software\Meridian", or with HKLM, HKCU, HKCR)
// and everything below it. Exit code 0, or 1 when the key does not exist or
// the registry file cannot be read, 2 for a usage error.

#include <cstdio>
#include <string>

#include "platform/registry/Registry.h"

namespace {

void usage(std::FILE* to) {
    std::fputs("usage: lyra-reg [KEY]\n"
               "  Prints the registry, or KEY and everything below it, e.g.\n"
               "  lyra-reg 'HKEY_LOCAL_MACHINE\\Software\\Meridian\\LYRA\\Plugins'\n"
               "  lyra-reg --file   prints the path of the registry file\n",
               to);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        usage(stderr);
        return 2;
    }
    const std::string arg = argc == 2 ? argv[1] : "";
    if (arg == "-h" || arg == "--help") {
        usage(stdout);
        return 0;
    }
    if (arg == "--file") {
        std::printf("%s\n", lyra::registryFilePath().c_str());
        return 0;
    }
    if (!arg.empty() && arg[0] == '-') {
        std::fprintf(stderr, "lyra-reg: unknown option %s\n", arg.c_str());
        usage(stderr);
        return 2;
    }
    std::string text;
    if (arg.empty()) {
        text = lyra::registryDump();
    } else if (!lyra::registryDumpKey(arg, &text)) {
        std::fprintf(stderr, "lyra-reg: no key %s in %s\n", arg.c_str(), lyra::registryFilePath().c_str());
        return 1;
    }
    // A listing cut short (a full disk) is a failure, not a registry.
    if (std::fputs(text.c_str(), stdout) == EOF || std::fflush(stdout) != 0) {
        std::fputs("lyra-reg: standard output: write error\n", stderr);
        return 1;
    }
    return lyra::registryFileReadable() ? 0 : 1;
}
