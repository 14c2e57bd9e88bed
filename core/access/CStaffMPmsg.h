#pragma once
// A notification from the staff's ISeqStaffSink (pitch-bend document). Views
// that follow the host's song accept CMPmsg and reject this subclass.

#include "core/access/CMPmsg.h"

class CStaffMPmsg : public CMPmsg {
    DECLARE_DYNAMIC(CStaffMPmsg)

public:
    explicit CStaffMPmsg(const SEQNOTIFY& notify) : CMPmsg(notify) {}
};
