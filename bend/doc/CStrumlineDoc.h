#pragma once
// The pitch-bend plug-in's document. Besides the shared connection it links
// to the host's staff (ISeqStaffAccess -> ISeqStaff -> event source) and
// hands the staff's notifications to its views as CStaffMPmsg hints; it
// answers ISeqPluginInfo and opens and closes the host's preview for the
// monitor.

#include "core/doc/CPersistDoc.h"

namespace slurline {

// The class identifiers the plug-in registers: its document and the property
// page that shows it.
inline constexpr CLSID CLSID_Document = lyra::guid("{221527A8-99E3-435F-AF7F-9A60F7FBD70E}");
inline constexpr CLSID CLSID_PropertyPage = lyra::guid("{EF9BF860-FAE7-49DE-968B-185517191FFA}");

class CStrumlineDoc : public CPersistDoc {
    DECLARE_DYNCREATE(CStrumlineDoc)

public:
    CStrumlineDoc();
    ~CStrumlineDoc() override;

    // Opens (on) or ends (not on) the host's preview of the changes that
    // follow; revert discards them when ending. Uses SEQPROP_PREVIEW and,
    // when the host refuses it, the older SEQPROP_PREVIEW_SIMPLE. TRUE when
    // the host accepted.
    BOOL SetPreview(BOOL on, LPCOLESTR name, BOOL revert);
    // Whether the host took the last preview through SEQPROP_PREVIEW.
    BOOL IsPreviewAccepted() const { return m_bPreviewAccepted; }
    // Whether the staff's notifications reach the document.
    BOOL HasStaffLink() const { return m_dwStaffCookie != 0; }

    HRESULT OnConnect(IUnknown* host, DWORD flags, DWORD reserved, DWORD* caps) override;
    void OnDisconnect() override;

protected:
    ISeqStaffAccess* m_pStaffAccess = nullptr;
    ISeqStaff* m_pStaff = nullptr;
    IUnknown* m_pStaffSource = nullptr;
    DWORD m_dwStaffCookie = 0;
    DWORD m_dwInfoValue = 0;
    BOOL m_bPreviewAccepted = FALSE;

    DECLARE_INTERFACE_MAP()

    BEGIN_INTERFACE_PART(PluginInfo, ISeqPluginInfo)
    STDMETHOD(Prepare)(DWORD a, DWORD b) override;
    STDMETHOD(GetInfo)(DWORD* kind, DWORD* value, DWORD* flags) override;
    STDMETHOD(SetValue)(DWORD value) override;
    END_INTERFACE_PART(PluginInfo)

    BEGIN_INTERFACE_PART(StaffSink, ISeqStaffSink)
    STDMETHOD(OnNotify)(const SEQNOTIFY* notify) override;
    END_INTERFACE_PART(StaffSink)
};

} // namespace slurline
