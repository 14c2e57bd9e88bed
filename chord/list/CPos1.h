#pragma once
// One entry of the chord view's chord list: a chord-name event of the song,
// by its time and its host address.

#include "platform/afx/CObject.h"
#include "platform/win32/WinTypes.h"

namespace strumline {

class CPos1 : public CObject {
    DECLARE_DYNCREATE(CPos1)

public:
    CPos1() = default;

    LONG m_time = 0; // ticks, the low 32 bits of the event's time
    DWORD m_track = 0;
    DWORD m_block = 0;
    DWORD m_event = 0;
};

} // namespace strumline
