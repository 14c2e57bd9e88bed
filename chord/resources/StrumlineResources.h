#pragma once
// Everything the chord palette's library offers as resources: the menu bar's
// menu in English and Japanese, the default keys, and the string table
// (Japanese only, as the plug-in has always shipped it): the title, the
// command strings, the help prompts and the chord window's own strings.

#include <span>

#include "chord/StrumlineIds.h"
#include "framework/FrameworkIds.h"
#include "framework/accel/ShortcutKeyFile.h"
#include "platform/win32/resource/Resources.h"

namespace strumline {

inline constexpr const char* kShortcutKeyFile = "Strumline.stg";

// The whole set for one language; it lives as long as the process. Both
// languages share the string table.
const lyra::ResourceSet* StrumlineResources(lyra::Language language);

// The ids whose string resources describe shortcut-key commands, in the
// order the command table takes them; ids without a string are skipped.
std::span<const CommandIdRange> StrumlineStringCommands();
CommandTableSource StrumlineCommandSource(HINSTANCE resources);

} // namespace strumline
