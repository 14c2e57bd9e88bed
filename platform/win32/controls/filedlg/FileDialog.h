#pragma once
// The open and save dialogs: what they list and how a typed name becomes a
// path, kept apart from the dialog itself.

#include <string>
#include <vector>

#include "platform/win32/CommDlg.h"

namespace lyra {

// Control ids of the file dialog, as the system's own dialog numbers them.
enum : int {
    kFileList = 1120,
    kFolderList = 1121,
    kTypeList = 1136,
    kFolderPath = 1088,
    kFileName = 1152,
};

struct FileFilter {
    std::string description;
    std::vector<std::string> patterns; // "*.CHD"
};
// The description/pattern pairs of an OPENFILENAME filter (null: "*.*").
std::vector<FileFilter> parseFileFilter(LPCSTR filter);

// "\" as "/", doubled separators folded, no trailing "/" except for the root.
std::string normalPath(std::string path);
std::string parentFolder(const std::string& folder); // the root's parent is the root
std::string joinPath(const std::string& folder, const std::string& name);
bool isFolder(const std::string& path);
bool isFile(const std::string& path);
bool hasWildcard(const std::string& name);

// The sub-folders (".." first unless at the root) and the files matching any
// of the patterns, each in name order; hidden entries are left out.
std::vector<std::string> listFolders(const std::string& folder);
std::vector<std::string> listFiles(const std::string& folder, const std::vector<std::string>& patterns);

} // namespace lyra
