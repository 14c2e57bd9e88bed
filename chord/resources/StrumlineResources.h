#pragma once
// Everything the chord palette's library offers as resources: the menu bar's
// menu in English and Japanese, the default keys, and the string table
// (Japanese only, as the plug-in has always shipped it): the title, the
// command strings, the help prompts and the chord window's own strings.

#include <span>

#include "framework/FrameworkIds.h"
#include "framework/accel/ShortcutKeyFile.h"
#include "platform/win32/resource/Resources.h"

namespace strumline {

inline constexpr const char* kShortcutKeyFile = "Strumline.stg";

constexpr UINT ID_OPEN_USER_CHORDS = 32771;
constexpr UINT ID_SAVE_USER_CHORDS = 32772;
constexpr UINT ID_RECORD_CHORD = 32773;
constexpr UINT ID_NOTE_PALETTE = 32781;
constexpr UINT ID_CHANNEL_SETUP = 32788;

// The whole set for one language; it lives as long as the process. Both
// languages share the string table.
const lyra::ResourceSet* StrumlineResources(lyra::Language language);
std::span<const lyra::StringResource> StrumlineStringTable();

// The ids whose string resources describe shortcut-key commands, in the
// order the command table takes them; ids without a string are skipped.
std::span<const CommandIdRange> StrumlineStringCommands();
CommandTableSource StrumlineCommandSource(HINSTANCE resources);

} // namespace strumline
