#pragma once
// One event of the pitch-bend window in the plug-in's own form: a record of
// a curve file, of the host's song, or of the list about to be written.

#include "platform/afx/CObject.h"

namespace slurline {

class CPos1 : public CObject {
    DECLARE_DYNCREATE(CPos1)

public:
    CPos1() = default;

    // A pitch bend's value, data 2 × 128 + data 1 (0..16383, 8192 = no bend).
    int GetBendValue() const { return m_data[1] * 128 + m_data[0]; }
    // Stores value, clamped to 0..16383, as data 1 (low 7 bits) and data 2.
    void SetBendValue(int value);
    // Sets all three times at once, as a record just read has them.
    void SetAllTimes(LONG time) { m_loadedTime = m_committedTime = m_workingTime = time; }

    LONG m_loadedTime = 0;    // time as read; the sort key
    LONG m_committedTime = 0; // base of the horizontal rate
    LONG m_workingTime = 0;   // time as shown and written
    DWORD m_track = 0;        // host address when the record came from the song
    DWORD m_block = 0;
    DWORD m_event = 0;
    DWORD m_kind = 0; // SEQEV_ kind
    // Data bytes 1 and 2 as in the host's event record; data 3 marks a record
    // that comes from the curve (as opposed to an existing bend).
    BYTE m_data[4] = {0, 0, 0, 0};
    DWORD m_duration = 0; // note duration in ticks
};

} // namespace slurline
