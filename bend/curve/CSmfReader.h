#pragma once
// Reads one curve file, a Standard MIDI File of format 0 with one track, into
// a list of CPos1 records: notes, control changes and pitch bends, their times
// converted from the file's division to the host's resolution. One reader per
// file; it holds the whole file while it reads.
//
// Choices where the file format leaves the reader a choice; each fails the
// read, keeping the records read before the failure in the list:
// - a track length running past the end of the file (checked before any
//   event is read, so nothing is appended);
// - a division of 0 (no time conversion is possible);
// - an event, a length or a delta time cut off by the end of the track;
// - a data byte before any status byte has set the running status;
// - a delta time longer than the file format's four bytes, or a time that
//   no longer fits a signed 32-bit tick count.
// The reader never looks at a byte past the track's end or the file's end.

#include <cstddef>
#include <vector>

#include "bend/list/CPosList1.h"

namespace slurline {

class CSmfReader {
public:
    // resolution: the host's ticks per quarter note.
    explicit CSmfReader(DWORD resolution) : m_resolution(resolution) {}

    // Appends the file's records to destination (which is not emptied).
    // FALSE when the file cannot be read or breaks a rule above.
    BOOL ReadFile(LPCSTR path, CPosList1* destination);
    // The same for a file already in memory.
    BOOL ReadData(const BYTE* data, std::size_t length, CPosList1* destination);

private:
    BOOL readAll();
    BOOL readHeader();
    BOOL readEvent();
    bool readByte(BYTE* byte);
    bool peekByte(BYTE* byte) const;
    bool readVariableLength(DWORD* value);
    bool skip(DWORD count);
    BOOL append(DWORD kind, BYTE data1, BYTE data2);

    DWORD m_resolution;
    CPosList1* m_destination = nullptr;
    std::vector<BYTE> m_buffer; // the file, and 16 bytes to spare
    std::size_t m_fileLength = 0;
    std::size_t m_position = 0;
    DWORD m_time = 0;      // host ticks
    DWORD m_remainder = 0; // of the time conversion, below the division
    BYTE m_status = 0;
    BYTE m_runningStatus = 0;
    std::size_t m_trackEnd = 0;
    WORD m_format = 0;
    WORD m_trackCount = 0;
    WORD m_division = 0;
    std::size_t m_trackStart = 0;
    DWORD m_trackLength = 0;
};

} // namespace slurline
