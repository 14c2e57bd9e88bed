#pragma once
// An array of untyped pointers; it never deletes what they point to.

#include "platform/afx/collections/ArrayCore.h"

class CPtrArray : public lyra::afx::ArrayCore<void*> {};
