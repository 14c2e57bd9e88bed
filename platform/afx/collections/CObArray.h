#pragma once
// An array of CObject pointers; it never deletes the objects (an owning array derives from it).

#include "platform/afx/collections/ArrayCore.h"

class CObArray : public lyra::afx::ArrayCore<CObject*> {};
