#pragma once
// The frame's dock state: the class library's record of where the bars
// are, with its standard archive form. Nothing saves or restores one today;
// bar positions are not kept from one page window to the next.

#include "platform/afx/bars/CDockState.h"

class CTbDockState : public CDockState {
    DECLARE_SERIAL(CTbDockState)

public:
    CTbDockState() = default;
};
