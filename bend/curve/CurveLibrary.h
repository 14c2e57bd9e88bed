#pragma once
// The curve library: the folder "Pb" beside the plug-in, its sub-folders as
// categories and their "*.mid" files as curves, shown in two sorted lists.
// The lists are read from disk only when they are filled.

#include <string>

#include "bend/curve/DirectoryListing.h"
#include "bend/curve/SortedList.h"

namespace slurline {

class CurveLibrary {
public:
    // moduleFolder: the plug-in's folder with its trailing separator, "" when
    // the module cannot tell it.
    explicit CurveLibrary(std::string moduleFolder, const DirectoryListing& listing = FileSystemListing());

    // The module folder followed by "Pb", no separator between; FALSE without
    // a module folder.
    BOOL GetLibraryRoot(std::string* root) const;
    // Refills the category list: every entry of the root whose attribute word
    // is exactly FILE_ATTRIBUTE_DIRECTORY, but "." and "..".
    void FillFolderList();
    // Refills the file list for the selected category: every "*.mid" entry but
    // those whose attribute word is exactly directory, system, temporary,
    // hidden or compressed, and "." and "..". Empty without a category.
    void FillFileList();
    // root\category\file of the selections; FALSE without a root, a category
    // or a file.
    BOOL GetCurvePath(std::string* path) const;

    SortedList& Folders() { return folders_; }
    SortedList& Files() { return files_; }

    static bool IsListedFolder(const DirectoryEntry& entry);
    static bool IsListedFile(const DirectoryEntry& entry);

private:
    std::string moduleFolder_;
    const DirectoryListing& listing_;
    SortedList folders_;
    SortedList files_;
};

} // namespace slurline
