#pragma once
// The chord plug-in's document: the shared connection, persistence and event
// access, with the chord plug-in's class identifiers.

#include "core/doc/CPersistDoc.h"

namespace strumline {

// The class identifiers the plug-in registers: its document and the property
// page that shows it.
inline constexpr CLSID CLSID_Document = lyra::guid("{6BBFA6DF-8637-479C-8C39-07D2CAAADDEA}");
inline constexpr CLSID CLSID_PropertyPage = lyra::guid("{473E852E-60FE-481E-88EC-7855D193E056}");

class CStrumlineDoc : public CPersistDoc {
    DECLARE_DYNCREATE(CStrumlineDoc)

public:
    CStrumlineDoc();
    ~CStrumlineDoc() override;

    HRESULT OnConnect(IUnknown* host, DWORD flags, DWORD reserved, DWORD* caps) override;

    DECLARE_INTERFACE_MAP()
};

} // namespace strumline
