#pragma once
// The host object one plug-in document is connected to: ISeqSong,
// ISeqProperties, ISeqTime, ISeqStaffAccess and the connection points for
// ISeqNotifySink and ISeqPositionSink. Each connection has its own read lock
// and edit group. When the host is gone every call fails with E_UNEXPECTED.

#include "core/host/SeqInterfaces.h"
#include "host/HostComObject.h"
#include "host/HostConnectionPoint.h"
#include "host/song/Song.h"

namespace lyra::host {

class SeqHost;

class HostConnection final
    : public HostComObject<ISeqSong, ISeqProperties, ISeqTime, ISeqStaffAccess, IConnectionPointContainer> {
public:
    HostConnection(SeqHost* host, DWORD owner);

    // IUnknown: the fault switches may refuse an interface.
    STDMETHOD(QueryInterface)(REFIID riid, void** object) override;

    // ISeqSong
    STDMETHOD(GetFirst)(SEQKEY* key, DWORD level, void* record, DWORD* cursor, DWORD kindMask) override;
    STDMETHOD(GetNext)(SEQKEY* key, DWORD level, void* record, DWORD* cursor, DWORD kindMask) override;
    STDMETHOD(Reserved5)() override { return E_NOTIMPL; }
    STDMETHOD(GetItem)(SEQKEY* key, DWORD level, void* record, DWORD kindMask) override;
    STDMETHOD(ModifyEvent)(SEQKEY* key, DWORD level, const SEQEVENT* record, DWORD fieldMask) override;
    STDMETHOD(InsertEvent)(SEQKEY* key, DWORD level, const SEQEVENT* record) override;
    STDMETHOD(Reserved9)() override { return E_NOTIMPL; }
    STDMETHOD(Reserved10)() override { return E_NOTIMPL; }
    STDMETHOD(DeleteEvent)(DWORD level, const SEQKEY* key) override;
    STDMETHOD(Lock)(DWORD mode, LPCOLESTR name) override;
    STDMETHOD(Unlock)(DWORD flag) override;
    STDMETHOD(Reserved14)() override { return E_NOTIMPL; }
    STDMETHOD(GetUndoName)(LPOLESTR* name, DWORD redo) override;
    STDMETHOD(UndoRedo)(DWORD redo) override;

    // ISeqProperties
    STDMETHOD(Reserved3)() override { return E_NOTIMPL; }
    STDMETHOD(GetNames)(LPOLESTR* songTitle, LPOLESTR* hostName) override;
    STDMETHOD(GetProperty)(REFGUID id, DWORD r1, DWORD r2, DWORD r3, DWORD size, void* buffer) override;
    STDMETHOD(SetProperty)(REFGUID id, DWORD r1, DWORD r2, DWORD size, const void* data) override;

    // ISeqTime
    STDMETHOD(ConvertTime)(SEQTIME value, SEQTIME* out, DWORD toUnit, DWORD reserved) override;
    STDMETHOD(Reserved4)() override { return E_NOTIMPL; }
    STDMETHOD(ConvertPosition)(LONG bar, LONG beat, LONG tick, SEQTIME* out, DWORD unit, DWORD reserved) override;
    STDMETHOD(GetTimebase)(DWORD unit, DWORD* ticksPerQuarter) override;

    // ISeqStaffAccess
    STDMETHOD(GetStaff)(IUnknown** staff) override;

    // IConnectionPointContainer
    STDMETHOD(EnumConnectionPoints)(IEnumConnectionPoints** out) override;
    STDMETHOD(FindConnectionPoint)(REFIID iid, IConnectionPoint** out) override;

    // ---- for the host ----------------------------------------------------------------
    DWORD owner() const { return owner_; }
    HostConnectionPoint& notifyPoint() { return notify_; }
    HostConnectionPoint& positionPoint() { return position_; }
    void hostGone();

private:
    ~HostConnection() override;
    HRESULT fillRecord(const SEQKEY& key, DWORD level, void* record, DWORD kindMask);
    // Fills the record of the item found and hands the caller its key and the
    // cursor for the next step.
    HRESULT answer(const SEQKEY& found, DWORD level, void* record, DWORD mask, DWORD next, SEQKEY* key, DWORD* cursor);

    // Where the last event walk step of this connection stopped: a GetNext
    // for that event of an unchanged song goes on from there without a
    // lookup (a walk of a block costs one step an event).
    struct WalkPlace {
        const Song* song = nullptr;
        UINT64 revision = 0;
        const Track* track = nullptr;
        const Block* block = nullptr;
        DWORD event = 0;
        DWORD mask = 0;
        EventStore::const_iterator next; // the item the cursor names
    };
    HRESULT answerEvent(const Song& song, const Track& track, const Block& block, EventStore::const_iterator at,
                        DWORD mask, void* record, SEQKEY* key, DWORD* cursor);

    SeqHost* host_;
    DWORD owner_;
    WalkPlace walk_;
    HostConnectionPoint notify_;
    HostConnectionPoint position_;
};

} // namespace lyra::host
