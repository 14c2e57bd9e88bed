#pragma once
// The document as the host stores it: IPersistStream over a compound file
// whose root storage holds the stream "DOCPARAMS" with what Serialize writes,
// and a snapshot in memory that the page keeps while its window is gone.
//
// A load that cannot read what it needs (a short "DOCPARAMS" stream, a
// damaged snapshot) fails and leaves the document as it was.

#include "core/doc/CPlugDoc.h"
#include "platform/afx/file/CMemFile.h"
#include "platform/com/Persist.h"
#include "platform/com/PropertyPages.h"

class CPersistDoc : public CPlugDoc {
    DECLARE_DYNCREATE(CPersistDoc)

public:
    // A document that names no class (GetPluginClassID leaves the CLSID).
    CPersistDoc();

    // ---- virtual operations, in slot order after COMPSDoc's ----
    // The low part of IPersistStream::GetSizeMax.
    virtual DWORD GetSaveSize();
    // The plug-in's document CLSID, given to the constructor; without one
    // clsid is left as it is.
    virtual void GetPluginClassID(CLSID* clsid);
    // What both plug-ins' documents keep: one version word (1), read back
    // and ignored. Their settings live in the profile and the settings file.
    void Serialize(CArchive& ar) override;

    // Serialises the document into the memory snapshot, replacing what it
    // held. The caller holds the view lock.
    BOOL SaveSnapshot();
    // Serialises the document back from the snapshot; an empty snapshot
    // changes nothing. The caller holds the view lock.
    BOOL RestoreSnapshot();
    ULONGLONG GetSnapshotLength() const { return m_snapshotFile.GetLength(); }

    // The steps of IPersistStream::Save and Load; stream is the host's
    // stream on global memory.
    HRESULT SaveToStream(IStream* stream, BOOL clearDirty);
    HRESULT LoadFromStream(IStream* stream);

protected:
    // A plug-in's document, answering documentClass as its CLSID and
    // pageClass as the one property page that shows it.
    CPersistDoc(const CLSID& documentClass, const CLSID& pageClass);

    // Serialises into file through a storing archive.
    BOOL StoreInto(CFile& file);
    // Serialises from file through a loading archive; on failure the state
    // from before is put back.
    BOOL LoadFrom(CFile& file);

    CMemFile m_snapshotFile;
    CLSID m_documentClass{};
    CLSID m_pageClass{};
    bool m_bNamesClass = false;

    DECLARE_INTERFACE_MAP()

    BEGIN_INTERFACE_PART(PersistStream, IPersistStream)
    STDMETHOD(GetClassID)(CLSID* clsid) override;
    STDMETHOD(IsDirty)() override;
    STDMETHOD(Load)(IStream* stream) override;
    STDMETHOD(Save)(IStream* stream, BOOL clearDirty) override;
    STDMETHOD(GetSizeMax)(ULARGE_INTEGER* size) override;
    END_INTERFACE_PART(PersistStream)

    // What both plug-ins' documents answer; each lists them in its own map,
    // the document access under its plug-in's IID.
    BEGIN_INTERFACE_PART(SpecifyPropertyPages, ISpecifyPropertyPages)
    STDMETHOD(GetPages)(CAUUID* pages) override;
    END_INTERFACE_PART(SpecifyPropertyPages)

    // Answers the plug-in's document object itself (in-process only): the
    // page casts the pointer back with static_cast to its document class.
    BEGIN_INTERFACE_PART(PluginDocAccess, IPluginDocAccess)
    STDMETHOD(GetDocument)(void** document) override;
    END_INTERFACE_PART(PluginDocAccess)
};
