#pragma once
// The commands of a property page that can carry shortcut keys, grouped in
// genres, and the Win32 accelerator table built from their keys.
//
// Commands come from three sources: the page's menu (one genre per top-level
// item, matched by name so that a stored key follows its menu text), the
// string resources of a fixed list of command ids ("prompt\nname\ngenre"),
// and the default accelerator resource. Resources are read from the given
// module, by default the current resource module.

#include "framework/accel/CAccelGenreList.h"
#include "platform/afx/AfxModuleState.h"
#include "platform/win32/WinMenu.h"

class CAccelTable {
public:
    CAccelTable();
    virtual ~CAccelTable();
    CAccelTable(const CAccelTable&) = delete;
    CAccelTable& operator=(const CAccelTable&) = delete;

    // A null target stands for the table's own genres in every operation.
    // Merges the menu's items: for each top-level item the genre of its text,
    // walked with "popup-" prefixes; commands of that genre the menu no longer
    // has are deleted.
    void AddMenuCommands(HMENU menu, CAccelGenreList* target = nullptr);
    // Merges the command described by string id; a missing string adds nothing.
    void AddStringCommand(UINT id, CAccelGenreList* target = nullptr, HINSTANCE resources = AfxGetResourceHandle());
    // Gives the commands of the accelerator resource its keys; on the table's
    // own genres it then rebuilds the accelerator table.
    void ApplyDefaultKeys(UINT acceleratorId, CAccelGenreList* target = nullptr,
                          HINSTANCE resources = AfxGetResourceHandle());
    // Rebuilds the HACCEL from every keyed command in genre order. With no
    // keyed command no table exists; FALSE only when one could not be made.
    BOOL BuildAccelerators();
    void DestroyAccelerators();
    // Appends deep copies of the genres to list.
    void CopyGenresTo(CAccelGenreList& list) const;
    // Replaces the genres by those of list (which is left empty) and rebuilds
    // the accelerator table.
    void TakeGenresFrom(CAccelGenreList& list);
    // The key of the first command with that id, "" when none has a key.
    CString GetKeyText(UINT cmd) const;

    // "Accel": the storage of the settings file that holds the genres.
    const CString& GetName() const { return m_strName; }
    CAccelGenreList& GetGenres() { return m_genres; }
    const CAccelGenreList& GetGenres() const { return m_genres; }
    HACCEL GetAccelerators() const { return m_hAccel; }

private:
    CAccelGenreList& Target(CAccelGenreList* target) { return target ? *target : m_genres; }

    CString m_strName;
    CAccelGenreList m_genres;
    HACCEL m_hAccel = nullptr;
};
