#pragma once
// Where the curve library's entries come from: the file system through
// FindFirstFile/FindNextFile, or, in tests, a fixed table that can hold
// attribute words a Linux file cannot have.

#include <string>
#include <vector>

#include "platform/win32/WinTypes.h"

namespace slurline {

struct DirectoryEntry {
    std::string name;
    DWORD attributes;
};

class DirectoryListing {
public:
    virtual ~DirectoryListing() = default;
    // The entries matching a FindFirstFile pattern, in the order found; empty
    // when the folder is missing or nothing matches.
    virtual std::vector<DirectoryEntry> List(const std::string& pattern) const = 0;
};

// The listing of the file system.
const DirectoryListing& FileSystemListing();

} // namespace slurline
