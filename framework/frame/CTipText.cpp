/*
 * Cuts the tip out of a command string: "Open a file\nOpen" gives "Open", and a string without a
 * line break is returned whole.
 */
#include "framework/frame/CTipText.h"

namespace lyra {

std::string_view TipLine(std::string_view commandString) {
    std::string_view tip = commandString;
    if (const auto first = tip.find('\n'); first != std::string_view::npos)
        tip.remove_prefix(first + 1);
    if (const auto next = tip.find('\n'); next != std::string_view::npos)
        tip = tip.substr(0, next);
    return tip;
}

} // namespace lyra

BOOL CTipText::LoadString(UINT id) {
    CString whole;
    if (!whole.LoadString(id)) {
        Empty();
        return FALSE;
    }
    // TipLine's view points into whole, so the text is copied before whole goes.
    static_cast<CString&>(*this) = CString(lyra::TipLine(whole.str()));
    return TRUE;
}
