#pragma once
// What the page factories create until the property page classes exist: a
// COM object that answers IUnknown and, like every plug-in object, holds a
// lock on its module while it lives.

#include "platform/afx/InterfaceMap.h"

class CPlaceholderPage : public CCmdTarget {
    DECLARE_DYNCREATE(CPlaceholderPage)

public:
    CPlaceholderPage();
    ~CPlaceholderPage() override;

    DECLARE_INTERFACE_MAP()
    BEGIN_INTERFACE_PART(Unknown, IUnknown)
    END_INTERFACE_PART(Unknown)
};
