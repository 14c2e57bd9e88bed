/*
 * Saves and loads the document through one pair of helpers: StoreInto and LoadFrom wrap a CFile in
 * an archive and call the virtual Serialize, so a derived document that overrides it changes both
 * paths at once. SaveToStream and LoadFromStream give the helpers a stream inside a compound file
 * laid over the host's global memory, while SaveSnapshot and RestoreSnapshot give them
 * m_snapshotFile. The nested COM parts hold no state of their own and forward to the document that
 * contains them.
 */
#include "core/doc/CPersistDoc.h"

#include "core/doc/PropertyPageList.h"
#include "framework/stream/CStreamFile.h"
#include "platform/afx/file/CArchive.h"
#include "platform/com/storage/Storage.h"
#include "platform/win32/ExceptionBarrier.h"

IMPLEMENT_DYNCREATE(CPersistDoc, CPlugDoc)

BEGIN_INTERFACE_MAP(CPersistDoc, CPlugDoc)
INTERFACE_PART(CPersistDoc, IID_IPersist, PersistStream)
INTERFACE_PART(CPersistDoc, IID_IPersistStream, PersistStream)
END_INTERFACE_MAP()

namespace {

constexpr OLECHAR kParamsStream[] = u"DOCPARAMS";
// COM requires STGM_SHARE_EXCLUSIVE for a stream opened inside a storage. Neither mode has
// STGM_TRANSACTED, so writes are direct and no Commit call is needed.
constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpenMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr int kArchiveBuffer = 4096;
// The snapshot grows in steps of this many bytes.
constexpr UINT kSnapshotGrowth = 1024;

// The host's stream memory as a byte array, not freed on release.
HRESULT bytesOnStream(IStream* stream, lyra::ComPtr<ILockBytes>* bytes) {
    HGLOBAL memory = nullptr;
    // Succeeds only for a stream that was made on global memory; any other IStream ends here with
    // E_FAIL.
    if (FAILED(GetHGlobalFromStream(stream, &memory)) || !memory)
        return E_FAIL;
    if (FAILED(CreateILockBytesOnHGlobal(memory, FALSE, bytes->put())) || !*bytes)
        return E_FAIL;
    return S_OK;
}

} // namespace

CPersistDoc::CPersistDoc() : m_snapshotFile(kSnapshotGrowth) {}

// m_bNamesClass distinguishes a CLSID that was given from the zeroed default member.
CPersistDoc::CPersistDoc(const CLSID& documentClass, const CLSID& pageClass)
    : m_snapshotFile(kSnapshotGrowth), m_documentClass(documentClass), m_pageClass(pageClass), m_bNamesClass(true) {}

DWORD CPersistDoc::GetSaveSize() { return 0; }

void CPersistDoc::GetPluginClassID(CLSID* clsid) {
    if (clsid && m_bNamesClass)
        *clsid = m_documentClass;
}

void CPersistDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(1);
    } else {
        // The value goes unused, but the read still matters: it makes a stream shorter than these
        // four bytes fail to load.
        DWORD version = 0;
        ar >> version;
    }
}

BOOL CPersistDoc::StoreInto(CFile& file) {
    CArchive ar(&file, CArchive::store, kArchiveBuffer);
    ar.m_pDocument = this;
    Serialize(ar);
    // Close reports whether the archive's work succeeded, so its result stands for the whole
    // write.
    return ar.Close();
}

BOOL CPersistDoc::LoadFrom(CFile& file) {
    // Serialize overwrites members as it reads, so the current state is copied first. If that copy
    // fails, keptBefore is FALSE and a failed load cannot be rolled back.
    CMemFile before;
    const BOOL keptBefore = StoreInto(before);
    BOOL loaded = FALSE;
    {
        // The inner block destroys this archive before the one that restores the copy is made.
        CArchive ar(&file, CArchive::load, kArchiveBuffer);
        ar.m_pDocument = this;
        Serialize(ar);
        loaded = ar.Close();
    }
    if (!loaded && keptBefore) {
        // Storing left the position at the end of the copy, so it must be rewound before reading.
        before.SeekToBegin();
        CArchive back(&before, CArchive::load, kArchiveBuffer);
        back.m_pDocument = this;
        Serialize(back);
        back.Close();
    }
    // Still FALSE after a rollback: the caller learns that the load failed although the document
    // is intact.
    return loaded;
}

BOOL CPersistDoc::SaveSnapshot() {
    // Truncating first keeps the tail of a longer, older snapshot from surviving behind the new
    // data. With Serialize as written here the length is 4 after each successful save.
    m_snapshotFile.SetLength(0);
    m_snapshotFile.SeekToBegin();
    return StoreInto(m_snapshotFile);
}

BOOL CPersistDoc::RestoreSnapshot() {
    if (m_snapshotFile.GetLength() == 0)
        return TRUE;
    // SaveSnapshot leaves the position behind the last byte written.
    m_snapshotFile.SeekToBegin();
    return LoadFrom(m_snapshotFile);
}

HRESULT CPersistDoc::SaveToStream(IStream* stream, BOOL clearDirty) {
    if (!stream)
        return E_POINTER;
    // Locals are released in reverse order: the file and its stream go first, then the storage,
    // and the byte array under them last.
    lyra::ComPtr<ILockBytes> bytes;
    if (FAILED(bytesOnStream(stream, &bytes)))
        return E_FAIL;
    lyra::ComPtr<IStorage> storage;
    if (FAILED(StgCreateDocfileOnILockBytes(bytes.get(), kCreateMode, 0, storage.put())) || !storage)
        return E_FAIL;
    lyra::ComPtr<IStream> params;
    if (SUCCEEDED(storage->CreateStream(kParamsStream, kCreateMode, 0, 0, params.put())) && params) {
        CStreamFile file(params.get());
        if (!StoreInto(file))
            return E_FAIL;
    }
    // A failed StoreInto has already returned, so the document stays marked as modified.
    if (clearDirty)
        SetModifiedFlag(FALSE);
    return S_OK;
}

HRESULT CPersistDoc::LoadFromStream(IStream* stream) {
    if (!stream)
        return E_POINTER;
    lyra::ComPtr<ILockBytes> bytes;
    if (FAILED(bytesOnStream(stream, &bytes)))
        return E_FAIL;
    lyra::ComPtr<IStorage> storage;
    if (FAILED(StgOpenStorageOnILockBytes(bytes.get(), nullptr, kOpenMode, nullptr, 0, storage.put())) || !storage)
        return E_FAIL;
    lyra::ComPtr<IStream> params;
    if (SUCCEEDED(storage->OpenStream(kParamsStream, nullptr, kOpenMode, 0, params.put())) && params) {
        CStreamFile file(params.get());
        if (!LoadFrom(file))
            return E_FAIL;
    }
    SetModifiedFlag(FALSE);
    return S_OK;
}

// ---- IPersistStream ---------------------------------------------------------------

STDMETHODIMP CPersistDoc::XPersistStream::GetClassID(CLSID* clsid) {
    METHOD_PROLOGUE(CPersistDoc, PersistStream);
    return lyra::guardHresult([&]() -> HRESULT {
        if (!clsid)
            return E_POINTER;
        pThis->GetPluginClassID(clsid);
        return S_OK;
    });
}

STDMETHODIMP CPersistDoc::XPersistStream::IsDirty() {
    METHOD_PROLOGUE(CPersistDoc, PersistStream);
    // The host always stores the document.
    return S_OK;
}

STDMETHODIMP CPersistDoc::XPersistStream::Load(IStream* stream) {
    METHOD_PROLOGUE(CPersistDoc, PersistStream);
    return lyra::guardHresult([&]() -> HRESULT { return pThis->LoadFromStream(stream); });
}

STDMETHODIMP CPersistDoc::XPersistStream::Save(IStream* stream, BOOL clearDirty) {
    METHOD_PROLOGUE(CPersistDoc, PersistStream);
    return lyra::guardHresult([&]() -> HRESULT { return pThis->SaveToStream(stream, clearDirty); });
}

STDMETHODIMP CPersistDoc::XPersistStream::GetSizeMax(ULARGE_INTEGER* size) {
    METHOD_PROLOGUE(CPersistDoc, PersistStream);
    return lyra::guardHresult([&]() -> HRESULT {
        if (!size)
            return E_POINTER;
        size->u.LowPart = pThis->GetSaveSize();
        size->u.HighPart = 0;
        return S_OK;
    });
}

// ---- what the plug-ins' documents answer -------------------------------------------

STDMETHODIMP CPersistDoc::XSpecifyPropertyPages::GetPages(CAUUID* pages) {
    METHOD_PROLOGUE(CPersistDoc, SpecifyPropertyPages);
    return lyra::guardHresult([&]() -> HRESULT { return lyra::answerPropertyPage(pages, pThis->m_pageClass); });
}

// No reference is added for the caller, so the pointer is valid only while the document lives.
STDMETHODIMP CPersistDoc::XPluginDocAccess::GetDocument(void** document) {
    METHOD_PROLOGUE(CPersistDoc, PluginDocAccess);
    if (!document)
        return E_POINTER;
    // The most derived object: what the page's static_cast expects.
    *document = dynamic_cast<void*>(pThis);
    return S_OK;
}
