#pragma once
// A notification a view keeps for later work, in its CNotifyQueue.

#include "core/host/SeqRecords.h"
#include "platform/afx/CObject.h"

class CNotifyObjScr : public CObject {
    DECLARE_DYNAMIC(CNotifyObjScr)

public:
    // kind names what the entry stands for: normally the notification's own
    // GUID, or another one the view chooses.
    CNotifyObjScr(const SEQNOTIFY& notify, REFGUID kind) : m_notify(notify), m_kind(kind) {}
    explicit CNotifyObjScr(const SEQNOTIFY& notify) : CNotifyObjScr(notify, notify.id) {}

    DWORD m_dwTag = 0;
    SEQNOTIFY m_notify;
    GUID m_kind;
};
