/*
 * Stores a named group of commands in an archive, reads it back, copies it and searches it from
 * the front. Both directions share Serialize, so its two halves must keep the same field order and
 * widths. Commands are held by unique_ptr, so a pointer from Add or a search stays good while
 * others are added, until its command is removed or the genre is reloaded.
 */
#include "framework/accel/CAccelGenre.h"

#include <cstring>

#include "platform/afx/file/CArchive.h"

IMPLEMENT_SERIAL(CAccelGenre, CSerialObject, 1)

bool AccelNamesMatch(const CString& a, LPCSTR b) {
    // A null b matches nothing, not even an empty name.
    return b && static_cast<std::size_t>(a.GetLength()) == std::strlen(b) && a.CompareNoCase(b) == 0;
}

void CAccelGenre::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strName;
        ar << static_cast<DWORD>(m_commands.size());
        for (const auto& c : m_commands) {
            ar << c->m_fVirt;
            ar << c->m_key;
            ar << c->m_cmd;
            ar << c->m_strName;
        }
        return;
    }
    m_commands.clear();
    ar >> m_strName;
    DWORD count = 0;
    ar >> count;
    // The count comes from the file: commands are added only as they are
    // read, so a count beyond the data ends in a failed archive, not in a
    // huge allocation.
    for (DWORD i = 0; i < count && !ar.IsFailed(); ++i) {
        auto c = std::make_unique<CAccelCommand>();
        ar >> c->m_fVirt;
        ar >> c->m_key;
        ar >> c->m_cmd;
        ar >> c->m_strName;
        // A command cut off midway is dropped; the whole ones before it stay.
        if (ar.IsFailed())
            break;
        m_commands.push_back(std::move(c));
    }
}

std::unique_ptr<CAccelGenre> CAccelGenre::Clone() const {
    auto copy = std::make_unique<CAccelGenre>(m_strName);
    for (const auto& c : m_commands)
        copy->Add(std::make_unique<CAccelCommand>(*c));
    return copy;
}

CAccelCommand* CAccelGenre::Add(std::unique_ptr<CAccelCommand> command) {
    m_commands.push_back(std::move(command));
    return m_commands.back().get();
}

// The index must lie in 0..GetCount()-1, as erase does not check it.
void CAccelGenre::RemoveAndDelete(INT_PTR index) { m_commands.erase(m_commands.begin() + index); }

CAccelCommand* CAccelGenre::FindByName(LPCSTR name) const {
    for (const auto& c : m_commands)
        if (AccelNamesMatch(c->m_strName, name))
            return c.get();
    return nullptr;
}

CAccelCommand* CAccelGenre::FindById(WORD cmd) const {
    for (const auto& c : m_commands)
        if (c->m_cmd == cmd)
            return c.get();
    return nullptr;
}
