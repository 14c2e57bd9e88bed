#pragma once
// The genres of a command table in their order. The list owns its genres:
// removing one with RemoveAndDelete, emptying it with RemoveAllAndDelete or
// destroying the list deletes them; Detach and MoveAllTo hand them on.

#include <memory>

#include "framework/accel/CAccelGenre.h"
#include "platform/afx/collections/CPtrList.h"

class CAccelGenreList {
public:
    CAccelGenreList() : m_list(10) {}
    ~CAccelGenreList() { RemoveAllAndDelete(); }
    CAccelGenreList(const CAccelGenreList&) = delete;
    CAccelGenreList& operator=(const CAccelGenreList&) = delete;

    INT_PTR GetCount() const { return m_list.GetCount(); }
    BOOL IsEmpty() const { return m_list.IsEmpty(); }
    POSITION GetHeadPosition() const { return m_list.GetHeadPosition(); }
    CAccelGenre* GetNext(POSITION& pos) const { return static_cast<CAccelGenre*>(m_list.GetNext(pos)); }
    CAccelGenre* GetAt(POSITION pos) const { return static_cast<CAccelGenre*>(m_list.GetAt(pos)); }
    // The genre at that index in list order, null beyond the end.
    CAccelGenre* GetAtIndex(INT_PTR index) const;

    CAccelGenre* AddTail(std::unique_ptr<CAccelGenre> genre);
    // The genre of that name (AccelNamesMatch), null when none.
    CAccelGenre* Find(LPCSTR name) const;
    // The genre of that name, appended empty when there is none.
    CAccelGenre* FindOrAdd(const CString& name);

    // Takes the genre out of the list and hands it to the caller.
    std::unique_ptr<CAccelGenre> Detach(POSITION pos);
    void RemoveAndDelete(POSITION pos) { Detach(pos); }
    void RemoveAllAndDelete();
    // Appends every genre to target, leaving this list empty.
    void MoveAllTo(CAccelGenreList& target);

private:
    CPtrList m_list;
};
