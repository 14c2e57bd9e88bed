/*
 * Validates STGM mode words with plain bit tests; the element check runs the root check first and
 * then adds its own limits.
 */
#include "platform/com/storage/StorageModes.h"

namespace lyra {

namespace {

constexpr DWORD kKnownBits = 0x3 | 0x70 | STGM_TRANSACTED | STGM_SIMPLE | STGM_PRIORITY | STGM_DELETEONRELEASE |
                             STGM_NOSCRATCH | STGM_CREATE | STGM_CONVERT | STGM_NOSNAPSHOT | STGM_DIRECT_SWMR;

} // namespace

HRESULT checkRootMode(DWORD mode) {
    // Share values go up to 0x40, so 0x50 to 0x70 fail, while 0 still passes here.
    if ((mode & ~kKnownBits) || (mode & 3) == 3 || (mode & 0x70) > STGM_SHARE_DENY_NONE || (mode & STGM_CONVERT))
        return STG_E_INVALIDFLAG;
    return S_OK;
}

HRESULT checkElementMode(DWORD mode) {
    if (HRESULT hr = checkRootMode(mode); FAILED(hr))
        return hr;
    if ((mode & 0x70) != STGM_SHARE_EXCLUSIVE || (mode & (STGM_DELETEONRELEASE | STGM_PRIORITY)))
        return STG_E_INVALIDFLAG;
    return S_OK;
}

} // namespace lyra
