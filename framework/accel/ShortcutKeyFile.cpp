/*
 * Builds a command table from a plug-in's resources and keeps its genres in a compound file.
 * Loading reads the file first and merges the resources into the result, so stored keys stay while
 * ids and names follow the resources. Saving writes genre n to the stream named n; loading counts
 * the streams and opens 0 to count-1, so the numbering must have no gaps. In both directions the
 * archive and its file are declared after the stream they use and are therefore destroyed before
 * it.
 */
#include "framework/accel/ShortcutKeyFile.h"

#include <memory>
#include <string>

#include "framework/accel/AppDataPath.h"
#include "framework/stream/CStreamFile.h"
#include "platform/afx/file/CArchive.h"
#include "platform/com/OleString.h"
#include "platform/com/TaskMemory.h"
#include "platform/com/storage/Storage.h"
#include "platform/win32/shell/ShellFolders.h"

using lyra::ComPtr;

namespace {

constexpr DWORD kOpenFile = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// Structured storage opens child elements only with exclusive sharing.
constexpr DWORD kOpenElement = STGM_READ | STGM_SHARE_EXCLUSIVE;
// Without STGM_TRANSACTED writes are direct, so no Commit is needed.
constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr int kArchiveBuffer = 4096;

// A menu from LoadMenu that is attached to no window has to be destroyed by its owner.
struct MenuDeleter {
    void operator()(HMENU__* menu) const { DestroyMenu(menu); }
};
using MenuHandle = std::unique_ptr<HMENU__, MenuDeleter>;

std::u16string streamName(int index) { return lyra::utf8ToUtf16(std::to_string(index)); }

int countStreams(IStorage* storage) {
    ComPtr<IEnumSTATSTG> elements;
    // A failure counts as no streams, which readGenres answers with false.
    if (FAILED(storage->EnumElements(0, nullptr, 0, elements.put())))
        return 0;
    int streams = 0;
    STATSTG stat{};
    ULONG fetched = 0;
    while (elements->Next(1, &stat, &fetched) == S_OK && fetched == 1) {
        if (stat.type == STGTY_STREAM)
            ++streams;
        // Next allocates the name for each element, and the caller has to free it.
        CoTaskMemFree(stat.pwcsName);
    }
    return streams;
}

// Reads the genres of the "Accel" storage into the table; answers whether
// there was at least one and every one was read.
bool readGenres(IStorage* root, CAccelTable& table) {
    ComPtr<IStorage> accel;
    const std::u16string name = lyra::utf8ToUtf16(table.GetName().str());
    if (FAILED(root->OpenStorage(name.c_str(), nullptr, kOpenElement, nullptr, 0, accel.put())))
        return false;
    const int count = countStreams(accel.get());
    // Opening by number restores the genre order, which the enumeration does not promise: three
    // streams are read as "0", "1", "2".
    for (int i = 0; i < count; ++i) {
        ComPtr<IStream> stream;
        if (FAILED(accel->OpenStream(streamName(i).c_str(), nullptr, kOpenElement, 0, stream.put())))
            return false;
        CStreamFile file(stream.get());
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        auto genre = std::make_unique<CAccelGenre>();
        genre->Serialize(ar);
        // Genres added in earlier rounds stay in the table, and the caller lays the defaults over
        // them.
        if (ar.IsFailed())
            return false;
        table.GetGenres().AddTail(std::move(genre));
    }
    return count >= 1;
}

} // namespace

void BuildCommandTable(CAccelTable& table, const CommandTableSource& source, CAccelGenreList* target,
                       BOOL withDefaults) {
    const MenuHandle menu(LoadMenu(source.resources, MAKEINTRESOURCE(IDR_ACCEL_MENU)));
    if (!menu)
        return;
    table.AddMenuCommands(menu.get(), target);
    for (const CommandIdRange& range : source.stringCommands)
        for (UINT id = range.first; id <= range.last; ++id)
            table.AddStringCommand(id, target, source.resources);
    // Keys come last because they are given only to commands already in the list.
    if (withDefaults)
        table.ApplyDefaultKeys(IDR_ACCEL_DEFAULT_KEYS, target, source.resources);
}

CString ShortcutKeyFilePath(LPCSTR fileName, const CString& moduleFolder) {
    CString folder;
    // After a failure folder is unspecified, so it is replaced as a whole.
    if (!MakeAppDataPath(folder, kShortcutKeyFolder, CSIDL_LOCAL_APPDATA))
        folder = moduleFolder;
    return folder + fileName;
}

BOOL LoadShortcutKeys(CAccelTable& table, const CommandTableSource& source, LPCSTR fileName,
                      const CString& moduleFolder) {
    const std::u16string path = lyra::utf8ToUtf16(ShortcutKeyFilePath(fileName, moduleFolder).str());
    bool read = false;
    {
        // The block releases the exclusively opened file before the resources are merged.
        ComPtr<IStorage> root;
        if (SUCCEEDED(StgOpenStorage(path.c_str(), nullptr, kOpenFile, nullptr, 0, root.put()))) {
            // Only a file that opens clears the genres; otherwise the resources are merged into
            // those the table already has.
            table.GetGenres().RemoveAllAndDelete();
            read = readGenres(root.get(), table);
        }
    }
    if (read) {
        BuildCommandTable(table, source, nullptr, FALSE);
        // The merge without defaults does not touch the HACCEL, so it is built here; in the other
        // branch that is left to ApplyDefaultKeys.
        table.BuildAccelerators();
    } else {
        BuildCommandTable(table, source, nullptr, TRUE);
    }
    return read ? TRUE : FALSE;
}

BOOL SaveShortcutKeys(const CAccelTable& table, LPCSTR fileName, const CString& moduleFolder) {
    const std::u16string path = lyra::utf8ToUtf16(ShortcutKeyFilePath(fileName, moduleFolder).str());
    ComPtr<IStorage> root;
    if (FAILED(StgCreateDocfile(path.c_str(), kCreate, 0, root.put())))
        return FALSE;
    ComPtr<IStorage> accel;
    const std::u16string name = lyra::utf8ToUtf16(table.GetName().str());
    if (FAILED(root->CreateStorage(name.c_str(), kCreate, 0, 0, accel.put())))
        return FALSE;
    int index = 0;
    const CAccelGenreList& genres = table.GetGenres();
    for (POSITION pos = genres.GetHeadPosition(); pos; ++index) {
        CAccelGenre* genre = genres.GetNext(pos);
        ComPtr<IStream> stream;
        if (FAILED(accel->CreateStream(streamName(index).c_str(), kCreate, 0, 0, stream.put())))
            return FALSE;
        CStreamFile file(stream.get());
        CArchive ar(&file, CArchive::store, kArchiveBuffer);
        genre->Serialize(ar);
        // The archive buffers its output, so a failed write may show only when Close flushes it.
        if (!ar.Close())
            return FALSE;
    }
    return TRUE;
}
