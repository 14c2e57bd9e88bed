// The plug-in's resources for the chord view's benchmarks, apart from the
// view's own translation unit: the framework's and the class library's
// identifier headers do not meet in one file.

#include "chord/resources/StrumlineResources.h"
#include "platform/win32/WinMenu.h"

namespace strumline::bench {

void RegisterPluginResources(HMODULE module) {
    lyra::registerResources(module, lyra::Language::English, StrumlineResources(lyra::Language::English));
}

HACCEL LoadDefaultKeys(HMODULE module) { return LoadAccelerators(module, MAKEINTRESOURCE(IDR_ACCEL_DEFAULT_KEYS)); }

} // namespace strumline::bench
