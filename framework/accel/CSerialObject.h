#pragma once
// The base of what the settings file stores: an object that writes itself
// into, and reads itself from, an archive.

#include "platform/afx/CObject.h"

class CSerialObject : public CObject {
    DECLARE_DYNAMIC(CSerialObject)
public:
    void Serialize(CArchive& ar) override = 0;
};
