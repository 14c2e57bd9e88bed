#pragma once
// The document as the host stores it: IPersistStream over a compound file
// whose root storage holds the stream "DOCPARAMS" with what Serialize writes,
// and a snapshot in memory that the page keeps while its window is gone.

#include "core/doc/CPlugDoc.h"

class CPersistDoc : public CPlugDoc {
    DECLARE_DYNCREATE(CPersistDoc)

public:
    CPersistDoc();

    // ---- virtual operations, in slot order after COMPSDoc's ----
    // The low part of IPersistStream::GetSizeMax.
    virtual DWORD GetSaveSize();
    // The deliverable's document CLSID; the base leaves clsid as it is.
    virtual void GetPluginClassID(CLSID* clsid);
};
