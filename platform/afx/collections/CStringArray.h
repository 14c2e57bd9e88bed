#pragma once
// An array of strings.

#include "platform/afx/CString.h"
#include "platform/afx/collections/ArrayCore.h"

class CStringArray : public lyra::afx::ArrayCore<CString, LPCSTR> {};
