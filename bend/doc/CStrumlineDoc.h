#pragma once
// The pitch-bend plug-in's document. Besides the shared connection it links
// to the host's staff (ISeqStaffAccess -> ISeqStaff -> event source) and
// hands the staff's notifications to its views as CStaffMPmsg hints; it
// answers ISeqPluginInfo and opens and closes the host's preview for the
// monitor.

#include "core/doc/CPersistDoc.h"

namespace slurline {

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
    void GetPluginClassID(CLSID* clsid) override;
    void Serialize(CArchive& ar) override;

protected:
    ISeqStaffAccess* m_pStaffAccess = nullptr;
    ISeqStaff* m_pStaff = nullptr;
    IUnknown* m_pStaffSource = nullptr;
    DWORD m_dwStaffCookie = 0;
    DWORD m_dwInfoValue = 0;
    BOOL m_bPreviewAccepted = FALSE;
};

} // namespace slurline
