/*
 * Copies a name byte by byte, dropping single ampersands and halving doubled ones.
 */
#include "framework/shortcut/DisplayName.h"

CString AccelDisplayName(const CString& name) {
    const std::string& in = name.str();
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '&') {
            out += in[i];
        } else if (i + 1 < in.size() && in[i + 1] == '&') {
            out += '&';
            // Skips the pair's second half, so "&&&E" gives "&E".
            ++i;
        }
    }
    return CString(out);
}
