#pragma once
// The document as the host stores it: IPersistStream over a compound file
// whose root storage holds the stream "DOCPARAMS" with what Serialize writes,
// and a snapshot in memory that the page keeps while its window is gone.

#include "core/doc/CPlugDoc.h"
#include "platform/afx/CMemFile.h"

class CPersistDoc : public CPlugDoc {
    DECLARE_DYNCREATE(CPersistDoc)

public:
    CPersistDoc();

    // ---- virtual operations, in slot order after COMPSDoc's ----
    // The low part of IPersistStream::GetSizeMax.
    virtual DWORD GetSaveSize();
    // The deliverable's document CLSID; the base leaves clsid as it is.
    virtual void GetPluginClassID(CLSID* clsid);

    // Serialises the document into the memory snapshot, replacing what it held.
    // The caller holds the view lock.
    BOOL SaveSnapshot();
    // Serialises the document back from the snapshot; an empty snapshot
    // changes nothing. FALSE when the snapshot cannot be read; the document
    // then stays as it was. The caller holds the view lock.
    BOOL RestoreSnapshot();
    BOOL HasSnapshot() const;

protected:
    // The IPersistStream steps. stream is the host's stream on global memory.
    HRESULT SaveToStream(IStream* stream, BOOL clearDirty);
    HRESULT LoadFromStream(IStream* stream);

    CMemFile m_snapshotFile;
};
