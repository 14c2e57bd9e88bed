#pragma once
// An array of bytes.

#include "platform/afx/collections/ArrayCore.h"

class CByteArray : public lyra::afx::ArrayCore<BYTE> {};
