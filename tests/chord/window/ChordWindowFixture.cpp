/*
 * Registers the plug-in's resources under a module handle, then loads the default key table from
 * the resources of that handle.
 */
#include "chord/resources/StrumlineResources.h"
#include "platform/win32/WinMenu.h"

namespace strumline::test {

void RegisterPluginResources(HMODULE module, lyra::Language language) {
    lyra::registerResources(module, language, StrumlineResources(language));
}

HACCEL LoadDefaultKeys(HMODULE module) { return LoadAccelerators(module, MAKEINTRESOURCE(IDR_ACCEL_DEFAULT_KEYS)); }

} // namespace strumline::test
