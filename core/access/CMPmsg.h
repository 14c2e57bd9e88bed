#pragma once
// A host notification as a view hint: the document hands one to
// UpdateAllViews for each record its ISeqNotifySink receives. It lives only
// during that call; a view that wants to keep it copies it into a
// CNotifyObjScr.

#include "core/host/SeqRecords.h"
#include "platform/afx/CObject.h"

class CMPmsg : public CObject {
    DECLARE_DYNAMIC(CMPmsg)

public:
    explicit CMPmsg(const SEQNOTIFY& notify) : m_notify(notify) {}

    const SEQNOTIFY& GetNotify() const { return m_notify; }

    SEQNOTIFY m_notify;
};
