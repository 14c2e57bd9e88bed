#include "platform/com/storage/StreamHelpers.h"

#include <algorithm>
#include <vector>

#include "platform/com/OleString.h"

namespace lyra {

HRESULT seekTarget(LARGE_INTEGER move, DWORD origin, ULONGLONG current, ULONGLONG size, ULONGLONG* target) {
    LONGLONG base = 0;
    switch (origin) {
    case STREAM_SEEK_SET:
        base = 0;
        break;
    case STREAM_SEEK_CUR:
        base = static_cast<LONGLONG>(current);
        break;
    case STREAM_SEEK_END:
        base = static_cast<LONGLONG>(size);
        break;
    default:
        return STG_E_INVALIDFUNCTION;
    }
    LONGLONG result = 0;
    if (__builtin_add_overflow(base, move.QuadPart, &result) || result < 0)
        return STG_E_INVALIDFUNCTION;
    *target = static_cast<ULONGLONG>(result);
    return S_OK;
}

HRESULT copyStreamBytes(IStream* source, IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                        ULARGE_INTEGER* written) {
    if (!target)
        return STG_E_INVALIDPOINTER;
    std::vector<std::byte> chunk(64 * 1024);
    ULONGLONG totalRead = 0;
    ULONGLONG totalWritten = 0;
    HRESULT hr = S_OK;
    while (totalRead < count.QuadPart) {
        const auto want = static_cast<ULONG>(std::min<ULONGLONG>(chunk.size(), count.QuadPart - totalRead));
        ULONG got = 0;
        hr = source->Read(chunk.data(), want, &got);
        if (FAILED(hr) || got == 0)
            break;
        totalRead += got;
        ULONG put = 0;
        hr = target->Write(chunk.data(), got, &put);
        totalWritten += put;
        if (FAILED(hr) || put < got)
            break;
    }
    if (read)
        read->QuadPart = totalRead;
    if (written)
        written->QuadPart = totalWritten;
    return FAILED(hr) ? hr : S_OK;
}

HRESULT fillStat(STATSTG* stat, DWORD statFlag, std::u16string_view name, DWORD type, ULONGLONG size, DWORD mode) {
    if (!stat)
        return STG_E_INVALIDPOINTER;
    *stat = STATSTG{};
    if (!(statFlag & STATFLAG_NONAME) && !name.empty()) {
        stat->pwcsName = taskStringFromUtf16(name);
        if (!stat->pwcsName)
            return STG_E_INSUFFICIENTMEMORY;
    }
    stat->type = type;
    stat->cbSize.QuadPart = size;
    stat->grfMode = mode;
    return S_OK;
}

} // namespace lyra
