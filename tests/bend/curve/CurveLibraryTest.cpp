/*
 * Checks how CurveLibrary fills its folder and file lists and builds a curve path from the two
 * selections. The first three library tests feed it attribute words from TableListing, an
 * in-memory listing that also logs each search; the last one runs on a real scratch folder with
 * the library's default listing. The order of calls matters throughout: fill the folders, select
 * one, fill the files, select one, then ask for the path. A final test covers the SortedList type
 * with its case-insensitive order and its selection.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "bend/curve/CurveLibrary.h"
#include "bend/support/SmfBytes.h"

namespace {

using slurline::CurveLibrary;
using slurline::DirectoryEntry;
using Names = std::vector<std::string>;

// Entries by search pattern, with attribute words of any kind.
class TableListing final : public slurline::DirectoryListing {
public:
    // Logs the pattern before looking it up, so a search that finds nothing still shows in
    // searched. An unlisted pattern gives an empty result, as an empty folder would.
    std::vector<DirectoryEntry> List(const std::string& pattern) const override {
        searched.push_back(pattern);
        const auto it = table.find(pattern);
        return it == table.end() ? std::vector<DirectoryEntry>{} : it->second;
    }
    std::map<std::string, std::vector<DirectoryEntry>> table;
    // Mutable because List is const in the interface yet has to write its log.
    mutable std::vector<std::string> searched;
};

TEST(CurveLibraryTest, ListsOnlyFoldersWhoseAttributeWordIsExactlyDirectory) {
    TableListing listing;
    // The word is compared whole, not tested for the 0x10 bit: 0x12, 0x30 and 0x11 contain that
    // bit and are still left out. The dot entries carry exactly 0x10, so they have to be dropped
    // by name.
    listing.table["X/Pb\\*.*"] = {
        {".", 0x10}, {"..", 0x10},       {"C", 0x10},        {"hidden", 0x12}, {"archived", 0x30},
        {"b", 0x10}, {"readonly", 0x11}, {"file.mid", 0x20}, {"A", 0x10},
    };
    CurveLibrary library("X/", listing);
    library.FillFolderList();
    EXPECT_EQ(library.Folders().Items(), (Names{"A", "b", "C"}));
    EXPECT_EQ(listing.searched, (Names{"X/Pb\\*.*"}));
}

TEST(CurveLibraryTest, ListsFilesUnlessTheirWordIsOneOfTheExcludedSingleBits) {
    TableListing listing;
    listing.table["X/Pb\\*.*"] = {{"Up", 0x10}};
    // Words equal to 0x10, 0x04, 0x100, 0x02 or 0x800 are left out, while combinations pass: 0x22
    // and 0x12 are listed although they contain excluded bits. The ".." entry with 0x30 would pass
    // as well, so it is dropped by name.
    listing.table["X/Pb\\Up\\*.mid"] = {
        {"plain.mid", 0x20},      {"normal.mid", 0x80}, {"hidden+archive.mid", 0x22},
        {"readonly.mid", 0x01},   {"dir.mid", 0x10},    {"system.mid", 0x04},
        {"temporary.mid", 0x100}, {"hidden.mid", 0x02}, {"compressed.mid", 0x800},
        {"hidden-dir.mid", 0x12}, {".", 0x10},          {"..", 0x30},
    };
    CurveLibrary library("X/", listing);
    library.FillFolderList();
    ASSERT_TRUE(library.Folders().SetCurSel(0));
    library.FillFileList();
    EXPECT_EQ(library.Files().Items(),
              (Names{"hidden+archive.mid", "hidden-dir.mid", "normal.mid", "plain.mid", "readonly.mid"}));
}

TEST(CurveLibraryTest, PathNeedsRootCategoryAndFile) {
    TableListing listing;
    listing.table["M\\Pb\\*.*"] = {{"Soft", 0x10}};
    listing.table["M\\Pb\\Soft\\*.mid"] = {{"b.MID", 0x20}, {"A.mid", 0x20}};
    CurveLibrary library("M\\", listing);
    std::string path;
    EXPECT_FALSE(library.GetCurvePath(&path));
    library.FillFolderList();
    library.FillFileList(); // no category selected yet
    EXPECT_EQ(library.Files().GetCount(), 0);
    library.Folders().SetCurSel(0);
    library.FillFileList();
    EXPECT_FALSE(library.GetCurvePath(&path));
    // The list is sorted without regard to case, so index 0 is A.mid and index 1 is b.MID, the
    // reverse of the table's order.
    library.Files().SetCurSel(1);
    ASSERT_TRUE(library.GetCurvePath(&path));
    EXPECT_EQ(path, "M\\Pb\\Soft\\b.MID");

    // An index beyond the list selects nothing.
    EXPECT_FALSE(library.Files().SetCurSel(2));
    // A path was available a moment ago, so this shows that the refused index cleared the earlier
    // selection instead of keeping it.
    EXPECT_FALSE(library.GetCurvePath(&path));

    CurveLibrary noModule("", listing);
    // Both libraries share this listing, so the earlier searches are wiped first. With an empty
    // module path the library must return before it searches at all.
    listing.searched.clear();
    noModule.FillFolderList();
    EXPECT_EQ(noModule.Folders().GetCount(), 0);
    EXPECT_TRUE(listing.searched.empty());
    EXPECT_FALSE(noModule.GetLibraryRoot(&path));
}

TEST(CurveLibraryTest, ReadsTheLibraryBesideThePlugIn) {
    namespace fs = std::filesystem;
    const bendtest::ScratchDir scratch{"curve-library"};
    const fs::path module = scratch.path();
    const fs::path pb = module / "Pb";
    for (const char* folder : {"Vibrato", "bends", "Attack", ".cache", "locked"})
        fs::create_directories(pb / folder);
    // Without write permission the folder no longer counts as a plain directory and drops out of
    // the list. The mode is restored once the list has been taken.
    chmod((pb / "locked").c_str(), 0555);
    const bendtest::Bytes curve = bendtest::smf(480, {0x00, 0xE0, 0x00, 0x40});
    for (const char* file : {"wide.mid", "Narrow.MID", ".quiet.mid", "notes.txt"})
        bendtest::writeFile(pb / "Vibrato" / file, curve);
    // A folder whose name matches *.mid must not be listed as a file.
    fs::create_directories(pb / "Vibrato" / "old.mid");

    CurveLibrary library(module.string() + "/");
    library.FillFolderList();
    chmod((pb / "locked").c_str(), 0755);
    EXPECT_EQ(library.Folders().Items(), (Names{"Attack", "bends", "Vibrato"}));
    library.Folders().SetCurSel(2);
    library.FillFileList();
    EXPECT_EQ(library.Files().Items(), (Names{".quiet.mid", "Narrow.MID", "wide.mid"}));
    library.Files().SetCurSel(1);
    std::string path;
    ASSERT_TRUE(library.GetCurvePath(&path));
    // The separators that the library adds are backslashes even though the files here lie in a
    // real folder with forward slashes.
    EXPECT_EQ(path, module.string() + "/Pb\\Vibrato\\Narrow.MID");

    // A missing category folder leaves the file list empty.
    fs::remove_all(pb / "Vibrato");
    library.FillFileList();
    EXPECT_EQ(library.Files().GetCount(), 0);
}

TEST(SortedListTest, KeepsCaseInsensitiveOrderAndTheSelectedEntry) {
    slurline::SortedList list;
    // "Alpha" and "alpha" compare equal, so they keep the order in which they were added.
    for (const char* s : {"delta", "Alpha", "charlie", "Bravo", "alpha"})
        list.AddString(s);
    EXPECT_EQ(list.Items(), (Names{"Alpha", "alpha", "Bravo", "charlie", "delta"}));
    ASSERT_TRUE(list.SetCurSel(3));
    // The new string lands at index 0, ahead of the selected index 3. The selection has to move to
    // 4 to stay on "charlie".
    EXPECT_EQ(list.AddString("aardvark"), 0);
    EXPECT_EQ(list.GetText(list.GetCurSel()), "charlie");
    list.ResetContent();
    EXPECT_EQ(list.GetCurSel(), -1);
}

} // namespace
