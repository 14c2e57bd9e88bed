/*
 * Keeps genres in a list of untyped pointers, so ownership is carried by hand: AddTail releases
 * the unique_ptr, Detach wraps the pointer again.
 */
#include "framework/accel/CAccelGenreList.h"

CAccelGenre* CAccelGenreList::GetAtIndex(INT_PTR index) const {
    if (index < 0)
        return nullptr;
    for (POSITION pos = GetHeadPosition(); pos;) {
        CAccelGenre* genre = GetNext(pos);
        // For index 1 the first genre tests 1 and leaves 0; the second tests 0 and is returned.
        if (index-- == 0)
            return genre;
    }
    return nullptr;
}

CAccelGenre* CAccelGenreList::AddTail(std::unique_ptr<CAccelGenre> genre) {
    CAccelGenre* raw = genre.release();
    m_list.AddTail(raw);
    return raw;
}

CAccelGenre* CAccelGenreList::Find(LPCSTR name) const {
    for (POSITION pos = GetHeadPosition(); pos;) {
        CAccelGenre* genre = GetNext(pos);
        if (AccelNamesMatch(genre->GetName(), name))
            return genre;
    }
    return nullptr;
}

CAccelGenre* CAccelGenreList::FindOrAdd(const CString& name) {
    if (CAccelGenre* genre = Find(name))
        return genre;
    return AddTail(std::make_unique<CAccelGenre>(name));
}

std::unique_ptr<CAccelGenre> CAccelGenreList::Detach(POSITION pos) {
    // The pointer is fetched first because RemoveAt ends the life of pos.
    std::unique_ptr<CAccelGenre> genre(GetAt(pos));
    m_list.RemoveAt(pos);
    return genre;
}

void CAccelGenreList::RemoveAllAndDelete() {
    while (!m_list.IsEmpty())
        std::unique_ptr<CAccelGenre>(static_cast<CAccelGenre*>(m_list.RemoveHead()));
}

void CAccelGenreList::MoveAllTo(CAccelGenreList& target) {
    // Only pointers move, so genre addresses held elsewhere stay valid.
    while (!m_list.IsEmpty())
        target.m_list.AddTail(m_list.RemoveHead());
}
