#pragma once
// The plug-in document: the COM object the host creates and connects to its
// song. It keeps the host's interfaces and wraps them in the event-access
// operations below, hands the host's notifications to its views and posts the
// song position to their windows.
//
// Every event-access operation answers TRUE when the host call succeeded and,
// for reads, the record's times are in ticks (unit 2); FALSE otherwise, also
// when the host interface it needs is missing. None shows a message. Every
// read zeroes the caller's record before the call, except the Walk
// operations. Records read are the caller's: track and block names, event
// data blocks and event object references must be freed (core/access/
// EventRecord.h); a read that fails frees what the host had put in.

#include "core/access/CBlockSnapshot.h"
#include "core/host/SeqInterfaces.h"
#include "platform/afx/CCriticalSection.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/InterfaceMap.h"
#include "platform/afx/collections/CPtrList.h"

class COMPSDoc : public CDocument {
    DECLARE_DYNCREATE(COMPSDoc)

public:
    COMPSDoc();
    ~COMPSDoc() override;

    // ---- virtual operations, in slot order after CDocument's ----
    // Sends the record to the views as a CMPmsg hint.
    virtual void OnHostNotify(const SEQNOTIFY* notify);
    // Posts WM_USER + 0x64 (lParam = ticks) to every view's window under the
    // view lock; a negative position posts nothing. Safe on any thread.
    virtual void OnHostPosition(LONG ticks, LONG reserved);
    // The song, properties or time interface, AddRef'ed; else E_NOINTERFACE.
    virtual HRESULT GetHostInterface(REFIID iid, void** out);
    virtual HRESULT OnConnect(IUnknown* host, DWORD flags, DWORD reserved, DWORD* caps);
    virtual void OnDisconnect();
    // Releases every host interface and unadvises the sinks.
    virtual HRESULT ReleaseHost();
    virtual BOOL OnConnected();

    // ---- tracks ----
    BOOL FindFirstTrack(DWORD* track, SEQTRACK* record, DWORD* cursor, DWORD kindMask);
    BOOL FindNextTrack(DWORD* track, SEQTRACK* record, DWORD* cursor, DWORD kindMask);
    BOOL ReadTrack(DWORD track, SEQTRACK* record, DWORD kindMask);

    // ---- blocks: start and end in ticks ----
    BOOL FindFirstBlock(DWORD track, DWORD* block, SEQBLOCK* record, DWORD* cursor, DWORD kindMask);
    BOOL FindNextBlock(DWORD track, DWORD* block, SEQBLOCK* record, DWORD* cursor, DWORD kindMask);
    BOOL ReadBlock(DWORD track, DWORD block, SEQBLOCK* record, DWORD kindMask);

    // ---- events: time in ticks, relative to the block start ----
    BOOL FindFirstEvent(DWORD track, DWORD block, DWORD* event, SEQEVENT* record, DWORD* cursor, DWORD kindMask);
    BOOL FindNextEvent(DWORD track, DWORD block, DWORD* event, SEQEVENT* record, DWORD* cursor, DWORD kindMask);
    // Writes the caller's record only when an event was found.
    BOOL WalkFirstEvent(DWORD track, DWORD block, DWORD* event, SEQEVENT* record, DWORD* cursor, DWORD kindMask);
    // Discards the caller's previous record first, then copies the next one in
    // when there is one.
    BOOL WalkNextEvent(DWORD track, DWORD block, DWORD* event, SEQEVENT* record, DWORD* cursor, DWORD kindMask);
    BOOL ReadEvent(DWORD track, DWORD block, DWORD event, SEQEVENT* record, DWORD kindMask);
    // TRUE when the event reads and carries SEQEVF_SELECTED.
    BOOL IsEventSelected(DWORD track, DWORD block, DWORD event);

    // With songTime the record's time is a song position: the block's start is
    // subtracted (a negative result becomes 0). The record is written in
    // ticks. *event becomes the handle the host answers.
    BOOL WriteEvent(DWORD track, DWORD block, DWORD* event, const SEQEVENT* record, DWORD fieldMask, BOOL songTime);
    BOOL AddEvent(DWORD track, DWORD block, const SEQEVENT* record, DWORD* event, BOOL songTime);
    BOOL RemoveEvent(DWORD track, DWORD block, DWORD event);

    // ---- read lock and edit groups (see CReadLock, CEditGroup) ----
    BOOL BeginRead();
    BOOL EndRead();
    BOOL BeginEdit(LPCOLESTR name);
    BOOL EndEdit(DWORD flag);
    BOOL IsReading() const { return m_bReading != 0; }
    BOOL IsEditing() const { return m_bEditing != 0; }
    // Undoes (0) or redoes (1) the host's last step, under the wait cursor.
    BOOL RunUndoRedo(DWORD redo);
    // The name of the step undo (0) or redo (1) would act on, task memory.
    BOOL GetUndoText(LPOLESTR* name, DWORD redo);

    // ---- song position, transport, time ----
    BOOL GetSongPosition(LONG* ticks);
    BOOL SetSongPosition(LONG ticks);
    BOOL GetTransport(DWORD* state);
    BOOL SetTransport(DWORD state);
    BOOL GetTicksPerQuarter(DWORD* ticks);
    BOOL PositionToTicks(LONG bar, LONG beat, LONG tick, SEQTIME* out, DWORD unit);
    // Song title and host name, task memory.
    BOOL GetHostNames(LPOLESTR* songTitle, LPOLESTR* hostName);
    // The player's answer; 0 without a player.
    HRESULT PlayNow(const SEQEVENT* record, DWORD now);

    // Puts a record's times into ticks. Level 3 frees the event's data block
    // and level 2 the block's name when that fails.
    BOOL ToWorkingUnit(DWORD level, void* record);

    // ---- block snapshot: the event handles of every block ----
    // TRUE when at least one block with events was found.
    BOOL TakeSnapshot();
    // Iterates in hash order (CBlockSnapshot), not in song order: start with
    // GetSnapshotStart(); FALSE at the end (a null position). Positions and
    // sets stay valid until the next TakeSnapshot.
    POSITION GetSnapshotStart() const;
    BOOL NextSnapshotEntry(POSITION* pos, DWORD* track, DWORD* block, const CBlockSnapshot::Events** events) const;

    // The view lock: the position thread walks the view list under it, views
    // come and go under it (CDocument takes it), and the page holds it while
    // it builds or tears down its window. A thread may take it again.
    CSyncObject* GetViewListLock() override;

protected:
    ISeqSong* m_pSong = nullptr;
    ISeqProperties* m_pProperties = nullptr;
    ISeqTime* m_pTime = nullptr;
    ISeqPlayer* m_pPlayer = nullptr;
    IUnknown* m_pHost = nullptr;
    DWORD m_dwNotifyCookie = 0;
    DWORD m_dwPositionCookie = 0;
    CBlockSnapshot m_snapshot;
    BYTE m_bReading = 0;
    BYTE m_bEditing = 0;
    CCriticalSection m_viewLock;

    // A document released while still connected disconnects first.
    void OnFinalRelease() override;

    // Advises sink on the host's connection point for iid without keeping
    // the document alive through it (the host calls Disconnect before its
    // last release); answers the cookie, 0 when refused.
    DWORD AdviseWeak(IUnknown* source, REFIID iid, IUnknown* sink);
    void UnadviseWeak(IUnknown* source, REFIID iid, DWORD cookie);

    DECLARE_INTERFACE_MAP()

    BEGIN_INTERFACE_PART(Plugin, ISeqPlugin)
    STDMETHOD(Connect)(IUnknown* host, ISeqPlayer* player, DWORD flags, DWORD reserved, DWORD* caps) override;
    STDMETHOD(Disconnect)() override;
    END_INTERFACE_PART(Plugin)

    BEGIN_INTERFACE_PART(NotifySink, ISeqNotifySink)
    STDMETHOD(OnNotify)(const SEQNOTIFY* notify) override;
    END_INTERFACE_PART(NotifySink)

    BEGIN_INTERFACE_PART(PositionSink, ISeqPositionSink)
    STDMETHOD(OnPosition)(LONG ticks, LONG reserved) override;
    END_INTERFACE_PART(PositionSink)
};
