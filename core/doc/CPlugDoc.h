#pragma once
// The plug-in framework's document level between the host connection
// (COMPSDoc) and persistence (CPersistDoc). It keeps every operation of
// COMPSDoc as it is.

#include "core/doc/COMPSDoc.h"

class CPlugDoc : public COMPSDoc {
    DECLARE_DYNCREATE(CPlugDoc)

public:
    CPlugDoc() = default;
};
