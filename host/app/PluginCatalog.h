#pragma once
// The palettes the host offers: every plug-in registered under
// HKEY_LOCAL_MACHINE "Software\Meridian\LYRA\Plugins" (one sub-key per
// document class id), named by its class's display name.

#include <string>
#include <vector>

#include "platform/com/Guid.h"

namespace lyra::host::app {

struct PluginEntry {
    CLSID clsid;
    std::string name;    // the class's display name, else the class id's text
    std::string library; // the server library's base name: "Strumline" for ".../libStrumline.so"
};

// In the registry's order of the class id texts.
std::vector<PluginEntry> findPlugins();

// Case-insensitive match of a name the user typed ("strumline") against the
// entry's name or its library's base name; null when none matches.
const PluginEntry* findPlugin(const std::vector<PluginEntry>& plugins, std::string_view name);

} // namespace lyra::host::app
