#pragma once
// A named group of commands, one page of the Shortcut Key dialog and one
// stream of the settings file. It owns its commands.
//
// Stream format (little-endian): the name as an archive string, a 32-bit
// command count, then per command the flag byte, the 16-bit key, the 16-bit
// command id and the name as an archive string.

#include <memory>
#include <vector>

#include "framework/accel/CAccelCommand.h"
#include "framework/accel/CSerialObject.h"

class CAccelGenre : public CSerialObject {
    DECLARE_SERIAL(CAccelGenre)
public:
    CAccelGenre() = default;
    explicit CAccelGenre(const CString& name) : m_strName(name) {}

    // Storing writes the genre; loading replaces its commands with what the
    // archive holds. A load that fails (IsFailed afterwards) leaves the
    // commands read so far.
    void Serialize(CArchive& ar) override;

    // A deep copy.
    std::unique_ptr<CAccelGenre> Clone() const;

    const CString& GetName() const { return m_strName; }
    void SetName(const CString& name) { m_strName = name; }

    INT_PTR GetCount() const { return static_cast<INT_PTR>(m_commands.size()); }
    CAccelCommand* GetAt(INT_PTR index) const { return m_commands.at(static_cast<std::size_t>(index)).get(); }
    CAccelCommand* Add(std::unique_ptr<CAccelCommand> command);
    void RemoveAndDelete(INT_PTR index);
    void RemoveAllAndDelete() { m_commands.clear(); }

    // The first command with that name (case-insensitive) or id; null when none.
    CAccelCommand* FindByName(LPCSTR name) const;
    CAccelCommand* FindById(WORD cmd) const;

private:
    CString m_strName;
    std::vector<std::unique_ptr<CAccelCommand>> m_commands;
};

// Names of genres and commands match when they are as long and equal but for
// case.
bool AccelNamesMatch(const CString& a, LPCSTR b);
