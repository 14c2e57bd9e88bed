#pragma once
// A command string's tip line. Command strings read "prompt\ntip\n...": the
// status-bar prompt, then the short text a tooltip shows.

#include <string_view>

#include "platform/afx/CString.h"

namespace lyra {

// The text after the first "\n" (the whole text when there is none) up to
// the next "\n".
std::string_view TipLine(std::string_view commandString);

} // namespace lyra

class CTipText : public CString {
public:
    using CString::CString;
    using CString::operator=;

    // The tip line of string resource id of the current module. A missing
    // string leaves the text empty and answers FALSE.
    BOOL LoadString(UINT id);
};
