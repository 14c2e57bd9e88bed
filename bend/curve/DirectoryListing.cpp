/*
 * Lists a folder through the Win32 find calls and hands each match's name and full attribute word
 * on unfiltered, leaving the choice to the caller.
 */
#include "bend/curve/DirectoryListing.h"

#include "platform/win32/file/FileSearch.h"

namespace slurline {

namespace {

class FindFileListing final : public DirectoryListing {
public:
    std::vector<DirectoryEntry> List(const std::string& pattern) const override {
        std::vector<DirectoryEntry> entries;
        WIN32_FIND_DATA data;
        HANDLE find = FindFirstFile(pattern.c_str(), &data);
        if (find == INVALID_HANDLE_VALUE)
            return entries;
        // The first match is already in data, so it is stored before FindNextFile overwrites it.
        do
            entries.push_back({data.cFileName, data.dwFileAttributes});
        while (FindNextFile(find, &data));
        FindClose(find);
        return entries;
    }
};

} // namespace

const DirectoryListing& FileSystemListing() {
    static const FindFileListing listing;
    return listing;
}

} // namespace slurline
