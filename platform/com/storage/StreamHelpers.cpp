/*
 * Moves bytes between caller buffers and two kinds of store, a byte vector and a global memory
 * block, and does the seek, copy and stat work of a stream. No position is kept between calls: the
 * caller passes an offset or the current position each time. Both readers end in copyOut and both
 * writers start with checkWrite, so the two stores keep the same bounds.
 */
#include "platform/com/storage/StreamHelpers.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/com/OleString.h"
#include "platform/com/storage/GlobalLockGuard.h"

namespace lyra {

namespace {

// Copies what a read of count bytes at offset gets from size bytes at data.
HRESULT copyOut(const std::byte* data, ULONGLONG size, ULONGLONG offset, void* buffer, ULONG count, ULONG* read) {
    // Testing offset first keeps the subtraction from wrapping. With size 10, offset 8 and count
    // 5, n is 2; at offset 10 it is 0 and the read still succeeds.
    const ULONGLONG n = offset >= size ? 0 : std::min<ULONGLONG>(count, size - offset);
    if (n)
        std::memcpy(buffer, data + offset, static_cast<std::size_t>(n));
    if (read)
        *read = static_cast<ULONG>(n);
    return S_OK;
}

// What every write checks before it touches the array: S_FALSE when there
// is nothing to write.
HRESULT checkWrite(ULONGLONG offset, const void* buffer, ULONG count, ULONG* written) {
    if (written)
        *written = 0;
    if (!buffer && count)
        return STG_E_INVALIDPOINTER;
    if (count == 0)
        return S_FALSE;
    // The first test guards the sum: once offset is within the limit, adding a 32-bit count cannot
    // overflow 64 bits.
    if (offset > kMaxStreamBytes || offset + count > kMaxStreamBytes)
        return STG_E_MEDIUMFULL;
    return S_OK;
}

} // namespace

HRESULT readBytesAt(const std::vector<std::byte>& bytes, ULONGLONG offset, void* buffer, ULONG count, ULONG* read) {
    if (read)
        *read = 0;
    if (!buffer && count)
        return STG_E_INVALIDPOINTER;
    return copyOut(bytes.data(), bytes.size(), offset, buffer, count, read);
}

HRESULT writeBytesAt(std::vector<std::byte>& bytes, ULONGLONG offset, const void* buffer, ULONG count, ULONG* written) {
    // S_FALSE counts as success, so an empty write returns S_OK here and does not grow the array,
    // even at an offset past the end.
    if (HRESULT hr = checkWrite(offset, buffer, count, written); hr != S_OK)
        return SUCCEEDED(hr) ? S_OK : hr;
    const auto end = static_cast<std::size_t>(offset + count);
    // A gap before offset is filled with zero bytes: 2 bytes written at offset 10 of a 4-byte
    // array make it 12 long, with bytes 4 to 9 zero.
    if (end > bytes.size())
        bytes.resize(end);
    std::memcpy(bytes.data() + offset, buffer, count);
    if (written)
        *written = count;
    return S_OK;
}

HRESULT readGlobalAt(HGLOBAL memory, ULONGLONG offset, void* buffer, ULONG count, ULONG* read) {
    if (read)
        *read = 0;
    if (!buffer && count)
        return STG_E_INVALIDPOINTER;
    GlobalLockGuard lock(memory);
    if (!lock.bytes())
        return STG_E_INVALIDHANDLE;
    return copyOut(lock.bytes(), GlobalSize(memory), offset, buffer, count, read);
}

HRESULT writeGlobalAt(HGLOBAL memory, ULONGLONG offset, const void* buffer, ULONG count, ULONG* written) {
    if (HRESULT hr = checkWrite(offset, buffer, count, written); hr != S_OK)
        return SUCCEEDED(hr) ? S_OK : hr;
    if (GlobalFlags(memory) == GMEM_INVALID_HANDLE)
        return STG_E_INVALIDHANDLE;
    const ULONGLONG end = offset + count;
    // Growing a global block can move it, so the pointer is taken only after the resize.
    if (end > GlobalSize(memory) && !resizeGlobal(memory, end))
        return STG_E_MEDIUMFULL;
    GlobalLockGuard lock(memory);
    std::memcpy(lock.bytes() + offset, buffer, count);
    if (written)
        *written = count;
    return S_OK;
}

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
    // From position 10 a move of -4 gives 6, while -11 is refused and leaves *target alone. A
    // position beyond size is accepted.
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
        // Counted before the write, so when the target fails or takes less, read ends up larger
        // than written.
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
    // A source that runs out early still gives S_OK; only the counts show the shortfall.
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
