#pragma once
// What every stream and storage object here does alike.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/com/storage/StorageInterfaces.h"

namespace lyra {

// No stream grows beyond this: it is the most one global block can hold,
// and a version 3 compound file records stream sizes in 32 bits.
inline constexpr ULONGLONG kMaxStreamBytes = 0x7FFFFFFF;

// The position a Seek arrives at from the current one and the size;
// STG_E_INVALIDFUNCTION for an unknown origin or a position before 0.
HRESULT seekTarget(LARGE_INTEGER move, DWORD origin, ULONGLONG current, ULONGLONG size, ULONGLONG* target);

// Copies up to count bytes from one stream's position to another's, in
// chunks; read and written (either may be null) say how far it got.
HRESULT copyStreamBytes(IStream* source, IStream* target, ULARGE_INTEGER count, ULARGE_INTEGER* read,
                        ULARGE_INTEGER* written);

// Reading and writing a byte array at an offset: what ReadAt and WriteAt do,
// and a stream's Read and Write at its position. A read from at or past the
// end gets fewer bytes or none; a write grows the array, never beyond
// kMaxStreamBytes (STG_E_MEDIUMFULL). read and written (either may be null)
// say how many bytes moved. The global-memory forms answer
// STG_E_INVALIDHANDLE for a handle that is not a live block.
HRESULT readBytesAt(const std::vector<std::byte>& bytes, ULONGLONG offset, void* buffer, ULONG count, ULONG* read);
HRESULT writeBytesAt(std::vector<std::byte>& bytes, ULONGLONG offset, const void* buffer, ULONG count, ULONG* written);
HRESULT readGlobalAt(HGLOBAL memory, ULONGLONG offset, void* buffer, ULONG count, ULONG* read);
HRESULT writeGlobalAt(HGLOBAL memory, ULONGLONG offset, const void* buffer, ULONG count, ULONG* written);

// Fills a STATSTG; the name in task memory unless STATFLAG_NONAME or the
// name is empty. STG_E_INSUFFICIENTMEMORY when the name cannot be had.
HRESULT fillStat(STATSTG* stat, DWORD statFlag, std::u16string_view name, DWORD type, ULONGLONG size, DWORD mode);

} // namespace lyra
