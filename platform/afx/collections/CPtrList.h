#pragma once
// A list of untyped pointers. It never deletes what the pointers point to.

#include "platform/afx/collections/ListCore.h"

class CPtrList : public lyra::afx::ListCore<void*> {
public:
    explicit CPtrList(INT_PTR nBlockSize = 10) : ListCore(nBlockSize) {}
};
