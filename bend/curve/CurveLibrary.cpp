/*
 * Finds the curve files on disk and turns the user's choice into a path. The folder list holds the
 * categories below the library root, and the file list holds the .mid files of the selected
 * category. The calls build on each other: FillFolderList(), a category selection, FillFileList(),
 * a file selection, then GetCurvePath().
 */
#include "bend/curve/CurveLibrary.h"

#include "platform/win32/file/FileSearch.h"

namespace slurline {

namespace {

bool isDotEntry(const std::string& name) { return name == "." || name == ".."; }

} // namespace

CurveLibrary::CurveLibrary(std::string moduleFolder, const DirectoryListing& listing)
    : moduleFolder_(std::move(moduleFolder)), listing_(listing) {}

// "Pb" is appended without a separator, so the module folder must end in one: "C:\Host\" gives
// "C:\Host\Pb". An empty folder leaves root unwritten.
BOOL CurveLibrary::GetLibraryRoot(std::string* root) const {
    if (moduleFolder_.empty())
        return FALSE;
    *root = moduleFolder_ + "Pb";
    return TRUE;
}

bool CurveLibrary::IsListedFolder(const DirectoryEntry& entry) {
    // Exactly the directory bit: a folder that is also hidden, read-only or
    // marked for archiving is not a category.
    return entry.attributes == FILE_ATTRIBUTE_DIRECTORY && !isDotEntry(entry.name);
}

bool CurveLibrary::IsListedFile(const DirectoryEntry& entry) {
    // Only these single attribute words keep a file out; combined words (for
    // example hidden and archive) are listed.
    switch (entry.attributes) {
    case FILE_ATTRIBUTE_DIRECTORY:
    case FILE_ATTRIBUTE_SYSTEM:
    case FILE_ATTRIBUTE_TEMPORARY:
    case FILE_ATTRIBUTE_HIDDEN:
    case FILE_ATTRIBUTE_COMPRESSED:
        return false;
    default:
        return !isDotEntry(entry.name);
    }
}

void CurveLibrary::FillFolderList() {
    folders_.ResetContent();
    std::string root;
    if (!GetLibraryRoot(&root))
        return;
    for (const DirectoryEntry& e : listing_.List(root + "\\*.*"))
        if (IsListedFolder(e))
            folders_.AddString(e.name);
}

// The list is emptied before the checks, so without a selected category it ends up empty and
// doesn't keep the previous category's files.
void CurveLibrary::FillFileList() {
    files_.ResetContent();
    std::string root;
    const int category = folders_.GetCurSel();
    if (category < 0 || !GetLibraryRoot(&root))
        return;
    for (const DirectoryEntry& e : listing_.List(root + "\\" + folders_.GetText(category) + "\\*.mid"))
        if (IsListedFile(e))
            files_.AddString(e.name);
}

// A negative selection index counts as nothing chosen, and path is written only on success.
BOOL CurveLibrary::GetCurvePath(std::string* path) const {
    std::string root;
    const int category = folders_.GetCurSel();
    const int file = files_.GetCurSel();
    if (!GetLibraryRoot(&root) || category < 0 || file < 0)
        return FALSE;
    *path = root + "\\" + folders_.GetText(category) + "\\" + files_.GetText(file);
    return TRUE;
}

} // namespace slurline
