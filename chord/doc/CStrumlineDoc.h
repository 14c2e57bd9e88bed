#pragma once
// The chord plug-in's document: the shared connection, persistence and event
// access, with the chord plug-in's class identifiers.

#include "core/doc/CPersistDoc.h"

namespace strumline {

class CStrumlineDoc : public CPersistDoc {
    DECLARE_DYNCREATE(CStrumlineDoc)

public:
    CStrumlineDoc();
    ~CStrumlineDoc() override;

    HRESULT OnConnect(IUnknown* host, DWORD flags, DWORD reserved, DWORD* caps) override;
    void GetPluginClassID(CLSID* clsid) override;
    void Serialize(CArchive& ar) override;
};

} // namespace strumline
