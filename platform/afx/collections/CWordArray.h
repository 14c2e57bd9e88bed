#pragma once
// An array of 16-bit words.

#include "platform/afx/collections/ArrayCore.h"

class CWordArray : public lyra::afx::ArrayCore<WORD> {};
