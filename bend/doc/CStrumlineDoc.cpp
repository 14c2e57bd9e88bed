/*
 * Links the document to the host's staff and passes the staff's notifications on to the views.
 * OnConnect goes from the host to the staff access, the staff and its event source, and advises a
 * sink there; OnDisconnect undoes this with the cookie and source kept from then. SetPreview works
 * apart from that link and remembers which preview property the host took, because ending a
 * preview depends on it.
 */
#include "bend/doc/CStrumlineDoc.h"

#include "core/access/CStaffMPmsg.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/win32/ExceptionBarrier.h"

namespace slurline {

IMPLEMENT_DYNCREATE(CStrumlineDoc, CPersistDoc)

BEGIN_INTERFACE_MAP(CStrumlineDoc, CPersistDoc)
INTERFACE_PART(CStrumlineDoc, IID_ISpecifyPropertyPages, SpecifyPropertyPages)
INTERFACE_PART(CStrumlineDoc, IID_IPluginDocAccessBend, PluginDocAccess)
INTERFACE_PART(CStrumlineDoc, IID_ISeqPluginInfo, PluginInfo)
INTERFACE_PART(CStrumlineDoc, IID_ISeqStaffSink, StaffSink)
END_INTERFACE_MAP()

namespace {

template <class I>
void releaseAndClear(I*& pointer) {
    // The member is cleared before Release, so code that runs during Release cannot reach the old
    // pointer through it.
    if (I* p = pointer) {
        pointer = nullptr;
        p->Release();
    }
}

// ISeqPluginInfo's answers about the plug-in.
constexpr DWORD kInfoKind = 2;
constexpr DWORD kInfoFlags = 7;

} // namespace

CStrumlineDoc::CStrumlineDoc() : CPersistDoc(CLSID_Document, CLSID_PropertyPage) {}
CStrumlineDoc::~CStrumlineDoc() = default;

HRESULT CStrumlineDoc::OnConnect(IUnknown* host, DWORD /*flags*/, DWORD /*reserved*/, DWORD* caps) {
    *caps |= 0x11;

    // A host without a staff is served without staff notifications.
    if (FAILED(host->QueryInterface(IID_ISeqStaffAccess, reinterpret_cast<void**>(&m_pStaffAccess))) || !m_pStaffAccess)
        return S_OK;
    lyra::ComPtr<IUnknown> staffObject;
    if (FAILED(m_pStaffAccess->GetStaff(staffObject.put())) || !staffObject)
        return S_OK;

    // From here on failures are returned: the host has offered a staff, so a missing interface or
    // event source is an error.
    HRESULT hr = staffObject->QueryInterface(IID_ISeqStaff, reinterpret_cast<void**>(&m_pStaff));
    if (FAILED(hr) || !m_pStaff)
        return FAILED(hr) ? hr : E_NOINTERFACE;
    hr = m_pStaff->GetEventSource(&m_pStaffSource);
    if (FAILED(hr))
        return hr;

    // A cookie of 0 stands for no link, here as in HasStaffLink and OnDisconnect.
    m_dwStaffCookie = AdviseWeak(m_pStaffSource, IID_ISeqStaffSink, &m_xStaffSink);
    return m_dwStaffCookie ? S_OK : E_FAIL;
}

void CStrumlineDoc::OnDisconnect() {
    releaseAndClear(m_pStaff);
    releaseAndClear(m_pStaffAccess);
    // Unadvising still needs the source, which is why it is released last.
    if (m_dwStaffCookie)
        UnadviseWeak(m_pStaffSource, IID_ISeqStaffSink, m_dwStaffCookie);
    m_dwStaffCookie = 0;
    // The source was kept from GetEventSource; it goes with the link.
    releaseAndClear(m_pStaffSource);
}

BOOL CStrumlineDoc::SetPreview(BOOL on, LPCOLESTR name, BOOL revert) {
    if (!m_pProperties)
        return FALSE;
    // Without an accepted SEQPROP_PREVIEW only the simple form is used to end, and revert has no
    // effect.
    if (!on && !m_bPreviewAccepted) {
        const SEQPREVIEW simple{0, nullptr};
        return SUCCEEDED(m_pProperties->SetProperty(SEQPROP_PREVIEW_SIMPLE, 0, 0, sizeof simple, &simple));
    }
    // The first field is 0 to begin, 1 to end and keep the changes, 2 to end and discard them.
    const SEQPREVIEW preview = on ? SEQPREVIEW{0, name} : SEQPREVIEW{revert ? 2u : 1u, nullptr};
    if (SUCCEEDED(m_pProperties->SetProperty(SEQPROP_PREVIEW, 0, 0, sizeof preview, &preview))) {
        m_bPreviewAccepted = TRUE;
        return TRUE;
    }
    // The simple form counts differently: 1 begins and 0 ends.
    const SEQPREVIEW simple{on ? 1u : 0u, on ? name : nullptr};
    if (FAILED(m_pProperties->SetProperty(SEQPROP_PREVIEW_SIMPLE, 0, 0, sizeof simple, &simple)))
        return FALSE;
    m_bPreviewAccepted = FALSE;
    return TRUE;
}

// ---- nested interfaces ------------------------------------------------------------

STDMETHODIMP CStrumlineDoc::XPluginInfo::Prepare(DWORD /*a*/, DWORD /*b*/) {
    METHOD_PROLOGUE(CStrumlineDoc, PluginInfo);
    return S_OK;
}

STDMETHODIMP CStrumlineDoc::XPluginInfo::GetInfo(DWORD* kind, DWORD* value, DWORD* flags) {
    METHOD_PROLOGUE(CStrumlineDoc, PluginInfo);
    if (!kind || !value || !flags)
        return E_POINTER;
    *kind = kInfoKind;
    *value = pThis->m_dwInfoValue;
    *flags = kInfoFlags;
    return S_OK;
}

STDMETHODIMP CStrumlineDoc::XPluginInfo::SetValue(DWORD value) {
    METHOD_PROLOGUE(CStrumlineDoc, PluginInfo);
    pThis->m_dwInfoValue = value;
    return S_OK;
}

STDMETHODIMP CStrumlineDoc::XStaffSink::OnNotify(const SEQNOTIFY* notify) {
    METHOD_PROLOGUE(CStrumlineDoc, StaffSink);
    return lyra::guardHresult([&]() -> HRESULT {
        if (notify) {
            // The hint is a local, so a view must not keep its address after the update.
            CStaffMPmsg message(*notify);
            pThis->UpdateAllViews(nullptr, 0, &message);
        }
        return S_OK;
    });
}

} // namespace slurline
