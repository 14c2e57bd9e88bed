#pragma once
// A list of CObject pointers. It never deletes the objects: an owning list
// derives from it and deletes them when it is emptied or destroyed.

#include "platform/afx/collections/ListCore.h"

class CObList : public lyra::afx::ListCore<CObject*> {
public:
    explicit CObList(INT_PTR nBlockSize = 10) : ListCore(nBlockSize) {}
};
