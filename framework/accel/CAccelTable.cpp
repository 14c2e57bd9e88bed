/*
 * Gathers commands from a menu, string resources and an accelerator resource into genres, and
 * turns those with a key into an HACCEL. The menu and string merges leave the key of a command
 * they find alone, so stored keys survive them; ApplyDefaultKeys overwrites keys and reaches only
 * commands already gathered, so it comes last. The HACCEL is a snapshot of the table's own genres:
 * after a change made through GetGenres or a merge, BuildAccelerators has to run again.
 */
#include "framework/accel/CAccelTable.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/accel/CommandString.h"
#include "framework/accel/KeyNames.h"
#include "platform/win32/WinUser.h"

namespace {

CString menuText(HMENU menu, int position) {
    // The first call only measures. The length excludes the terminator, hence the extra character
    // that is cut off again after the second call.
    const int length = GetMenuString(menu, static_cast<UINT>(position), nullptr, 0, MF_BYPOSITION);
    if (length <= 0)
        return CString();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetMenuString(menu, static_cast<UINT>(position), text.data(), length + 1, MF_BYPOSITION);
    text.resize(static_cast<std::size_t>(length));
    return CString(std::move(text));
}

// Merges the items of one popup into genre, sub-menus under the prefix of
// their texts, and notes every command it met.
void walkPopup(HMENU popup, const CString& prefix, CAccelGenre& genre, std::set<const CAccelCommand*>& seen) {
    const int count = GetMenuItemCount(popup);
    for (int pos = 0; pos < count; ++pos) {
        const UINT id = GetMenuItemID(popup, pos);
        const CString text = menuText(popup, pos);
        // This id marks an item that opens a sub-menu. Its text becomes a prefix: "Copy" below
        // "Edit" is named "Edit-Copy".
        if (id == 0xFFFFFFFF) {
            if (HMENU sub = GetSubMenu(popup, pos))
                walkPopup(sub, prefix + text + "-", genre, seen);
            continue;
        }
        // Separators have no text and are no commands.
        if (text.IsEmpty())
            continue;
        // The key hint is no part of the name: "Open\tCtrl+O" is looked up as "Open", so a changed
        // hint does not lose the stored key.
        const int tab = text.Find('\t');
        const CString name = prefix + (tab >= 0 ? text.Left(tab) : text);
        CAccelCommand* command = genre.FindByName(name);
        if (command)
            command->m_cmd = static_cast<WORD>(id);
        else
            command = genre.Add(std::make_unique<CAccelCommand>(0, 0, static_cast<WORD>(id), name));
        seen.insert(command);
    }
}

} // namespace

CAccelTable::CAccelTable() : m_strName("Accel") {}

CAccelTable::~CAccelTable() { DestroyAccelerators(); }

void CAccelTable::AddMenuCommands(HMENU menu, CAccelGenreList* target) {
    CAccelGenreList& genres = Target(target);
    const int count = GetMenuItemCount(menu);
    for (int pos = 0; pos < count; ++pos) {
        CAccelGenre* genre = genres.FindOrAdd(menuText(menu, pos));
        std::set<const CAccelCommand*> seen;
        if (HMENU popup = GetSubMenu(menu, pos))
            walkPopup(popup, CString(), *genre, seen);
        // Runs backwards because a removal shifts the later indexes down. Commands that
        // AddStringCommand put into this genre go too unless the menu has their names, so menus
        // are merged before strings.
        for (INT_PTR i = genre->GetCount() - 1; i >= 0; --i)
            if (!seen.contains(genre->GetAt(i)))
                genre->RemoveAndDelete(i);
    }
}

void CAccelTable::AddStringCommand(UINT id, CAccelGenreList* target, HINSTANCE resources) {
    const std::optional<lyra::CommandString> text = lyra::CommandString::Load(resources, id);
    if (!text)
        return;
    CString name = text->Name().c_str();
    CString genreName = text->Genre().c_str();
    // A text without a name still gives a command that can be listed: id 1234 is called "1234".
    if (name.IsEmpty())
        name.Format("%d", static_cast<int>(id));
    if (genreName.IsEmpty())
        genreName = "Others";

    CAccelGenre* genre = Target(target).FindOrAdd(genreName);
    // Matched by id here, unlike menu items, so a changed name in the resource keeps the key.
    if (CAccelCommand* command = genre->FindById(static_cast<WORD>(id)))
        command->m_strName = name;
    else
        genre->Add(std::make_unique<CAccelCommand>(0, 0, static_cast<WORD>(id), name));
}

void CAccelTable::ApplyDefaultKeys(UINT acceleratorId, CAccelGenreList* target, HINSTANCE resources) {
    const HACCEL defaults = LoadAccelerators(resources, MAKEINTRESOURCE(acceleratorId));
    if (!defaults)
        return;
    const int count = CopyAcceleratorTable(defaults, nullptr, 0);
    std::vector<ACCEL> entries(static_cast<std::size_t>(count > 0 ? count : 0));
    if (!entries.empty())
        CopyAcceleratorTable(defaults, entries.data(), count);

    CAccelGenreList& genres = Target(target);
    for (const ACCEL& entry : entries) {
        // The key goes to the first command with this id in each genre. When two entries share an
        // id, the later one wins.
        for (POSITION pos = genres.GetHeadPosition(); pos;) {
            CAccelCommand* command = genres.GetNext(pos)->FindById(entry.cmd);
            if (!command)
                continue;
            command->m_fVirt = entry.fVirt;
            if (IsExtendedKey(entry.key))
                command->m_fVirt |= FEXTKEY;
            command->m_key = entry.key;
        }
    }
    // A foreign target is only a working copy, so the live accelerators stay as they are.
    if (&genres == &m_genres)
        BuildAccelerators();
}

BOOL CAccelTable::BuildAccelerators() {
    // The old table goes first, so that m_hAccel is null after an empty or failed build.
    DestroyAccelerators();
    std::vector<ACCEL> entries;
    for (POSITION pos = m_genres.GetHeadPosition(); pos;) {
        const CAccelGenre* genre = m_genres.GetNext(pos);
        for (INT_PTR i = 0; i < genre->GetCount(); ++i) {
            const CAccelCommand* c = genre->GetAt(i);
            // Our own bit is masked out for Win32: FVIRTKEY | FCONTROL | FEXTKEY, 0x49, goes in as
            // 0x09.
            if (c->m_key != 0)
                entries.push_back(ACCEL{static_cast<BYTE>(c->m_fVirt & ~FEXTKEY), c->m_key, c->m_cmd});
        }
    }
    if (entries.empty())
        return TRUE;
    m_hAccel = CreateAcceleratorTable(entries.data(), static_cast<int>(entries.size()));
    return m_hAccel != nullptr;
}

void CAccelTable::DestroyAccelerators() {
    if (m_hAccel) {
        DestroyAcceleratorTable(m_hAccel);
        m_hAccel = nullptr;
    }
}

void CAccelTable::CopyGenresTo(CAccelGenreList& list) const {
    for (POSITION pos = m_genres.GetHeadPosition(); pos;)
        list.AddTail(m_genres.GetNext(pos)->Clone());
}

void CAccelTable::TakeGenresFrom(CAccelGenreList& list) {
    // The list must not be the table's own genres, which are deleted here before anything is
    // moved.
    m_genres.RemoveAllAndDelete();
    list.MoveAllTo(m_genres);
    BuildAccelerators();
}

CString CAccelTable::GetKeyText(UINT cmd) const {
    CString text;
    for (POSITION pos = m_genres.GetHeadPosition(); pos;) {
        if (const CAccelCommand* c = m_genres.GetNext(pos)->FindById(static_cast<WORD>(cmd))) {
            if (c->m_key != 0)
                FormatKeyName(c->m_fVirt, c->m_key, text);
            // The first match decides even when it has no key; later genres are not asked.
            break;
        }
    }
    return text;
}
