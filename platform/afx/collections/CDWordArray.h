#pragma once
// An array of 32-bit words.

#include "platform/afx/collections/ArrayCore.h"

class CDWordArray : public lyra::afx::ArrayCore<DWORD> {};
