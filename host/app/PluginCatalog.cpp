/*
 * Lists the registered plug-ins by walking the sub-keys of one registry key, and looks entries up
 * by name. For each class id, findPlugins() reads the display name and the server library from the
 * class's own registration; findPlugin() then searches the finished list without touching the
 * registry.
 */
#include "host/app/PluginCatalog.h"

#include <algorithm>
#include <cctype>

#include "platform/com/OleString.h"
#include "platform/registry/Registry.h"

namespace lyra::host::app {

namespace {

constexpr const char* kPluginsKey = "Software\\Meridian\\LYRA\\Plugins";

std::string displayName(const std::string& clsidText) {
    char name[256] = {};
    LONG size = sizeof name;
    const std::string path = "CLSID\\" + clsidText;
    // RegQueryValue reads the key's default value. A missing or empty one falls back to the class
    // id's text, so an entry has a name to show.
    if (RegQueryValue(HKEY_CLASSES_ROOT, path.c_str(), name, &size) == ERROR_SUCCESS && name[0])
        return name;
    return clsidText;
}

std::string libraryName(const std::string& clsidText) {
    char path[1024] = {};
    LONG size = sizeof path;
    const std::string key = "CLSID\\" + clsidText + "\\InprocServer32";
    if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), path, &size) != ERROR_SUCCESS)
        return {};
    std::string name = path;
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (name.starts_with("lib"))
        name.erase(0, 3);
    // Cut at the first dot, so "libTone.1.so" becomes "Tone".
    if (const auto dot = name.find('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::vector<PluginEntry> findPlugins() {
    std::vector<PluginEntry> plugins;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kPluginsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return plugins;
    char text[64];
    for (DWORD i = 0; RegEnumKey(key, i, text, sizeof text) == ERROR_SUCCESS; ++i) {
        const std::u16string wide = utf8ToUtf16(text);
        CLSID clsid{};
        // Sub-keys whose name is not a class id are passed over without ending the search.
        if (SUCCEEDED(CLSIDFromString(wide.c_str(), &clsid)))
            plugins.push_back({clsid, displayName(text), libraryName(text)});
    }
    RegCloseKey(key);
    return plugins;
}

const PluginEntry* findPlugin(const std::vector<PluginEntry>& plugins, std::string_view name) {
    // The first match in list order wins. The result points into the caller's vector and is good
    // only while that vector stays unchanged.
    for (const PluginEntry& p : plugins)
        if (sameText(p.name, name) || sameText(p.library, name))
            return &p;
    return nullptr;
}

} // namespace lyra::host::app
