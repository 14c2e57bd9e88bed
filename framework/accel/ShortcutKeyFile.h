#pragma once
// What both plug-ins' pages do with their command tables: build them from
// the plug-in's resources, and keep the user's keys in the settings file, a
// compound file in the shared settings folder:
//
//   root
//   └── "Accel" (the table's name)
//       ├── "0"   genre 0 (see CAccelGenre for the stream format)
//       ├── "1"   genre 1
//       └── ...
//
// A missing, unreadable or partly bad file is never reported: the default
// keys are laid over whatever was read.

#include <span>

#include "framework/FrameworkIds.h"
#include "framework/accel/CAccelTable.h"

// The folder below the local application-data folder that holds both
// plug-ins' settings files.
inline constexpr const char* kShortcutKeyFolder = "MERIDIAN\\LYRA Common\\Strumline";

// Command ids first..last whose string resources describe commands.
struct CommandIdRange {
    UINT first;
    UINT last;
};

// Where a plug-in's commands come from: its resource module and the command
// ids it adds from string resources, in order.
struct CommandTableSource {
    HINSTANCE resources;
    std::span<const CommandIdRange> stringCommands;
};

// Loads menu 4015 and merges it, then every string command, then (with
// defaults) the keys of accelerator table 4014. Without menu 4015 it does
// nothing at all. A null target means the table's own genres.
void BuildCommandTable(CAccelTable& table, const CommandTableSource& source, CAccelGenreList* target,
                       BOOL withDefaults);

// The settings file's path: the shared settings folder, or moduleFolder
// (ending with its separator) when that cannot be made, + fileName.
CString ShortcutKeyFilePath(LPCSTR fileName, const CString& moduleFolder);

// Replaces the table's genres by those stored in the file, brings them up to
// date with the resources and builds the accelerator table. When the file
// cannot be read whole, the defaults are applied over what was read.
// Answers whether every stored genre was read (the caller reports nothing).
BOOL LoadShortcutKeys(CAccelTable& table, const CommandTableSource& source, LPCSTR fileName,
                      const CString& moduleFolder);

// Writes the table's genres into a new settings file, replacing the old one;
// stops at the first genre that fails. Answers whether all were written.
BOOL SaveShortcutKeys(const CAccelTable& table, LPCSTR fileName, const CString& moduleFolder);
