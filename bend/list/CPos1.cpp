/*
 * Splits a bend value into two 7-bit data bytes: 8192 becomes 0 and 64.
 */
#include "bend/list/CPos1.h"

#include <algorithm>

namespace slurline {

IMPLEMENT_DYNCREATE(CPos1, CObject)

void CPos1::SetBendValue(int value) {
    value = std::clamp(value, 0, 16383);
    m_data[0] = static_cast<BYTE>(value & 0x7F);
    m_data[1] = static_cast<BYTE>(value >> 7);
}

} // namespace slurline
