#pragma once
// Everything the pitch-bend palette's library offers as resources, in English
// and Japanese: the menu bar's menu, the default keys, and the string table
// (the command strings and help prompts here, the messages of
// SlurlineStrings beside them).

#include <span>

#include "framework/FrameworkIds.h"
#include "framework/accel/ShortcutKeyFile.h"
#include "platform/win32/resource/Resources.h"

namespace slurline {

inline constexpr const char* kShortcutKeyFile = "Slurline.stg";

constexpr UINT ID_PB_FOCUS_CHANGE = 32784;

// The whole set for one language; it lives as long as the process.
const lyra::ResourceSet* SlurlineResources(lyra::Language language);

// The ids whose string resources describe shortcut-key commands, in the
// order the command table takes them.
std::span<const CommandIdRange> SlurlineStringCommands();
CommandTableSource SlurlineCommandSource(HINSTANCE resources);

} // namespace slurline
