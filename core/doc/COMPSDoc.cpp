#include "core/doc/COMPSDoc.h"

#include "core/access/CMPmsg.h"
#include "platform/afx/CSingleLock.h"
#include "platform/afx/CView.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/win32/ExceptionBarrier.h"
#include "platform/win32/WinMessages.h"

IMPLEMENT_DYNCREATE(COMPSDoc, CDocument)

BEGIN_INTERFACE_MAP(COMPSDoc, CDocument)
INTERFACE_PART(COMPSDoc, IID_ISeqPlugin, Plugin)
INTERFACE_PART(COMPSDoc, IID_ISeqNotifySink, NotifySink)
INTERFACE_PART(COMPSDoc, IID_ISeqPositionSink, PositionSink)
END_INTERFACE_MAP()

namespace {

// The message a view's window receives with the song position in lParam.
constexpr UINT kPositionMessage = WM_USER + 0x64;

template <class I>
void releaseAndClear(I*& pointer) {
    if (I* p = pointer) {
        pointer = nullptr;
        p->Release();
    }
}

} // namespace

COMPSDoc::COMPSDoc() {
    // The COM reference count decides the document's life, not its views.
    m_bAutoDelete = FALSE;
    AfxOleLockApp();
}

COMPSDoc::~COMPSDoc() {
    m_snapshot.RemoveAll();
    AfxOleUnlockApp();
}

void COMPSDoc::OnFinalRelease() {
    if (m_pHost) {
        // Unadvising hands back the references the sinks gave up; hold one
        // meanwhile so the count never returns to 0 on the way.
        ++m_dwRef;
        ReleaseHost();
        --m_dwRef;
    }
    CDocument::OnFinalRelease();
    delete this;
}

// ---- virtual operations ---------------------------------------------------------

void COMPSDoc::OnHostNotify(const SEQNOTIFY* notify) {
    if (!notify)
        return;
    CMPmsg message(*notify);
    UpdateAllViews(nullptr, 0, &message);
}

void COMPSDoc::OnHostPosition(LONG ticks, LONG /*reserved*/) {
    if (ticks < 0)
        return;
    CSingleLock lock(GetViewListLock(), TRUE);
    POSITION pos = GetFirstViewPosition();
    while (pos)
        GetNextView(pos)->PostMessage(kPositionMessage, 0, static_cast<LPARAM>(ticks));
}

CSyncObject* COMPSDoc::GetViewListLock() { return &m_viewLock; }

HRESULT COMPSDoc::GetHostInterface(REFIID iid, void** out) {
    if (!out)
        return E_POINTER;
    *out = nullptr;
    IUnknown* found = nullptr;
    if (iid == IID_ISeqSong)
        found = m_pSong;
    else if (iid == IID_ISeqProperties)
        found = m_pProperties;
    else if (iid == IID_ISeqTime)
        found = m_pTime;
    if (!found)
        return E_NOINTERFACE;
    found->AddRef();
    *out = found;
    return S_OK;
}

HRESULT COMPSDoc::OnConnect(IUnknown* /*host*/, DWORD /*flags*/, DWORD /*reserved*/, DWORD* caps) {
    *caps = 0;
    return S_OK;
}

void COMPSDoc::OnDisconnect() {}

HRESULT COMPSDoc::ReleaseHost() {
    // A lock still held ends with the connection, so the host is not left
    // waiting for an unlock that can no longer come.
    if (m_bEditing)
        EndEdit(1);
    if (m_bReading)
        EndRead();
    releaseAndClear(m_pSong);
    releaseAndClear(m_pProperties);
    releaseAndClear(m_pTime);
    releaseAndClear(m_pPlayer);
    if (m_dwNotifyCookie)
        UnadviseWeak(m_pHost, IID_ISeqNotifySink, m_dwNotifyCookie);
    if (m_dwPositionCookie)
        UnadviseWeak(m_pHost, IID_ISeqPositionSink, m_dwPositionCookie);
    OnDisconnect();
    releaseAndClear(m_pHost);
    m_dwNotifyCookie = 0;
    m_dwPositionCookie = 0;
    m_bReading = FALSE;
    m_bEditing = FALSE;
    return S_OK;
}

BOOL COMPSDoc::OnConnected() { return TRUE; }

// ---- connection points ----------------------------------------------------------

DWORD COMPSDoc::AdviseWeak(IUnknown* source, REFIID iid, IUnknown* sink) {
    if (!source)
        return 0;
    lyra::ComPtr<IConnectionPointContainer> container;
    if (FAILED(source->QueryInterface(IID_IConnectionPointContainer, container.putVoid())) || !container)
        return 0;
    lyra::ComPtr<IConnectionPoint> point;
    if (FAILED(container->FindConnectionPoint(iid, point.put())) || !point)
        return 0;
    DWORD cookie = 0;
    if (FAILED(point->Advise(sink, &cookie)) || cookie == 0)
        return 0;
    // The connection holds the sink; give that reference back, so the host
    // does not keep the document alive.
    InternalRelease();
    return cookie;
}

void COMPSDoc::UnadviseWeak(IUnknown* source, REFIID iid, DWORD cookie) {
    if (!source)
        return;
    lyra::ComPtr<IConnectionPointContainer> container;
    if (FAILED(source->QueryInterface(IID_IConnectionPointContainer, container.putVoid())) || !container)
        return;
    lyra::ComPtr<IConnectionPoint> point;
    if (FAILED(container->FindConnectionPoint(iid, point.put())) || !point)
        return;
    // The connection releases the sink it holds: take that reference first.
    InternalAddRef();
    if (FAILED(point->Unadvise(cookie)))
        InternalRelease();
}

// ---- ISeqPlugin -----------------------------------------------------------------

STDMETHODIMP COMPSDoc::XPlugin::Connect(IUnknown* host, ISeqPlayer* player, DWORD flags, DWORD reserved, DWORD* caps) {
    METHOD_PROLOGUE(COMPSDoc, Plugin);
    return lyra::guardHresult([&]() -> HRESULT {
        if ((flags & 1) == 0)
            return E_FAIL;
        if (!host || !caps)
            return E_POINTER;
        // A second connection replaces the first instead of leaking it.
        if (pThis->m_pHost)
            pThis->ReleaseHost();

        host->AddRef();
        pThis->m_pHost = host;
        host->QueryInterface(IID_ISeqSong, reinterpret_cast<void**>(&pThis->m_pSong));
        host->QueryInterface(IID_ISeqProperties, reinterpret_cast<void**>(&pThis->m_pProperties));
        host->QueryInterface(IID_ISeqTime, reinterpret_cast<void**>(&pThis->m_pTime));
        if (player) {
            player->AddRef();
            pThis->m_pPlayer = player;
        }
        pThis->m_dwNotifyCookie = pThis->AdviseWeak(host, IID_ISeqNotifySink, &pThis->m_xNotifySink);
        pThis->m_dwPositionCookie = pThis->AdviseWeak(host, IID_ISeqPositionSink, &pThis->m_xPositionSink);

        // A step that fails or throws undoes the connection made so far, so
        // the host is left with nothing held and no sink advised.
        bool connected = false;
        try {
            connected = SUCCEEDED(pThis->OnConnect(host, flags, reserved, caps)) && pThis->OnConnected();
        } catch (...) {
            Disconnect();
            throw;
        }
        if (!connected) {
            Disconnect();
            return E_FAIL;
        }
        return S_OK;
    });
}

STDMETHODIMP COMPSDoc::XPlugin::Disconnect() {
    METHOD_PROLOGUE(COMPSDoc, Plugin);
    return lyra::guardHresult([&]() -> HRESULT { return pThis->ReleaseHost(); });
}

// ---- sinks ----------------------------------------------------------------------

STDMETHODIMP COMPSDoc::XNotifySink::OnNotify(const SEQNOTIFY* notify) {
    METHOD_PROLOGUE(COMPSDoc, NotifySink);
    return lyra::guardHresult([&]() -> HRESULT {
        pThis->OnHostNotify(notify);
        return S_OK;
    });
}

STDMETHODIMP COMPSDoc::XPositionSink::OnPosition(LONG ticks, LONG reserved) {
    METHOD_PROLOGUE(COMPSDoc, PositionSink);
    return lyra::guardHresult([&]() -> HRESULT {
        pThis->OnHostPosition(ticks, reserved);
        return S_OK;
    });
}
